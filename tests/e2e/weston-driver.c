/*
 * A weston module that lets a test script drive a headless compositor as a
 * user and a window manager would: a seat of its own with a pointer and a
 * keyboard whose events it injects, screenshots of the composited output, the
 * toplevel windows on screen, the parent each client gave its toplevels, and
 * close requests sent from the compositor.
 *
 * Loaded with weston --modules=/path/weston-driver.so. It reads commands, one
 * per line, from the FIFO named by ZORIDOZO_DRIVER_COMMANDS and writes one
 * reply per command to the FIFO named by ZORIDOZO_DRIVER_REPLIES: a line
 * "ok ..." or "error ...", and for "windows" and "parents" "ok N" followed by
 * N lines. Commands:
 *
 *   ping                  ok
 *   motion X Y            the pointer moves to global (X, Y)
 *   button down|up        the left button
 *   key CODE down|up      an evdev key code (linux/input-event-codes.h)
 *   windows               mapped toplevels, top first: X Y W H<TAB>TITLE,
 *                         where X Y W H is the window geometry the client
 *                         set, in global coordinates
 *   parents               every live xdg_toplevel, oldest first:
 *                         TITLE<TAB>PARENT TITLE<TAB>MINIMISED, from the
 *                         requests the clients sent (set_title, set_parent,
 *                         set_minimized); an empty parent title means none
 *   shoot FILE            after the next repaint, the whole output as a
 *                         binary PPM; replies "ok W H" once FILE is written
 *   close TITLE           xdg_toplevel.close to the mapped window TITLE
 *
 * Both FIFOs are opened read-write, so neither side blocks on opening and the
 * module never sees an end of file when the script closes its end.
 */
#include <errno.h>
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <stdarg.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <wayland-server-core.h>

/*
 * libweston 10 exports these for its backends and its own test module but
 * declares them only in a header it does not install; the signatures are
 * those of libweston-10 (the soname pins them).
 */
void weston_seat_init(struct weston_seat* seat, struct weston_compositor* ec,
                      const char* seat_name);
void weston_seat_release(struct weston_seat* seat);
int weston_seat_init_pointer(struct weston_seat* seat);
int weston_seat_init_keyboard(struct weston_seat* seat, struct xkb_keymap* keymap);
void notify_motion_absolute(struct weston_seat* seat, const struct timespec* time, double x,
                            double y);
void notify_button(struct weston_seat* seat, const struct timespec* time, int32_t button,
                   enum wl_pointer_button_state state);
void notify_key(struct weston_seat* seat, const struct timespec* time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);
void notify_pointer_frame(struct weston_seat* seat);

/* The entry point weston's front end looks up in every --modules library. */
WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]);

/* What the clients told about one xdg_toplevel. */
struct toplevel {
  struct driver* driver;
  struct wl_list link;
  struct wl_resource* resource;
  struct wl_resource* parent; /* an xdg_toplevel resource, or NULL */
  char* title;
  bool minimised;
  struct wl_listener destroy_listener;
};

struct driver {
  struct weston_compositor* compositor;
  struct weston_seat seat;
  int commands_fd;
  int replies_fd;
  struct wl_event_source* commands_source;
  char line[4096];
  size_t line_length;
  struct wl_protocol_logger* logger;
  struct wl_list toplevels; /* struct toplevel::link, oldest first */
  struct wl_listener compositor_destroy_listener;
  /* A pending screenshot: at most one at a time. */
  struct weston_output* shot_output;
  struct wl_listener shot_listener;
  char* shot_file;
};

static void reply(struct driver* driver, const char* text, size_t length) {
  while (length > 0) {
    ssize_t written = write(driver->replies_fd, text, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      weston_log("weston-driver: cannot write a reply: %s\n", strerror(errno));
      return;
    }
    text += written;
    length -= (size_t)written;
  }
}

static void reply_line(struct driver* driver, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
static void reply_line(struct driver* driver, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  int length = vsnprintf(text, sizeof text - 1, format, args);
  va_end(args);
  if (length < 0) return;
  if ((size_t)length > sizeof text - 2) length = (int)sizeof text - 2;
  text[length] = '\n';
  reply(driver, text, (size_t)length + 1);
}

static struct toplevel* find_toplevel(struct driver* driver, struct wl_resource* resource) {
  struct toplevel* toplevel;
  wl_list_for_each(toplevel, &driver->toplevels, link) {
    if (toplevel->resource == resource) return toplevel;
  }
  return NULL;
}

static void toplevel_destroyed(struct wl_listener* listener, void* data) {
  (void)data;
  struct toplevel* gone = wl_container_of(listener, gone, destroy_listener);
  /* A child whose parent goes keeps no dangling pointer. */
  struct toplevel* other;
  wl_list_for_each(other, &gone->driver->toplevels, link) {
    if (other->parent == gone->resource) other->parent = NULL;
  }
  wl_list_remove(&gone->link);
  wl_list_remove(&gone->destroy_listener.link);
  free(gone->title);
  free(gone);
}

static struct toplevel* track_toplevel(struct driver* driver, struct wl_resource* resource) {
  struct toplevel* toplevel = find_toplevel(driver, resource);
  if (toplevel) return toplevel;
  toplevel = calloc(1, sizeof *toplevel);
  if (!toplevel) return NULL;
  toplevel->driver = driver;
  toplevel->resource = resource;
  toplevel->destroy_listener.notify = toplevel_destroyed;
  wl_resource_add_destroy_listener(resource, &toplevel->destroy_listener);
  wl_list_insert(driver->toplevels.prev, &toplevel->link);
  return toplevel;
}

static void log_protocol(void* user_data, enum wl_protocol_logger_type type,
                         const struct wl_protocol_logger_message* message) {
  struct driver* driver = user_data;
  if (type != WL_PROTOCOL_LOGGER_REQUEST ||
      strcmp(wl_resource_get_class(message->resource), "xdg_toplevel") != 0)
    return;
  const char* name = message->message->name;
  if (strcmp(name, "destroy") == 0) return;
  struct toplevel* toplevel = track_toplevel(driver, message->resource);
  if (!toplevel) return;
  if (strcmp(name, "set_title") == 0 && message->arguments_count == 1) {
    free(toplevel->title);
    toplevel->title = message->arguments[0].s ? strdup(message->arguments[0].s) : NULL;
  } else if (strcmp(name, "set_parent") == 0 && message->arguments_count == 1) {
    /* Object arguments of requests are the resources themselves. */
    toplevel->parent = (struct wl_resource*)message->arguments[0].o;
  } else if (strcmp(name, "set_minimized") == 0) {
    toplevel->minimised = true;
  }
}

/* A reply of several lines: "ok N", then the N lines. */
struct listing {
  char* text;
  size_t size;
  FILE* out;
  int count;
};

static bool listing_begin(struct driver* driver, struct listing* listing) {
  *listing = (struct listing){0};
  listing->out = open_memstream(&listing->text, &listing->size);
  if (!listing->out) reply_line(driver, "error out of memory");
  return listing->out != NULL;
}

/* A title as one field of a line: tabs and line breaks become blanks. */
static void put_title(FILE* out, const char* title) {
  for (; title && *title; ++title)
    fputc(*title == '\t' || *title == '\n' ? ' ' : *title, out);
}

static void listing_send(struct driver* driver, struct listing* listing) {
  if (fclose(listing->out) != 0) {
    reply_line(driver, "error out of memory");
  } else {
    reply_line(driver, "ok %d", listing->count);
    reply(driver, listing->text, listing->size);
  }
  free(listing->text);
}

static void list_parents(struct driver* driver) {
  struct listing listing;
  if (!listing_begin(driver, &listing)) return;
  struct toplevel* toplevel;
  wl_list_for_each(toplevel, &driver->toplevels, link) {
    struct toplevel* parent = toplevel->parent ? find_toplevel(driver, toplevel->parent) : NULL;
    put_title(listing.out, toplevel->title);
    fputc('\t', listing.out);
    put_title(listing.out, parent ? parent->title : NULL);
    fprintf(listing.out, "\t%d\n", toplevel->minimised ? 1 : 0);
    ++listing.count;
  }
  listing_send(driver, &listing);
}

static bool is_toplevel(struct weston_desktop_surface* desktop_surface) {
  /* Popups have no title of their own and are not toplevels for the test. */
  return weston_desktop_surface_get_title(desktop_surface) != NULL;
}

static void list_windows(struct driver* driver) {
  struct listing listing;
  if (!listing_begin(driver, &listing)) return;
  struct weston_view* view;
  wl_list_for_each(view, &driver->compositor->view_list, link) {
    struct weston_surface* surface = view->surface;
    if (!weston_surface_is_desktop_surface(surface) || !weston_view_is_mapped(view)) continue;
    struct weston_desktop_surface* desktop_surface = weston_surface_get_desktop_surface(surface);
    if (!is_toplevel(desktop_surface)) continue;
    struct weston_geometry geometry = weston_desktop_surface_get_geometry(desktop_surface);
    fprintf(listing.out, "%d %d %d %d\t", (int)view->geometry.x + geometry.x,
            (int)view->geometry.y + geometry.y, geometry.width, geometry.height);
    put_title(listing.out, weston_desktop_surface_get_title(desktop_surface));
    fputc('\n', listing.out);
    ++listing.count;
  }
  listing_send(driver, &listing);
}

static void close_window(struct driver* driver, const char* title) {
  struct weston_view* view;
  wl_list_for_each(view, &driver->compositor->view_list, link) {
    if (!weston_surface_is_desktop_surface(view->surface) || !weston_view_is_mapped(view)) continue;
    struct weston_desktop_surface* desktop_surface =
        weston_surface_get_desktop_surface(view->surface);
    const char* its_title = weston_desktop_surface_get_title(desktop_surface);
    if (its_title && strcmp(its_title, title) == 0) {
      weston_desktop_surface_close(desktop_surface);
      reply_line(driver, "ok");
      return;
    }
  }
  reply_line(driver, "error no mapped window titled \"%s\"", title);
}

static bool write_ppm(const char* file, const uint32_t* pixels, int width, int height, bool abgr,
                      bool flipped) {
  char temporary[4096];
  if (snprintf(temporary, sizeof temporary, "%s.part", file) >= (int)sizeof temporary) return false;
  FILE* out = fopen(temporary, "wb");
  if (!out) return false;
  unsigned char* row = malloc((size_t)width * 3);
  bool ok = row != NULL && fprintf(out, "P6\n%d %d\n255\n", width, height) > 0;
  for (int y = 0; ok && y < height; ++y) {
    const uint32_t* source = pixels + (size_t)(flipped ? height - 1 - y : y) * (size_t)width;
    for (int x = 0; x < width; ++x) {
      uint32_t pixel = source[x];
      unsigned char first = (unsigned char)(pixel >> 16), third = (unsigned char)pixel;
      row[3 * x] = abgr ? third : first;
      row[3 * x + 1] = (unsigned char)(pixel >> 8);
      row[3 * x + 2] = abgr ? first : third;
    }
    ok = fwrite(row, 3, (size_t)width, out) == (size_t)width;
  }
  free(row);
  ok = fclose(out) == 0 && ok;
  /* The script sees the file complete or not at all. */
  if (ok && rename(temporary, file) != 0) ok = false;
  if (!ok) unlink(temporary);
  return ok;
}

static void shot_frame(struct wl_listener* listener, void* data) {
  (void)data;
  struct driver* driver = wl_container_of(listener, driver, shot_listener);
  struct weston_output* output = driver->shot_output;
  struct weston_compositor* compositor = driver->compositor;
  wl_list_remove(&driver->shot_listener.link);
  driver->shot_output = NULL;

  int width = output->current_mode->width, height = output->current_mode->height;
  pixman_format_code_t format = compositor->read_format;
  bool abgr = PIXMAN_FORMAT_TYPE(format) == PIXMAN_TYPE_ABGR;
  uint32_t* pixels = NULL;
  if (PIXMAN_FORMAT_BPP(format) != 32 ||
      (!abgr && PIXMAN_FORMAT_TYPE(format) != PIXMAN_TYPE_ARGB)) {
    reply_line(driver, "error unknown read format %#x", (unsigned)format);
  } else if (!(pixels = malloc((size_t)width * (size_t)height * 4))) {
    reply_line(driver, "error out of memory");
  } else if (compositor->renderer->read_pixels(output, format, pixels, 0, 0, (uint32_t)width,
                                               (uint32_t)height) < 0) {
    reply_line(driver, "error the renderer could not read the output");
  } else if (!write_ppm(driver->shot_file, pixels, width, height, abgr,
                        (compositor->capabilities & WESTON_CAP_CAPTURE_YFLIP) != 0)) {
    reply_line(driver, "error cannot write %s: %s", driver->shot_file, strerror(errno));
  } else {
    reply_line(driver, "ok %d %d", width, height);
  }
  free(pixels);
  free(driver->shot_file);
  driver->shot_file = NULL;
}

static void shoot(struct driver* driver, const char* file) {
  if (driver->shot_output) {
    reply_line(driver, "error a screenshot is already pending");
    return;
  }
  if (wl_list_empty(&driver->compositor->output_list)) {
    reply_line(driver, "error no output");
    return;
  }
  struct weston_output* output =
      wl_container_of(driver->compositor->output_list.next, output, link);
  driver->shot_file = strdup(file);
  if (!driver->shot_file) {
    reply_line(driver, "error out of memory");
    return;
  }
  driver->shot_output = output;
  driver->shot_listener.notify = shot_frame;
  wl_signal_add(&output->frame_signal, &driver->shot_listener);
  /* A full repaint, so the frame read is the whole current picture. */
  weston_compositor_damage_all(driver->compositor);
  weston_output_schedule_repaint(output);
}

static void run_command(struct driver* driver, char* command) {
  struct timespec now;
  weston_compositor_get_time(&now);
  char word[16] = "", rest[4096] = "";
  double x, y;
  unsigned code;
  char state[8];
  if (sscanf(command, "%15s %4095[^\n]", word, rest) < 1) {
    reply_line(driver, "error empty command");
  } else if (strcmp(word, "ping") == 0) {
    reply_line(driver, "ok");
  } else if (strcmp(word, "motion") == 0 && sscanf(rest, "%lf %lf", &x, &y) == 2) {
    notify_motion_absolute(&driver->seat, &now, x, y);
    notify_pointer_frame(&driver->seat);
    reply_line(driver, "ok");
  } else if (strcmp(word, "button") == 0 &&
             (strcmp(rest, "down") == 0 || strcmp(rest, "up") == 0)) {
    notify_button(&driver->seat, &now, BTN_LEFT,
                  strcmp(rest, "down") == 0 ? WL_POINTER_BUTTON_STATE_PRESSED
                                            : WL_POINTER_BUTTON_STATE_RELEASED);
    notify_pointer_frame(&driver->seat);
    reply_line(driver, "ok");
  } else if (strcmp(word, "key") == 0 && sscanf(rest, "%u %7s", &code, state) == 2 &&
             (strcmp(state, "down") == 0 || strcmp(state, "up") == 0)) {
    notify_key(
        &driver->seat, &now, code,
        strcmp(state, "down") == 0 ? WL_KEYBOARD_KEY_STATE_PRESSED : WL_KEYBOARD_KEY_STATE_RELEASED,
        STATE_UPDATE_AUTOMATIC);
    reply_line(driver, "ok");
  } else if (strcmp(word, "windows") == 0) {
    list_windows(driver);
  } else if (strcmp(word, "parents") == 0) {
    list_parents(driver);
  } else if (strcmp(word, "shoot") == 0 && rest[0] == '/') {
    shoot(driver, rest);
  } else if (strcmp(word, "close") == 0 && rest[0] != '\0') {
    close_window(driver, rest);
  } else {
    reply_line(driver, "error unknown command: %s", command);
  }
}

static int commands_readable(int fd, uint32_t mask, void* data) {
  (void)mask;
  struct driver* driver = data;
  for (;;) {
    size_t room = sizeof driver->line - driver->line_length;
    ssize_t got = read(fd, driver->line + driver->line_length, room);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    driver->line_length += (size_t)got;
    char *start = driver->line, *end;
    while ((end = memchr(start, '\n', driver->line_length - (size_t)(start - driver->line)))) {
      *end = '\0';
      run_command(driver, start);
      start = end + 1;
    }
    driver->line_length -= (size_t)(start - driver->line);
    memmove(driver->line, start, driver->line_length);
    if (driver->line_length == sizeof driver->line) {
      reply_line(driver, "error command too long");
      driver->line_length = 0;
    }
  }
  return 0;
}

static void driver_destroy(struct wl_listener* listener, void* data) {
  (void)data;
  struct driver* driver = wl_container_of(listener, driver, compositor_destroy_listener);
  wl_list_remove(&driver->compositor_destroy_listener.link);
  if (driver->shot_output) {
    wl_list_remove(&driver->shot_listener.link);
    free(driver->shot_file);
  }
  struct toplevel *toplevel, *next;
  wl_list_for_each_safe(toplevel, next, &driver->toplevels, link) {
    wl_list_remove(&toplevel->destroy_listener.link);
    wl_list_remove(&toplevel->link);
    free(toplevel->title);
    free(toplevel);
  }
  wl_protocol_logger_destroy(driver->logger);
  wl_event_source_remove(driver->commands_source);
  weston_seat_release(&driver->seat);
  close(driver->commands_fd);
  close(driver->replies_fd);
  free(driver);
}

WL_EXPORT int wet_module_init(struct weston_compositor* compositor, int* argc, char* argv[]) {
  (void)argc;
  (void)argv;
  const char* commands = getenv("ZORIDOZO_DRIVER_COMMANDS");
  const char* replies = getenv("ZORIDOZO_DRIVER_REPLIES");
  if (!commands || !replies) {
    weston_log(
        "weston-driver: ZORIDOZO_DRIVER_COMMANDS and ZORIDOZO_DRIVER_REPLIES must name two "
        "FIFOs\n");
    return -1;
  }
  struct driver* driver = calloc(1, sizeof *driver);
  if (!driver) return -1;
  driver->compositor = compositor;
  driver->commands_fd = open(commands, O_RDWR | O_NONBLOCK | O_CLOEXEC);
  driver->replies_fd = open(replies, O_RDWR | O_CLOEXEC);
  if (driver->commands_fd < 0 || driver->replies_fd < 0) {
    weston_log("weston-driver: cannot open %s or %s: %s\n", commands, replies, strerror(errno));
    if (driver->commands_fd >= 0) close(driver->commands_fd);
    if (driver->replies_fd >= 0) close(driver->replies_fd);
    free(driver);
    return -1;
  }
  wl_list_init(&driver->toplevels);
  weston_seat_init(&driver->seat, compositor, "driver");
  weston_seat_init_pointer(&driver->seat);
  weston_seat_init_keyboard(&driver->seat, NULL);
  driver->logger = wl_display_add_protocol_logger(compositor->wl_display, log_protocol, driver);
  driver->commands_source =
      wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), driver->commands_fd,
                           WL_EVENT_READABLE, commands_readable, driver);
  driver->compositor_destroy_listener.notify = driver_destroy;
  wl_signal_add(&compositor->destroy_signal, &driver->compositor_destroy_listener);
  weston_log("weston-driver: reading commands from %s\n", commands);
  return 0;
}
