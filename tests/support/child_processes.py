"""The processes a check starts (the program, Orca, a clipboard holder), ended by their PIDs
when the check finishes or breaks off, and the X clipboard held by one of them."""

import atexit
import subprocess

from atspi_checks import before_finish, wait_for

children = []  # in the order started; ended in the reverse order


def start(command, **options):
    """Starts `command` as subprocess.Popen does and keeps it to be ended at the end."""
    child = subprocess.Popen(command, **options)
    children.append(child)
    return child


@atexit.register
@before_finish
def stop_children():
    for child in reversed(children):
        if child.poll() is None:
            child.terminate()
            try:
                child.wait(timeout=5)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()


def clipboard():
    """What the X clipboard holds, or None when nobody answers in time."""
    try:
        return subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                              timeout=10).stdout.decode(errors="replace")
    except subprocess.TimeoutExpired:
        return None


def offer_clipboard(text):
    """Holds `text` on the X clipboard (xclip in the foreground, ended by its PID), in place of
    what an earlier call held."""
    for old in [c for c in children if c.args[0] == "xclip"]:
        old.terminate()
        old.wait()
        children.remove(old)
    holder = start(["xclip", "-selection", "clipboard", "-quiet", "-i"],
                   stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    holder.stdin.write(text.encode())
    holder.stdin.close()
    wait_for("the clipboard to hold the text", lambda: (clipboard() or "")[:20] == text[:20])
