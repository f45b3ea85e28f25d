"""What a screen reader gets from Tallisk over AT-SPI, checked through the real accessibility bus.

Run by screen_reader_test.sh inside a D-Bus session and an X server of its own. Starts the
program with Qt's AT-SPI bridge on, listens to the events a screen reader listens to and prints
them as they come (the log shows what a reader is told at each step), reads the tree, presses
buttons and links through their accessible actions and types with xdotool as a user would.
Every wait is on an AT-SPI event or a state read back with a deadline, never a fixed pause.
Usage: screen_reader_check.py PATH_TO_TALLISK
"""

import os
import subprocess
import sys
import tempfile
import time

import pyatspi

from atspi_checks import (DEADLINE_SECONDS, check, descendants, find, finish, text_of, wait_for,
                          window_of)
from child_processes import start

PROGRAM = sys.argv[1]

events = []  # (type, role, name, detail1, text) of every event heard, in order; role a ROLE_*


def describe(accessible):
    """Role and name as the log shows them (the role's name differs between AT-SPI versions,
    so checks compare the role's constant)."""
    try:
        return accessible.getRoleName(), accessible.name
    except Exception:  # the object went away before we asked
        return "gone", ""


def role_of(accessible):
    try:
        return accessible.getRole()
    except Exception:  # the object went away before we asked
        return None


def on_event(event):
    role_name, name = describe(event.source)
    data = event.any_data if isinstance(event.any_data, str) else ""
    events.append((event.type, role_of(event.source), name, event.detail1, data))
    print(f"  event {event.type} | {role_name} '{name}' | {event.detail1} {data!r}".rstrip())


pyatspi.Registry.registerEventListener(
    on_event,
    "focus:",
    "object:state-changed:focused",
    "object:text-caret-moved",
    "object:text-selection-changed",
    "object:text-changed",
    "window:activate",
    "window:deactivate",
)

def heard(kind, role, name, since, detail1=None):
    """Index of the first event of the kind from the named object after `since`, or None."""
    for index in range(since, len(events)):
        e_type, e_role, e_name, e_detail1, _ = events[index]
        if e_type.startswith(kind) and e_role == role and e_name == name:
            if detail1 is None or e_detail1 == detail1:
                return index
    return None


def focus_arrived(role, name, since):
    return heard("object:state-changed:focused", role, name, since, detail1=1) is not None


def action_names(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def press(accessible, action_name="Press"):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index(action_name))


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "30", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", "--", text], check=True)


def focus_x_window(title):
    subprocess.run(
        ["xdotool", "search", "--sync", "--onlyvisible", "--name", f"^{title}$",
         "windowfocus", "--sync"],
        check=True, timeout=DEADLINE_SECONDS)


def step(title):
    print(f"--- {title}")
    return len(events)


# The program asks the desktop to open links with xdg-open; a stand-in on the PATH writes down
# what it was given instead of starting a browser.
scratch = tempfile.TemporaryDirectory()
opened_log = os.path.join(scratch.name, "opened")
with open(os.path.join(scratch.name, "xdg-open"), "w") as stand_in:
    stand_in.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{opened_log}"\n')
os.chmod(os.path.join(scratch.name, "xdg-open"), 0o755)



def opened_targets():
    try:
        with open(opened_log) as log:
            return log.read().splitlines()
    except FileNotFoundError:
        return []


# --- Start-up
since = step("start-up")
environment = dict(os.environ,
                   QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   PATH=scratch.name + os.pathsep + os.environ["PATH"])
app_process = start([PROGRAM], env=environment)
desktop = pyatspi.Registry.getDesktop(0)
app = wait_for("the program on the accessibility bus",
               lambda: next((a for a in desktop if a is not None and a.name == "Tallisk"
                             and a.childCount > 0), None))
focus_x_window("Tallisk")
wait_for("the focus in A", lambda: focus_arrived(pyatspi.ROLE_TEXT, "Number A", since))
main = window_of(app, pyatspi.ROLE_FRAME, "Tallisk")
check("the main window is a frame named Tallisk", main is not None,
      f"windows: {[describe(w) for w in app]}")
if main is None:  # go on with whatever the window is, to find what else is wrong
    main = app[0]

# --- The tree: no decorative lines, no hidden field, descriptions on symbol captions
step("the tree")
everything = list(descendants(main))
lines = [describe(a) for a in everything
         if a.getRole() in (pyatspi.ROLE_SEPARATOR, pyatspi.ROLE_FRAME, pyatspi.ROLE_FILLER)]
check("no decorative lines or fillers in the tree", not lines, f"found {lines}")
fields = sorted(a.name for a in everything if a.getRole() == pyatspi.ROLE_TEXT)
check("the text fields are A, B and the result, and no hidden one",
      fields == ["Final result", "Number A", "Number B"], f"found {fields}")

frame_a = find(main, pyatspi.ROLE_PANEL, "Number A")
frame_b = find(main, pyatspi.ROLE_PANEL, "Number B")
frame_result = find(main, pyatspi.ROLE_PANEL, "Final result")
for frame, name in ((frame_a, "Number A"), (frame_b, "Number B"), (frame_result, "Final result")):
    check(f"the {name} frame is a panel of that name", frame is not None)
if None in (frame_a, frame_b, frame_result):
    raise SystemExit(finish())

described = [
    (frame_a, "^2", "Square of A"),
    (frame_b, "^3", "Cube of B"),
    (frame_a, "=B", "Copy B into A"),
    (frame_b, "=A", "Copy A into B"),
    (frame_b, "- / +", "Change the sign of B"),
    (frame_result, "- / +", "Change the sign of the result"),
    (frame_result, "Root", "Square root of the result"),
    (frame_a, "Pi", "Put Pi into A"),
    (frame_result, "Set as B", "Copy the result into B"),
    (main, "XOR", "Bitwise exclusive OR of A and B, as whole numbers"),
]
for frame, caption, description in described:
    button = find(frame, pyatspi.ROLE_PUSH_BUTTON, caption)
    got = button.description if button is not None else None
    check(f"'{caption}' in {frame.name} is described as '{description}'", got == description,
          f"got {got!r}")
for frame in (frame_a, frame_b, frame_result):
    for button in descendants(frame):
        if button.getRole() != pyatspi.ROLE_PUSH_BUTTON or button.name in list("0123456789."):
            continue
        check(f"'{button.name}' in {frame.name} has a description of its own",
              button.description not in ("", button.name), f"got {button.description!r}")

# --- Tab into A
quit_button = find(main, pyatspi.ROLE_PUSH_BUTTON, "Quit")
since = step("focus on Quit, then Tab into A")
quit_button.queryComponent().grabFocus()
wait_for("the focus on Quit", lambda: focus_arrived(pyatspi.ROLE_PUSH_BUTTON, "Quit", since))
since = len(events)
key("Tab")
wait_for("the focus in A after Tab", lambda: focus_arrived(pyatspi.ROLE_TEXT, "Number A", since))
check("Tab from Quit announces the A field by its name",
      heard("focus:", pyatspi.ROLE_TEXT, "Number A", since) is not None)

# --- An operation through the Add button's action
field_a = find(frame_a, pyatspi.ROLE_TEXT, "Number A")
field_b = find(frame_b, pyatspi.ROLE_TEXT, "Number B")
result = find(frame_result, pyatspi.ROLE_TEXT, "Final result")
type_text("7")
key("alt+e")
type_text("8")
wait_for("A and B to read 7 and 8", lambda: text_of(field_a) == "7" and text_of(field_b) == "8")
add = find(main, pyatspi.ROLE_PUSH_BUTTON, "Add")
wait_for("Add to offer its press action", lambda: "Press" in action_names(add))
since = step("Add pressed through its action")
press(add)
wait_for("the result field's focus and selection",
         lambda: heard("object:text-selection-changed", pyatspi.ROLE_TEXT, "Final result", since)
         is not None and focus_arrived(pyatspi.ROLE_TEXT, "Final result", since))
check("the result reads 15 through the text interface", text_of(result) == "15",
      f"got {text_of(result)!r}")
selection = result.queryText().getSelection(0) if result.queryText().getNSelections() else None
check("the whole result is selected", tuple(selection or ()) == (0, 2), f"got {selection}")
focus_index = heard("object:state-changed:focused", pyatspi.ROLE_TEXT, "Final result", since, detail1=1)
selection_index = heard("object:text-selection-changed", pyatspi.ROLE_TEXT, "Final result", since)
check("the result field's focus is announced before its selection",
      focus_index is not None and selection_index is not None and focus_index < selection_index,
      f"focus at {focus_index}, selection at {selection_index}")
focus_events = [e for e in events[since:] if e[0].startswith("focus:") and e[2] == "Final result"]
check("the result field's focus is announced once", len(focus_events) == 1,
      f"{len(focus_events)} focus events")

# --- A failure box
since = step("Divide by zero")
key("Escape", "alt+u")
type_text("5")
key("alt+e")
type_text("0")
wait_for("A and B to read 5 and 0", lambda: text_of(field_a) == "5" and text_of(field_b) == "0")
key("alt+d")
box = wait_for("the failure box", lambda: window_of(app, pyatspi.ROLE_ALERT, "Divide"))
ok = wait_for("the box's OK button", lambda: find(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))
message = [a.name for a in descendants(box) if a.getRole() == pyatspi.ROLE_LABEL and a.name]
print(f"  the box's labels: {message}")
check("the failure box is an alert named Divide with a message and OK",
      bool(message) and ok is not None, f"labels {message}")
wait_for("the focus on OK", lambda: focus_arrived(pyatspi.ROLE_PUSH_BUTTON, "OK", since))
press(ok)
wait_for("the failure box to close", lambda: window_of(app, pyatspi.ROLE_ALERT, "Divide") is None)

# A failure the error table has no row for still says so: the root of a negative operand.
focus_x_window("Tallisk")
since = step("Root of a negative A")
key("Escape", "alt+u")
type_text("-4")
wait_for("A to read -4", lambda: text_of(field_a) == "-4")
press(find(frame_a, pyatspi.ROLE_PUSH_BUTTON, "Root"))
box = wait_for("the failure box", lambda: window_of(app, pyatspi.ROLE_ALERT, "Root of A"))
ok = wait_for("the box's OK button", lambda: find(box, pyatspi.ROLE_PUSH_BUTTON, "OK"))
message = [a.name for a in descendants(box) if a.getRole() == pyatspi.ROLE_LABEL and a.name]
check("the box for the root of -4 says why", "Invalid procedure call or argument." in message,
      f"labels {message}")
wait_for("the focus on OK", lambda: focus_arrived(pyatspi.ROLE_PUSH_BUTTON, "OK", since))
press(ok)
wait_for("the failure box to close",
         lambda: window_of(app, pyatspi.ROLE_ALERT, "Root of A") is None)
check("A keeps -4 after the failure", text_of(field_a) == "-4", f"A reads {text_of(field_a)!r}")

# --- The About window
focus_x_window("Tallisk")
since = step("About opened")
key("alt+b")
about = wait_for("the About dialog",
                 lambda: window_of(app, pyatspi.ROLE_DIALOG, "About Tallisk 2.5"))
# Under a window manager the new window gets the focus; on the bare X server the test gives it.
focus_x_window("About")
wait_for("the focus on Close", lambda: focus_arrived(pyatspi.ROLE_PUSH_BUTTON, "Close", since))
texts = [a.name for a in descendants(about) if a.getRole() == pyatspi.ROLE_LABEL]
print(f"  About's labels: {texts}")
check("About shows the name and the version", "Tallisk" in texts and "2.5" in texts, f"{texts}")
check("About shows the copyright and the product id",
      any(t.startswith("Copyright") for t in texts) and any(t.startswith("Product ID") for t in texts),
      f"{texts}")
about_lines = [describe(a) for a in descendants(about)
               if a.getRole() in (pyatspi.ROLE_SEPARATOR, pyatspi.ROLE_FRAME, pyatspi.ROLE_FILLER)]
check("no decorative lines in the About tree", not about_lines, f"found {about_lines}")
links = [a for a in descendants(about) if a.getRole() == pyatspi.ROLE_LINK]
check("About has two links", len(links) == 2, f"found {[describe(a) for a in links]}")
for link in links:
    check(f"the link '{link.name}' has a press action and only that",
          action_names(link) == ["Press"], f"got {action_names(link)}")
    check(f"the link '{link.name}' is out of the tab order",
          not link.getState().contains(pyatspi.STATE_FOCUSABLE))
for link in links:
    before = len(opened_targets())
    press(link)
    target = wait_for(f"the link '{link.name}' to be opened",
                      lambda: opened_targets()[before:] and opened_targets()[before])
    expected = link.name if "@" not in link.name else f"mailto:{link.name}?subject=Tallisk 2.5"
    check(f"pressing '{link.name}' opens {expected}", target == expected, f"got {target!r}")
close = find(about, pyatspi.ROLE_PUSH_BUTTON, "Close")
press(close)
wait_for("the About dialog to close",
         lambda: window_of(app, pyatspi.ROLE_DIALOG, "About Tallisk 2.5") is None)

# --- Quit through its action ends the program
press(quit_button)
deadline = time.monotonic() + DEADLINE_SECONDS
try:
    app_process.wait(timeout=DEADLINE_SECONDS)
    check("Quit's action ends the program", True)
except subprocess.TimeoutExpired:
    check("Quit's action ends the program", False, "still running")

raise SystemExit(finish())
