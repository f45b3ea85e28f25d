"""A stand-in for a screen reader that is slow to answer: it listens to every key press and
release synchronously over AT-SPI, as Orca does, and takes the given milliseconds over each, so
that Qt's accessibility bridge holds every key until its own time-out (100 ms) lets it go.
Prints "ready" once it listens. Runs until it is ended.
Usage: slow_screen_reader.py MILLISECONDS"""

import sys
import time

import pyatspi

DELAY_SECONDS = int(sys.argv[1]) / 1000


def on_key(event):
    time.sleep(DELAY_SECONDS)
    return False  # not consumed: the key goes on to the program


# Every combination of modifiers, as a screen reader listens.
pyatspi.Registry.registerKeystrokeListener(
    on_key, mask=range(256), kind=(pyatspi.KEY_PRESSED_EVENT, pyatspi.KEY_RELEASED_EVENT),
    synchronous=True, preemptive=True)
print("ready", flush=True)
pyatspi.Registry.start()
