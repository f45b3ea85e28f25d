/* Starts a program and reports the time from its start until its first top-level window is
 * mapped, and until that window's pixels have all been drawn once, and its memory a moment
 * later: peak resident set, unique set (pages no other process maps) and the dirty part of the
 * unique set (what the program itself wrote).
 *
 *   map_timer SETTLE_MS COMMAND [ARGS...]
 *
 * Prints "<ms to map> <CPU ms to map> <peak RSS KiB> <USS KiB> <private dirty KiB> <ms to
 * drawn> <CPU ms to drawn>" and ends the program. The CPU time is the program's own, all its
 * threads, from the scheduler's nanosecond counters; unlike the wall time it hardly moves with
 * the machine's load. It listens for MapNotify on the root window, selected before the program
 * starts, so the moment is the X server's, not a poll's. "Drawn" is when DAMAGE has reported
 * rectangles covering the whole window: a program that defers work past its map still pays
 * for it before the user sees anything. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <dirent.h>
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

/* CPU time of all the program's threads so far (first field of each schedstat, in ns). */
static double cpu_ms(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", (int)pid);
    DIR* tasks = opendir(path);
    if (!tasks) return -1;
    double total_ns = 0;
    struct dirent* task;
    while ((task = readdir(tasks))) {
        if (task->d_name[0] == '.') continue;
        char stat_path[300];
        snprintf(stat_path, sizeof stat_path, "/proc/%d/task/%s/schedstat", (int)pid, task->d_name);
        FILE* schedstat = fopen(stat_path, "r");
        if (!schedstat) continue;
        unsigned long long ns = 0;
        if (fscanf(schedstat, "%llu", &ns) == 1) total_ns += (double)ns;
        fclose(schedstat);
    }
    closedir(tasks);
    return total_ns / 1e6;
}

/* Private pages from smaps_rollup: clean and dirty together are the unique set, what ending
 * the program gives back. Clean private pages include library code no other running process
 * maps, so the unique set depends on what else runs; the dirty part does not. */
static void private_kib(pid_t pid, long* unique, long* dirty) {
    char path[64], line[256];
    snprintf(path, sizeof path, "/proc/%d/smaps_rollup", (int)pid);
    *unique = *dirty = -1;
    FILE* rollup = fopen(path, "r");
    if (!rollup) return;
    long clean = 0;
    *dirty = 0;
    while (fgets(line, sizeof line, rollup)) {
        if (strncmp(line, "Private_Clean:", 14) == 0) clean += strtol(line + 14, NULL, 10);
        if (strncmp(line, "Private_Dirty:", 14) == 0) *dirty += strtol(line + 14, NULL, 10);
    }
    fclose(rollup);
    *unique = clean + *dirty;
}

/* Windows created on the root, each watched by DAMAGE from its creation, before it can draw. */
enum { max_watched = 64 };
static Window watched[max_watched];
static int watched_count;

/* A window may be InputOnly (BadMatch) or gone again (BadWindow) by the time DAMAGE is asked to
 * watch it; such windows are never drawn, so those errors are passed over. */
static int damage_opcode;
static int (*default_error_handler)(Display*, XErrorEvent*);

static int on_error(Display* display, XErrorEvent* error) {
    if (error->request_code == damage_opcode) return 0;
    return default_error_handler(display, error);
}

static void watch(Display* display, Window window) {
    for (int i = 0; i < watched_count; ++i) {
        if (watched[i] == window) return;
    }
    if (watched_count == max_watched) return;
    watched[watched_count++] = window;
    XDamageCreate(display, window, XDamageReportRawRectangles);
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
    int damage_event, damage_error;
    if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
        fprintf(stderr, "map_timer: the X server lacks DAMAGE\n");
        return 2;
    }
    int first_event, first_error;
    XQueryExtension(display, "DAMAGE", &damage_opcode, &first_event, &first_error);
    default_error_handler = XSetErrorHandler(on_error);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = now_ms();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }

    double mapped = -1, mapped_cpu = -1, drawn = -1, drawn_cpu = -1;
    Window shown = None;
    double window_area = 0, drawn_area = 0;
    const int fd = ConnectionNumber(display);
    while (drawn < 0) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
                !event.xcreatewindow.override_redirect) {
                watch(display, event.xcreatewindow.window);
            } else if (mapped < 0 && event.type == MapNotify && event.xmap.event == root &&
                       !event.xmap.override_redirect) {
                mapped = now_ms() - start;
                mapped_cpu = cpu_ms(child);
                shown = event.xmap.window;
                watch(display, shown);
                XWindowAttributes attributes;
                XGetWindowAttributes(display, shown, &attributes);
                window_area = (double)attributes.width * attributes.height;
            } else if (event.type == damage_event + XDamageNotify) {
                const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
                if (damage->drawable != shown) continue;
                /* Rectangles of one frame do not overlap; their sum reaching the window's
                 * area means every pixel was drawn at least once. */
                drawn_area += (double)damage->area.width * damage->area.height;
                if (drawn_area >= window_area) {
                    drawn = now_ms() - start;
                    drawn_cpu = cpu_ms(child);
                    break;
                }
            }
        }
        if (drawn >= 0) break;
        if (waitpid(child, NULL, WNOHANG) == child) {
            fprintf(stderr, "map_timer: %s ended before drawing a window\n", argv[2]);
            return 1;
        }
        struct pollfd wait_for = {fd, POLLIN, 0};
        poll(&wait_for, 1, 1000);
        if (now_ms() - start > 30000) {
            fprintf(stderr, "map_timer: no window drawn within 30 s\n");
            kill(child, SIGKILL);
            return 1;
        }
    }

    struct timespec settle = {settle_ms / 1000, (long)(settle_ms % 1000) * 1000000L};
    nanosleep(&settle, NULL);
    const long rss = peak_rss_kib(child);
    long uss, dirty;
    private_kib(child, &uss, &dirty);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    printf("%.1f %.1f %ld %ld %ld %.1f %.1f\n", mapped, mapped_cpu, rss, uss, dirty, drawn,
           drawn_cpu);
    XCloseDisplay(display);
    return 0;
}
