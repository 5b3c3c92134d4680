#!/usr/bin/python3
"""The real program on GNOME's and KDE's own compositors on Wayland.

Usage: compositor-e2e.py COMPOSITOR SCENARIO PROGRAM WAVEFORM_TRACE ADDRESS ARTEFACT_DIR
                         [KWIN_DRIVER]

COMPOSITOR is one of:
  mutter  a private D-Bus session, PipeWire with WirePlumber and
          `mutter --headless --wayland --no-x11 --virtual-monitor 1024x768`;
          the program draws its own title bar (as in every GNOME session,
          mutter draws no frame for Wayland clients); input through
          org.gnome.Mutter.RemoteDesktop, screenshots from an
          org.gnome.Mutter.ScreenCast stream of the monitor. Mutter lists no
          windows to a client, so the windows are found on the screen: a
          modal window by what it changes outside the main window's frame.
  kwin    a private D-Bus session and `kwin_wayland --virtual --width 1024
          --height 768`, which draws the frames (Breeze, through
          xdg-decoration) as in every Plasma session; input and screenshots
          through KWIN_DRIVER (kwin-driver.c: org_kde_kwin_fake_input and
          org.kde.KWin.ScreenShot2, which KWin grants to the executable a
          .desktop entry of the test's names), the windows, their frames and
          a compositor's close from KWin scripts. Where the packaged binary's
          file capability cannot be used (exec fails), a copy without it runs.
The main window's client area is found by its two orange picture areas.

Scenarios:
  drawings         the client area is 679 x 486 and stays where it first
                   appeared after the first click inside it; the three
                   drawings match waveform-trace pixel for pixel; Exit ends
                   the program after one request, with status 0
  modal-close-box  for the product window, the author window and the
                   warning in turn, one run each: a click on the blocked
                   main window's Exit does nothing, then the main window's
                   close box (the title bar the user sees: Qt's under mutter,
                   KWin's under KWin) ends the program after one request,
                   with status 0
  modal-alt-f4     the same, then Alt+F4 (the compositor's close of the
                   focused window): the click brought the modal window back
                   with the focus, so the first closes it alone and the
                   second the main window, after one request, with status 0
  modal-compositor-close (kwin)
                   the same, then KWin closes the main window itself (a
                   script's closeWindow(), as its task bar or window menu do)
  minimise         each information window minimised by its title bar's
                   minimise box, then a click on the main window brings it
                   back; a click on its title hides it, and the main window
                   draws again

Prints which compositor ran and its version. Exits 0 on success, 1 on a
failure (the screenshot and logs kept in ARTEFACT_DIR), 77 when the
compositor or what the test needs with it is not installed, except on CI
(CI=true), where that is a failure too.
"""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77
SCREEN = (1024, 768)
CLIENT = (679, 486)
# The information windows' client widths, and a point of their title text.
INFORMATION_WIDTHS = {"product window": 468, "author window": 447}
INFORMATION_TEXTS = {"product window": (40, 20), "author window": (220, 70)}
ORANGE = (0xFF, 0xE0, 0xC0)
# evdev codes (linux/input-event-codes.h).
BTN_LEFT = 0x110
KEY_LEFTALT, KEY_F4, KEY_END, KEY_BACKSPACE = 56, 62, 107, 14
# A loaded machine (the sanitizer build's run among others) may take seconds
# to show a window; none is expected to take more than a fraction of this.
WAIT_S = 30.0
WAYLAND_SOCKET = "wayland-e2e"

compositor, scenario, program, trace, address, artefacts = sys.argv[1:7]
kwin_driver = sys.argv[7] if len(sys.argv) > 7 else ""
started = time.monotonic()
tmp = tempfile.mkdtemp(prefix=f"zoridozo-{compositor}.")
children = []
program_process = None


def say(text):
    print(f"{compositor} {scenario} [{int((time.monotonic() - started) * 1000):5d} ms] {text}", flush=True)


def skip_or_fail(text):
    if os.environ.get("CI") == "true":
        print(f"FAIL: {text} (on CI, where the set-up installs it, this is a failure)")
        sys.exit(1)
    print(f"SKIP: {text}")
    sys.exit(SKIP)


class Failure(Exception):
    pass


def fail(text):
    raise Failure(text)


def poll(condition, what, seconds=WAIT_S):
    """Returns condition()'s first true value; fails after `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            fail(what)
        time.sleep(0.05)


TOOLS = {"mutter": ("mutter", "pipewire", "wireplumber", "dbus-daemon"),
         "kwin": ("kwin_wayland", "kbuildsycoca5", "dbus-daemon")}
if compositor not in TOOLS:
    print(f"unknown compositor {compositor}")
    sys.exit(2)
for tool in TOOLS[compositor]:
    if shutil.which(tool) is None:
        skip_or_fail(f"{tool} is not installed (tools/dev setup installs it)")
if compositor == "kwin" and not os.path.isfile(kwin_driver):
    skip_or_fail("kwin-driver was not built (plasma-wayland-protocols is missing)")
try:
    import gi

    gi.require_version("Gst", "1.0")
    from gi.repository import Gio, GLib, Gst
    from PIL import Image, ImageChops
except (ImportError, ValueError) as error:
    skip_or_fail(f"Python's GStreamer or Pillow is missing: {error}")

run_dir = os.path.join(tmp, "run")
home = os.path.join(tmp, "home")
os.makedirs(run_dir, mode=0o700)
os.makedirs(os.path.join(tmp, "bin"))
os.makedirs(home)
requests_file = os.path.join(tmp, "requests")
with open(os.path.join(tmp, "bin", "xdg-open"), "w", encoding="utf-8") as recorder:
    recorder.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{requests_file}"\n')
os.chmod(os.path.join(tmp, "bin", "xdg-open"), 0o755)

environment = {
    "PATH": f"{tmp}/bin:/usr/local/bin:/usr/bin:/bin",
    "HOME": home,
    "XDG_CONFIG_HOME": f"{home}/.config",
    "XDG_CACHE_HOME": f"{home}/.cache",
    "XDG_DATA_HOME": f"{home}/.local/share",
    "XDG_RUNTIME_DIR": run_dir,
    "LC_ALL": "C.UTF-8",
}
for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "LD_LIBRARY_PATH"):
    if name in os.environ:
        environment[name] = os.environ[name]


class ProtocolLog:
    """What the program has received from the compositor, counted from its
    WAYLAND_DEBUG log as it grows: each event matching one of `patterns`."""

    def __init__(self, path, patterns):
        self.path = path
        self.counts = dict.fromkeys(patterns, 0)
        self.restart()

    def restart(self):
        """A new program's log, from its start; the counts go on."""
        self.offset = 0
        self.pending = b""

    def count(self, pattern):
        try:
            with open(self.path, "rb") as log:
                log.seek(self.offset)
                text = self.pending + log.read()
        except FileNotFoundError:
            text = self.pending
        self.offset += len(text) - len(self.pending)
        lines = text.split(b"\n")
        self.pending = lines.pop()
        for line in lines:
            line = line.decode("utf-8", "replace")
            for known in self.counts:
                if re.search(known, line):
                    self.counts[known] += 1
        return self.counts[pattern]


# The pointer's arrival on one of the program's surfaces, and a left button's
# release there, as the program receives them (events, not requests).
POINTER_ENTER = r"\] wl_pointer@\d+\.enter\("
BUTTON_RELEASED = rf"\] wl_pointer@\d+\.button\(\d+, \d+, {BTN_LEFT}, 0\)"
protocol = ProtocolLog(os.path.join(tmp, "program.log"), (POINTER_ENTER, BUTTON_RELEASED))


def start(name, command, extra=None):
    log = open(os.path.join(tmp, f"{name}.log"), "wb")
    process = subprocess.Popen(command, env={**environment, **(extra or {})}, stdout=log,
                               stderr=subprocess.STDOUT, start_new_session=True)
    children.append(process)
    return process


def stop_all():
    for process in reversed(children):
        if process.poll() is None:
            process.kill()
            process.wait()


def keep_artefacts(screen):
    os.makedirs(artefacts, exist_ok=True)
    kept = []
    if screen is not None:
        screen.save(os.path.join(artefacts, f"{compositor}-{scenario}-screen.png"))
        kept.append(f"{compositor}-{scenario}-screen.png")
    for name in os.listdir(tmp):
        if name.endswith(".log") or name == "requests":
            shutil.copy(os.path.join(tmp, name), os.path.join(artefacts, f"{compositor}-{scenario}-{name}"))
            kept.append(f"{compositor}-{scenario}-{name}")
            print(f"---- {name} (last lines)")
            with open(os.path.join(tmp, name), encoding="utf-8", errors="replace") as log:
                print("".join(log.readlines()[-8:]), end="")
    print("---- kept in", artefacts + ":", " ".join(kept))


# The session bus: the compositor offers its input, screenshots and
# scripting on it.
bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                       env=environment, stdout=subprocess.PIPE, start_new_session=True)
children.append(bus)
bus_address = bus.stdout.readline().decode().strip()
environment["DBUS_SESSION_BUS_ADDRESS"] = bus_address
os.environ.update({"XDG_RUNTIME_DIR": run_dir, "DBUS_SESSION_BUS_ADDRESS": bus_address})


class SessionBus:
    """The private session bus, for the compositor's interfaces."""

    def __init__(self):
        self.connection = Gio.DBusConnection.new_for_address_sync(
            bus_address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.last = None

    def call(self, name, path, interface, method, arguments=None, reply=None):
        return self.connection.call_sync(name, path, interface, method, arguments,
                                         GLib.VariantType(reply) if reply else None,
                                         Gio.DBusCallFlags.NONE, 10000, None)

    def has_name(self, name):
        owner = self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", (name,)), "(b)")
        return owner.unpack()[0]


class Mutter(SessionBus):
    """mutter with a remote-desktop session and a stream of its monitor."""

    # Qt 6.4's own title bar ("bradient"): a 30-pixel title on top and a
    # 3-pixel frame on the other sides; the close and minimise boxes' centres
    # from the top right corner.
    qt_frame = (30, 3)
    close_box, minimise_box = (-17, 15), (-63, 15)

    def __init__(self):
        super().__init__()
        self.node = None

    def start(self):
        start("pipewire", ["pipewire"])
        start("wireplumber", ["wireplumber"])
        mutter = start("mutter", ["mutter", "--headless", "--wayland", "--no-x11",
                                  "--virtual-monitor", f"{SCREEN[0]}x{SCREEN[1]}",
                                  f"--wayland-display={WAYLAND_SOCKET}"])

        def ready():
            if mutter.poll() is not None:
                skip_or_fail(f"mutter cannot start here (status {mutter.returncode})")
            return (self.has_name("org.gnome.Mutter.ScreenCast")
                    and self.has_name("org.gnome.Mutter.RemoteDesktop")
                    and os.path.exists(os.path.join(run_dir, WAYLAND_SOCKET)))
        poll(ready, "mutter did not offer its screen cast and remote desktop")
        self.open()
        version = subprocess.run(["mutter", "--version"], capture_output=True, text=True).stdout
        return f"{version.splitlines()[0]} runs headless on Wayland"

    def open(self):
        rd = "org.gnome.Mutter.RemoteDesktop"
        sc = "org.gnome.Mutter.ScreenCast"
        self.session = self.call(rd, "/org/gnome/Mutter/RemoteDesktop", rd, "CreateSession",
                                 None, "(o)").unpack()[0]
        session_id = self.call(rd, self.session, "org.freedesktop.DBus.Properties", "Get",
                               GLib.Variant("(ss)", (rd + ".Session", "SessionId")),
                               "(v)").unpack()[0]
        cast = self.call(sc, "/org/gnome/Mutter/ScreenCast", sc, "CreateSession",
                         GLib.Variant("(a{sv})", ({
                             "remote-desktop-session-id": GLib.Variant("s", session_id)},)),
                         "(o)").unpack()[0]
        state = self.call("org.gnome.Mutter.DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                          "org.gnome.Mutter.DisplayConfig", "GetCurrentState", None, None).unpack()
        connector = state[1][0][0][0]
        self.stream = self.call(sc, cast, sc + ".Session", "RecordMonitor",
                                GLib.Variant("(sa{sv})", (connector, {
                                    "cursor-mode": GLib.Variant("u", 0)})), "(o)").unpack()[0]
        self.connection.signal_subscribe(sc, sc + ".Stream", "PipeWireStreamAdded", self.stream,
                                         None, Gio.DBusSignalFlags.NONE, self.on_stream, None)
        self.call(rd, self.session, rd + ".Session", "Start")
        context = GLib.MainContext.default()
        poll(lambda: context.iteration(False) or self.node is not None,
             "mutter's screen cast gave no PipeWire stream")
        Gst.init(None)
        self.pipeline = Gst.parse_launch(
            f"pipewiresrc path={self.node} always-copy=true ! videoconvert ! "
            "video/x-raw,format=RGB ! appsink name=sink max-buffers=1 drop=true sync=false")
        self.sink = self.pipeline.get_by_name("sink")
        self.pipeline.set_state(Gst.State.PLAYING)
        poll(self.shoot, "no picture came from mutter's screen cast")

    def on_stream(self, _connection, _sender, _path, _interface, _signal, parameters, _data):
        self.node = parameters.unpack()[0]

    def shoot(self):
        """The screen as last drawn (the stream sends a frame on each change)."""
        while True:
            sample = self.sink.emit("try-pull-sample", 20 * Gst.MSECOND)
            if sample is None:
                break
            caps = sample.get_caps().get_structure(0)
            size = (caps.get_value("width"), caps.get_value("height"))
            buffer = sample.get_buffer()
            ok, info = buffer.map(Gst.MapFlags.READ)
            if ok:
                stride = len(info.data) // size[1]
                self.last = Image.frombytes("RGB", size, bytes(info.data), "raw", "RGB", stride)
                buffer.unmap(info)
        return self.last

    def session_call(self, method, signature, *arguments):
        rd = "org.gnome.Mutter.RemoteDesktop"
        self.call(rd, self.session, rd + ".Session", method, GLib.Variant(signature, arguments))

    def click_at(self, x, y):
        """A click at screen point (x, y), which lies on one of the program's
        surfaces (Qt draws the title bars there too): the button goes down
        once the program has seen the pointer arrive, and the pointer leaves
        once the program has seen the button come up."""
        entered, released = protocol.count(POINTER_ENTER), protocol.count(BUTTON_RELEASED)
        self.session_call("NotifyPointerMotionAbsolute", "(sdd)", self.stream, float(x), float(y))
        poll(lambda: protocol.count(POINTER_ENTER) > entered,
             f"the pointer moved to ({x}, {y}) never reached the program")
        self.session_call("NotifyPointerButton", "(ib)", BTN_LEFT, True)
        self.session_call("NotifyPointerButton", "(ib)", BTN_LEFT, False)
        poll(lambda: protocol.count(BUTTON_RELEASED) > released,
             f"the click at ({x}, {y}) never reached the program")
        # The pointer rests in the bottom left corner, on no window.
        self.session_call("NotifyPointerMotionAbsolute", "(sdd)", self.stream, 0.0,
                          float(SCREEN[1] - 1))

    def keys(self, *codes):
        """Presses the keys in order, then releases them in reverse."""
        for code in codes:
            self.session_call("NotifyKeyboardKeycode", "(ub)", code, True)
        for code in reversed(codes):
            self.session_call("NotifyKeyboardKeycode", "(ub)", code, False)


    def frame(self, running):
        """The main window's frame: Qt's title bar around the client area."""
        x, y = running.client
        top, side = self.qt_frame
        return (x - side, y - top, x + CLIENT[0] + side, y + CLIENT[1] + side)

    def decoration(self, _running):
        return self.qt_frame

    def modal_shown(self, running):
        """True when the screen outside the main window's frame differs from the
        screen the main window first appeared on: a window of its own shown
        (mutter puts the information windows at the screen's top left)."""
        mask = Image.new("L", SCREEN, 255)
        mask.paste(0, running.frame())
        changed = ImageChops.difference(running.alone, self.shoot()).convert("L")
        changed = changed.point(lambda v: 255 if v else 0)
        return ImageChops.multiply(changed, mask).getbbox() is not None

    def modal_corner(self, running):
        """The top left corner of the window shown over the main window's frame:
        the first change from the screen the main window was alone on, which
        mutter puts at the screen's top left, above and left of the main window."""
        changed = ImageChops.difference(running.alone, self.shoot()).getbbox()
        if changed is None:
            fail("no window is shown besides the main window")
        return changed[0], changed[1]

    def minimise(self, running, which, corner):
        """Mutter refuses Super+H for a window with a parent; Qt's title bar
        asks for the minimise itself (xdg_toplevel.set_minimized)."""
        width = INFORMATION_WIDTHS[which] + 2 * self.qt_frame[1]
        minimised = running.log().count(".set_minimized()")
        self.click_at(corner[0] + width + self.minimise_box[0], corner[1] + self.minimise_box[1])
        poll(lambda: running.log().count(".set_minimized()") > minimised,
             f"the minimise box of the {which} asked for no minimise")
        say(f"the {which}'s minimise box asked mutter to minimise it")


class KWin(SessionBus):
    """kwin_wayland on its virtual backend, driven and seen through
    kwin-driver, and asked about its windows by scripts."""

    # Breeze, KWin's own frame: the close and minimise boxes' centres from the
    # frame's top right corner. Qt draws no title bar of its own there.
    qt_frame = (0, 0)
    close_box, minimise_box = (-18, 18), (-48, 18)

    def __init__(self):
        super().__init__()
        self.queries = 0
        self.input = None
        self.process = None

    def start(self):
        binary = shutil.which("kwin_wayland")
        try:
            version = subprocess.run([binary, "--version"], capture_output=True, text=True,
                                     env=environment).stdout.strip()
        except PermissionError:
            # Debian's binary carries a file capability, which a container may
            # refuse to grant at exec; a copy carries none.
            binary = os.path.join(tmp, "bin", "kwin_wayland")
            shutil.copyfile(shutil.which("kwin_wayland"), binary)
            os.chmod(binary, 0o755)
            version = subprocess.run([binary, "--version"], capture_output=True, text=True,
                                     env=environment).stdout.strip()
            version += " (a copy without its file capability)"
        # KWin grants its restricted interfaces to the executable that a
        # .desktop entry names.
        applications = os.path.join(environment["XDG_DATA_HOME"], "applications")
        os.makedirs(applications)
        with open(os.path.join(applications, "zoridozo-e2e-kwin-driver.desktop"), "w",
                  encoding="utf-8") as entry:
            entry.write("[Desktop Entry]\nType=Application\nName=kwin-driver\n"
                        f"Exec={os.path.realpath(kwin_driver)}\nNoDisplay=true\n"
                        "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n"
                        "X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2\n")
        # KWin looks the entry up in KDE's service cache, built here before
        # KWin starts so that its first look finds the entry.
        cache = subprocess.run(["kbuildsycoca5", "--noincremental"], env=environment,
                               capture_output=True, text=True)
        if cache.returncode != 0:
            fail(f"kbuildsycoca5 failed: {cache.stderr.strip()}")
        # No screen locker: it would start a greeter of its own.
        self.process = start("kwin", [binary, "--virtual", "--width", str(SCREEN[0]),
                                      "--height", str(SCREEN[1]), "--socket", WAYLAND_SOCKET,
                                      "--no-lockscreen"])

        def ready():
            if self.process.poll() is not None:
                skip_or_fail(f"kwin_wayland cannot start here (status {self.process.returncode})")
            return (self.has_name("org.kde.KWin.ScreenShot2")
                    and os.path.exists(os.path.join(run_dir, WAYLAND_SOCKET)))
        poll(ready, "KWin did not offer its screenshots")
        # One driver for the whole run: KWin adds its pointer to the seat
        # while the driver is connected, and a client that saw the seat
        # without it would miss the first click.
        self.input = subprocess.Popen([kwin_driver], env={**environment,
                                                          "WAYLAND_DISPLAY": WAYLAND_SOCKET},
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=open(os.path.join(tmp, "kwin-driver.log"), "wb"),
                                      text=True)
        children.append(self.input)
        self.send(f"move 0 {SCREEN[1] - 1}")
        self.shoot()
        return f"{version} runs on its virtual backend"

    def send(self, command):
        self.input.stdin.write(command + "\n")
        self.input.stdin.flush()
        reply = self.input.stdout.readline().strip()
        if not reply.startswith("ok"):
            fail(f"kwin-driver answered {reply!r} to {command!r} (see kwin-driver.log)")
        return reply

    def shoot(self):
        """The whole screen, as KWin composited it last."""
        path = os.path.join(tmp, "screen.ppm")
        self.send(f"shoot {path}")
        with Image.open(path) as image:
            self.last = image.convert("RGB")
        return self.last

    def click_at(self, x, y):
        self.send(f"move {x} {y}")
        self.send(f"button {BTN_LEFT} 1")
        self.send(f"button {BTN_LEFT} 0")
        # The pointer rests in the bottom left corner, on no window.
        self.send(f"move 0 {SCREEN[1] - 1}")

    def keys(self, *codes):
        """Presses the keys in order, then releases them in reverse."""
        for code in codes:
            self.send(f"key {code} 1")
        for code in reversed(codes):
            self.send(f"key {code} 0")

    def script(self, body):
        """Runs `body` in KWin's scripting and returns what it printed: the
        lines KWin logs as "js: zoridozo-N ...", after the script ended."""
        self.queries += 1
        tag = f"zoridozo-{self.queries}"
        path = os.path.join(tmp, f"{tag}.js")
        with open(path, "w", encoding="utf-8") as script:
            script.write(f"function say(text) {{ print('{tag} ' + text); }}\n{body}\n"
                         "say('end');\n")
        scripting = "org.kde.kwin.Scripting"
        number = self.call("org.kde.KWin", "/Scripting", scripting, "loadScript",
                           GLib.Variant("(ss)", (path, tag)), "(i)").unpack()[0]
        if number < 0:
            fail(f"KWin did not load the script {tag}")
        self.call("org.kde.KWin", f"/{number}", "org.kde.kwin.Script", "run")
        log = os.path.join(tmp, "kwin.log")

        def printed():
            with open(log, encoding="utf-8", errors="replace") as lines:
                said = [line.split(f"js: {tag} ", 1)[1].rstrip("\n") for line in lines
                        if f"js: {tag} " in line]
            return said if said and said[-1] == "end" else None
        said = poll(printed, f"KWin's script {tag} said nothing")
        self.call("org.kde.KWin", "/Scripting", scripting, "unloadScript",
                  GLib.Variant("(s)", (tag,)), "(b)")
        return said[:-1]

    def windows(self):
        """The program's windows, bottom first: caption, id, frame
        (left, top, right, bottom), minimised and active."""
        said = self.script("""workspace.clientList().forEach(function (w) {
    say(JSON.stringify({caption: w.caption, id: w.internalId.toString(),
        frame: [w.frameGeometry.x, w.frameGeometry.y,
                w.frameGeometry.x + w.frameGeometry.width,
                w.frameGeometry.y + w.frameGeometry.height],
        minimised: w.minimized, active: w.active, stacking: w.stackingOrder,
        pid: w.pid}));
});""")
        shown = [json.loads(line) for line in said]
        shown = [w for w in shown if program_running() and w["pid"] == program_process.pid]
        return sorted(shown, key=lambda w: w["stacking"])

    def main_window(self, running):
        for window in self.windows():
            if window["caption"] == running.caption:
                return window
        fail("KWin lists no main window")

    def modal_window(self, running):
        """The window of the program's other than the main window that is on
        the screen, or None."""
        for window in reversed(self.windows()):
            if window["caption"] != running.caption and not window["minimised"]:
                return window
        return None

    def frame(self, running):
        return tuple(self.main_window(running)["frame"])

    def decoration(self, running):
        """The title bar's height and the side frame's width of KWin's frame,
        from where the client area lies in it."""
        left, top, _, _ = running.frame()
        return (running.client[1] - top, running.client[0] - left)

    def modal_shown(self, running):
        return self.modal_window(running) is not None

    def modal_corner(self, running):
        window = self.modal_window(running)
        if window is None:
            fail("no window is shown besides the main window")
        return window["frame"][0], window["frame"][1]

    def minimise(self, running, which, corner):
        """Breeze's minimise box; KWin minimises the window, or the program
        makes it anew at once as the main window takes the focus."""
        window = self.modal_window(running)
        self.click_at(window["frame"][2] + self.minimise_box[0], corner[1] + self.minimise_box[1])

        def minimised():
            now = [w for w in self.windows() if w["id"] == window["id"]]
            return not now or now[0]["minimised"]
        poll(minimised, f"the minimise box of the {which} did not minimise it")
        say(f"the {which}'s minimise box made KWin minimise it")

    def close(self, running):
        """KWin's own close of the main window, as its task bar and window
        menu ask for it."""
        self.script(f"""workspace.clientList().forEach(function (w) {{
    if (w.pid === {program_process.pid} && w.caption === {json.dumps(running.caption)})
        w.closeWindow();
}});""")
        say("KWin closed the main window")


def click_program(desktop, x, y, what):
    """A click at (x, y) on one of the program's own surfaces, which returns
    once the program has received it."""
    released = protocol.count(BUTTON_RELEASED)
    desktop.click_at(x, y)
    poll(lambda: protocol.count(BUTTON_RELEASED) > released, f"{what} never reached the program")


def colour_box(image, colour, region=None):
    """The bounding box (left, top, right, bottom) of the pixels of `colour`."""
    part = image.crop(region) if region else image
    bands = [band.point(lambda v, c=c: 255 if v == c else 0) for band, c in zip(part.split(), colour)]
    mask = ImageChops.multiply(ImageChops.multiply(bands[0], bands[1]), bands[2])
    return mask.getbbox()


def waveform(*arguments):
    return subprocess.run([trace, *arguments], check=True, capture_output=True, text=True).stdout


areas = [line.split() for line in waveform("areas").splitlines()]
buttons = {line.split()[0]: tuple(map(int, line.split()[1:])) for line in waveform("buttons").splitlines()}
buttons["RF"] = (160, 232, 33, 19)


def program_running():
    return program_process is not None and program_process.poll() is None


def openers_running():
    """Whether an opener the program started is still running: the program
    returns from a request once the opener has started (exec), so once the
    program has ended, every request it made is written when none is."""
    recorder = os.path.join(tmp, "bin", "xdg-open").encode()
    for pid in os.listdir("/proc"):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                if recorder in cmdline.read().split(b"\0"):
                    return True
        except (FileNotFoundError, NotADirectoryError, PermissionError, ProcessLookupError):
            continue
    return False


def requests():
    try:
        with open(requests_file, encoding="utf-8") as lines:
            return lines.read().splitlines()
    except FileNotFoundError:
        return []


class Program:
    def __init__(self, desktop):
        global program_process
        self.desktop = desktop
        open(requests_file, "w", encoding="utf-8").close()
        protocol.restart()
        # WAYLAND_DEBUG: the protocol the program speaks, in its log.
        program_process = start("program", [program], {"WAYLAND_DISPLAY": WAYLAND_SOCKET,
                                                       "QT_QPA_PLATFORM": "wayland",
                                                       "WAYLAND_DEBUG": "1"})
        self.client = poll(self.find_client, "the main window did not appear with its picture areas")
        say(f"the client area is {CLIENT[0]}x{CLIENT[1]} at {self.client}")
        self.alone = poll(self.settled, "the main window kept changing")
        titles = re.findall(r'-> xdg_toplevel@\d+\.set_title\("(.*)"\)', self.log())
        if not titles:
            fail("the main window set no title")
        self.caption = titles[0]
        self.expect_geometry()

    def log(self):
        with open(os.path.join(tmp, "program.log"), encoding="utf-8", errors="replace") as log:
            return log.read()

    def expect_geometry(self):
        """The window geometry is the client area in the frame Qt draws (none
        where the compositor draws it), and the compositor asks for no other
        size: a window whose size limits disagree with its geometry is asked
        to shrink and placed anew at a later commit."""
        lines = self.log().splitlines()
        geometries = {tuple(map(int, re.search(r"set_window_geometry\(0, 0, (\d+), (\d+)\)", line)
                                .groups())) for line in lines if "-> xdg_surface@" in line
                      and "set_window_geometry" in line}
        top, side = self.desktop.qt_frame
        framed = (CLIENT[0] + 2 * side, CLIENT[1] + top + side)
        if geometries != {framed}:
            fail(f"the main window's geometries were {sorted(geometries)}, not {framed}")
        for line in lines:
            asked = re.search(r"\] xdg_toplevel@\d+\.configure\((\d+), (\d+),", line)
            if asked and tuple(map(int, asked.groups())) not in ((0, 0), framed):
                fail(f"{compositor} asked for a size other than the window's {framed}: "
                     f"{line.strip()}")
        say(f"the window geometry is {framed[0]}x{framed[1]} and {compositor} asked for no other size")

    def find_client(self):
        if not program_running():
            fail(f"the program ended with status {program_process.returncode} before it showed its window")
        box = colour_box(self.desktop.shoot(), ORANGE)
        # AFPic's drawable area starts at client (9, 9); the two orange
        # areas span 662 x 215 pixels.
        if box is None or (box[2] - box[0], box[3] - box[1]) != (662, 215):
            return None
        return (box[0] - 9, box[1] - 9)

    def settled(self):
        first = self.desktop.shoot().copy()
        time.sleep(0.2)
        return first if ImageChops.difference(first, self.desktop.shoot()).getbbox() is None else None

    def frame(self):
        """The main window's frame (left, top, right, bottom) on the screen."""
        return self.desktop.frame(self)

    def click(self, name):
        left, top, width, height = buttons[name]
        click_program(self.desktop, self.client[0] + left + width // 2,
                      self.client[1] + top + height // 2, f"the click on {name}")
        say(f"clicked {name}")

    def client_image(self):
        x, y = self.client
        return self.desktop.shoot().crop((x, y, x + CLIENT[0], y + CLIENT[1]))

    def expect_end(self):
        try:
            status = program_process.wait(WAIT_S)
        except subprocess.TimeoutExpired:
            fail(f"the program did not end within {WAIT_S} s ({len(requests())} requests)")
        if status != 0:
            fail(f"the program ended with status {status}")
        poll(lambda: not openers_running(), "the openers the program started did not end")
        if requests() != [address]:
            fail(f"the program asked for {requests()}, not once for {address}")
        say(f"the program ended with status 0 after one request for {address}")


def expect_drawings(running, wanted):
    """Each picture area against waveform-trace's picture, framed in black."""
    def matches():
        image = running.client_image()
        for name, x, y, w, h, drawing, background in areas:
            x, y, w, h = int(x), int(y), int(w), int(h)
            if name in wanted:
                out = os.path.join(tmp, f"expected-{drawing}.png")
                waveform(drawing, "--width", str(w), "--af", "50", "--rf", "400", "--perc", "80",
                         "--png", out)
                inner = Image.open(out).convert("RGB")
            else:
                inner = Image.new("RGB", (w - 2, h - 2), background)
            expected = Image.new("RGB", (w, h), (0, 0, 0))
            expected.paste(inner, (1, 1))
            if ImageChops.difference(expected, image.crop((x, y, x + w, y + h))).getbbox():
                return False
        return True
    poll(matches, f"the picture areas do not match waveform-trace's (drawn: {sorted(wanted)})")
    say(f"the picture areas match waveform-trace pixel for pixel (drawn: {sorted(wanted)})")


def show_modal(running, which):
    if which == "warning":
        # An empty radio frequency; the keys go again until the box shows no
        # digit (its caret is one dark column at most), as a key pressed
        # before the click gave the box the focus would be lost.
        running.click("RF")
        left, top, width, height = buttons["RF"]

        def emptied():
            running.desktop.keys(KEY_END)
            for _ in range(3):
                running.desktop.keys(KEY_BACKSPACE)
            time.sleep(0.1)
            box = running.client_image().crop((left + 2, top + 2, left + width - 2, top + height - 2))
            dark = sum(1 for pixel in box.getdata() if sum(pixel) < 384)
            return dark <= height
        poll(emptied, "the radio frequency box did not empty")
        running.click("AMBtn")
    else:
        running.click({"product window": "cmdAboutProduct", "author window": "Command1"}[which])
    poll(lambda: running.desktop.modal_shown(running), f"the {which} did not appear")
    poll(running.settled, f"the {which} kept changing")
    say(f"the {which} is shown")


def expect_blocked(running):
    before = running.client_image()
    running.click("cmdExit")
    time.sleep(0.5)
    if not program_running() or requests():
        fail("a click on the blocked main window's Exit acted")
    if ImageChops.difference(before, running.client_image()).getbbox():
        fail("a click on the blocked main window changed its client area")
    say("a click on the blocked main window's Exit did nothing")


def run(desktop):
    say(f"{desktop.start()} ({SCREEN[0]}x{SCREEN[1]})")
    if scenario == "drawings":
        running = Program(desktop)
        first, framed = running.client, running.frame()
        top, side = desktop.decoration(running)
        held = (first[0] - side, first[1] - top, first[0] + CLIENT[0] + side,
                first[1] + CLIENT[1] + side)
        if framed != held:
            fail(f"the frame {framed} holds no {CLIENT[0]}x{CLIENT[1]} client area at {first}")
        say(f"the frame {framed} holds the client area, under a title bar of {top} pixels")
        running.click("AFBtn")
        if poll(running.find_client, "the main window went after the first click") != first:
            fail(f"the main window moved from {first} to {running.find_client()} at the first click")
        if running.frame() != framed:
            fail(f"the main window's frame moved from {framed} to {running.frame()} at the first click")
        running.client = first
        say("the main window stayed where it first appeared after the first click")
        running.click("RFBtn")
        running.click("AMBtn")
        expect_drawings(running, {"AFPic", "RFPic", "AMPic"})
        running.click("cmdExit")
        running.expect_end()
    elif scenario in ("modal-close-box", "modal-alt-f4", "modal-compositor-close"):
        for which in ("product window", "author window", "warning"):
            running = Program(desktop)
            show_modal(running, which)
            expect_blocked(running)
            if scenario == "modal-close-box":
                _, top, right, _ = running.frame()
                desktop.click_at(right + desktop.close_box[0], top + desktop.close_box[1])
                say("clicked the main window's close box")
            elif scenario == "modal-compositor-close":
                if compositor != "kwin":
                    fail(f"{compositor} offers no close of a window to the test")
                desktop.close(running)
            else:
                # The click on the blocked main window brought the modal
                # window back with the focus: Alt+F4 closes it alone, and then
                # the main window.
                desktop.keys(KEY_LEFTALT, KEY_F4)
                poll(lambda: not desktop.modal_shown(running), f"Alt+F4 left the {which} shown")
                if not program_running() or requests():
                    fail(f"Alt+F4 on the {which} ended the program or asked for a page")
                say(f"Alt+F4 closed the {which} alone")
                desktop.keys(KEY_LEFTALT, KEY_F4)
                say("pressed Alt+F4 on the main window")
            running.expect_end()
    elif scenario == "minimise":
        running = Program(desktop)
        for which, area in (("product window", "AFPic"), ("author window", "RFPic")):
            show_modal(running, which)
            desktop.minimise(running, which, desktop.modal_corner(running))
            # The compositor gives the focus to the blocked main window, which
            # brings the window back at once; failing that, a click on it must.
            time.sleep(0.5)
            if desktop.modal_shown(running):
                say(f"the {which} came back as the main window took the focus")
            else:
                running.click("cmdExit")
                poll(lambda: desktop.modal_shown(running),
                     f"a click on the main window did not bring the {which} back")
                say(f"a click on the main window brought the {which} back")
            if not program_running() or requests():
                fail("a click on the blocked main window acted")
            # Where the window came back, once it is there whole.
            poll(running.settled, f"the {which} kept changing")
            # A click on the window's title text hides it.
            left, top = desktop.modal_corner(running)
            frame_top, frame_side = desktop.decoration(running)
            text = INFORMATION_TEXTS[which]
            click_program(desktop, left + frame_side + text[0], top + frame_top + text[1],
                          f"the click on the {which}'s title")
            poll(lambda: not desktop.modal_shown(running), f"the {which} stayed on screen")
            running.click(area.replace("Pic", "Btn"))
            expect_drawings(running, {"AFPic"} if area == "AFPic" else {"AFPic", "RFPic"})
        running.click("cmdExit")
        running.expect_end()
    else:
        fail(f"unknown scenario {scenario}")


def main():
    desktop = {"mutter": Mutter, "kwin": KWin}[compositor]()
    try:
        run(desktop)
    except Failure as failure:
        say(f"FAIL: {failure}")
        keep_artefacts(desktop.last)
        return 1
    except GLib.Error as error:
        say(f"FAIL: D-Bus: {error.message}")
        keep_artefacts(desktop.last)
        return 1
    return 0


if __name__ == "__main__":
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        status = main()
    finally:
        stop_all()
        shutil.rmtree(tmp, ignore_errors=True)
    sys.exit(status)
