#!/usr/bin/env bash
# The built program in a GNOME Shell session of the test's own, as a GNOME user has it: the
# real gnome-shell as a headless Wayland compositor with XWayland, a session and a system bus,
# dconf, ibus, the desktop portal with its GTK back end and gnome-settings-daemon's X settings.
# The program runs through XWayland, as it chooses where both displays are set.
#   - It starts with nothing on stderr, and the shell knows its window as com.example.Tallisk
#     (the launcher entry installed in a data folder of the test's own) titled Tallisk.
#   - 12 + 3 = 15, typed through mutter's own input path (its remote desktop interface); the
#     result is copied with Ctrl+C and read from the X clipboard.
#   - The dark preference switched while it runs (color-scheme, which the portal publishes):
#     the window turns dark with its texts at 4.5:1 or more, and light again, measured on the
#     shell's screenshots of the window.
#   - At scale 2, with the X settings' Xft.dpi of 192, the window is twice as large and its
#     captions are drawn at 2x, not a 1x picture enlarged.
# Everything runs in mount, network and PID namespaces of its own: a private /tmp (mutter
# always takes the first free X display, :0 here, and its lock and socket files live there),
# private abstract sockets, and every process gone when the test ends.
# Usage: gnome_shell_test.sh PATH_TO_TALLISK PATH_TO_SCREENSHOT_CONTRAST
#   TALLISK_GNOME_ENV="NAME=VALUE ..." adds to the program's environment (no spaces in values),
#   e.g. "QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark" for a look that is dark throughout.
#   GNOME_SHELL_PICTURES=FOLDER keeps the screenshots.
# Exits 77, which CTest reads as skipped, where gnome-shell is not installed.
set -uo pipefail

if ! command -v gnome-shell >/dev/null 2>&1; then
  echo "SKIP gnome-shell is not installed (package gnome-shell)"
  exit 77
fi

# What a GNOME session runs beside the shell, which the test runs too.
for needed in /usr/libexec/gsd-xsettings:gnome-settings-daemon \
  /usr/libexec/xdg-desktop-portal:xdg-desktop-portal \
  /usr/libexec/xdg-desktop-portal-gtk:xdg-desktop-portal-gtk \
  /usr/libexec/dconf-service:dconf-service; do
  if [ ! -x "${needed%%:*}" ]; then
    echo "FAIL ${needed%%:*} is missing (package ${needed#*:})"
    exit 1
  fi
done

program=$(realpath "$1")
analyser=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
main_form=$here/../../calculator/main_form.ui
pictures=${GNOME_SHELL_PICTURES:+$(mkdir -p "$GNOME_SHELL_PICTURES" && realpath "$GNOME_SHELL_PICTURES")}

if [ "${TALLISK_GNOME_NAMESPACES:-}" != yes ]; then
  exec env TALLISK_GNOME_NAMESPACES=yes GNOME_SHELL_PICTURES="$pictures" \
    unshare --mount --net --pid --fork --kill-child --mount-proc \
    bash "$here/gnome_shell_test.sh" "$program" "$analyser"
fi

# A /tmp of the namespace's own. What the test reads from the machine's /tmp (a build or a
# clone there) is bound back in at the same path, through a handle on the old /tmp.
exec 9</tmp
mount -t tmpfs -o mode=1777 tmpfs /tmp
for path in "$program" "$analyser" "$here" ${pictures:+"$pictures"}; do
  case "$path" in
    /tmp/?*)
      top=${path#/tmp/}
      top=${top%%/*}
      [ -e "/tmp/$top" ] && continue
      if [ -d "/proc/self/fd/9/$top" ]; then mkdir "/tmp/$top"; else touch "/tmp/$top"; fi
      mount --no-canonicalize --bind "/proc/self/fd/9/$top" "/tmp/$top"
      ;;
  esac
done
exec 9<&-
mkdir -m 1777 /tmp/.X11-unix /tmp/.ICE-unix

. "$here/../support/x_session.sh"
work=$(mktemp -d)
session_pids=()  # what runs on the shell's displays, stopped with the shell before a restart
shell_pid=

stop_desktop() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
  for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait "$app_pid" "${session_pids[@]}" 2>/dev/null
  [ -n "$shell_pid" ] && stop_shell
  app_pid=
  session_pids=()
}
leave() {
  stop_desktop
  [ -n "$pictures" ] && cp "$work"/*.png "$pictures"/
  stop_session
}
trap leave EXIT

# Keys go through mutter, as from a keyboard of the session, and not through XTest.
keys() { shell_check keys "$@"; sleep 0.3; }

python=/usr/bin/python3  # Debian's, with its gi package, whatever python3 comes first
shell_check() { "$python" "$here/gnome_shell_check.py" "$@"; }

give_up() {  # give_up WHAT LOG...: a failed step of the session itself ends the test
  echo "FAIL $1"
  shift
  for log in "$@"; do echo "== $log"; tail -n 40 "$work/$log"; done
  exit 1
}

# The user's own folders, all inside the test's, and the launcher entry in a data folder the
# shell searches.
unset DISPLAY WAYLAND_DISPLAY XAUTHORITY QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE \
  GTK_THEME QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING GDK_SCALE \
  GDK_DPI_SCALE QT_IM_MODULE GTK_IM_MODULE XMODIFIERS AT_SPI_BUS_ADDRESS SESSION_MANAGER \
  DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
export XDG_STATE_HOME=$HOME/.local/state XDG_RUNTIME_DIR=$work/runtime
export XDG_DATA_DIRS=$work/data:/usr/local/share:/usr/share XDG_CONFIG_DIRS=/etc/xdg
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome
export DESKTOP_SESSION=gnome
mkdir -p "$HOME" "$work/data/applications" "$work/bin"
mkdir -m 700 "$XDG_RUNTIME_DIR"
cp "$here/../../data/com.example.Tallisk.desktop" "$work/data/applications/"
# The entry's Exec, as installed: GLib leaves out an entry whose command is not on the PATH.
ln -s "$program" "$work/bin/tallisk"
export PATH=$work/bin:$PATH

# The system bus gnome-shell wants, with no services behind it, and the session bus.
cat >"$work/system-bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/system-bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
EOF
start_bus() {  # start_bus VARIABLE NAME DBUS-DAEMON-OPTION...: exports the bus's address
  local address
  mkfifo "$work/$2.address"
  dbus-daemon --nofork --print-address=3 "${@:3}" 3>"$work/$2.address" >/dev/null 2>>"$work/$2.log" &
  helper_pids+=($!)
  read -r address <"$work/$2.address"
  [ -n "$address" ] || give_up "the $2 did not start" "$2.log"
  export "$1=$address"
}
start_bus DBUS_SYSTEM_BUS_ADDRESS system-bus --config-file="$work/system-bus.conf"
start_bus DBUS_SESSION_BUS_ADDRESS session-bus --session

/usr/libexec/dconf-service 2>"$work/dconf.log" &
helper_pids+=($!)
gdbus wait --session --timeout 10 ca.desrt.dconf || give_up "dconf-service did not start" dconf.log

overview_left() {  # asks the shell to leave the overview; true once it has
  local call=(gdbus call --session -d org.gnome.Shell -o /org/gnome/Shell -m)
  "${call[@]}" org.freedesktop.DBus.Properties.Set org.gnome.Shell OverviewActive '<false>' \
    >/dev/null &&
    [ "$("${call[@]}" org.freedesktop.DBus.Properties.Get org.gnome.Shell OverviewActive)" = \
      "(<false>,)" ]
}

# gnome-shell outside a systemd user session spawns ibus-daemon itself, twice at start (the
# second time with --xim, once its X display is open), each time through a child-setup function
# in JavaScript run in the forked child. That child can deadlock on a lock another thread held
# at the fork (seen here in one start in ten to twenty), and the shell, waiting, with it.
# A start counts once ibus-daemon --xim runs; a fork of the shell that is still the shell two
# seconds on is that deadlock, and the shell is started again.
stuck_fork() {  # true when a child of the shell has not become another program for 2 s
  local forks
  forks=$(pgrep -P "$shell_pid" -x gnome-shell) || return 1
  sleep 2
  [ -n "$(comm -12 <(echo "$forks") <(pgrep -P "$shell_pid" -x gnome-shell))" ]
}
shell_started() {  # shell_started LOG
  grep -q "GNOME Shell started" "$work/$1" && grep -q "Using public X11 display" "$work/$1" &&
    { ! command -v ibus-daemon >/dev/null ||
      pgrep -P "$shell_pid" -f -- "^ibus-daemon .*--xim" >/dev/null; }
}
stop_shell() {  # stop_shell [SIGNAL]: the shell and what it started itself (XWayland, ibus)
  local children
  mapfile -t children < <(pgrep -P "$shell_pid")
  kill "-${1:-TERM}" "${children[@]}" "$shell_pid" 2>/dev/null
  wait "$shell_pid" 2>/dev/null
  shell_pid=
}

# Starts gnome-shell on a virtual monitor of this size, and what a session runs beside it: the
# X settings, the desktop portal with its GTK back end.
start_desktop() {  # start_desktop NAME WIDTHxHEIGHT
  local log=$1-shell.log attempt state
  for attempt in 1 2 3; do
    gnome-shell --wayland --headless --unsafe-mode --virtual-monitor "$2" >"$work/$log" 2>&1 &
    shell_pid=$!
    state="did not start within a minute"
    for _ in $(seq 120); do
      if shell_started "$log"; then state=started; break; fi
      kill -0 "$shell_pid" 2>/dev/null || give_up "$1: gnome-shell ended" "$log"
      if stuck_fork; then state="hung at start in a fork that did not run its program"; break; fi
      sleep 0.5
    done
    [ "$state" = started ] && break
    echo "$1: gnome-shell $state (attempt $attempt)"
    stop_shell KILL
  done
  [ "$state" = started ] || give_up "$1: gnome-shell $state" "$log"
  local name
  for name in org.gnome.Shell.Screenshot org.gnome.Shell.Introspect org.gnome.Mutter.RemoteDesktop; do
    gdbus wait --session --timeout 20 "$name" || give_up "$1: gnome-shell has no $name" "$log"
  done
  export DISPLAY WAYLAND_DISPLAY XAUTHORITY
  DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/$log" | head -n 1)
  WAYLAND_DISPLAY=$(sed -n "s/.*Using Wayland display name '\(.*\)'.*/\1/p" "$work/$log" | head -n 1)
  # XWayland's key file, which the shell gives its own children as XAUTHORITY.
  XAUTHORITY=$(ps -o args= -p "$(pgrep -P "$shell_pid" -x Xwayland)" |
    sed -n 's/.* -auth \([^ ]*\).*/\1/p')
  # A session starts in the overview; the user leaves it to use the program.
  wait_for 10 overview_left || give_up "$1: the overview stays open" "$log"

  /usr/libexec/gsd-xsettings >"$work/$1-xsettings.log" 2>&1 &
  session_pids+=($!)
  /usr/libexec/xdg-desktop-portal-gtk >"$work/$1-portal-gtk.log" 2>&1 &
  session_pids+=($!)
  /usr/libexec/xdg-desktop-portal >"$work/$1-portal.log" 2>&1 &
  session_pids+=($!)
  gdbus wait --session --timeout 20 org.freedesktop.portal.Desktop ||
    give_up "$1: the desktop portal did not start" "$1-portal.log" "$1-portal-gtk.log"
  # The X settings are in place once Xft.dpi is among the X resources.
  wait_for 20 xft_dpi >/dev/null || give_up "$1: gsd-xsettings set no Xft.dpi" "$1-xsettings.log"
}
xft_dpi() {  # prints Xft.dpi from the X resources; false while there is none
  xprop -root RESOURCE_MANAGER 2>/dev/null | grep -o 'Xft\.dpi:[^0-9]*[0-9]*' | grep -o '[0-9]*$'
}

# The program as the session starts it, by the command its launcher entry names; waits until
# the shell lists a window titled Tallisk and gives it the keyboard focus.
start_tallisk() {  # start_tallisk NAME: sets app_pid and main_window
  main_window=
  # shellcheck disable=SC2086  # TALLISK_GNOME_ENV is a list of NAME=VALUE words
  env ${TALLISK_GNOME_ENV:-} tallisk 2>"$work/$1.stderr" &
  app_pid=$!
  shell_check window Tallisk >"$work/$1.window" 2>"$work/$1.window-errors" &&
    main_window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Tallisk$' | head -n 1)
  [ -n "$main_window" ] ||
    give_up "$1: no window titled Tallisk appeared" "$1.stderr" "$1.window-errors"
}

# The main window's client area as the shell shows it, cut from a screenshot of the whole
# screen at the X window's place. The screenshot has the screen's pixels; XWayland's root
# window has them too, unless mutter lays out the screen in logical pixels (its fractional
# scaling), where X coordinates count logical pixels and mutter enlarges the X windows.
window_shot() {  # window_shot NAME: writes NAME.png
  local x y w h root_width scale
  read -r x y w h <<<"$(xwininfo -id "$main_window" | awk '/Absolute upper-left X/{x=$NF}
    /Absolute upper-left Y/{y=$NF} /Width:/{w=$NF} /Height:/{h=$NF} END{print x, y, w, h}')"
  root_width=$(xwininfo -root | awk '/Width:/{print $NF}')
  shell_check shot "$work/screen.png" || return
  scale=$(($(identify -format '%w' "$work/screen.png") / root_width))
  convert "$work/screen.png" -crop "$((w * scale))x$((h * scale))+$((x * scale))+$((y * scale))" \
    +repage "$work/$1.png"
}

# Mean brightness of a picture, 0 (black) to 1 (white).
brightness() { convert "$1" -colorspace Gray -format '%[fx:mean]' info:; }
look_of() {  # look_of PICTURE: dark below 0.4, light above 0.6, else between
  awk -v b="$(brightness "$1")" 'BEGIN { print (b < 0.4) ? "dark" : (b > 0.6) ? "light" : "between" }'
}
# The program follows a change of the desktop's look by itself, a moment later: takes
# screenshots until the window has this look, for up to 10 seconds; the last one stays as NAME.
settles_to() {  # settles_to LOOK NAME: prints the look it had last
  local look deadline=$((SECONDS + 10))
  while :; do
    window_shot "$2"
    look=$(look_of "$work/$2.png")
    [ "$look" = "$1" ] || [ "$SECONDS" -ge "$deadline" ] && break
    sleep 0.5
  done
  echo "$look"
}
# Every text of the main window at 4.5:1 or more against what lies behind it, measured by
# screenshot_contrast on a picture with the window's Designer layout.
contrast_of() {  # contrast_of NAME: "enough", the texts below, or what went wrong
  local below
  if "$analyser" "$work/$1.png" "$main_form" >"$work/$1.contrast" 2>&1; then
    echo enough
  else
    below=$(grep '^FAIL' "$work/$1.contrast" | awk '{ printf "%s %s; ", $2, $4 }')
    echo "${below:-$(tail -n 1 "$work/$1.contrast")}"
  fi
}

window_property() {  # window_property NAME KEY: a value the shell gave for the window
  sed -n "s/^$2=//p" "$work/$1.window"
}

start_desktop scale-1 1024x768
start_tallisk scale-1
check "the shell knows the window as com.example.Tallisk" com.example.Tallisk.desktop \
  "$(window_property scale-1 app-id)"
check "its WM_CLASS names the entry's StartupWMClass" Tallisk "$(window_property scale-1 wm-class)"
check "it has the keyboard focus" true "$(window_property scale-1 has-focus)"

# 12 + 3 by keys through mutter, Alt+E to B and Alt+A for Add; the result field then has the
# focus with all selected, and Ctrl+C copies it (copied, from x_session.sh, reads it back).
keys 1 2 alt+e 3 alt+a
check "12 + 3 typed through mutter gives 15" 15 "$(copied)"
keys End  # the result unselected, on the field's own background

# The desktop's look switched while the program runs, as in GNOME's Appearance settings: the
# portal publishes org.gnome.desktop.interface color-scheme as org.freedesktop.appearance
# color-scheme (0 no preference, 1 dark, 2 light).
portal_gives() { [ "$(shell_check colour-scheme)" = "$1" ]; }
for step in "at the start:default" "switched to dark:prefer-dark" "switched back:default"; do
  when=${step%%:*} scheme=${step#*:}
  case "$scheme" in prefer-dark) portal=1 look=dark ;; *) portal=0 look=light ;; esac
  gsettings set org.gnome.desktop.interface color-scheme "$scheme"
  wait_for 5 portal_gives "$portal"
  check "$when: the portal gives color-scheme $portal" "$portal" "$(shell_check colour-scheme)"
  check "$when: the window is $look" "$look" "$(settles_to "$look" "${when// /-}")"
  check "$when: every text at 4.5:1 or more" enough "$(contrast_of "${when// /-}")"
done

check "nothing on stderr" "" "$(head -n 3 "$work/scale-1.stderr")"

# Scale 2, as GNOME's Displays settings set it for a screen of twice the pixels: mutter draws
# the shell at 2x and leaves X windows unscaled; gsd-xsettings sets Xft.dpi to 192, from which
# an X program draws itself at 2x. The window is twice as large, and its captions are drawn at
# 2x, told apart from the 1x picture enlarged by window_texts_at_2x.py.
stop_desktop
gsettings set org.gnome.desktop.interface scaling-factor 2
start_desktop scale-2 2048x1536
check "scale 2: the X settings give Xft.dpi 192" 192 \
  "$(xft_dpi)"
start_tallisk scale-2
window_shot scale-2
check "scale 2: the window's client area is 1042 x 834" 1042x834 \
  "$(identify -format '%wx%h' "$work/scale-2.png")"
sharpness() {  # sharpness ONE_X TWO_X: "2x" or "enlarged", with the measure's own lines
  local verdict=enlarged
  "$python" "$here/window_texts_at_2x.py" "$work/$1.png" "$work/$2.png" "$main_form" \
    >"$work/$2.sharpness" 2>&1 && verdict=2x
  echo "$verdict $(tail -n 1 "$work/$2.sharpness")"
}
check_sharpness() {  # check_sharpness NAME EXPECTED TWO_X
  local found
  found=$(sharpness at-the-start "$3")
  check "$1 (${found#* })" "$2" "${found%% *}"
}
check_sharpness "scale 2: the captions are drawn at 2x" 2x scale-2
# The measure itself tells a 1x picture enlarged, by pixel doubling and by smoothing, from one
# drawn at 2x.
convert "$work/at-the-start.png" -scale 200% "$work/doubled.png"
convert "$work/at-the-start.png" -resize 200% "$work/smoothed.png"
for enlarged in doubled smoothed; do
  check_sharpness "the measure finds the 1x picture $enlarged enlarged" enlarged "$enlarged"
done
check "scale 2: nothing on stderr" "" "$(head -n 3 "$work/scale-2.stderr")"

finish
