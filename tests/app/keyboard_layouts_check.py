"""Tallisk's keys under keyboard layouts switched while it runs: access keys, clipboard and
undo keys, Esc, the keypads and the number pad act on the physical key, as in any Qt window.

Run by keyboard_layouts_test.sh inside a D-Bus session and an X server of its own, with the
program started once under the US layout. For each layout, setxkbmap switches the running
server's layout and the rows below are typed as physical keys through physical_keys (XTest,
keycodes from a fixed table, never from the active layout's symbols), as a user of that
keyboard types them: under AZERTY, QWERTZ and Dvorak the letter of an access key is on the key
that carries it in that layout, and AZERTY's digits take Shift. What the program shows is read
over AT-SPI, which does not depend on the layout; fields are prepared and focused the same way,
so that each row tests its own keys. Every wait is on a state read back, with a deadline.
Prints PASS or FAIL for each row with what was expected and what came, a table per layout and
a summary of every layout and row.
Usage: keyboard_layouts_check.py PATH_TO_TALLISK PATH_TO_PHYSICAL_KEYS
For a developer: KEYBOARD_LAYOUTS_ONLY, a regular expression, runs only the layouts whose
titles it matches ("^il,us$").
"""

import os
import re
import subprocess
import sys

import pyatspi

from atspi_checks import check, find, finish, text_of, wait_for, wait_until, window_of
from child_processes import clipboard, offer_clipboard, start

PROGRAM = sys.argv[1]
PHYSICAL_KEYS = sys.argv[2]
# How long a row waits for what it expects before it reads what came: long enough for a loaded
# machine, and only spent on a row that fails.
ROW_DEADLINE_SECONDS = 8



def settle(predicate):
    """Waits for what a row expects; on time-out the row reads what came instead."""
    return wait_until(predicate, ROW_DEADLINE_SECONDS)


# --- Keyboards: how a user of each layout types a letter or a digit, as physical keys named by
# their US QWERTY keycaps.
DVORAK_ROWS = {  # each Dvorak character and the US keycap of its key
    "'": "q", ",": "w", ".": "e", "p": "r", "y": "t", "f": "y", "g": "u", "c": "i", "r": "o",
    "l": "p", "a": "a", "o": "s", "e": "d", "u": "f", "i": "g", "d": "h", "h": "j", "t": "k",
    "n": "l", "s": "semicolon", ";": "z", "q": "x", "j": "c", "k": "v", "x": "b", "b": "n",
    "m": "m", "w": "comma", "v": "period", "z": "slash",
}
AZERTY_LETTERS = {"a": "q", "q": "a", "z": "w", "w": "z", "m": "semicolon"}
QWERTZ_LETTERS = {"z": "y", "y": "z"}


class Keyboard:
    """A layout as setxkbmap sets it, the group to lock, and where its letters and digits are.
    `latin` says whether the active group types Latin letters."""

    def __init__(self, title, setxkbmap, group=0, letters=None, shifted_digits=False,
                 latin=True):
        self.title = title
        self.setxkbmap = setxkbmap
        self.group = group
        self.letters = letters or {}
        self.shifted_digits = shifted_digits
        self.latin = latin

    def letter(self, letter):
        return self.letters.get(letter, letter)

    def digit(self, digit):
        return f"shift+{digit}" if self.shifted_digits else digit

    def digits(self, text):
        return [self.digit(d) for d in text]

    def alt(self, letter):
        return f"alt+{self.letter(letter)}"

    def ctrl(self, letter):
        return f"ctrl+{self.letter(letter)}"


def non_latin(title, layouts):
    return Keyboard(title, ["-layout", layouts], latin=False)


US = Keyboard("us", ["-layout", "us"])
RU_US = non_latin("ru,us", "ru,us")
KEYBOARDS = [
    US,
    RU_US,
    non_latin("ua,us", "ua,us"),
    non_latin("gr,us", "gr,us"),
    # W types an apostrophe on the Hebrew layout, and B the lam-alef ligature on the Arabic
    # one, which Qt's compose table turns into two letters: their access keys still act.
    non_latin("il,us", "il,us"),
    non_latin("ara,us", "ara,us"),
    non_latin("by,us", "by,us"),
    non_latin("bg,us", "bg,us"),
    Keyboard("ru,us Latin group locked", ["-layout", "ru,us"], group=1),
    Keyboard("fr", ["-layout", "fr"], letters=AZERTY_LETTERS, shifted_digits=True),
    Keyboard("de", ["-layout", "de"], letters=QWERTZ_LETTERS),
    Keyboard("us(dvorak)", ["-layout", "us", "-variant", "dvorak"], letters=DVORAK_ROWS),
]
# Russian alone: no Latin group at all, so Alt+letter has no Latin letter to stand for, in a
# plain Qt window too. Rows whose keys do not depend on letters, and Alt+letter typing nothing.
RU_ALONE = non_latin("ru (no Latin group)", "ru")
# Back to US at the end, after every switch: the program still answers to all of it.
US_AGAIN = Keyboard("us again", ["-layout", "us"])


def keys(*steps):
    subprocess.run([PHYSICAL_KEYS, "--delay", "30", *steps], check=True, timeout=60)


def keyboard_state():
    return subprocess.run([PHYSICAL_KEYS, "--state"], check=True, capture_output=True,
                          text=True, timeout=20).stdout.strip()


def switch_to(keyboard):
    """Switches the running X server to the keyboard's layout and locks its group."""
    subprocess.run(["setxkbmap", *keyboard.setxkbmap], check=True, timeout=20)
    keys(f"group={keyboard.group}")


# --- The program, started once under the US layout, the X server's own; every other layout
# is set while it runs.
program = start([PROGRAM], env=dict(os.environ, QT_QPA_PLATFORM="xcb",
                                    QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
desktop = pyatspi.Registry.getDesktop(0)
app = wait_for("the program on the accessibility bus",
               lambda: next((a for a in desktop if a is not None and a.name == "Tallisk"
                             and a.childCount > 0), None), 60)


def focus_main_window():
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Tallisk$",
                    "windowfocus", "--sync"], check=True, timeout=30)


focus_main_window()
main = wait_for("the main window on the accessibility bus",
                lambda: window_of(app, pyatspi.ROLE_FRAME, "Tallisk"))
field_a = find(main, pyatspi.ROLE_TEXT, "Number A")
field_b = find(main, pyatspi.ROLE_TEXT, "Number B")
result = find(main, pyatspi.ROLE_TEXT, "Final result")
add_button = find(main, pyatspi.ROLE_PUSH_BUTTON, "Add")
if not check("the program's fields and Add button are on the accessibility bus",
             None not in (field_a, field_b, result, add_button)):
    raise SystemExit(finish())
started_under = [line.split()[1] for line in subprocess.run(
    ["setxkbmap", "-query"], capture_output=True, text=True, timeout=20).stdout.splitlines()
    if line.startswith("layout:")]
check("the program started under the US layout", started_under == ["us"], f"got {started_under}")

# Texts written into the result field since the start, in order: a row that expects a result
# waits for it to be written during the row, not only to be there.
result_writes = []


def on_insert(event):
    try:
        if event.source.name == "Final result":
            result_writes.append(event.any_data)
    except Exception:  # the object went away before we asked
        pass


pyatspi.Registry.registerEventListener(on_insert, "object:text-changed:insert")


def fields():
    return text_of(field_a), text_of(field_b), text_of(result)


def focused(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_FOCUSED)
    except Exception:
        return False


def prepare(a, b, focus):
    """Sets A's and B's texts and moves the focus over AT-SPI, not by keys."""
    field_a.queryEditableText().setTextContents(a)
    field_b.queryEditableText().setTextContents(b)
    wait_for("the fields to be prepared", lambda: fields()[:2] == (a, b))
    focus.queryComponent().grabFocus()
    wait_for("the focus to be set", lambda: focused(focus))


def result_written_since(mark, text):
    return text in result_writes[mark:]


# --- Rows: each returns (what it checks, expected, got) for each of its checks
def row_layout_active(kb):
    """The layout is really the active one: the server has its groups with the asked one
    locked, and six keys type its letters into A."""
    groups = len(kb.setxkbmap[kb.setxkbmap.index("-layout") + 1].split(","))
    state = [("the server's locked group and number of groups", f"group={kb.group} groups={groups}",
              " ".join(keyboard_state().split()[:2]))]
    prepare("", "", field_a)
    letters = "ueacvz"
    keys(*[kb.letter(letter) for letter in letters])
    settle(lambda: len(text_of(field_a) or "") >= len(letters))
    got = text_of(field_a)
    if kb.latin:
        return state + [("keys u e a c v z type the layout's letters", letters, got)]
    return state + [(f"keys u e a c v z type six letters of the layout's own (typed {got!r})",
             "6 letters, none ASCII",
             "6 letters, none ASCII" if len(got) == 6 and all(ord(c) > 127 for c in got)
             else got)]


def burst(kb, d1, d2, d3):
    """Esc, Alt+U, d1, d2, Alt+E, d3, Alt+A from a focus in B and old texts in A and B."""
    prepare("8", "9", field_b)
    mark = len(result_writes)
    expected = (d1 + d2, d3, str(int(d1 + d2) + int(d3)))
    keys("Escape", kb.alt("u"), kb.digit(d1), kb.digit(d2), kb.alt("e"), kb.digit(d3),
         kb.alt("a"))
    settle(lambda: fields() == expected and result_written_since(mark, expected[2]))
    got = fields()
    if not result_written_since(mark, expected[2]):
        got = got[:2] + (f"{got[2]} (not written by this burst)",)
    return [(f"Esc Alt+U {d1} {d2} Alt+E {d3} Alt+A: A, B, result", expected, got)]


def row_burst(kb):
    return burst(kb, "1", "2", "3")


def row_operation_keys(kb):
    """Every operation's access key, one after another from A 12 and B 6: each writes its own
    result, in the order typed."""
    prepare("12", "6", field_a)
    mark = len(result_writes)
    operations = [("m", "72"), ("d", "2"), ("a", "18"), ("s", "6"), ("p", "2985984"),
                  ("n", "4"), ("r", "14"), ("x", "10")]
    expected = [written for _, written in operations]
    keys(*[kb.alt(letter) for letter, _ in operations])
    settle(lambda: result_writes[mark:] == expected)
    title = " ".join(f"Alt+{letter.upper()}" for letter, _ in operations)
    return [(f"{title} from A 12, B 6: results written", expected, result_writes[mark:])]


def about_dialog():
    return window_of(app, pyatspi.ROLE_DIALOG, "About Tallisk 2.5")


def row_focus_swap_about_keys(kb):
    """Alt+E, Alt+F and Alt+U move the focus; Alt+W swaps A and B; Alt+B opens About."""
    checks = []
    # Each key starts from a focus elsewhere, so that it has to move it.
    for letter, target, start in (("e", field_b, field_a), ("f", result, field_a),
                                  ("u", field_a, field_b)):
        prepare("12", "6", start)
        keys(kb.alt(letter))
        checks.append((f"Alt+{letter.upper()} focuses {target.name}", True,
                       bool(settle(lambda: focused(target)))))
    prepare("12", "6", field_a)
    keys(kb.alt("w"))
    settle(lambda: fields()[:2] == ("6", "12"))
    checks.append(("Alt+W from A 12, B 6: A, B", ("6", "12"), fields()[:2]))
    prepare("12", "6", field_a)
    keys(kb.alt("b"))
    about = settle(about_dialog)
    # Nothing of the chord is typed (on the Arabic layout its key would compose two letters).
    checks.append(("Alt+B from A 12, B 6: an About window, A, B", (True, "12", "6"),
                   (about is not None,) + fields()[:2]))
    if about is not None:
        find(about, pyatspi.ROLE_PUSH_BUTTON, "Close").queryAction().doAction(0)
        wait_for("the About window to close", lambda: about_dialog() is None)
        focus_main_window()
    return checks


def row_copy_paste_undo(kb):
    """Ctrl+A, Ctrl+C in A; Ctrl+A, Ctrl+V in B; Ctrl+Z takes the paste back."""
    offer_clipboard("marker")
    prepare("12", "9", field_a)
    keys(kb.ctrl("a"), kb.ctrl("c"))
    settle(lambda: clipboard() == "12")
    copied = clipboard()
    prepare("12", "9", field_b)
    keys(kb.ctrl("a"), kb.ctrl("v"))
    settle(lambda: text_of(field_b) == "12")
    pasted = text_of(field_b)
    keys(kb.ctrl("z"))
    settle(lambda: text_of(field_b) == "9")
    undone = text_of(field_b)
    return [("Ctrl+A, Ctrl+C in A holding 12: the clipboard", "12", copied),
            ("Ctrl+A, Ctrl+V in B holding 9: B", "12", pasted),
            ("then Ctrl+Z: B", "9", undone)]


def row_undo_typing(kb):
    """A digit typed after 12, then Ctrl+Z takes back just that digit."""
    prepare("12", "", field_a)
    keys(kb.digit("3"))
    settle(lambda: text_of(field_a) == "123")
    typed = text_of(field_a)
    keys(kb.ctrl("z"))
    settle(lambda: text_of(field_a) == "12")
    return [("3 typed after 12: A", "123", typed),
            ("then Ctrl+Z: A", "12", text_of(field_a))]


def row_escape(kb):
    """Esc empties all three fields and leaves the focus where it was."""
    prepare("4", "5", field_a)
    mark = len(result_writes)
    add_button.queryAction().doAction(0)
    wait_for("Add pressed over AT-SPI to give 9", lambda: result_written_since(mark, "9"))
    prepare("4", "5", field_b)
    keys("Escape")
    settle(lambda: fields() == ("", "", ""))
    return [("Esc with A 4, B 5, result 9: A, B, result", ("", "", ""), fields()),
            ("Esc leaves the focus in B", True, focused(field_b))]


def row_keypad(kb):
    """Tab from A reaches the keypad's ".", "0", "1"; Space and then Enter press the "1"."""
    prepare("3", "", field_a)
    keys("Tab", "Tab", "Tab", "space")
    settle(lambda: text_of(field_a) == "31")
    spaced = text_of(field_a)
    keys("Tab", "Tab", "Tab", "Return")
    settle(lambda: text_of(field_a) == "311")
    return [("Tab Tab Tab Space from A holding 3: A", "31", spaced),
            ("then Tab Tab Tab Enter: A", "311", text_of(field_a))]


def row_number_pad(kb):
    """The number pad types digits with NumLock on, and moves the caret with it off."""
    keys("numlock=on")
    prepare("", "", field_a)
    keys("KP_1", "KP_2", "KP_0")
    settle(lambda: text_of(field_a) == "120")
    on = text_of(field_a)
    keys("numlock=off")
    prepare("", "", field_a)
    # The digit typed last shows when the number pad's keys before it have been handled.
    keys("KP_1", "KP_2", kb.digit("5"))
    settle(lambda: "5" in (text_of(field_a) or ""))
    off = text_of(field_a)
    keys("numlock=on")
    return [("NumLock on, pad 1 2 0: A", "120", on),
            ("NumLock off, pad 1 2 then 5: A", "5", off)]


def row_alt_types_nothing(kb, letters="azk"):
    """Alt with letters that click nothing (Add is disabled while B is empty) types nothing;
    the digit typed after them shows when they have been handled."""
    prepare("12", "", field_a)
    mark = len(result_writes)
    keys(*[kb.alt(letter) for letter in letters], kb.digit("5"))
    settle(lambda: "5" in (text_of(field_a) or "") + (text_of(field_b) or ""))
    title = " ".join(f"Alt+{letter.upper()}" for letter in letters)
    return [(f"{title}, then 5, in A holding 12: A, B, results written", ("125", "", []),
             fields()[:2] + (result_writes[mark:],))]


def row_alt_types_nothing_without_latin(kb):
    """Without a Latin group, the access keys may act or not, as in a plain Qt window, but no
    Alt+letter types: whichever field the focus ends in, the fields hold only the digits, and
    Add (disabled while B is empty) writes no result."""
    prepare("12", "", field_a)
    mark = len(result_writes)
    keys(*[kb.alt(letter) for letter in "eazku"], kb.digit("5"))
    settle(lambda: "5" in (text_of(field_a) or "") + (text_of(field_b) or ""))
    a, b, _ = fields()
    return [("Alt+E Alt+A Alt+Z Alt+K Alt+U, then 5, in A holding 12: A and B together, "
             "results written", ("125", []), (a + b, result_writes[mark:]))]


def row_still_running(kb):
    alive = program.poll() is None
    answers = text_of(field_a) is not None
    return [("the program still runs and answers over AT-SPI", (True, True), (alive, answers))]


# The operation that ends a held burst, by its access key, and what it gives from A and B.
HELD_OPERATIONS = {"a": ("Add", lambda a, b: a + b), "s": ("Subtract", lambda a, b: a - b)}


def group_locked_after_burst(kb, digits, letter):
    """Esc Alt+U d1 d2 Alt+E d3 and the operation's access key, with the Latin group (the
    second) locked 20 ms after it."""
    keys("group=0")
    d1, d2, d3 = digits
    prepare("8", "9", field_b)
    mark = len(result_writes)
    _, operation = HELD_OPERATIONS[letter]
    expected = (d1 + d2, d3, [str(operation(int(d1 + d2), int(d3)))])
    subprocess.run([PHYSICAL_KEYS, "--delay", "20", "Escape", kb.alt("u"), kb.digit(d1),
                    kb.digit(d2), kb.alt("e"), kb.digit(d3), kb.alt(letter), "group=1"],
                   check=True, timeout=60)
    settle(lambda: fields()[:2] == expected[:2] and result_writes[mark:] == expected[2])
    # Only the operation writes a result: a key taken as the Latin group's would act otherwise.
    return expected, fields()[:2] + (result_writes[mark:],)


def group_locked_while_held(letter):
    """A row: keys held by a slow screen reader act as typed, in the group they were typed in,
    though the group is switched while they wait. Qt's bridge lets a key go after 100 ms without
    an answer, so the last keys of a burst are still held when the group is locked."""
    name, _ = HELD_OPERATIONS[letter]

    def row(kb):
        reader = start(["/usr/bin/python3", os.path.join(os.path.dirname(__file__), "..",
                                                         "support", "slow_screen_reader.py"),
                        "150"], stdout=subprocess.PIPE, text=True)
        checks = [("the slow screen reader listens", True,
                   reader.stdout.readline().strip() == "ready")]
        for number, digits in enumerate(("123", "456", "789", "231", "564")):
            expected, got = group_locked_after_burst(kb, digits, letter)
            checks.append((f"burst {number + 1}: Esc Alt+U {digits[0]} {digits[1]} Alt+E "
                           f"{digits[2]} Alt+{letter.upper()} ({name}), the Latin group locked "
                           "20 ms later: A, B, results written, still running",
                           expected + (True,), got + (program.poll() is None,)))
            if program.poll() is not None:
                break
        reader.terminate()
        reader.wait(timeout=10)
        keys("group=0")
        return checks

    return row


def row_group_switches(kb):
    """Bursts with the group switched between them: Russian, Latin, Russian, Latin."""
    checks = []
    for group, digits in ((0, "453"), (1, "672"), (0, "891"), (1, "204")):
        keys(f"group={group}")
        for what, expected, got in burst(kb, *digits):
            checks.append((f"group {group}: {what}", expected, got))
    keys("group=0")
    return checks


ROWS = [
    ("layout active", row_layout_active),
    ("burst", row_burst),
    ("operation keys", row_operation_keys),
    ("focus, swap, About keys", row_focus_swap_about_keys),
    ("copy, paste, undo", row_copy_paste_undo),
    ("undo typing", row_undo_typing),
    ("Esc", row_escape),
    ("keypad Space/Enter", row_keypad),
    ("number pad", row_number_pad),
    ("Alt types nothing", row_alt_types_nothing),
]
RU_ALONE_ROWS = [
    ("layout active", row_layout_active),
    ("Alt types nothing", row_alt_types_nothing_without_latin),
    ("Esc", row_escape),
    ("keypad Space/Enter", row_keypad),
    ("number pad", row_number_pad),
    ("still running", row_still_running),
]
SWITCH_ROWS = [("group switches", row_group_switches)]



def row_quit(kb):
    """Alt+Q ends the program, with its status 0; the last row of all."""
    keys(kb.alt("q"))
    try:
        status = program.wait(timeout=ROW_DEADLINE_SECONDS)
    except subprocess.TimeoutExpired:
        status = "still running"
    return [("Alt+Q ends the program: its exit status", 0, status)]


# A Latin layout with US beside it: the access keys are on other keys in each group.
FR_US = Keyboard("fr,us", ["-layout", "fr,us"], letters=AZERTY_LETTERS, shifted_digits=True)
DVORAK_US = Keyboard("us(dvorak),us", ["-layout", "us,us", "-variant", "dvorak,"],
                     letters=DVORAK_ROWS)

PLAN = [(kb, ROWS) for kb in KEYBOARDS] + [
    # AZERTY's Alt+A is Alt+Q (Quit) in the US group; Dvorak's Alt+S is Alt+; there (nothing).
    (FR_US, ROWS + [("group locked while keys are held", group_locked_while_held("a"))]),
    (DVORAK_US, ROWS + [("group locked while keys are held", group_locked_while_held("s"))]),
    (Keyboard("ru,us switching groups", ["-layout", "ru,us"], latin=False), SWITCH_ROWS),
    (RU_ALONE, RU_ALONE_ROWS),
    (US_AGAIN, ROWS),
    (non_latin("ru,us at the end", "ru,us"), [("quit", row_quit)]),
]
if os.environ.get("KEYBOARD_LAYOUTS_ONLY"):
    PLAN = [(kb, rows) for kb, rows in PLAN
            if re.search(os.environ["KEYBOARD_LAYOUTS_ONLY"], kb.title)]

summary = []  # (layout, row, passed)


for kb, rows in PLAN:
    print(f"--- layout {kb.title} (setxkbmap {' '.join(kb.setxkbmap)}, group {kb.group})",
          flush=True)
    switch_to(kb)
    print(f"  keyboard: {keyboard_state()}", flush=True)
    table = []
    for row_name, row in rows:
        passed = True
        for what, expected, got in row(kb):
            ok = check(f"[{kb.title}] {row_name}: {what}", expected == got,
                       f"expected {expected!r}, got {got!r}")
            passed = passed and ok
            table.append((row_name, what, "PASS" if ok else "FAIL", repr(expected), repr(got)))
        summary.append((kb.title, row_name, passed))
    print(f"  table for {kb.title}:", flush=True)
    for row_name, what, verdict, expected, got in table:
        print(f"  | {verdict} | {row_name} | {what} | expected {expected} | got {got} |",
              flush=True)

print("--- summary: layout, then each row's verdict", flush=True)
for title in dict.fromkeys(t for t, _, _ in summary):
    verdicts = ", ".join(f"{row} {'PASS' if ok else 'FAIL'}" for t, row, ok in summary
                         if t == title)
    print(f"  {title}: {verdicts}", flush=True)

raise SystemExit(finish())
