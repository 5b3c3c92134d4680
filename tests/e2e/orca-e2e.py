#!/usr/bin/python3
"""Drives the real program with the keyboard alone and checks what Orca says.

    orca-e2e.py PROGRAM ADDRESS NAME QUALIFICATION PROFESSION PHONE ARTEFACT_DIR

The session is accessibility-e2e.py's (a private D-Bus session, Xvfb and
openbox, the recorder in place of xdg-open), with Debian's Orca and
speech-dispatcher added: speech-dispatcher's generic output module writes
each utterance, as it would hand it to a synthesiser, to a file, and its
sound goes to ALSA's null device. Keys go to the program through xdotool, as
a user's do, and each check waits for the words it expects to be spoken:

  - start-up names the main window;
  - Tab reads every control in order, the boxes with their whole values;
  - each draw button, by Space and by its access key, is followed by its
    picture's name and words, the picture not having the focus, and a
    picture with the focus reads its description after its name;
  - the frequency warning is read at once;
  - each information window is read on opening, its title, its texts, the
    link as a link and the photograph, and Orca's read-title says the title;
  - Orca's left click on the product window's link asks once for ADDRESS;
  - Alt+F4 leaves each window, and Alt+E ends the program.

NAME, QUALIFICATION, PROFESSION and PHONE are the author window's texts as
built. Orca and speech-dispatcher spell out some of their punctuation
("555 dash 0123"), so their words are looked for in order among the spoken
ones; everything else is checked as spoken, character for character.

Exits 0 on success and 1 on a failure, with the logs and what was spoken kept
in ARTEFACT_DIR. A missing tool is a failure.
"""

import importlib.util
import re
import os
import shutil
import subprocess
import sys
import tempfile
import time
import traceback
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
_found = importlib.util.spec_from_file_location("accessibility_e2e",
                                                os.path.join(HERE, "accessibility-e2e.py"))
session_module = importlib.util.module_from_spec(_found)
_found.loader.exec_module(session_module)
Failure, Session, expect = session_module.Failure, session_module.Session, session_module.expect

# A loaded machine may take seconds to answer a key; none is expected to
# take more than a fraction of this.
WAIT_S = 30.0
started = time.monotonic()


def say(text):
    print(f"orca e2e [{int((time.monotonic() - started) * 1000):5d} ms] {text}", flush=True)


# Debian's Orca, started as /usr/bin/orca starts it but for its check that no
# other Orca of the same user runs anywhere on the machine (by process name):
# that check would refuse a second test, or with --replace kill another's
# Orca, and this one is alone on its own session bus. Its arguments: the
# preferences folder and the debug log.
ORCA_LAUNCHER = """
import sys
from orca import debug
debug.debugLevel = debug.LEVEL_ALL
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(sys.argv[2], "w")
from orca import orca
manager = orca.getSettingsManager()
manager.activate(sys.argv[1], {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
"""


def speechd_configuration(folder, spoken):
    """speech-dispatcher's configuration: the generic module alone, which
    appends each utterance as one line to `spoken`."""
    os.makedirs(os.path.join(folder, "modules"))
    symbols = "\n".join(f'SymbolsPreprocFile "{name}"' for name in (
        "gender-neutral.dic", "font-variants.dic", "symbols.dic", "emojis.dic", "orca.dic",
        "orca-chars.dic"))
    with open(os.path.join(folder, "speechd.conf"), "w") as conf:
        conf.write(f'LogLevel 3\nLogDir "{os.path.dirname(spoken)}"\n'
                   'AudioOutputMethod "alsa"\n'
                   f'SymbolsPreproc "char"\n{symbols}\n'
                   'AddModule "generic" "sd_generic" "generic.conf"\n'
                   'DefaultModule generic\nDefaultLanguage "en"\n')
    # The module puts the text between single quotes, escaping those in it.
    # One chunk an utterance, however long.
    with open(os.path.join(folder, "modules", "generic.conf"), "w") as conf:
        conf.write(f'GenericExecuteSynth "printf \'%s\\\\n\' \\\'$DATA\\\' >>{spoken}"\n'
                   'GenericMaxChunkLength 100000\n'
                   'GenericLanguage "en" "en" "utf-8"\n'
                   'AddVoice "en" "MALE1" "plain"\nDefaultVoice "plain"\n')


class Listener:
    """What Orca has said, as one text with each run of blanks read as one."""

    def __init__(self, session, spoken):
        self.session = session
        self.spoken = spoken

    def text(self):
        with open(self.spoken, encoding="utf-8", errors="replace") as f:
            return " ".join(f.read().split())

    def mark(self):
        return len(self.text())

    def wait(self, words, since, what):
        """Waits until `words` are said after the mark `since`; returns the
        mark just after them."""
        deadline = time.monotonic() + WAIT_S
        while True:
            text = self.text()
            found = text.find(words, since)
            if found >= 0:
                return found + len(words)
            if not self.session.program_running():
                raise Failure(f"the program ended while waiting for {what}")
            if time.monotonic() > deadline:
                raise Failure(f"Orca never said {words!r} for {what}; it said "
                              f"{text[since:][-1500:]!r}")
            time.sleep(0.02)

    def wait_words(self, texts, since, what):
        """Waits until the words of each of `texts`, one after the other, are
        among those said after the mark `since`, in order, whatever else
        is said between them."""
        wanted = [word for text in texts for word in words_of(text)]
        deadline = time.monotonic() + WAIT_S
        while True:
            said = iter(words_of(self.text()[since:]))
            if all(word in said for word in wanted):
                return
            if not self.session.program_running():
                raise Failure(f"the program ended while waiting for {what}")
            if time.monotonic() > deadline:
                raise Failure(f"Orca never said the words {wanted} in order for {what}; it said "
                              f"{self.text()[since:][-1500:]!r}")
            time.sleep(0.02)


def words_of(text):
    return re.findall(r"\w+", text)


def spoken_host(host):
    # speech-dispatcher says each full stop of a host name.
    return host.replace(".", " dot ")


# The pictures' names and the words Orca says of each after a drawing.
PICTURES = [
    ("Audio frequency waveform", "Audio sine, 50 Hz, about 9 periods across, amplitude "
                                 "plus or Minus 1."),
    ("Radio frequency waveform", "Carrier 400 Hz, about 74 periods across, amplitude "
                                 "plus or Minus 1."),
    ("Amplitude modulated waveform", "Modulated signal, carrier 400 Hz, audio 50 Hz, 80 "
                                     "percent , envelope from 0 .25 to 2 .25"),
]
# The tab order, and what Orca says on arriving at each control. A box's
# value comes last, whole: an attribute run that fell short made Orca drop
# its last digit.
TAB_ORDER = [f"{name} image." for name, _ in PICTURES] + [
    "Draw Audio Frequency push button.",
    "Draw Radio Frequency push button.",
    "Draw Amplitude Modulated Signal push button.",
    "Audio Frequency colon: Hz text. 50 selected.",
    "Radio Frequency colon: Hz text. 400 selected.",
    "Percentage Modulation colon: percent text. 80 selected.",
    "Exit push button.",
    "About Product push button.",
    "About Programmer push button.",
]


def notice(index):
    """What Orca says of the drawing's notification of picture `index`."""
    name, words = PICTURES[index]
    return f"notification {name}. {words}"


class Walk:
    """The scenario's keys and steps, in order, on one session and what Orca
    says in it."""

    def __init__(self, session, listener, address, author, env):
        self.session = session
        self.listener = listener
        self.address = address
        self.author = author
        self.env = env

    def key(self, name, what):
        result = subprocess.run(["xdotool", "key", "--clearmodifiers", name], env=self.env,
                                capture_output=True, text=True)
        expect(result.returncode == 0, f"xdotool could not press {name}: {result.stderr}")
        say(f"pressed {name} ({what})")

    def heard(self, name, words, what):
        """Presses the key and waits for the words; returns the mark after them."""
        since = self.listener.mark()
        self.key(name, what)
        end = self.listener.wait(words, since, what)
        say(f"heard {words!r}")
        return end

    def type_text(self, text, what):
        result = subprocess.run(["xdotool", "type", "--delay", "20", text], env=self.env,
                                capture_output=True, text=True)
        expect(result.returncode == 0, f"xdotool could not type {text}: {result.stderr}")
        say(f"typed {text} ({what})")

    def alt_a_to(self, button):
        """Alt+A until the focus is on `button`, each press landing on one of
        the four buttons that share it."""
        sharing = ("Draw Audio Frequency", "Draw Amplitude Modulated Signal", "About Product",
                   "About Programmer")
        for _ in sharing:
            since = self.listener.mark()
            self.key("alt+a", f"towards {button}")
            said = self.poll_said(since, [f"{name} push button." for name in sharing], "Alt+A")
            if said == f"{button} push button.":
                return
        raise Failure(f"Alt+A never moved the focus to {button}")

    def poll_said(self, since, choices, what):
        deadline = time.monotonic() + WAIT_S
        while time.monotonic() < deadline:
            text = self.listener.text()[since:]
            found = [(text.find(words), words) for words in choices if words in text]
            if found:
                return min(found)[1]
            time.sleep(0.02)
        raise Failure(f"Orca said none of {choices} for {what}: {self.listener.text()[since:]!r}")

    def start_up(self):
        start = self.listener.wait("Zoridozo Dovu Devivived Erevavuzid frame.", 0,
                                   "the main window at start-up")
        # The focus starts on the first picture area.
        self.listener.wait("Audio frequency waveform image.", start, "the focus at start-up")
        say("start-up names the main window and the picture area with the focus")

    def tab_round(self):
        for words in TAB_ORDER[1:] + TAB_ORDER[:1]:
            self.heard("Tab", words, "Tab")
        say("Tab reads the 12 controls in order, and comes round again")

    def draw_buttons(self):
        heard = self.heard
        # Space on each draw button, the focus staying on the button.
        heard("Tab", TAB_ORDER[1], "Tab")
        heard("Tab", TAB_ORDER[2], "Tab")
        for index, button in enumerate(TAB_ORDER[3:6]):
            heard("Tab", button, "Tab to the draw button")
            heard("space", notice(index), f"Space on {button}")
        # Alt+R clicks its button at once; Alt+A, shared by four buttons,
        # moves the focus to the next of them, and Space clicks.
        heard("Tab", "Audio Frequency colon: Hz text. 50 selected.", "Tab away from the buttons")
        heard("alt+r", notice(1), "Alt+R, from the audio box")
        self.alt_a_to("Draw Audio Frequency")
        heard("space", notice(0), "Space after Alt+A")
        self.alt_a_to("Draw Amplitude Modulated Signal")
        heard("space", notice(2), "Space after Alt+A")
        say("each draw button, by Space and by its access key, says its picture's words")

    def picture_with_the_focus(self):
        heard = self.heard
        # Back on a picture, its description follows its name.
        heard("shift+Tab", "Draw Radio Frequency push button.", "Shift+Tab")
        heard("shift+Tab", "Draw Audio Frequency push button.", "Shift+Tab")
        heard("shift+Tab", f"{PICTURES[2][0]} image. {PICTURES[2][1]}",
              "Shift+Tab to the picture")
        for words in TAB_ORDER[3:6]:
            heard("Tab", words, "Tab back to the modulated button")
        say("a picture with the focus reads its description")

    def warning(self):
        heard = self.heard
        # The audio box at 400, as high as the carrier.
        heard("Tab", "50 selected.", "Tab into the audio box")
        self.type_text("400", "into the audio box")
        heard("shift+Tab", "Draw Amplitude Modulated Signal push button.", "Shift+Tab")
        heard("space", "alert Error! Radio Frequency must be high than the Audio Frequency. OK "
                       "push button.", "the frequency warning")
        heard("Return", "Zoridozo Dovu Devivived Erevavuzid frame. Draw Amplitude Modulated "
                        "Signal push button.", "Return on OK")
        heard("Tab", "400 selected.", "Tab into the audio box")
        self.type_text("50", "into the audio box")
        say("the frequency warning is read at once; OK leaves it")

    def product_window(self):
        heard, session, address = self.heard, self.session, self.address
        host = urllib.parse.urlsplit(address).hostname
        product = [
            "About Vudavadu Zivi VI dialog Zoridozo Dovu Devivived Erevavuzid D dot A dot E.",
            "left paren(Electronics right paren) and left paren(Electrical right paren) "
            "students study in their books that how to draw Amplitude Modulated signal and "
            "that how the audio signal is amplitude modelated on the radio signal. This "
            "software helps them understand this topic.",
            "This product is quite free and available on the Dazozuro Website",
            "Note colon: Contribute on page",
            f"{spoken_host(host)} link.",
        ]
        self.alt_a_to("About Product")
        end = heard("space", product[0], "the product window opening")
        for words in product[1:]:
            end = self.listener.wait(words, end, "the product window's texts and link, in order")
        say("the product window: its title, texts and the link, as a link, read on opening")
        heard("KP_Insert+KP_Enter", "About Vudavadu Zivi VI", "Orca's read-title")
        before = len(session.recorded_requests())
        self.key("KP_Divide", "Orca's left click, on the link")
        session_module.poll(lambda: len(session.recorded_requests()) == before + 1,
                            "the link to ask for the page", WAIT_S)
        time.sleep(0.5)
        expect(session.recorded_requests() == [f"1 {address}"],
               f"the click on the link asked {session.recorded_requests()}, "
               f"not once for {address}")
        heard("KP_Insert+KP_Enter", "About Vudavadu Zivi VI", "Orca's read-title after the click")
        say(f"Orca's click on the link asked once for {address}; the window stays")
        # The focus goes back to the button that opened the window; Alt+A
        # from there must not meet that utterance still to come.
        heard("alt+F4", "Zoridozo Dovu Devivived Erevavuzid frame. About Product push button.",
              "Alt+F4 in the product window")

    def author_window(self):
        # The dialog first: the title, then the texts of three words or
        # more, and last the photograph with the focus, described with the
        # name and qualification.
        name, qualification, profession, phone = self.author
        author_window = ["About Programmer dialog"] + [
            text for text in (name, profession, f"Contact #. {phone}") if len(text.split()) >= 3
        ] + ["Photograph of the author image", name, qualification]
        self.alt_a_to("About Programmer")
        since = self.listener.mark()
        self.key("space", "the author window opening")
        self.listener.wait_words(author_window, since, "the author window opening")
        say("the author window: its title, texts and the photograph read on opening")
        self.heard("KP_Insert+KP_Enter", "About Programmer", "Orca's read-title")
        self.heard("alt+F4",
                   "Zoridozo Dovu Devivived Erevavuzid frame. About Programmer push button.",
                   "Alt+F4 in the author window")

    def alt_e(self):
        session, address = self.session, self.address
        self.key("alt+e", "Exit")
        session_module.poll(lambda: not session.program_running(), "the program to end", WAIT_S)
        status = session.program_process.wait()
        expect(status == 0, f"the program ended with status {status}")
        requests = session.ended_requests()
        expect(requests == [f"1 {address}"] * 2, f"requests after Alt+E: {requests}")
        say("Alt+E asked once more for the page and ended the program")


def scenario(session, listener, address, author, env):
    walk = Walk(session, listener, address, author, env)
    walk.start_up()
    walk.tab_round()
    walk.draw_buttons()
    walk.picture_with_the_focus()
    walk.warning()
    walk.product_window()
    walk.author_window()
    walk.alt_e()


def check_tools():
    missing = [tool for tool in ("Xvfb", "openbox", "xprop", "xdotool", "dbus-daemon", "orca",
                                 "speech-dispatcher") if shutil.which(tool) is None]
    if not os.access("/usr/lib/speech-dispatcher-modules/sd_generic", os.X_OK):
        missing.append("sd_generic (speech-dispatcher)")
    if not os.access("/usr/libexec/at-spi-bus-launcher", os.X_OK):
        missing.append("at-spi-bus-launcher (at-spi2-core)")
    if missing:
        raise Failure(f"missing {', '.join(missing)} (tools/dev setup installs them)")


def main(argv):
    if len(argv) != 8:
        print(f"usage: {argv[0]} PROGRAM ADDRESS NAME QUALIFICATION PROFESSION PHONE ARTEFACT_DIR",
              file=sys.stderr)
        return 2
    program, address, artefacts = argv[1], argv[2], argv[7]
    author = argv[3:7]
    with tempfile.TemporaryDirectory(prefix="zoridozo-orca.") as tmp:
        for folder in ("bin", "home", "run"):
            os.makedirs(os.path.join(tmp, folder), mode=0o700)
        spoken = os.path.join(tmp, "spoken")
        session = Session(tmp, program, artefacts)
        try:
            check_tools()
            expect(os.access(program, os.X_OK), f"no program at {program}")
            open(spoken, "w").close()
            # The generic module opens a sound device it never plays on.
            with open(os.path.join(tmp, "home", ".asoundrc"), "w") as asound:
                asound.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
            speechd_configuration(os.path.join(tmp, "speechd"), spoken)
            session.start_display()
            session.start_bus()
            env = dict(session.base_env(), DISPLAY=session.display,
                       DBUS_SESSION_BUS_ADDRESS=session.bus_address)
            session.start("speechd", ["speech-dispatcher", "--run-single", "--timeout", "0",
                                      "--config-dir", os.path.join(tmp, "speechd")], env)
            session_module.poll(
                lambda: os.path.exists(os.path.join(tmp, "run", "speech-dispatcher",
                                                    "speechd.sock")),
                "speech-dispatcher to listen", WAIT_S)
            orca = session.start("orca", ["/usr/bin/python3", "-c", ORCA_LAUNCHER,
                                          os.path.join(tmp, "orca"),
                                          os.path.join(tmp, "orca-debug.log")], env)
            listener = Listener(session, spoken)
            # Orca listens for the program's events once it has spoken.
            deadline = time.monotonic() + WAIT_S
            while "Screen reader on." not in listener.text():
                expect(orca.poll() is None, f"Orca ended with status {orca.returncode}")
                expect(time.monotonic() < deadline, "Orca never said it was on")
                time.sleep(0.02)
            say("Orca is on")
            session.start_program()
            scenario(session, listener, address, author, env)
        except Exception as error:  # a Failure, an xdotool or D-Bus error...
            say(f"FAIL: {type(error).__name__}: {error}")
            traceback.print_exc(file=sys.stdout)
            session.stop_all()
            session.keep_artefacts()
            os.makedirs(artefacts, exist_ok=True)
            for name in ("spoken", "orca-debug.log", "speech-dispatcher.log", "speechd.log",
                         "orca.log"):
                if os.path.exists(os.path.join(tmp, name)):
                    shutil.copy(os.path.join(tmp, name), os.path.join(artefacts, f"orca-{name}"))
            return 1
        session.stop_all()
    say("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
