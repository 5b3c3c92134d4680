/*
 * Drives KWin as a user would, for a test script: clicks and keys through
 * KWin's fake-input protocol (org_kde_kwin_fake_input, version 4) and
 * screenshots through its D-Bus interface org.kde.KWin.ScreenShot2.
 *
 * KWin grants both only to an executable that a .desktop entry names in Exec
 * with X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input and
 * X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2; the test writes
 * that entry. (A script interpreter cannot be named there: the system's own
 * entry for it may be the one KWin finds.)
 *
 * Commands are read from standard input, one per line, and each is answered
 * on standard output once KWin has taken it: "ok ..." or "error ...".
 *
 *   move X Y            the pointer to global (X, Y), in logical pixels
 *   button CODE 0|1     an evdev button code released (0) or pressed (1)
 *   key CODE 0|1        an evdev key code released or pressed
 *   shoot FILE          the whole workspace as KWin composited it, written
 *                       to FILE as a binary PPM; answers "ok W H"
 *
 * Exits 0 at the end of its input, 1 when the compositor is gone or does not
 * offer fake input to it (the reason on standard error).
 */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

struct state {
  struct org_kde_kwin_fake_input* input;
};

static void OnGlobal(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                     uint32_t version) {
  struct state* state = data;
  if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
    state->input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void OnGlobalRemove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}

static const struct wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

/* A number KWin put in the screenshot's results, which it sends as uint32
 * or int32 by key; -1 when missing. */
static long long ResultNumber(GVariant* results, const char* key) {
  GVariant* value = g_variant_lookup_value(results, key, NULL);
  long long number = -1;
  if (value != NULL && g_variant_is_of_type(value, G_VARIANT_TYPE_UINT32))
    number = g_variant_get_uint32(value);
  else if (value != NULL && g_variant_is_of_type(value, G_VARIANT_TYPE_INT32))
    number = g_variant_get_int32(value);
  if (value != NULL) g_variant_unref(value);
  return number;
}

/* Takes a screenshot into `path`; writes the reply line into `reply`. */
static void Shoot(GDBusConnection* bus, const char* path, char* reply, size_t size) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    snprintf(reply, size, "error pipe: %s", strerror(errno));
    return;
  }
  GUnixFDList* fds = g_unix_fd_list_new_from_array(&ends[1], 1); /* owns the writing end */
  GVariantBuilder options;
  g_variant_builder_init(&options, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&options, "{sv}", "native-resolution", g_variant_new_boolean(TRUE));
  GError* error = NULL;
  GVariant* answer = g_dbus_connection_call_with_unix_fd_list_sync(
      bus, "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
      "CaptureWorkspace", g_variant_new("(a{sv}h)", &options, 0), G_VARIANT_TYPE("(a{sv})"),
      G_DBUS_CALL_FLAGS_NONE, 10000, fds, NULL, NULL, &error);
  /* Closes this process's writing end, so that the read below ends. */
  g_object_unref(fds);
  if (answer == NULL) {
    snprintf(reply, size, "error %s", error->message);
    g_error_free(error);
    close(ends[0]);
    return;
  }
  GVariant* results = g_variant_get_child_value(answer, 0);
  const long long width = ResultNumber(results, "width");
  const long long height = ResultNumber(results, "height");
  const long long stride = ResultNumber(results, "stride");
  const long long format = ResultNumber(results, "format");
  g_variant_unref(results);
  g_variant_unref(answer);
  /* QImage's formats 4 (RGB32), 5 (ARGB32) and 6 (premultiplied ARGB32): a
   * 32-bit 0xAARRGGBB word a pixel, B, G, R, A in memory. */
  if ((format != 4 && format != 5 && format != 6) || width <= 0 || height <= 0 ||
      stride < 4 * width) {
    snprintf(reply, size, "error a screenshot of format %lld, %lld x %lld, stride %lld", format,
             width, height, stride);
    close(ends[0]);
    return;
  }
  unsigned char* pixels = malloc((size_t)(stride * height));
  size_t got = 0;
  while (pixels != NULL && got < (size_t)(stride * height)) {
    const ssize_t read_now = read(ends[0], pixels + got, (size_t)(stride * height) - got);
    if (read_now < 0 && errno == EINTR) continue;
    if (read_now <= 0) break;
    got += (size_t)read_now;
  }
  close(ends[0]);
  FILE* out = pixels != NULL ? fopen(path, "wb") : NULL;
  if (got < (size_t)(stride * height) || out == NULL) {
    snprintf(reply, size, "error the screenshot ended after %zu bytes, or %.200s cannot be written",
             got, path);
  } else {
    fprintf(out, "P6\n%lld %lld\n255\n", width, height);
    for (long long y = 0; y < height; ++y) {
      for (long long x = 0; x < width; ++x) {
        const unsigned char* pixel = pixels + y * stride + 4 * x;
        const unsigned char rgb[3] = {pixel[2], pixel[1], pixel[0]};
        fwrite(rgb, 1, 3, out);
      }
    }
    snprintf(reply, size, "ok %lld %lld", width, height);
  }
  if (out != NULL) fclose(out);
  free(pixels);
}

int main(void) {
  struct wl_display* display = wl_display_connect(NULL);
  if (display == NULL) {
    fprintf(stderr, "kwin-driver: no Wayland display to connect to\n");
    return 1;
  }
  struct state state = {NULL};
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &RegistryListener, &state);
  if (wl_display_roundtrip(display) < 0 || state.input == NULL) {
    fprintf(stderr,
            "kwin-driver: the compositor offers no org_kde_kwin_fake_input 4 to this "
            "client (is its .desktop entry found?)\n");
    return 1;
  }
  org_kde_kwin_fake_input_authenticate(state.input, "kwin-driver", "end-to-end test");
  GError* error = NULL;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, &error);
  if (bus == NULL) {
    fprintf(stderr, "kwin-driver: no session bus: %s\n", error->message);
    return 1;
  }

  char line[4096];
  while (fgets(line, sizeof line, stdin) != NULL) {
    double x = 0;
    double y = 0;
    unsigned code = 0;
    unsigned pressed = 0;
    char reply[512] = "ok";
    line[strcspn(line, "\n")] = '\0';
    if (sscanf(line, "move %lf %lf", &x, &y) == 2) {
      org_kde_kwin_fake_input_pointer_motion_absolute(state.input, wl_fixed_from_double(x),
                                                      wl_fixed_from_double(y));
    } else if (sscanf(line, "button %u %u", &code, &pressed) == 2 && pressed <= 1) {
      org_kde_kwin_fake_input_button(state.input, code, pressed);
    } else if (sscanf(line, "key %u %u", &code, &pressed) == 2 && pressed <= 1) {
      org_kde_kwin_fake_input_keyboard_key(state.input, code, pressed);
    } else if (strncmp(line, "shoot ", 6) == 0) {
      Shoot(bus, line + 6, reply, sizeof reply);
    } else {
      snprintf(reply, sizeof reply, "error unknown command: %.200s", line);
    }
    /* KWin has taken the request once it answers a round trip. */
    if (wl_display_roundtrip(display) < 0) {
      fprintf(stderr, "kwin-driver: the compositor went away\n");
      return 1;
    }
    printf("%s\n", reply);
    fflush(stdout);
  }
  g_object_unref(bus);
  org_kde_kwin_fake_input_destroy(state.input);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return 0;
}
