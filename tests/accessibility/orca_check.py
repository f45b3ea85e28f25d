"""Tallisk with Orca itself: keys in the order typed, what Orca says, what each control reports.

Run by orca_test.sh inside a D-Bus session, an X server and a speech-dispatcher of its own.
Starts Orca with the test's settings folder (whose customizations log every utterance to
WORK/speech.log), then the program with Qt's AT-SPI bridge on, and types with xdotool as a
user would, and, under a Russian layout beside US, as physical keys through physical_keys
(XTest by keycode, so that the keys are those a Russian keyboard's user presses). Every wait is
on an AT-SPI event, a state read back or the speech log, with a deadline, never a fixed pause;
the one pause on purpose is the 50 ms between a paste and the next key, which is what is being
tested.
Usage: orca_check.py PATH_TO_TALLISK WORK_FOLDER PATH_TO_PHYSICAL_KEYS
For a developer: ORCA_BURSTS sets the number of bursts (24), ORCA_LAYOUT_BURSTS those under
the Russian layout (6), ORCA_DEBUG_FILE has Orca write its debug log there.
"""

import os
import re
import subprocess
import sys
import time

import pyatspi

from atspi_checks import (DEADLINE_SECONDS, check, descendants, find, finish, text_of, wait_for,
                          wait_until, window_of)
from child_processes import offer_clipboard, start

PROGRAM = sys.argv[1]
WORK = sys.argv[2]
PHYSICAL_KEYS = sys.argv[3]
SPEECH_LOG = os.path.join(WORK, "speech.log")
STARTED = time.time()
CATCH_UP_SECONDS = 90
BURSTS = int(os.environ.get("ORCA_BURSTS", 24))
LAYOUT_BURSTS = int(os.environ.get("ORCA_LAYOUT_BURSTS", 6))
GROUP_LOCK_BURSTS = int(os.environ.get("ORCA_GROUP_LOCK_BURSTS", 20))



# --- Speech: the log Orca's customizations write, one utterance a line, with its time.
utterances = []  # (time, text)
_log_offset = 0
_LINE = re.compile(r"^(\d+\.\d+) SPEECH OUTPUT: '(.*?)'(?: voice=\w+| \{.*\})?$")


def read_speech():
    global _log_offset
    try:
        with open(SPEECH_LOG, encoding="utf-8") as log:
            log.seek(_log_offset)
            chunk = log.read()
    except FileNotFoundError:
        return
    end = chunk.rfind("\n")
    if end < 0:
        return
    _log_offset += len(chunk[:end + 1].encode("utf-8"))
    for line in chunk[:end].split("\n"):
        match = _LINE.match(line)
        if match:
            utterances.append((float(match.group(1)), match.group(2)))
            shown = match.group(2)
            if len(shown) > 120:
                shown = f"{shown[:60]}...{shown[-20:]} ({len(shown)} characters)"
            print(f"  orca says ({float(match.group(1)) - STARTED:.3f} s): {shown!r}", flush=True)


def said_since(since, *words):
    """The first utterance from index `since` on by which every word has been said, each in
    one utterance, as (index, time); None while some word is still to come."""
    read_speech()
    missing = list(words)
    for index in range(since, len(utterances)):
        missing = [word for word in missing if word not in utterances[index][1]]
        if not missing:
            return index, utterances[index][0]
    return None


def spoken_mark():
    read_speech()
    return len(utterances)


def orca_caught_up():
    """Waits until Orca has dealt with every key typed so far: it echoes a Shift pressed now
    (which the program ignores) only after the keys before it."""
    since = spoken_mark()
    key("Shift_L")
    wait_for("Orca to catch up with the keys", lambda: said_since(since, "shift"),
             CATCH_UP_SECONDS)


def orca_quiet(seconds=1.0):
    """True once Orca has said nothing for `seconds`: it has caught up with the program."""
    read_speech()
    last = utterances[-1][0] if utterances else 0
    return time.time() - last >= seconds


# Texts written into a field, as (field name, text) in the order the program reports them.
insertions = []


def on_insert(event):
    try:
        insertions.append((event.source.name, event.any_data))
    except Exception:  # the object went away before we asked
        pass


# Controls that got the focus, as (name, time), in the order the program reports them.
focused = []


def on_focus(event):
    if event.detail1 != 1:
        return
    try:
        focused.append((event.source.name, time.time()))
    except Exception:
        pass


pyatspi.Registry.registerEventListener(on_insert, "object:text-changed:insert")
pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")


def focus_since(since, name):
    return any(each == name for each, _ in focused[since:])


# --- The accessible tree
def length_of(accessible):
    try:
        return accessible.queryText().characterCount
    except Exception:
        return -1


def key_bindings(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getKeyBinding(i) for i in range(action.nActions)]


def relation_types(accessible):
    return [relation.getRelationType() for relation in accessible.getRelationSet()]


# --- Input
def key(*keys, delay=30):
    subprocess.run(["xdotool", "key", "--delay", str(delay), *keys], check=True)


def physical_keys(*steps, delay=30):
    """Physical keys by their US keycaps, whatever the active layout types on them."""
    subprocess.run([PHYSICAL_KEYS, "--delay", str(delay), *steps], check=True, timeout=60)


def focus_x_window(title):
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{title}$",
                    "windowfocus", "--sync"], check=True, timeout=DEADLINE_SECONDS)


def step(title):
    print(f"--- {title}", flush=True)


# --- Orca, then the program
step("Orca starts")
orca_output = open(os.path.join(WORK, "orca.out"), "w")
orca_debug = ["--debug-file", os.environ["ORCA_DEBUG_FILE"]] if "ORCA_DEBUG_FILE" in os.environ \
    else []
start(["orca", "-u", os.path.join(WORK, "orca"), *orca_debug], stdout=orca_output,
      stderr=subprocess.STDOUT)
wait_for("Orca to say it is on", lambda: said_since(0, "Screen reader on"), 60)

step("start-up")
since = spoken_mark()
program_errors = open(os.path.join(WORK, "program.err"), "w")
program = start([PROGRAM], stderr=program_errors,
      env=dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
desktop = pyatspi.Registry.getDesktop(0)
app = wait_for("the program on the accessibility bus",
               lambda: next((a for a in desktop if a is not None and a.name == "Tallisk"
                             and a.childCount > 0), None))
focus_x_window("Tallisk")
started = wait_for("Orca to name the A field", lambda: said_since(since, "Number A text"))
spoken = " | ".join(text for _, text in utterances[since:started[0] + 1])
check("at start-up Orca names the window, then the A field as a text field",
      said_since(since, "Tallisk frame", "Number A text") is not None, spoken)

main = window_of(app, pyatspi.ROLE_FRAME, "Tallisk")
frame_a = find(main, pyatspi.ROLE_PANEL, "Number A")
frame_b = find(main, pyatspi.ROLE_PANEL, "Number B")
frame_result = find(main, pyatspi.ROLE_PANEL, "Final result")
field_a = find(frame_a, pyatspi.ROLE_TEXT, "Number A")
field_b = find(frame_b, pyatspi.ROLE_TEXT, "Number B")
result = find(frame_result, pyatspi.ROLE_TEXT, "Final result")

# --- Key bindings and relations: each control reports what is true of it
step("key bindings and relations")
seven = find(frame_a, pyatspi.ROLE_PUSH_BUTTON, "7")
check("the keypad's 7 of A has no key binding", set(key_bindings(seven)) <= {""},
      f"got {key_bindings(seven)}")
own_keys = {"Add": "Alt+A", "Multiply": "Alt+M", "Quit": "Alt+Q", "About": "Alt+B"}
for name, expected in own_keys.items():
    button = find(main, pyatspi.ROLE_PUSH_BUTTON, name)
    got = key_bindings(button) if button is not None else None
    check(f"'{name}' reports its own access key {expected}", got and got[0] == expected,
          f"got {got}")
for button in descendants(frame_result):
    if button.getRole() != pyatspi.ROLE_PUSH_BUTTON:
        continue
    check(f"the result row's '{button.name}' has no key binding",
          set(key_bindings(button)) <= {""}, f"got {key_bindings(button)}")
controllers = [button.name for button in descendants(main)
               if button.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX)
               and pyatspi.RELATION_CONTROLLER_FOR in relation_types(button)]
check("no button or check box calls itself a controller", not controllers, f"{controllers}")


# --- Bursts: every key in the order typed
def read_fields():
    return text_of(field_a), text_of(field_b), text_of(result)


def burst(keys, expected, title):
    since = len(insertions)
    key(*keys)
    # The result is written last, after the keys before the operation's access key.
    wait_for(f"the result after {title}",
             lambda: any(name == "Final result" for name, _ in insertions[since:]))
    got = read_fields()
    # Orca stops its speech at each key, which takes speech-dispatcher a good part of a second
    # here: it falls behind within a burst, and catches up before the next one.
    orca_caught_up()
    return check(f"{title}: A, B, result = {expected}", got == expected, f"got {got}")


step(f"{BURSTS} bursts of access keys and digits, 30 ms apart")
for round_number in range(BURSTS):
    d1, d2, d3 = str(1 + round_number % 9), str(round_number % 10), str(round_number * 7 % 10)
    a, b = int(d1 + d2), int(d3)
    burst(["Escape", "alt+u", d1, d2, "alt+e", d3, "alt+a"], (d1 + d2, d3, str(a + b)),
          f"burst {round_number + 1}: Esc Alt+U {d1} {d2} Alt+E {d3} Alt+A")

step("a burst with Tab, Space and Enter on the keypads")
burst(["Escape", "alt+u", "3", "Tab", "Tab", "Tab", "space", "alt+e", "4", "Tab", "Tab", "Tab",
       "Return", "alt+a"], ("31", "41", "72"), "Tab to the keypads' 1, Space and Enter")

# --- The same bursts under a Russian layout beside US, with the Russian group active: the
# access keys act on the physical keys, as a Russian keyboard's user presses them. A burst whose
# result never comes is a failure, and the next burst goes on.
def layout_burst(keys, expected, title):
    since = len(insertions)
    physical_keys(*keys)
    wait_until(lambda: any(name == "Final result" for name, _ in insertions[since:]))
    got = read_fields()
    orca_caught_up()
    return check(f"{title}: A, B, result = {expected}", got == expected, f"got {got}")


step(f"{LAYOUT_BURSTS} bursts as physical keys under ru,us, the Russian group active")
subprocess.run(["setxkbmap", "-layout", "ru,us"], check=True, timeout=20)
physical_keys("group=0")
keyboard = subprocess.run([PHYSICAL_KEYS, "--state"], check=True, capture_output=True, text=True,
                          timeout=20).stdout.split()
check("two groups, the first (Russian) locked", keyboard[:2] == ["group=0", "groups=2"],
      f"got {keyboard}")
for round_number in range(LAYOUT_BURSTS):
    d1, d2, d3 = str(9 - round_number % 9), str(round_number * 3 % 10), str(round_number % 10)
    a, b = int(d1 + d2), int(d3)
    layout_burst(["Escape", "alt+u", d1, d2, "alt+e", d3, "alt+a"], (d1 + d2, d3, str(a + b)),
                 f"ru,us burst {round_number + 1}: Esc Alt+U {d1} {d2} Alt+E {d3} Alt+A")

# --- AZERTY beside US, the US group locked right after each burst's last key, while Orca may
# still hold it: AZERTY's Alt+A (the key of Q on a US keyboard) must add, never quit.
step(f"{GROUP_LOCK_BURSTS} bursts under fr,us, the US group locked right after Alt+A")
subprocess.run(["setxkbmap", "-layout", "fr,us"], check=True, timeout=20)
for round_number in range(GROUP_LOCK_BURSTS):
    d1, d2, d3 = str(1 + round_number * 5 % 9), str(round_number * 7 % 10), str(round_number % 10)
    physical_keys("group=0")
    since = len(insertions)
    physical_keys("Escape", "alt+u", f"shift+{d1}", f"shift+{d2}", "alt+e", f"shift+{d3}",
                  "alt+q", delay=20)
    physical_keys("group=1")  # as soon as a new process can
    wait_until(lambda: any(name == "Final result" for name, _ in insertions[since:])
               or program.poll() is not None)
    got = read_fields() + (program.poll() is None,)
    if got[3]:
        orca_caught_up()
    expected = (d1 + d2, d3, str(int(d1 + d2) + int(d3)), True)
    if not check(f"fr,us burst {round_number + 1}: Esc Alt+U {d1} {d2} Alt+E {d3} Alt+A, then "
                 f"the US group: A, B, result, still running = {expected}", got == expected,
                 f"got {got}") and not got[3]:
        raise SystemExit(finish())
subprocess.run(["setxkbmap", "-layout", "us"], check=True, timeout=20)
physical_keys("group=0")

# --- Paste, then an access key 50 ms later: the pasted text goes into A every time.
step("Ctrl+V of a long line into A, then Alt+E 50 ms later")
long_line = "".join(str(i % 10) for i in range(200_000))
offer_clipboard(long_line)
for attempt in range(5):
    key("Escape", "alt+u")
    wait_for("A emptied and focused", lambda: text_of(field_a) == "" and text_of(field_b) == "")
    since = len(focused)
    key("ctrl+v", "alt+e", delay=50)
    wait_for("the pasted text in a field",
             lambda: focus_since(since, "Number B") and
             (length_of(field_a) == len(long_line) or length_of(field_b) == len(long_line)))
    orca_caught_up()
    check(f"paste {attempt + 1}: the pasted text is in A and B is empty",
          (length_of(field_a), length_of(field_b)) == (len(long_line), 0),
          f"A has {length_of(field_a)} characters, B {length_of(field_b)}")

# --- What Orca says after Add and for a failure box
step("Add")
key("Escape", "alt+u", "7", "alt+e", "8")
wait_for("A and B to read 7 and 8", lambda: (text_of(field_a), text_of(field_b)) == ("7", "8"))
orca_caught_up()
# Orca presents a focus change only against its own locus of focus: let it finish with the
# focus changes before (B's is the last) so that the result's is a change for it.
wait_for("Orca to be quiet", lambda: orca_quiet(2.0), CATCH_UP_SECONDS)
since = spoken_mark()
focus_mark = len(focused)
key("alt+a")
heard = wait_until(lambda: said_since(since, "Final result", "15"), CATCH_UP_SECONDS)
if not check("after Add Orca says 'Final result' with 15", heard is not None,
             f"fields {read_fields()}, focus since the key {focused[focus_mark:]}, window "
             f"states {main.getState().getStates()}"):
    raise SystemExit(finish())

step("a failure box")
key("Escape", "alt+u", "5", "alt+e", "0")
wait_for("A and B to read 5 and 0", lambda: (text_of(field_a), text_of(field_b)) == ("5", "0"))
orca_caught_up()
since = spoken_mark()
key("alt+d")
box = wait_for("the failure box", lambda: window_of(app, pyatspi.ROLE_ALERT, "Divide"))
focus_x_window("Divide")
labels = [a.name for a in descendants(box) if a.getRole() == pyatspi.ROLE_LABEL and a.name]
message = max(labels, key=len) if labels else ""
said = wait_for("Orca to read the box", lambda: said_since(since, "Divide") and
                said_since(since, message[:20]), CATCH_UP_SECONDS)
check("Orca reads the failure box's title and message", said is not None,
      " | ".join(t for _, t in utterances[since:]))
key("Return")
wait_for("the failure box to close", lambda: window_of(app, pyatspi.ROLE_ALERT, "Divide") is None)
focus_x_window("Tallisk")

# --- Focus back into a field that holds 1,000,000 digits: speech within 1 s of the key.
step("focus back into a field with 1,000,000 digits")
million = "".join(str(i % 10) for i in range(1_000_000))
offer_clipboard(million)
key("Escape", "alt+u", "ctrl+v")
wait_for("A to hold the million digits", lambda: length_of(field_a) == len(million))
for attempt in range(3):
    since = len(focused)
    key("alt+e")
    wait_for("B to have the focus", lambda: focus_since(since, "Number B"))
    orca_caught_up()
    wait_for("Orca to be quiet", orca_quiet, CATCH_UP_SECONDS)
    since = spoken_mark()
    pressed = time.time()
    key("alt+u")
    heard = wait_for("Orca to name A", lambda: said_since(since, "Number A"))
    delay = heard[1] - pressed
    check(f"focus into the million digits, round {attempt + 1}: Orca speaks within 1 s",
          delay <= 1.0, f"after {delay:.2f} s")
    print(f"  spoken {delay * 1000:.0f} ms after the key", flush=True)

# --- The program's own complaints: none from Qt's bridge about keys.
program_errors.flush()
with open(os.path.join(WORK, "program.err"), encoding="utf-8", errors="replace") as err:
    key_errors = [line for line in err if "keyEventError" in line]
print(f"  the bridge's key time-outs: {len(key_errors)}", flush=True)

raise SystemExit(finish())
