/* Types digits into a window with XTest and reports, for each key, the time from the key
 * press to the first change of the window's pixels that is more than a caret blink.
 *
 *   key_timer WINDOW_ID KEYS INTERVAL_MS
 *
 * Prints one line per key: the milliseconds from the press to the damage, or "timeout" when
 * nothing changed within 2 s. The moment is the X server's DamageNotify for the window,
 * selected before the key is sent, so no poll stands in between. A caret blink repaints a
 * strip a few pixels wide; a typed character repaints at least a character cell, so
 * rectangles narrower than 4 pixels are taken for the caret and passed over. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* Waits up to `timeout_ms` for a damage rectangle at least `min_width` wide; returns the time
 * it came or -1. Narrower rectangles (the caret) are read and passed over. */
static double wait_for_damage(Display* display, int damage_event, int min_width,
                              double timeout_ms) {
    const double deadline = now_ms() + timeout_ms;
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != damage_event + XDamageNotify) continue;
            const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
            if (damage->area.width >= min_width) return now_ms();
        }
        const double left = deadline - now_ms();
        if (left <= 0) return -1;
        struct pollfd wait = {ConnectionNumber(display), POLLIN, 0};
        poll(&wait, 1, (int)left + 1);
    }
}

/* Reads and drops every event for `ms`: the pause between two keys. */
static void pause_reading(Display* display, double ms) {
    const double deadline = now_ms() + ms;
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
        const double left = deadline - now_ms();
        if (left <= 0) return;
        struct pollfd wait = {ConnectionNumber(display), POLLIN, 0};
        poll(&wait, 1, (int)left + 1);
    }
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: key_timer WINDOW_ID KEYS INTERVAL_MS\n");
        return 2;
    }
    const Window window = (Window)strtoul(argv[1], NULL, 0);
    const int keys = atoi(argv[2]);
    const int interval_ms = atoi(argv[3]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "key_timer: cannot open the display\n");
        return 2;
    }
    int damage_event, damage_error, xtest_event, xtest_error, major, minor;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error) ||
        !XTestQueryExtension(display, &xtest_event, &xtest_error, &major, &minor)) {
        fprintf(stderr, "key_timer: the X server lacks DAMAGE or XTEST\n");
        return 2;
    }
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);

    for (int i = 0; i < keys; ++i) {
        const KeyCode code = XKeysymToKeycode(display, XK_1 + i % 9);
        /* Let the window settle: what it repaints now is not this key's doing. */
        pause_reading(display, interval_ms);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XFlush(display);
        const double pressed = now_ms();
        XTestFakeKeyEvent(display, code, False, CurrentTime);
        XFlush(display);
        const double changed = wait_for_damage(display, damage_event, 4, 2000);
        if (changed < 0) {
            printf("timeout\n");
        } else {
            printf("%.2f\n", changed - pressed);
        }
        fflush(stdout);
    }
    XCloseDisplay(display);
    return 0;
}
