#!/usr/bin/python3
"""The real program on GNOME's own compositor: headless mutter on Wayland.

Usage: compositor-e2e.py SCENARIO PROGRAM WAVEFORM_TRACE ADDRESS ARTEFACT_DIR

Starts a private D-Bus session, PipeWire with WirePlumber and
`mutter --headless --wayland --no-x11 --virtual-monitor 1024x768`, drives the
program with Qt's own title bar (as in every GNOME session, mutter draws no
frame for Wayland clients) through org.gnome.Mutter.RemoteDesktop and takes
screenshots from an org.gnome.Mutter.ScreenCast stream of the monitor.
Mutter lists no windows to a client, so the windows are found on the screen:
the main window's client area by its two orange picture areas, a modal
window by what it changes outside the main window's frame.

Scenarios:
  drawings         the client area is 679 x 486 and stays where it first
                   appeared after the first click inside it; the three
                   drawings match waveform-trace pixel for pixel; Exit ends
                   the program after one request, with status 0
  modal-close-box  for the product window, the author window and the
                   warning in turn, one run each: a click on the blocked
                   main window's Exit does nothing, then the main window's
                   close box (Qt's title bar) ends the program after one
                   request, with status 0
  modal-alt-f4     the same, then Alt+F4 (mutter's close of the focused
                   window): the click brought the modal window back with the
                   focus, so the first closes it alone and the second the
                   main window, after one request, with status 0
  minimise         each information window minimised by its title bar's
                   minimise box, then a click on the main window brings it
                   back; a click on its title hides it, and the main window
                   draws again

Prints which mutter ran. Exits 0 on success, 1 on a failure (the screenshot
and logs kept in ARTEFACT_DIR), 77 when mutter or PipeWire is not installed,
except on CI (CI=true), where that is a failure too.
"""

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
# Qt 6.4's own title bar ("bradient"): a 30-pixel title on top and a 3-pixel
# frame on the other sides; the close box's centre from the top right corner.
FRAME_TOP, FRAME_SIDE = 30, 3
CLOSE_BOX, MINIMISE_BOX = (-17, 15), (-63, 15)
# The information windows' client widths, and a point of their title text.
INFORMATION_WIDTHS = {"product window": 468, "author window": 447}
INFORMATION_TEXTS = {"product window": (40, 20), "author window": (220, 70)}
ORANGE = (0xFF, 0xE0, 0xC0)
# evdev codes (linux/input-event-codes.h).
BTN_LEFT = 0x110
KEY_LEFTALT, KEY_F4, KEY_END, KEY_BACKSPACE = 56, 62, 107, 14
WAIT_S = 15.0

scenario, program, trace, address, artefacts = sys.argv[1:6]
started = time.monotonic()
tmp = tempfile.mkdtemp(prefix="zoridozo-mutter.")
children = []
program_process = None


def say(text):
    print(f"mutter {scenario} [{int((time.monotonic() - started) * 1000):5d} ms] {text}", flush=True)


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


for tool in ("mutter", "pipewire", "wireplumber", "dbus-daemon"):
    if shutil.which(tool) is None:
        skip_or_fail(f"{tool} is not installed (tools/dev setup installs it)")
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
        screen.save(os.path.join(artefacts, f"mutter-{scenario}-screen.png"))
        kept.append(f"mutter-{scenario}-screen.png")
    for name in os.listdir(tmp):
        if name.endswith(".log") or name == "requests":
            shutil.copy(os.path.join(tmp, name), os.path.join(artefacts, f"mutter-{scenario}-{name}"))
            kept.append(f"mutter-{scenario}-{name}")
            print(f"---- {name} (last lines)")
            with open(os.path.join(tmp, name), encoding="utf-8", errors="replace") as log:
                print("".join(log.readlines()[-8:]), end="")
    print("---- kept in", artefacts + ":", " ".join(kept))


# The session bus: mutter offers its remote desktop and screen cast on it.
bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                       env=environment, stdout=subprocess.PIPE, start_new_session=True)
children.append(bus)
bus_address = bus.stdout.readline().decode().strip()
environment["DBUS_SESSION_BUS_ADDRESS"] = bus_address
os.environ.update({"XDG_RUNTIME_DIR": run_dir, "DBUS_SESSION_BUS_ADDRESS": bus_address})


class Desktop:
    """mutter with a remote-desktop session and a stream of its monitor."""

    def __init__(self):
        self.connection = Gio.DBusConnection.new_for_address_sync(
            bus_address,
            Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.node = None
        self.last = None

    def call(self, name, path, interface, method, arguments=None, reply=None):
        return self.connection.call_sync(name, path, interface, method, arguments,
                                         GLib.VariantType(reply) if reply else None,
                                         Gio.DBusCallFlags.NONE, 10000, None)

    def has_name(self, name):
        owner = self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", (name,)), "(b)")
        return owner.unpack()[0]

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
        self.session_call("NotifyPointerMotionAbsolute", "(sdd)", self.stream, float(x), float(y))
        time.sleep(0.05)
        self.session_call("NotifyPointerButton", "(ib)", BTN_LEFT, True)
        self.session_call("NotifyPointerButton", "(ib)", BTN_LEFT, False)
        time.sleep(0.05)
        # The pointer rests in the bottom left corner, on no window.
        self.session_call("NotifyPointerMotionAbsolute", "(sdd)", self.stream, 0.0,
                          float(SCREEN[1] - 1))

    def keys(self, *codes):
        """Presses the keys in order, then releases them in reverse."""
        for code in codes:
            self.session_call("NotifyKeyboardKeycode", "(ub)", code, True)
        for code in reversed(codes):
            self.session_call("NotifyKeyboardKeycode", "(ub)", code, False)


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
        self.empty = desktop.shoot().copy()
        # WAYLAND_DEBUG: the protocol the program speaks, in its log.
        program_process = start("program", [program], {"WAYLAND_DISPLAY": "wayland-e2e",
                                                       "QT_QPA_PLATFORM": "wayland",
                                                       "WAYLAND_DEBUG": "1"})
        self.client = poll(self.find_client, "the main window did not appear with its picture areas")
        say(f"the client area is {CLIENT[0]}x{CLIENT[1]} at {self.client}")
        self.alone = poll(self.settled, "the main window kept changing")
        self.expect_geometry()

    def log(self):
        with open(os.path.join(tmp, "program.log"), encoding="utf-8", errors="replace") as log:
            return log.read()

    def expect_geometry(self):
        """The window geometry is the client area in Qt's frame, and mutter
        asks for no other size: a window whose size limits disagree with its
        geometry is asked to shrink and placed anew at a later commit."""
        lines = self.log().splitlines()
        geometries = {tuple(map(int, re.search(r"set_window_geometry\(0, 0, (\d+), (\d+)\)", line)
                                .groups())) for line in lines if "-> xdg_surface@" in line
                      and "set_window_geometry" in line}
        framed = (CLIENT[0] + 2 * FRAME_SIDE, CLIENT[1] + FRAME_TOP + FRAME_SIDE)
        if geometries != {framed}:
            fail(f"the main window's geometries were {sorted(geometries)}, not {framed}")
        for line in lines:
            asked = re.search(r"\] xdg_toplevel@\d+\.configure\((\d+), (\d+),", line)
            if asked and tuple(map(int, asked.groups())) not in ((0, 0), framed):
                fail(f"mutter asked for a size other than the window's {framed}: {line.strip()}")
        say(f"the window geometry is {framed[0]}x{framed[1]} and mutter asked for no other size")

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
        x, y = self.client
        return (x - FRAME_SIDE, y - FRAME_TOP, x + CLIENT[0] + FRAME_SIDE, y + CLIENT[1] + FRAME_SIDE)

    def click(self, name):
        left, top, width, height = buttons[name]
        self.desktop.click_at(self.client[0] + left + width // 2, self.client[1] + top + height // 2)
        say(f"clicked {name}")

    def outside_frame_changed(self):
        """True when the screen outside the main window's frame differs from the
        screen the main window first appeared on: a window of its own shown."""
        mask = Image.new("L", SCREEN, 255)
        mask.paste(0, self.frame())
        changed = ImageChops.difference(self.alone, self.desktop.shoot()).convert("L")
        changed = changed.point(lambda v: 255 if v else 0)
        return ImageChops.multiply(changed, mask).getbbox() is not None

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
        time.sleep(0.3)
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
    poll(running.outside_frame_changed, f"the {which} did not appear")
    time.sleep(0.3)
    say(f"the {which} is shown")


def modal_corner(running):
    """The top left corner of the window shown over the main window's frame:
    the first change from the screen the main window was alone on, which
    mutter puts at the screen's top left, above and left of the main window."""
    changed = ImageChops.difference(running.alone, running.desktop.shoot()).getbbox()
    if changed is None:
        fail("no window is shown besides the main window")
    return changed[0], changed[1]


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
    version = subprocess.run(["mutter", "--version"], capture_output=True, text=True).stdout
    say(f"{version.splitlines()[0]} runs headless on Wayland ({SCREEN[0]}x{SCREEN[1]})")
    if scenario == "drawings":
        running = Program(desktop)
        first = running.client
        running.click("AFBtn")
        if poll(running.find_client, "the main window went after the first click") != first:
            fail(f"the main window moved from {first} to {running.find_client()} at the first click")
        running.client = first
        say("the main window stayed where it first appeared after the first click")
        running.click("RFBtn")
        running.click("AMBtn")
        expect_drawings(running, {"AFPic", "RFPic", "AMPic"})
        running.click("cmdExit")
        running.expect_end()
    elif scenario in ("modal-close-box", "modal-alt-f4"):
        for which in ("product window", "author window", "warning"):
            running = Program(desktop)
            show_modal(running, which)
            expect_blocked(running)
            if scenario == "modal-close-box":
                left, top, right, _ = running.frame()
                desktop.click_at(right + CLOSE_BOX[0], top + CLOSE_BOX[1])
                say("clicked the main window's close box")
            else:
                # The click on the blocked main window brought the modal
                # window back with the focus: Alt+F4 closes it alone, and then
                # the main window.
                desktop.keys(KEY_LEFTALT, KEY_F4)
                poll(lambda: not running.outside_frame_changed(), f"Alt+F4 left the {which} shown")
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
            # Mutter refuses Super+H for a window with a parent; Qt's title
            # bar asks for the minimise itself (xdg_toplevel.set_minimized).
            left, top = modal_corner(running)
            width = INFORMATION_WIDTHS[which] + 2 * FRAME_SIDE
            minimised = running.log().count(".set_minimized()")
            desktop.click_at(left + width + MINIMISE_BOX[0], top + MINIMISE_BOX[1])
            poll(lambda: running.log().count(".set_minimized()") > minimised,
                 f"the minimise box of the {which} asked for no minimise")
            say(f"the {which}'s minimise box asked mutter to minimise it")
            # Mutter gives the focus to the blocked main window, which brings
            # the window back at once; failing that, a click on it must.
            time.sleep(0.5)
            if running.outside_frame_changed():
                say(f"the {which} came back as the main window took the focus")
            else:
                running.click("cmdExit")
                poll(running.outside_frame_changed,
                     f"a click on the main window did not bring the {which} back")
                say(f"a click on the main window brought the {which} back")
            if not program_running() or requests():
                fail("a click on the blocked main window acted")
            time.sleep(0.3)
            # A click on the window's title text hides it.
            left, top = modal_corner(running)
            text = INFORMATION_TEXTS[which]
            desktop.click_at(left + FRAME_SIDE + text[0], top + FRAME_TOP + text[1])
            poll(lambda: not running.outside_frame_changed(), f"the {which} stayed on screen")
            running.click(area.replace("Pic", "Btn"))
            expect_drawings(running, {"AFPic"} if area == "AFPic" else {"AFPic", "RFPic"})
        running.click("cmdExit")
        running.expect_end()
    else:
        fail(f"unknown scenario {scenario}")


def main():
    start("pipewire", ["pipewire"])
    start("wireplumber", ["wireplumber"])
    mutter = start("mutter", ["mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor",
                              f"{SCREEN[0]}x{SCREEN[1]}", "--wayland-display=wayland-e2e"])
    desktop = Desktop()
    screen = None
    try:
        def ready():
            if mutter.poll() is not None:
                skip_or_fail(f"mutter cannot start here (status {mutter.returncode})")
            return (desktop.has_name("org.gnome.Mutter.ScreenCast")
                    and desktop.has_name("org.gnome.Mutter.RemoteDesktop")
                    and os.path.exists(os.path.join(run_dir, "wayland-e2e")))
        poll(ready, "mutter did not offer its screen cast and remote desktop")
        desktop.open()
        run(desktop)
    except Failure as failure:
        say(f"FAIL: {failure}")
        screen = desktop.last
        keep_artefacts(screen)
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
