// first_frame_probe: starts a program on the current X display and measures,
// from outside it, how long it takes until its window shows its first painted
// frame, and how much memory it holds by then.
//
//   first_frame_probe WIDTHxHEIGHT X,Y RRGGBB SETTLE_MS -- PROGRAM [ARGUMENT...]
//
// The program's window is the first top-level window created after the start
// whose client area is WIDTH x HEIGHT. Its first painted frame is the moment
// the client pixel (X, Y) reads RRGGBB; before its first paint the window holds
// whatever the screen held, which is never that colour on the probe's display.
// SETTLE_MS later the program's peak resident set size (VmHWM) is read and the
// program is killed.
//
// Prints one line, "<milliseconds to the first frame> <peak resident KiB>",
// and exits 0; exits 1 with a message on stderr if the program ends, the
// display cannot be read or no frame appears within 20 seconds; 2 on a usage
// error.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto Timeout = std::chrono::seconds(20);
// Short enough to resolve a frame to a fraction of a millisecond, long enough
// to leave the X server to the program most of the time.
constexpr auto PollInterval = std::chrono::microseconds(250);

struct Options {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;
  unsigned long colour = 0;
  int settle_ms = 0;
  char** command = nullptr;
};

int UsageError() {
  std::fprintf(stderr,
               "usage: first_frame_probe WIDTHxHEIGHT X,Y RRGGBB SETTLE_MS -- PROGRAM "
               "[ARGUMENT...]\n");
  return 2;
}

std::optional<Options> ParseOptions(int argc, char** argv) {
  if (argc < 7 || std::string(argv[5]) != "--") return std::nullopt;
  Options options;
  char tail = 0;
  if (std::sscanf(argv[1], "%dx%d%c", &options.width, &options.height, &tail) != 2 ||
      std::sscanf(argv[2], "%d,%d%c", &options.x, &options.y, &tail) != 2 ||
      std::sscanf(argv[3], "%6lx%c", &options.colour, &tail) != 1 ||
      std::sscanf(argv[4], "%d%c", &options.settle_ms, &tail) != 1) {
    return std::nullopt;
  }
  if (options.width <= 0 || options.height <= 0 || options.x < 0 || options.y < 0 ||
      options.x >= options.width || options.y >= options.height || options.settle_ms < 0) {
    return std::nullopt;
  }
  options.command = argv + 6;
  return options;
}

// Windows come and go while the program starts; a request about one that has
// just gone is not an error of the probe.
int IgnoreError(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;
}

// The pixel as #RRGGBB, from a visual with 8 bits per colour.
unsigned long Rgb(unsigned long pixel, const Visual& visual) {
  const auto channel = [pixel](unsigned long mask) {
    return (pixel & mask) >> std::countr_zero(mask);
  };
  return channel(visual.red_mask) << 16 | channel(visual.green_mask) << 8 |
         channel(visual.blue_mask);
}

// Whether `window` is the program's mapped client area and shows the colour.
bool ShowsColour(Display* display, Window window, const Options& options) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable ||
      attributes.width != options.width || attributes.height != options.height) {
    return false;
  }
  XImage* image = XGetImage(display, window, options.x, options.y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return Rgb(pixel, *attributes.visual) == options.colour;
}

long PeakResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

void Stop(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> parsed = ParseOptions(argc, argv);
  if (!parsed) return UsageError();
  const Options& options = *parsed;

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_frame_probe: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreError);
  const Visual* visual = DefaultVisual(display, DefaultScreen(display));
  if (visual->c_class != TrueColor || std::popcount(visual->red_mask) != 8 ||
      std::popcount(visual->green_mask) != 8 || std::popcount(visual->blue_mask) != 8) {
    std::fprintf(stderr, "first_frame_probe: the screen is not 24-bit TrueColor\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  // A new top-level window is created as a child of the root, so its
  // CreateNotify arrives here even if a window manager reparents it later.
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("first_frame_probe: fork");
    return 1;
  }
  if (pid == 0) {
    close(ConnectionNumber(display));
    execvp(options.command[0], options.command);
    std::perror("first_frame_probe: exec");
    _exit(127);
  }

  std::vector<Window> created;
  std::optional<Clock::duration> first_frame;
  while (!first_frame) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
          !event.xcreatewindow.override_redirect) {
        created.push_back(event.xcreatewindow.window);
      }
    }
    const bool shown = std::any_of(created.begin(), created.end(), [&](Window window) {
      return ShowsColour(display, window, options);
    });
    if (shown) {
      first_frame = Clock::now() - start;
      break;
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      std::fprintf(stderr, "first_frame_probe: %s ended before its first frame\n",
                   options.command[0]);
      return 1;
    }
    if (Clock::now() - start > Timeout) {
      std::fprintf(stderr, "first_frame_probe: no frame of %s within 20 s\n", options.command[0]);
      Stop(pid);
      return 1;
    }
    std::this_thread::sleep_for(PollInterval);
  }

  std::this_thread::sleep_for(std::chrono::milliseconds(options.settle_ms));
  const long peak = PeakResidentKiB(pid);
  Stop(pid);
  if (peak < 0) {
    std::fprintf(stderr, "first_frame_probe: cannot read the memory of %s\n", options.command[0]);
    return 1;
  }
  const double milliseconds = std::chrono::duration<double, std::milli>(*first_frame).count();
  std::printf("%.2f %ld\n", milliseconds, peak);
  XCloseDisplay(display);
  return 0;
}
