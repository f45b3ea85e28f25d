# Shared by the Orca test and the keystroke benchmark: speech-dispatcher and Orca settings of
# their own in a work folder, nothing in the home folder. Source it, then call
# prepare_orca_session WORK before the D-Bus session starts and stop_speech_dispatcher WORK at
# the end. Orca itself is started inside the session with: orca -u WORK/orca; every utterance
# then goes to WORK/speech.log as "SECONDS SPEECH OUTPUT: 'TEXT'".

prepare_orca_session() {  # prepare_orca_session WORK
  local work=$1
  export XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
  export XDG_CACHE_HOME=$work/cache GSETTINGS_BACKEND=memory
  mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$work/speechd/modules" \
    "$work/orca"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"

  # speech-dispatcher with a configuration of its own: espeak-ng into ALSA's null device.
  cat >"$work/speechd/speechd.conf" <<EOF
LogLevel 2
LogDir "$work/speechd"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
DefaultLanguage "en"
EOF
  : >"$work/speechd/modules/espeak-ng.conf"
  export SPEECHD_ADDRESS="unix_socket:$work/speechd/speechd.sock"
  # It runs as a daemon of its own, outside any bus session, and is ended by its PID; -t: were
  # that missed, it ends itself once idle for 5 minutes.
  speech-dispatcher -d -C "$work/speechd" -S "$work/speechd/speechd.sock" \
    -P "$work/speechd.pid" -t 300 -l 2 -L "$work/speechd" 2>"$work/speechd/stderr"
  local _
  for _ in $(seq 100); do [ -S "$work/speechd/speechd.sock" ] && break; sleep 0.05; done
  if [ ! -S "$work/speechd/speechd.sock" ]; then
    echo "speech-dispatcher did not start:" >&2
    cat "$work/speechd/stderr" >&2
    return 1
  fi

  # Orca's settings folder. Its customizations turn braille off (there is no braille display,
  # and Orca's braille code then fails on some keys, which stalls its answers to the registry
  # for seconds) and log every utterance with the time it was said: Orca writes what it speaks
  # to its debug output at the info level, and the debug file set here keeps those lines only,
  # one utterance a line, passing everything on to a debug file asked for with --debug-file.
  cat >"$work/orca/orca-customizations.py" <<EOF
import re
import time

import orca.debug
import orca.settings

orca.settings.enableBraille = False
orca.settings.enableBrailleMonitor = False


class _speech_log:
    # "SPEECH OUTPUT: 'TEXT'", then the voice: " voice=NAME", a dictionary, or both.
    _said = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\\w+)? ?(?:\\{.*)?\$", re.S)

    def __init__(self, path, also):
        self._log = open(path, "a", encoding="utf-8", buffering=1)
        self._also = also
        # Orca sends its fault handler's output to a debug file that has a name on disk.
        self.name = also.name if also is not None else ""

    def fileno(self):
        return self._also.fileno()

    def write(self, text):
        if self._also is not None:
            self._also.write(text)
        match = self._said.search(text)
        if match:
            said = " ".join(line.strip() for line in match.group(1).split("\\n"))
            self._log.write(f"{time.time():.3f} SPEECH OUTPUT: '{said}'\\n")

    def writelines(self, lines):
        self.write("".join(lines))

    def flush(self):
        if self._also is not None:
            self._also.flush()


orca.debug.debugLevel = min(orca.debug.debugLevel, orca.debug.LEVEL_INFO)
orca.debug.debugFile = _speech_log("$work/speech.log", orca.debug.debugFile)
EOF
}

stop_speech_dispatcher() {  # stop_speech_dispatcher WORK
  local pid _
  [ -f "$1/speechd.pid" ] || return 0
  pid=$(cat "$1/speechd.pid")
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
}
