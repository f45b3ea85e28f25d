"""Qt's own texts in the desktop's language, checked on the real program over AT-SPI.

Run by desktop_language_test.sh inside a D-Bus session and an X server of its own. Starts the
program once in English (the C locale) and once per other language, with LANG, LC_ALL and
LANGUAGE all naming it, as a desktop session sets them. Each run reads the main window's tree
and picture, opens field A's context menu with the Menu key and reads its items and where it
shows them, divides by zero and types a few sums, and is compared with the English run: Qt's
texts (the menu, the failure box's button) are in the language, and the menu reads in its
direction; the program's own words, the window's picture (a right-to-left window would show its
frame titles and check boxes on the right and "=B" as "B=") and the arithmetic are the English
run's.
Each run also keys in 1.5 + 1 with the number pad's decimal key as a physical key (XTest,
through physical_keys), NumLock on, the Arabic run under the Arabic layout beside US, and gets
the sum written as the locale writes it. Every wait is on an AT-SPI event or a state read back,
with a deadline.
Usage: desktop_language_check.py PATH_TO_TALLISK FOLDER_OF_MADE_LOCALES PATH_TO_PHYSICAL_KEYS
"""

import os
import re
import subprocess
import sys
import time
import unicodedata

import pyatspi

from atspi_checks import (DEADLINE_SECONDS, check, descendants, finish, text_of, wait_for,
                          wait_until, window_of)
import child_processes

PROGRAM = sys.argv[1]
LOCALES = sys.argv[2]  # where the test made de_DE.UTF-8 and ar_EG.UTF-8 (LOCPATH)
PHYSICAL_KEYS = sys.argv[3]


def arabic_script(text):
    """True when the text has letters and every letter or mark in it is of the Arabic script."""
    signs = [c for c in text if unicodedata.category(c)[0] in "LM"]
    return bool(signs) and all(unicodedata.name(c, "").startswith("ARABIC") for c in signs)


# name; the value of LANG, LC_ALL and LANGUAGE; whether the test made the locale; what the
# menu's labels show besides differing from English; what the failure box's buttons show
# (None where the language writes OK as English does); whether Qt's texts read right to left;
# the keyboard layout for the number pad's sum (None: the X server's US layout) and the
# locale's decimal separator. English comes first: the others are compared with it.
LANGUAGES = [
    ("English", "C.UTF-8", False, None, None, False, None, "."),
    ("German", "de_DE.UTF-8", True,
     ("has Kopieren and Einfügen", lambda labels: "Kopieren" in labels and "Einfügen" in labels),
     None, False, None, ","),
    ("Arabic", "ar_EG.UTF-8", True,
     ("is all in Arabic script", lambda labels: all(arabic_script(l) for l in labels)),
     ("in Arabic script", lambda buttons: all(arabic_script(b) for b in buttons)),
     True, "ara,us", "\u066b"),
]

# Sums typed in each language: operand A, operand B, the operation's access key and what it
# computes. Whole numbers, as a locale's decimal separator is the program's own business.
SUMS = [
    ("12", "30", "alt+m", lambda a, b: a * b),
    ("12", "30", "alt+s", lambda a, b: a - b),
    ("-7", "5", "alt+a", lambda a, b: a + b),
]

events = []  # (type, source, detail1) of every event heard, in order


def on_event(event):
    events.append((event.type, event.source, event.detail1))


pyatspi.Registry.registerEventListener(on_event, "object:state-changed:showing")


def safely(function, fallback=None):
    """The value of function(), or fallback when the object went away before it answered."""
    try:
        return function()
    except Exception:
        return fallback


def role(accessible):
    return safely(accessible.getRole)


def has_focus(accessible):
    return safely(lambda: accessible.getState().contains(pyatspi.STATE_FOCUSED), False)


def find(root, wanted_role, name):
    return next((a for a in descendants(root) if role(a) == wanted_role and a.name == name), None)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "30", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", "--", text], check=True)


def physical(*steps):
    """Presses physical keys by their US keycaps, whatever the active layout types on them."""
    subprocess.run([PHYSICAL_KEYS, "--delay", "30", *steps], check=True, timeout=60)


app_process = None


def focus_main_window():
    """Gives the main window the focus (no window manager runs to do it), at the start and
    when a box it opened has closed, and returns its X window id."""
    found = subprocess.run(
        ["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(app_process.pid),
         "--name", "^Tallisk$"],
        check=True, timeout=DEADLINE_SECONDS, capture_output=True, text=True)
    window = found.stdout.split()[0]
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True,
                   timeout=DEADLINE_SECONDS)
    return window


def start(locale, made):
    """Starts the program under the locale; returns its application on the bus, its main
    window there, and the window's X id."""
    global app_process
    environment = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                       LANG=locale, LC_ALL=locale, LANGUAGE=locale)
    if made:
        environment["LOCPATH"] = LOCALES
    app_process = child_processes.start([PROGRAM], env=environment)
    pid = app_process.pid
    desktop = pyatspi.Registry.getDesktop(0)
    app = wait_for("the program on the accessibility bus",
                   lambda: next((a for a in desktop if a is not None and a.name == "Tallisk"
                                 and safely(a.get_process_id) == pid and a.childCount > 0), None))
    window = focus_main_window()
    main = wait_for("the main window", lambda: window_of(app, pyatspi.ROLE_FRAME, "Tallisk"))
    return app, main, window


def own_words(main):
    """Role, name and description of the window and of everything in it, in the tree's order."""
    return [(role(main), main.name, main.description)] + [
        (role(a), a.name, a.description) for a in descendants(main)]


def frame_a_left_of_b(main):
    """Whether frame A ends before frame B begins, left to right on the screen, and where
    the two lie (left, top, width, height)."""
    boxes = {name: tuple(safely(lambda: find(main, pyatspi.ROLE_PANEL, name).queryComponent()
                                .getExtents(pyatspi.DESKTOP_COORDS), ()))
             for name in ("Number A", "Number B")}
    a, b = boxes["Number A"], boxes["Number B"]
    return bool(a and b) and a[0] + a[2] <= b[0], boxes


def picture(window):
    """The window's pixels as the X server holds them: (width, height, RGB bytes)."""
    ppm = subprocess.run(["import", "-window", window, "-depth", "8", "ppm:-"],
                         check=True, capture_output=True, timeout=DEADLINE_SECONDS).stdout
    # The header ends with one white-space byte; the pixels may begin with more.
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
    return int(header[1]), int(header[2]), ppm[header.end():]


def where_differ(one, other):
    """How many pixels differ between two pictures and the box around them, or their sizes
    when those differ."""
    if one[:2] != other[:2]:
        return f"sizes {one[:2]} and {other[:2]}"
    width = one[0]
    differing = [i // 3 for i in range(0, len(one[2]), 3) if one[2][i:i + 3] != other[2][i:i + 3]]
    if not differing:
        return "none differ"
    xs, ys = [i % width for i in differing], [i // width for i in differing]
    return f"{len(differing)} pixels within x {min(xs)}..{max(xs)}, y {min(ys)}..{max(ys)}"


def settled_picture(main, window, like=None):
    """The window's picture with the keyboard focus on Reset (no caret blinking in a field),
    once three in a row are the same, or once it is `like`; the last one at the deadline."""
    reset = find(main, pyatspi.ROLE_PUSH_BUTTON, "Reset (Esc)")
    reset.queryComponent().grabFocus()
    wait_for("the focus on Reset", lambda: has_focus(reset))
    shots = [picture(window)]
    deadline = time.monotonic() + DEADLINE_SECONDS / 4
    while time.monotonic() < deadline:
        if like is not None and shots[-1] == like:
            break
        if like is None and len(shots) >= 3 and shots[-3] == shots[-2] == shots[-1]:
            break
        shots.append(picture(window))
    return shots[-1]


def extents(accessible):
    """Where the object lies on the screen: (left, top, width, height)."""
    return tuple(safely(lambda: accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS),
                        ()))


def ink_side(box):
    """Which half of a box of the screen (left, top, width, height) holds what is drawn in it,
    all that differs clearly from the box's most common colour: "left" or "right", or what
    else was found. Two pixels at each edge, where a menu's frame is drawn, are left out."""
    left, top, width, height = box[0] + 2, box[1] + 2, box[2] - 4, box[3] - 4
    ppm = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{left}+{top}",
                          "-depth", "8", "ppm:-"],
                         check=True, capture_output=True, timeout=DEADLINE_SECONDS).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", ppm)
    width = int(header[1])
    pixels = ppm[header.end():]
    colours = [pixels[i:i + 3] for i in range(0, len(pixels), 3)]
    background = max(set(colours), key=colours.count)
    columns = [i % width for i, colour in enumerate(colours)
               if sum(abs(a - b) for a, b in zip(colour, background)) > 96]
    if not columns:
        return "nothing drawn"
    if 2 * max(columns) < width:
        return "left"
    if 2 * min(columns) > width:
        return "right"
    return f"both halves: x {min(columns)}..{max(columns)} of {width}"


def context_menu_of_a(main):
    """Opens field A's context menu with the Menu key and returns its items' names (label
    and shortcut, as Qt names a menu item) and the half of its row in which the one item
    without a shortcut (Delete) has its label drawn, then closes it with Escape."""
    field_a = find(main, pyatspi.ROLE_TEXT, "Number A")
    key("alt+u")
    wait_for("the focus in A", lambda: has_focus(field_a))
    since = len(events)
    key("Menu")
    menu = wait_for("field A's context menu", lambda: next(
        (source for kind, source, detail in events[since:]
         if kind == "object:state-changed:showing" and detail == 1
         and role(source) == pyatspi.ROLE_POPUP_MENU), None))
    items = [item for item in menu if role(item) == pyatspi.ROLE_MENU_ITEM]
    names = [item.name for item in items]
    alone = [item for item in items if "\t" not in item.name]
    # AT-SPI gives an item's whole row, not where its label is drawn in it: the screen does.
    row = wait_until(lambda: len(alone) == 1 and extents(alone[0])[2:] > (4, 4)
                     and extents(alone[0]))
    side = ink_side(row) if row else f"no single item without a shortcut: {names}"
    key("Escape")
    wait_for("the menu to close", lambda: not safely(
        lambda: menu.getState().contains(pyatspi.STATE_SHOWING), False))
    return names, side


def failure_box(app, main):
    """Divides 5 by 0 and returns the failure box's title, labels and buttons, closed again."""
    field_a = find(main, pyatspi.ROLE_TEXT, "Number A")
    field_b = find(main, pyatspi.ROLE_TEXT, "Number B")
    key("Escape", "alt+u")
    type_text("5")
    key("alt+e")
    type_text("0")
    wait_for("A and B to read 5 and 0", lambda: text_of(field_a) == "5" and text_of(field_b) == "0")
    key("alt+d")
    box = wait_for("the failure box", lambda: next(
        (w for w in app if role(w) == pyatspi.ROLE_ALERT), None))
    buttons = wait_for("the box's buttons", lambda: [
        a.name for a in descendants(box) if role(a) == pyatspi.ROLE_PUSH_BUTTON])
    shown = (box.name,
             [a.name for a in descendants(box) if role(a) == pyatspi.ROLE_LABEL and a.name],
             buttons)
    key("Return")
    wait_for("the failure box to close",
             lambda: not any(role(w) == pyatspi.ROLE_ALERT for w in app))
    focus_main_window()
    return shown


def sums(main):
    """Types each sum with keys and returns what the result field shows after each."""
    field_a = find(main, pyatspi.ROLE_TEXT, "Number A")
    field_b = find(main, pyatspi.ROLE_TEXT, "Number B")
    result = find(main, pyatspi.ROLE_TEXT, "Final result")
    shown = []
    for a, b, operation, _ in SUMS:
        key("Escape")
        wait_for("Esc to clear the fields",
                 lambda: text_of(field_a) == text_of(field_b) == text_of(result) == "")
        key("alt+u")
        type_text(a)
        key("alt+e")
        type_text(b)
        wait_for(f"A and B to read {a} and {b}",
                 lambda: text_of(field_a) == a and text_of(field_b) == b)
        key(operation)
        shown.append(wait_for(f"a result after {operation}", lambda: text_of(result)))
    return shown


def number_pad_sum(main, layout, separator):
    """Keys in 1, the number pad's decimal key and 5 into A and 1 into B as physical keys with
    NumLock on, under the layout (the X server's own for None, set for this alone and put back
    after), and Add; returns A's text and the result."""
    field_a = find(main, pyatspi.ROLE_TEXT, "Number A")
    field_b = find(main, pyatspi.ROLE_TEXT, "Number B")
    result = find(main, pyatspi.ROLE_TEXT, "Final result")
    key("Escape")
    wait_for("Esc to clear the fields",
             lambda: text_of(field_a) == text_of(field_b) == text_of(result) == "")
    if layout is not None:
        subprocess.run(["setxkbmap", "-layout", layout], check=True, timeout=20)
        physical("group=0")
    physical("numlock=on", "alt+u", "1", "KP_Decimal", "5", "alt+e", "1")
    typed = f"1{separator}5"
    wait_until(lambda: text_of(field_a) == typed and text_of(field_b) == "1")
    a = text_of(field_a)
    physical("alt+a")
    wait_until(lambda: text_of(result))
    if layout is not None:
        subprocess.run(["setxkbmap", "-layout", "us"], check=True, timeout=20)
        physical("group=0")
    return a, text_of(result)


def quit_program(language):
    """Ends the program from the keyboard (Alt+Q, Quit) and waits for it to end."""
    focus_main_window()
    key("alt+q")
    try:
        status = app_process.wait(timeout=DEADLINE_SECONDS)
    except subprocess.TimeoutExpired:
        status = None
    check(f"{language}: Alt+Q ends the program with status 0", status == 0, f"status {status}")


def labels_of(items):
    """The items' labels without the shortcut Qt puts after a tab."""
    return [item.split("\t")[0] for item in items]


english = None
for (language, locale, made, menu_test, button_test, right_to_left, pad_layout,
     separator) in LANGUAGES:
    print(f"--- {language}: LANG, LC_ALL and LANGUAGE = {locale}", flush=True)
    app, main, window = start(locale, made)
    words = own_words(main)
    a_left_of_b, frames = frame_a_left_of_b(main)
    shot = settled_picture(main, window, english and english["shot"])
    items, label_side = context_menu_of_a(main)
    box = failure_box(app, main)
    results = sums(main)
    pad_a, pad_sum = number_pad_sum(main, pad_layout, separator)
    print(f"  field A's context menu: {items}, Delete's label on the {label_side}")
    print(f"  the failure box: title {box[0]!r}, labels {box[1]}, buttons {box[2]}")
    print(f"  results: {results}; number pad: A {pad_a!r}, 1 added {pad_sum!r}", flush=True)
    quit_program(language)
    # The frames are placed by hand, so a right-to-left window keeps them where they are; the
    # picture below is what shows a window turned right to left.
    check(f"{language}: frame A lies left of frame B", a_left_of_b, f"frames at {frames}")

    side = "right" if right_to_left else "left"
    check(f"{language}: the menu draws its labels on the {side}, as Qt's texts read",
          label_side == side, f"Delete's label: {label_side}")
    under = f" under {pad_layout}" if pad_layout else ""
    check(f"{language}: 1, the number pad's decimal key and 5{under} give A {'1' + separator + '5'!r}",
          pad_a == f"1{separator}5", f"got {pad_a!r}")
    check(f"{language}: that plus 1 gives {'2' + separator + '5'!r}", pad_sum == f"2{separator}5",
          f"got {pad_sum!r}")

    if english is None:
        english = dict(words=words, shot=shot, items=items, box=box, results=results)
        # The run the others are compared with must itself be sound.
        check("English: the menu has Qt's seven edit actions",
              len(items) == 7 and "Select All" in labels_of(items), f"got {items}")
        check("English: dividing by zero fails with the program's words",
              box[0] == "Divide" and "Division by zero." in box[1], f"got {box}")
        for (a, b, operation, compute), got in zip(SUMS, results):
            expected = str(compute(int(a), int(b)))
            check(f"English: {a}, {b} and {operation} give {expected}", got == expected,
                  f"got {got!r}")
        continue

    labels, english_labels = labels_of(items), labels_of(english["items"])
    check(f"{language}: the menu has as many items as in English",
          len(items) == len(english["items"]), f"got {items}")
    same = [label for label, was in zip(labels, english_labels) if label == was]
    check(f"{language}: every menu item differs from the English one", not same,
          f"still English: {same}")
    description, test = menu_test
    check(f"{language}: the menu {description}", test(labels), f"got {labels}")

    check(f"{language}: the window's title, frames, buttons, labels and descriptions are "
          "the English run's", words == english["words"],
          f"differing: {[(w, e) for w, e in zip(words, english['words']) if w != e][:5]}")
    check(f"{language}: the window looks as in English, left to right, pixel for pixel",
          shot == english["shot"], where_differ(shot, english["shot"]))

    title, message, buttons = box
    check(f"{language}: the failure box keeps its title and message",
          (title, message) == english["box"][:2], f"got {title!r} {message}")
    check(f"{language}: the failure box has as many buttons as in English",
          len(buttons) == len(english["box"][2]), f"got {buttons}")
    if button_test is not None:
        description, test = button_test
        check(f"{language}: the failure box's buttons are {description}", test(buttons),
              f"got {buttons}")

    check(f"{language}: the sums give what they give in English", results == english["results"],
          f"got {results}, English {english['results']}")

raise SystemExit(finish())
