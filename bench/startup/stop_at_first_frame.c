/* Preloaded into a program under callgrind, ends it as soon as its first window is on its way to
 * the X server: at the first write to the X connection after its first map request
 * (STOP_AT=map) or after its first image upload (STOP_AT=frame, the default). callgrind's total
 * is then the instructions of the start-up up to that moment, the same on every run.
 *
 *   LD_PRELOAD=stop_at_first_frame.so STOP_AT=map valgrind --tool=callgrind PROGRAM */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>
#include <xcb/xcb.h>

/* The X connection's socket once the awaited request is queued; -1 before. */
static int armed_socket = -1;

static int stops_at(const char* moment) {
    const char* wanted = getenv("STOP_AT");
    return strcmp(wanted != NULL && *wanted != '\0' ? wanted : "frame", moment) == 0;
}

static void arm(xcb_connection_t* connection, const char* moment) {
    if (armed_socket < 0 && stops_at(moment)) armed_socket = xcb_get_file_descriptor(connection);
}

static void stop_after_write_to(int socket) {
    if (armed_socket >= 0 && socket == armed_socket) {
        fflush(NULL);
        _exit(0);
    }
}

/* `real` becomes the next definition of `name`, the one this file stands in front of. */
#define NEXT(name, real)                       \
    do {                                       \
        void* found = dlsym(RTLD_NEXT, #name); \
        memcpy(&(real), &found, sizeof found); \
    } while (0)

xcb_void_cookie_t xcb_map_window(xcb_connection_t* c, xcb_window_t window) {
    __typeof__(&xcb_map_window) real;
    NEXT(xcb_map_window, real);
    const xcb_void_cookie_t cookie = real(c, window);
    arm(c, "map");
    return cookie;
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable,
                                xcb_gcontext_t gc, uint16_t width, uint16_t height, int16_t x,
                                int16_t y, uint8_t left_pad, uint8_t depth, uint32_t length,
                                const uint8_t* data) {
    __typeof__(&xcb_put_image) real;
    NEXT(xcb_put_image, real);
    const xcb_void_cookie_t cookie =
        real(c, format, drawable, gc, width, height, x, y, left_pad, depth, length, data);
    arm(c, "frame");
    return cookie;
}

/* libxcb-shm's, declared here so that the shim needs only libxcb's headers. */
xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x,
                                    uint16_t src_y, uint16_t src_width, uint16_t src_height,
                                    int16_t dst_x, int16_t dst_y, uint8_t depth, uint8_t format,
                                    uint8_t send_event, uint32_t shmseg, uint32_t offset) {
    __typeof__(&xcb_shm_put_image) real;
    NEXT(xcb_shm_put_image, real);
    const xcb_void_cookie_t cookie =
        real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height, dst_x,
             dst_y, depth, format, send_event, shmseg, offset);
    arm(c, "frame");
    return cookie;
}

/* libxcb writes its requests with writev, or sendmsg where it passes file descriptors. */
ssize_t writev(int socket, const struct iovec* parts, int count) {
    __typeof__(&writev) real;
    NEXT(writev, real);
    const ssize_t written = real(socket, parts, count);
    stop_after_write_to(socket);
    return written;
}

ssize_t sendmsg(int socket, const struct msghdr* message, int flags) {
    __typeof__(&sendmsg) real;
    NEXT(sendmsg, real);
    const ssize_t written = real(socket, message, flags);
    stop_after_write_to(socket);
    return written;
}
