/* Starts a program and reports the time from its start until its first top-level window is
 * mapped, and its peak resident memory a moment later.
 *
 *   map_timer SETTLE_MS COMMAND [ARGS...]
 *
 * Prints "<milliseconds to map> <peak RSS in KiB>" and ends the program. It listens for
 * MapNotify on the root window, selected before the program starts, so the moment is the
 * X server's, not a poll's. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static long peak_rss_kib(pid_t pid) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE* status = fopen(path, "r");
    if (!status) return -1;
    long kib = -1;
    while (fgets(line, sizeof line, status)) {
        if (strncmp(line, "VmHWM:", 6) == 0) kib = strtol(line + 6, NULL, 10);
    }
    fclose(status);
    return kib;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: map_timer SETTLE_MS COMMAND [ARGS...]\n");
        return 2;
    }
    const int settle_ms = atoi(argv[1]);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "map_timer: cannot open the display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    double mapped = -1;
    const int fd = ConnectionNumber(display);
    while (mapped < 0) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
                mapped = now_ms() - start;
                break;
            }
        }
        if (mapped >= 0) break;
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "map_timer: %s ended before mapping a window\n", argv[2]);
            return 1;
        }
        struct pollfd wait_for = {fd, POLLIN, 0};
        poll(&wait_for, 1, 1000);
        if (now_ms() - start > 30000) {
            fprintf(stderr, "map_timer: no window within 30 s\n");
            kill(child, SIGKILL);
            return 1;
        }
    }

    struct timespec settle = {settle_ms / 1000, (long)(settle_ms % 1000) * 1000000L};
    nanosleep(&settle, NULL);
    const long rss = peak_rss_kib(child);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    printf("%.1f %ld\n", mapped, rss);
    XCloseDisplay(display);
    return 0;
}
