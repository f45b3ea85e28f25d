"""What the screen-reader checks share: counted checks with a closing line, waiting with the
AT-SPI event loop running, and walking the accessible tree."""

import time

from gi.repository import GLib

DEADLINE_SECONDS = 20

failures = 0
passes = 0
_before_finish = []  # what each check stops before it prints its closing line


def before_finish(function):
    """Runs `function` in finish(), before the closing line; usable as a decorator."""
    _before_finish.append(function)
    return function


def check(name, condition, detail=""):
    global failures, passes
    if condition:
        passes += 1
        print(f"PASS {name}", flush=True)
    else:
        failures += 1
        print(f"FAIL {name}{': ' + detail if detail else ''}", flush=True)
    return condition


def finish():
    """Stops what the check started, prints the closing line and gives the exit status."""
    for function in reversed(_before_finish):
        function()
    print(f"{passes} passed, {failures} failed", flush=True)
    return 0 if failures == 0 else 1


context = GLib.MainContext.default()


def wait_until(predicate, deadline_seconds=DEADLINE_SECONDS):
    """Runs the event loop until predicate() holds, and gives its value; a tick re-checks it
    between events. On time-out gives None, for a check that reads what came instead."""
    deadline = time.monotonic() + deadline_seconds
    tick = GLib.timeout_add(20, lambda: True)
    try:
        while True:
            value = predicate()
            if value:
                return value
            if time.monotonic() > deadline:
                return None
            context.iteration(True)
    finally:
        GLib.source_remove(tick)


def wait_for(what, predicate, deadline_seconds=DEADLINE_SECONDS):
    """As wait_until; on time-out the check fails and the script ends."""
    value = wait_until(predicate, deadline_seconds)
    if not value:
        check(f"waiting for {what}", False, "timed out")
        raise SystemExit(finish())
    return value


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, role, name):
    for each in descendants(root):
        if each.getRole() == role and each.name == name:
            return each
    return None


def text_of(accessible):
    try:
        text = accessible.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return None


def window_of(app, role, name):
    """The program's top-level window of that role and name; a window that goes away while
    it is being looked at counts as absent."""
    for window in app:
        try:
            if window is not None and window.getRole() == role and window.name == name:
                return window
        except GLib.GError:
            continue
    return None
