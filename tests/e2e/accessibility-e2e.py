#!/usr/bin/python3
"""Drives the real program as a screen reader does: through AT-SPI.

    accessibility-e2e.py PROGRAM ADDRESS ARTEFACT_DIR

Starts a private D-Bus session (dbus-daemon, which activates the AT-SPI bus
launcher and registry on demand), a private X server (Xvfb) under openbox, and
the program with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1. The opener the program
starts (xdg-open) is replaced by a recorder first on PATH. Then, with pyatspi
only (no mouse, no keyboard):

  - the main window is a frame with its 15 controls: roles, names, relations
    (each label is the label for its box), actions and descriptions;
  - the three picture areas describe the three drawings made by the draw
    buttons' press actions, each telling of its new description once, with
    the new words on the area as the event arrives, and showing its
    notification once, named after it and described with the words; the
    frequency warning leaves the modulated area's description as it was,
    untold, and shows no notification;
  - while each information window is shown it is a modal dialog and the main
    window's buttons, boxes and picture areas tell that they are unusable
    (and that they are usable again once it is hidden): pressing a draw
    button, Exit or the other About button, or editing a box, does nothing;
  - an insert padded by the bridge to 2^31 - 1 characters is refused at
    once, and the next insert is taken;
  - the product window's link is a link whose press action asks once for
    ADDRESS, the window staying shown; a text's press action hides it, and
    the hidden window's link then asks for nothing;
  - a draw button's press taken just after About Programmer's lands under
    the author window and draws nothing;
  - the author window's pictures are named, its banner and title have no
    action, its photograph's press action hides it; no rule is exposed;
  - Exit's press action asks for ADDRESS once more and ends the program.

Exits 0 on success and 1 on a failure, with the program's output and the
requests recorded kept in ARTEFACT_DIR. A missing tool is a failure.
"""

import importlib.util
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.parse

WAIT_S = 10.0  # no wait is expected to take more than a fraction of this
TITLE = "Zoridozo Dovu Devivived Erevavuzid"
PRODUCT_TITLE = "About Vudavadu Zivi VI"
AUTHOR_TITLE = "About Programmer"
DESCRIPTION = (
    "D.A.E. (Electronics) and (Electrical) students study in their books that how to draw "
    "Amplitude Modulated signal and that how the audio signal is amplitude modelated on the "
    "radio signal. This software helps them understand this topic."
)

DESCRIPTION_CHANGED = "object:property-change:accessible-description"
SENSITIVE_CHANGED = "object:state-changed:sensitive"
SHOWING_CHANGED = "object:state-changed:showing"

started = time.monotonic()


class Failure(Exception):
    pass


def say(text):
    print(f"a11y e2e [{int((time.monotonic() - started) * 1000):5d} ms] {text}", flush=True)


pump = None  # delivers the AT-SPI events waiting, once the bus is up


def pause(seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if pump is not None:
            pump()
        time.sleep(0.01)


def vanished(error):
    """Whether error is AT-SPI's answer for an object that is no longer there.

    A reader walks the tree while the program changes it: a window or child
    listed a moment ago may be gone (or not yet registered) by the next call.
    """
    from gi.repository import GLib
    return isinstance(error, GLib.GError) and "No such object path" in str(error)


def poll(predicate, what, wait_s=WAIT_S):
    """Calls predicate every 20 ms until it returns a true value; fails after wait_s.

    A call that meets a vanished object counts as not yet true: the next one
    reads the tree afresh. Any other error ends the wait at once."""
    deadline = time.monotonic() + wait_s
    last_error = None
    while True:
        try:
            value = predicate()
        except Exception as error:
            if not vanished(error):
                raise
            value, last_error = None, error
        if value:
            return value
        if time.monotonic() > deadline:
            also = f" (last: {last_error})" if last_error is not None else ""
            raise Failure(f"timed out waiting for {what}{also}")
        pause(0.02)


def expect(condition, text):
    if not condition:
        raise Failure(text)


class Session:
    """The private X server, window manager, D-Bus session and the program."""

    def __init__(self, tmp, program, artefacts):
        self.tmp = tmp
        self.program = program
        self.artefacts = artefacts
        self.processes = []  # (name, Popen), stopped in reverse order
        self.requests = os.path.join(tmp, "requests")
        self.program_process = None

    def start(self, name, command, env, **kwargs):
        log = open(os.path.join(self.tmp, f"{name}.log"), "wb")
        process = subprocess.Popen(command, env=env, stdout=kwargs.pop("stdout", log),
                                   stderr=log, start_new_session=True, **kwargs)
        self.processes.append((name, process))
        return process

    def stop_all(self):
        for name, process in reversed(self.processes):
            if process.poll() is None:
                # Each was started in a session of its own: the group holds
                # what it started in turn (the AT-SPI bus and registry).
                try:
                    os.killpg(process.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()

    def keep_artefacts(self):
        os.makedirs(self.artefacts, exist_ok=True)
        for name in ("program.log", "dbus.log", "xvfb.log", "openbox.log", "requests"):
            path = os.path.join(self.tmp, name)
            if os.path.exists(path):
                shutil.copy(path, os.path.join(self.artefacts, f"accessibility-{name}"))
                with open(path, errors="replace") as f:
                    lines = f.read().splitlines()[-20:]
                if lines:
                    print(f"---- {name} (last lines)")
                    print("\n".join(lines))

    def base_env(self):
        env = {
            "PATH": f"{self.tmp}/bin:/usr/local/bin:/usr/bin:/bin",
            "HOME": f"{self.tmp}/home",
            "XDG_CONFIG_HOME": f"{self.tmp}/home/.config",
            "XDG_CACHE_HOME": f"{self.tmp}/home/.cache",
            "XDG_DATA_HOME": f"{self.tmp}/home/.local/share",
            "XDG_RUNTIME_DIR": f"{self.tmp}/run",
            "LC_ALL": "C.UTF-8",
        }
        for name in ("ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "LD_LIBRARY_PATH"):
            if name in os.environ:
                env[name] = os.environ[name]
        return env

    def start_display(self):
        read_end, write_end = os.pipe()
        xvfb = self.start("xvfb", ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                                   "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                          self.base_env(), pass_fds=[write_end])
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + WAIT_S
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                raise Failure("Xvfb did not report a display")
            chunk = os.read(read_end, 16)
            if not chunk:
                raise Failure(f"Xvfb ended with status {xvfb.wait()} before it was ready")
            number += chunk
        os.close(read_end)
        self.display = ":" + number.decode().strip()
        say(f"Xvfb on {self.display}")

        env = dict(self.base_env(), DISPLAY=self.display)
        self.start("openbox", ["openbox", "--sm-disable"], env)

        def managed():
            result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                    capture_output=True, text=True)
            return "window id" in result.stdout
        poll(managed, "openbox to take over the display")
        say("openbox manages the display")

    def start_bus(self):
        # The session's own configuration lets it activate the AT-SPI bus
        # launcher from /usr/share/dbus-1/services.
        bus = os.path.join(self.tmp, "bus")
        env = dict(self.base_env(), DISPLAY=self.display)
        process = self.start("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile",
                                      f"--address=unix:path={bus}", "--print-address=1"],
                             env, stdout=subprocess.PIPE)
        ready, _, _ = select.select([process.stdout], [], [], WAIT_S)
        address = process.stdout.readline().decode().strip() if ready else ""
        expect(address.startswith("unix:"), "dbus-daemon did not report its address")
        self.bus_address = address
        say(f"D-Bus session at {address}")

    def start_program(self):
        with open(os.path.join(self.tmp, "bin", "xdg-open"), "w") as recorder:
            recorder.write("#!/bin/sh\n"
                           f"printf '%s %s\\n' \"$#\" \"$*\" >>'{self.requests}'\n")
        os.chmod(os.path.join(self.tmp, "bin", "xdg-open"), 0o755)
        open(self.requests, "w").close()
        env = dict(self.base_env(), DISPLAY=self.display,
                   DBUS_SESSION_BUS_ADDRESS=self.bus_address, QT_QPA_PLATFORM="xcb",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.program_process = self.start("program", [self.program], env)

    def program_running(self):
        return self.program_process.poll() is None

    def recorded_requests(self):
        with open(self.requests) as f:
            return f.read().splitlines()

    def openers_running(self):
        """Whether an opener the program started still runs. The program
        returns from a request once its opener has started (exec), so once
        the program has ended, every request it made is recorded when none
        does."""
        recorder = os.path.join(self.tmp, "bin", "xdg-open").encode()
        for pid in os.listdir("/proc"):
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    if recorder in cmdline.read().split(b"\0"):
                        return True
            except OSError:
                continue
        return False

    def ended_requests(self):
        """Every request of a program that has ended, once its openers have."""
        poll(lambda: not self.openers_running(), "the openers the program started to end")
        return self.recorded_requests()


def check_tools():
    missing = [tool for tool in ("Xvfb", "openbox", "xprop", "dbus-daemon")
               if shutil.which(tool) is None]
    if not os.access("/usr/libexec/at-spi-bus-launcher", os.X_OK):
        missing.append("at-spi-bus-launcher (at-spi2-core)")
    # Found, not imported: importing it connects to the session bus, which
    # must be the test's own.
    if importlib.util.find_spec("pyatspi") is None:
        missing.append("pyatspi (python3-pyatspi)")
    if missing:
        raise Failure(f"missing {', '.join(missing)} (tools/dev setup installs them)")


class Screen:
    """What a screen reader reads of the program, through pyatspi."""

    def __init__(self, session):
        global pump
        import pyatspi
        from gi.repository import GLib
        self.at = pyatspi
        self.session = session
        # What the program announces, as a screen reader hears it.
        self.heard = []
        for kind in (DESCRIPTION_CHANGED, SENSITIVE_CHANGED, SHOWING_CHANGED):
            pyatspi.Registry.registerEventListener(self.hear, kind)
        context = GLib.MainContext.default()

        def deliver():
            while context.iteration(False):
                pass
        pump = deliver

    def hear(self, event):
        try:
            # What the event carries, and what its source says as it
            # arrives: a reader speaks the one or the other.
            self.heard.append((event.type, event.source.name, event.detail1,
                               event.source.getRoleName(), event.source.description))
        except Exception:  # a source that went away meanwhile
            pass

    def heard_of(self, kind, name, since=0, detail=None, role=None):
        """The events of this kind from the node named `name` (with this role,
        if one is given), heard after the first `since` events, with this
        detail if one is given."""
        return [entry for entry in self.heard[since:] if entry[0] == kind and entry[1] == name
                and (detail is None or entry[2] == detail) and (role is None or entry[3] == role)]

    def expect_heard(self, kind, names, since, detail, what, role=None):
        poll(lambda: all(self.heard_of(kind, name, since, detail, role) for name in names),
             f"{what} (heard {[entry[:3] for entry in self.heard[since:]]})")

    def application(self):
        desktop = self.at.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == self.session.program_process.pid:
                    return app
            except Exception:  # an application that went away meanwhile
                continue
        return None

    def window(self, role, name):
        """The showing top-level window with this role and name, or None."""
        app = self.application()
        if app is None:
            return None
        for index in range(app.childCount):
            try:
                window = app.getChildAtIndex(index)
                if (window is not None and window.getRoleName() == role and window.name == name
                        and self.has(window, "showing")):
                    return window
            except Exception as error:
                if not vanished(error):  # a window that went away meanwhile is not shown
                    raise
        return None

    def wait_window(self, role, name):
        return poll(lambda: self.window(role, name), f"the {role} \"{name}\" to be shown")

    def wait_gone(self, role, name):
        poll(lambda: self.window(role, name) is None, f"the {role} \"{name}\" to go")

    @staticmethod
    def children(node):
        return [node.getChildAtIndex(index) for index in range(node.childCount)]

    def descendants(self, node):
        for child in self.children(node):
            yield child
            yield from self.descendants(child)

    def has(self, node, state):
        return node.getState().contains(getattr(self.at, "STATE_" + state.upper()))

    def relations(self, node):
        found = set()
        for relation in node.getRelationSet():
            kind = self.at.relationToString(relation.getRelationType())
            for index in range(relation.getNTargets()):
                found.add((kind, relation.getTarget(index).name))
        return found

    @staticmethod
    def actions(node):
        try:
            action = node.queryAction()
        except NotImplementedError:
            return []
        return [action.getName(index) for index in range(action.nActions)]

    @staticmethod
    def press(node):
        action = node.queryAction()
        names = [action.getName(index) for index in range(action.nActions)]
        expect("Press" in names, f"\"{node.name}\" has no Press action: {names}")
        action.doAction(names.index("Press"))

    @staticmethod
    def text_of(node):
        text = node.queryText()
        return text.getText(0, text.characterCount)

    @staticmethod
    def set_text(node, value):
        node.queryEditableText().setTextContents(value)


def control_table():
    """Main window: name -> (role, relations, actions)."""
    def label_for(box):
        return {("label for", box)}

    def labelled_by(label):
        return {("labelled by", label)}

    draw = ["Press", "SetFocus"]
    return {
        "Audio frequency waveform": ("image", set(), ["SetFocus"]),
        "Radio frequency waveform": ("image", set(), ["SetFocus"]),
        "Amplitude modulated waveform": ("image", set(), ["SetFocus"]),
        "Draw Audio Frequency": ("push button", set(), draw),
        "Draw Radio Frequency": ("push button", set(), draw),
        "Draw Amplitude Modulated Signal": ("push button", set(), draw),
        "Audio frequency in hertz": ("text", labelled_by("Audio Frequency: Hz"), ["SetFocus"]),
        "Audio Frequency: Hz": ("label", label_for("Audio frequency in hertz"), []),
        "Radio frequency in hertz": ("text", labelled_by("Radio Frequency: Hz"), ["SetFocus"]),
        "Radio Frequency: Hz": ("label", label_for("Radio frequency in hertz"), []),
        "Percentage modulation": ("text", labelled_by("Percentage Modulation: %"), ["SetFocus"]),
        "Percentage Modulation: %": ("label", label_for("Percentage modulation"), []),
        "Exit": ("push button", set(), draw),
        "About Product": ("push button", set(), draw),
        "About Programmer": ("push button", set(), draw),
    }


def check_tree(screen, node, table, what):
    def read():
        return [(child, child.name, child.getRoleName(), screen.relations(child),
                 screen.actions(child)) for child in screen.children(node)]
    children = poll(lambda: read() or None, f"the children of {what}")
    names = [name for _, name, _, _, _ in children]
    expect(sorted(names) == sorted(table), f"{what} has the children {names}, not {list(table)}")
    for _, name, role, relations, actions in children:
        expect((role, relations, actions) == table[name],
               f"\"{name}\" is a {role} with the relations {relations} and the actions "
               f"{actions}, not {table[name]}")
    return {name: child for child, name, _, _, _ in children}


def usable(screen, node):
    return screen.has(node, "enabled") and screen.has(node, "sensitive")


class Walk:
    """The scenario's steps, in order, and what they share: the main window's
    controls as the screen reader sees them."""

    AUDIO = "Audio sine, 50 Hz, about 9 periods across, amplitude \u00b11"
    CARRIER = "Carrier 400 Hz, about 74 periods across, amplitude \u00b11"
    MODULATED = "Modulated signal, carrier 400 Hz, audio 50 Hz, 80 %, envelope from 0.25 to 2.25"

    def __init__(self, session, screen, address):
        self.session = session
        self.screen = screen
        self.address = address
        # What the main window's controls tell while a modal window blocks it.
        self.refusing = [name for name, (role, _, _) in control_table().items() if role != "label"]

    def controls_at_start(self):
        screen = self.screen
        main = screen.wait_window("frame", TITLE)
        say("the main window is a frame named by its title")
        controls = check_tree(screen, main, control_table(), "the main window")
        say("roles, names, relations and actions of the 15 controls")
        self.af_pic = controls["Audio frequency waveform"]
        self.rf_pic = controls["Radio frequency waveform"]
        self.am_pic = controls["Amplitude modulated waveform"]
        self.af_box = controls["Audio frequency in hertz"]
        self.rf_box = controls["Radio frequency in hertz"]
        self.buttons = {name: controls[name] for name in (
            "Draw Audio Frequency", "Draw Radio Frequency", "Draw Amplitude Modulated Signal",
            "Exit", "About Product", "About Programmer")}
        for pic in (self.af_pic, self.rf_pic, self.am_pic):
            expect(pic.description == "", f"\"{pic.name}\" describes \"{pic.description}\" undrawn")
        for node in self.editable():
            expect(usable(screen, node), f"\"{node.name}\" is not usable at start")

    def editable(self):
        """The controls that act or take text: the buttons and two boxes."""
        return list(self.buttons.values()) + [self.af_box, self.rf_box]

    def drawn(self, button, pic, description):
        """The press draws: the picture's description becomes the words,
        told once by the picture, and its notification (named after it,
        described with the words) is shown once, which a reader speaks."""
        screen = self.screen
        since = len(screen.heard)
        screen.press(self.buttons[button])
        poll(lambda: pic.description == description,
             f"\"{pic.name}\" to describe \"{description}\" (it says \"{pic.description}\")")
        screen.expect_heard(DESCRIPTION_CHANGED, [pic.name], since, None,
                            f"\"{pic.name}\" to tell of its new description", "image")
        screen.expect_heard(SHOWING_CHANGED, [pic.name], since, 1,
                            f"\"{pic.name}\"'s notification to be shown", "notification")
        pause(0.1)
        told = screen.heard_of(DESCRIPTION_CHANGED, pic.name, since, role="image")
        expect(len(told) == 1, f"\"{pic.name}\" told {len(told)} times of one drawing")
        expect(told[0][4] == description, f"\"{pic.name}\" told of \"{told[0][4]}\"")
        shown = screen.heard_of(SHOWING_CHANGED, pic.name, since, 1, "notification")
        expect([entry[4] for entry in shown] == [description],
               f"the notification was shown saying {[entry[4] for entry in shown]}")

    def three_drawings(self):
        self.drawn("Draw Audio Frequency", self.af_pic, self.AUDIO)
        self.drawn("Draw Radio Frequency", self.rf_pic, self.CARRIER)
        self.drawn("Draw Amplitude Modulated Signal", self.am_pic, self.MODULATED)
        say("the three drawings described")

    def warning_buttons(self):
        """The shown warning's buttons, once it shows its text and has any."""
        alert = self.screen.window("alert", "Error!")
        if alert is None:
            return None
        parts = [(child.name, child.getRoleName(), child)
                 for child in self.screen.descendants(alert)]
        said = any(name == "Radio Frequency must be high than the Audio Frequency"
                   for name, _, _ in parts)
        buttons = [child for _, role, child in parts if role == "push button"]
        return buttons if said else None

    def warning(self):
        screen, am_pic = self.screen, self.am_pic
        screen.set_text(self.af_box, "400")
        poll(lambda: screen.text_of(self.af_box) == "400", "the audio box to read 400")
        since_warning = len(screen.heard)
        screen.press(self.buttons["Draw Amplitude Modulated Signal"])
        ok = poll(self.warning_buttons, "the warning to be shown with its text and a button")
        expect(am_pic.description == self.MODULATED,
               f"the warning changed the description to \"{am_pic.description}\"")
        expect(len(ok) == 1, f"the warning has {len(ok)} buttons")
        screen.press(ok[0])
        screen.wait_gone("alert", "Error!")
        expect(am_pic.description == self.MODULATED, "the description changed after the warning")
        expect(not screen.heard_of(DESCRIPTION_CHANGED, am_pic.name, since_warning),
               "the warning told of a new description")
        expect(not screen.heard_of(SHOWING_CHANGED, am_pic.name, since_warning, 1, "notification"),
               "the warning showed the drawing's notification")
        say("the warning leaves the modulated area's description as it was")
        screen.set_text(self.af_box, "50")

    def padded_insert(self):
        # Qt's bridge pads an inserted text to the length asked, with memory it
        # leaves uninitialised (NULs when fresh, anything under AddressSanitizer):
        # the box refuses at once a text it could not hold, without reading it
        # (libatspi gives up on a call after 800 ms), and takes the next insert.
        screen, af_box = self.screen, self.af_box
        editable = af_box.queryEditableText()
        editable.insertText(0, "1", 2**31 - 1)
        count = af_box.queryText().characterCount
        expect(count == 2 and screen.text_of(af_box) == "50",
               f"an insert padded to 2^31 - 1 left {count} characters")
        editable.insertText(0, "1", 1)
        expect(screen.text_of(af_box) == "150",
               f"the next insert left \"{screen.text_of(af_box)}\"")
        screen.set_text(af_box, "50")
        say("an insert padded to 2^31 - 1 refused at once, the next one taken")

    def refused_while_shown(self, title, since):
        """Everything a screen reader might do to the main window does nothing."""
        screen, session = self.screen, self.session
        screen.expect_heard(
            SENSITIVE_CHANGED, self.refusing, since, 0,
            f"the main window's controls to tell they are unusable under \"{title}\"")
        for node in self.editable():
            expect(not usable(screen, node),
                   f"\"{node.name}\" claims to be usable under \"{title}\"")
        before = (self.af_pic.description, self.rf_pic.description,
                  len(session.recorded_requests()))
        for name in ("Draw Audio Frequency", "Draw Radio Frequency", "Exit", "About Product",
                     "About Programmer"):
            screen.press(self.buttons[name])
        screen.set_text(self.rf_box, "9")
        pause(0.5)  # a press clicks after 100 ms; a refused one never does
        expect(session.program_running(), f"a press under \"{title}\" ended the program")
        after = (self.af_pic.description, self.rf_pic.description,
                 len(session.recorded_requests()))
        expect(after == before, f"presses under \"{title}\" acted: {before} became {after}")
        expect(screen.text_of(self.rf_box) == "300", f"the radio box was edited under \"{title}\"")
        other = AUTHOR_TITLE if title == PRODUCT_TITLE else PRODUCT_TITLE
        expect(screen.window("dialog", other) is None, f"\"{other}\" opened under \"{title}\"")
        say(f"the main window refuses presses and edits under \"{title}\"")

    def product_window(self):
        screen, session, address = self.screen, self.session, self.address
        # The radio box reads 300 first, so a press of its draw button that
        # got through would change the carrier's description.
        screen.set_text(self.rf_box, "300")
        since = len(screen.heard)
        screen.press(self.buttons["About Product"])
        product = screen.wait_window("dialog", PRODUCT_TITLE)
        expect(screen.has(product, "modal"), "the product window is not modal")
        host = urllib.parse.urlsplit(address).hostname
        texts = check_tree(screen, product, {
            TITLE: ("label", set(), ["Press"]),
            DESCRIPTION: ("label", set(), ["Press"]),
            "This product is quite free and available on the Dazozuro Website":
                ("label", set(), ["Press"]),
            host: ("link", set(), ["Press"]),
            **poll(lambda: {child.name: ("label", set(), ["Press"])
                            for child in screen.children(product)
                            if child.name.startswith("Note: ")}, "the product window's note"),
        }, "the product window")
        note = [name for name in texts if name.startswith("Note: ")]
        expect(len(note) == 1 and "  " not in note[0]
               and note[0].startswith("Note: Contribute on page ")
               and note[0].endswith("/donate if you liked this utility software."),
               f"the note reads {note}")
        say("the product window: a modal dialog of four texts and a link, no rule")
        self.refused_while_shown(PRODUCT_TITLE, since)
        screen.press(texts[host])
        poll(lambda: len(session.recorded_requests()) == 1, "the link to ask for the page")
        pause(0.3)
        expect(session.recorded_requests() == [f"1 {address}"],
               f"the link asked {session.recorded_requests()}, not once for {address}")
        expect(screen.window("dialog", PRODUCT_TITLE) is not None, "the link hid the window")
        say(f"the link's action asked once for {address}, the window stays")
        since = len(screen.heard)
        screen.press(texts[DESCRIPTION])
        screen.wait_gone("dialog", PRODUCT_TITLE)
        poll(lambda: usable(screen, self.buttons["Draw Radio Frequency"]),
             "the main window to be usable")
        screen.expect_heard(SENSITIVE_CHANGED, self.refusing, since, 1,
                            "the main window's controls to tell they are usable again")
        # The hidden window stays in the tree with its link.
        for _ in range(5):
            screen.press(texts[host])
        pause(0.3)
        expect(len(session.recorded_requests()) == 1,
               f"the hidden window's link asked: {session.recorded_requests()}")
        expect(screen.window("dialog", PRODUCT_TITLE) is None, "the link showed the window again")
        say("the hidden window's link asks for nothing")
        self.drawn("Draw Radio Frequency", self.rf_pic,
                   "Carrier 300 Hz, about 55 periods across, amplitude \u00b11")
        say("the description's action hid the window; the main window works again")

    def author_window(self):
        screen = self.screen
        # The audio box at 25. A press clicks 100 ms after it is taken: the
        # draw button's, taken just after About Programmer's, lands once the
        # author window is shown, and draws nothing.
        screen.set_text(self.af_box, "25")
        since = len(screen.heard)
        screen.press(self.buttons["About Programmer"])
        screen.press(self.buttons["Draw Audio Frequency"])
        author = screen.wait_window("dialog", AUTHOR_TITLE)
        pause(0.3)
        expect(self.af_pic.description == self.AUDIO,
               f"a press that landed under the author window drew \"{self.af_pic.description}\"")
        expect(screen.has(author, "modal"), "the author window is not modal")
        table = poll(lambda: {child.name: ("label", set(), ["Press"])
                              for child in screen.children(author)
                              if child.getRoleName() == "label"}, "the author window's texts")
        table.update({
            AUTHOR_TITLE: ("label", set(), []),
            "Banner": ("image", set(), []),
            "Photograph of the author": ("image", set(), ["Press"]),
        })
        pictures = check_tree(screen, author, table, "the author window")
        expect(len(pictures) == 7, f"the author window shows {sorted(pictures)}")
        expect(any(name.startswith("Contact #. ") for name in pictures), "no contact text")
        say("the author window: a modal dialog, named pictures, "
            "the title and banner without action")
        # refused_while_shown expects the radio box at 300, as the product
        # window's step left it.
        self.refused_while_shown(AUTHOR_TITLE, since)
        screen.press(pictures["Photograph of the author"])
        screen.wait_gone("dialog", AUTHOR_TITLE)
        poll(lambda: usable(screen, self.buttons["Draw Audio Frequency"]),
             "the main window to be usable")
        self.drawn("Draw Audio Frequency", self.af_pic,
                   "Audio sine, 25 Hz, about 5 periods across, amplitude \u00b11")
        say("the photograph's action hid the window; the main window works again")

    def exit_button(self):
        session, address = self.session, self.address
        self.screen.press(self.buttons["Exit"])
        poll(lambda: not session.program_running(), "the program to end after Exit")
        status = session.program_process.wait()
        expect(status == 0, f"the program ended with status {status}")
        requests = session.ended_requests()
        expect(requests == [f"1 {address}"] * 2, f"requests after Exit: {requests}")
        say("Exit's action asked once for the page and ended the program")


def scenario(session, screen, address):
    walk = Walk(session, screen, address)
    walk.controls_at_start()
    walk.three_drawings()
    walk.warning()
    walk.padded_insert()
    walk.product_window()
    walk.author_window()
    walk.exit_button()


def run(argv, prefix, scenario, artefact_folder=""):
    """Runs `scenario(session, screen, address)` on a session of its own with
    the program of `argv` (PROGRAM ADDRESS ARTEFACT_DIR), the screen reader's
    view listening from before the program starts; returns the exit status.
    A failure keeps the artefacts under ARTEFACT_DIR/`artefact_folder`."""
    if len(argv) != 4:
        print(f"usage: {argv[0]} PROGRAM ADDRESS ARTEFACT_DIR", file=sys.stderr)
        return 2
    program, address, artefacts = argv[1:]
    with tempfile.TemporaryDirectory(prefix=prefix) as tmp:
        for folder in ("bin", "home", "run"):
            os.makedirs(os.path.join(tmp, folder), mode=0o700)
        session = Session(tmp, program, os.path.join(artefacts, artefact_folder))
        try:
            check_tools()
            expect(os.access(program, os.X_OK), f"no program at {program}")
            session.start_display()
            session.start_bus()
            # pyatspi finds the AT-SPI bus through the session bus when it is
            # first imported.
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = session.bus_address
            os.environ["DISPLAY"] = session.display
            # Listening before the program starts: it asks the registry which
            # events are listened for as it starts, and would miss a listener
            # that registers meanwhile.
            screen = Screen(session)
            session.start_program()
            scenario(session, screen, address)
        except Failure as failure:
            say(f"FAIL: {failure}")
            traceback.print_exc(file=sys.stdout)
            session.stop_all()
            session.keep_artefacts()
            return 1
        except Exception as error:  # a D-Bus error, a vanished object...
            say(f"FAIL: {type(error).__name__}: {error}")
            traceback.print_exc(file=sys.stdout)
            session.stop_all()
            session.keep_artefacts()
            return 1
        session.stop_all()
    say("passed")
    return 0


if __name__ == "__main__":
    sys.exit(run(sys.argv, "zoridozo-a11y.", scenario))
