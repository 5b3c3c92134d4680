#!/usr/bin/python3
"""The program in a web page, in Debian's Chromium, headless, driven over
the DevTools protocol with a fresh profile, served from loopback.

    browser-test.py SITE WAVEFORM_TRACE MAIN_WINDOW_GRAB PRODUCT_ADDRESS

The Linux build is the reference: WAVEFORM_TRACE draws the picture areas
(--png) and MAIN_WINDOW_GRAB the windows' client areas, offscreen. Checks:
the main window's client area, 679 x 486, equals the Linux build's at the
start and after the three drawings; each drawing equals waveform-trace's,
with the defaults, with values typed by real key events (digits, letters,
a huge number), after a paste of 1 MiB and at a device pixel ratio of 2;
the access keys; the warning and both information windows are the Linux
build's, modal, and hidden again (the warning by Enter, and shown again by
Escape; the information windows by a click on a text); a hidden
information window comes back where it was moved, and after each of two
closes by its close box it is loaded afresh at its start position, modal;
the link and Exit each make exactly one window.open of the product
address; after Exit the page says that the program has ended and offers to
start it again, and nothing of the program reacts. Exits 1 on a failure,
naming it.
"""
import io
import os
import subprocess
import sys
import tempfile
import time

from PIL import Image, ImageChops

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

# Every window.open the page makes, recorded instead of opening a tab.
RECORDER = """
window.zoridozoOpened = [];
window.open = function (address, target, features) {
  window.zoridozoOpened.push([String(address), String(target), String(features)]);
  return null;
};
"""
CLIENT_SIZE = (679, 486)
# The text boxes' places in the main window (as its window test has them).
BOXES = {"AF": (160, 104, 33, 19), "RF": (160, 232, 33, 19), "PercT": (184, 448, 33, 19)}
DEFAULTS = {"AF": "50", "RF": "400", "PercT": "80"}
MiB = 1 << 20

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def center(place):
    return place[0] + place[2] // 2, place[1] + place[3] // 2


class Linux:
    """The Linux build's pictures, drawn offscreen."""

    def __init__(self, trace, grab, folder):
        self.trace, self.grab_tool, self.folder = trace, grab, folder
        self.areas = self.places("areas")
        self.buttons = self.places("buttons")

    def places(self, kind):
        out = subprocess.run([self.trace, kind], stdout=subprocess.PIPE, check=True, text=True).stdout
        return {f[0]: [int(v) for v in f[1:5]] for f in (line.split() for line in out.splitlines())}

    def picture(self, mode, scale, texts):
        path = os.path.join(self.folder, "trace.png")
        subprocess.run([self.trace, mode, "--png", path, "--scale", str(scale), "--af", texts["AF"],
                        "--rf", texts["RF"], "--perc", texts["PercT"]], stdout=subprocess.DEVNULL,
                       check=True)
        return Image.open(path).convert("RGB")

    def window(self, scale, *steps):
        """The client area after the steps, and the places of a modal window's controls."""
        path = os.path.join(self.folder, "grab.png")
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", QT_SCALE_FACTOR=str(scale))
        out = subprocess.run([self.grab_tool, path, *steps], stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, env=env, check=True, text=True).stdout
        controls = {f[0]: [int(v) for v in f[1:5]] for f in (line.split() for line in out.splitlines())}
        return Image.open(path).convert("RGB"), controls


class Page:
    def __init__(self, address, scale):
        self.scale = scale
        self.browser = cdp.Browser(1024, 768, scale)
        self.browser.send("Page.enable")
        self.browser.send("Page.addScriptToEvaluateOnNewDocument", source=RECORDER)
        self.browser.send("Page.navigate", url=address)
        self.browser.wait_for("document.readyState === 'complete' && document.body.className === ''")
        self.origin = self.browser.evaluate(
            "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
            " return [r.left, r.top]; })()")
        self.texts = dict(DEFAULTS)

    def settle(self):
        """The page once two screenshots in a row are the same: the frame is drawn."""
        last = None
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            shot = self.browser.screenshot()
            if shot == last:
                return Image.open(io.BytesIO(shot)).convert("RGB")
            last = shot
            time.sleep(0.2)
        raise RuntimeError("the page never settled")

    def click(self, x, y):
        x, y = self.origin[0] + x, self.origin[1] + y
        for kind in ("mousePressed", "mouseReleased"):
            self.browser.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                              clickCount=1)

    def press(self, key, code, virtual, text=None, modifiers=0):
        self.browser.press(key, code, virtual, text, modifiers)

    def type_text(self, text):
        for c in text:
            if c.isdigit():
                self.press(c, "Digit" + c, ord(c), c)
            elif c.isalpha():
                self.press(c, "Key" + c.upper(), ord(c.upper()), c)
            elif c == ".":
                self.press(c, "Period", 190, c)
            else:
                raise ValueError(f"no key for {c!r}")

    def set_box(self, name, text):
        """Replaces a box's text with real keys: a click, End, Backspaces, the new text."""
        self.click(*center(BOXES[name]))
        self.press("End", "End", 35)
        for _ in self.texts[name]:
            self.press("Backspace", "Backspace", 8)
        self.type_text(text)
        self.texts[name] = text

    def crop(self, shot, x, y, w, h):
        s = self.scale
        return shot.crop(((self.origin[0] + x) * s, (self.origin[1] + y) * s,
                          (self.origin[0] + x + w) * s, (self.origin[1] + y + h) * s))

    def client(self, shot):
        return self.crop(shot, 0, 0, *CLIENT_SIZE)

    def masked(self, shot):
        """The page with the text boxes blacked out: the caret blinks there."""
        shot = shot.copy()
        s = self.scale
        for x, y, w, h in BOXES.values():
            shot.paste((0, 0, 0), ((self.origin[0] + x) * s, (self.origin[1] + y) * s,
                                   (self.origin[0] + x + w) * s, (self.origin[1] + y + h) * s))
        return shot

    def same(self, a, b):
        """Whether two pictures of the page agree outside the text boxes."""
        return differing(self.masked(a), self.masked(b)) == 0

    def drag(self, start, end, steps=5):
        """A press at start, the pointer moved to end with the button held,
        and a release there."""
        (x0, y0), (x1, y1) = ((self.origin[0] + x, self.origin[1] + y) for x, y in (start, end))
        self.browser.send("Input.dispatchMouseEvent", type="mousePressed", x=x0, y=y0,
                          button="left", buttons=1, clickCount=1)
        for step in range(1, steps + 1):
            self.browser.send("Input.dispatchMouseEvent", type="mouseMoved", button="left",
                              buttons=1, x=x0 + (x1 - x0) * step / steps,
                              y=y0 + (y1 - y0) * step / steps)
        self.browser.send("Input.dispatchMouseEvent", type="mouseReleased", x=x1, y=y1,
                          button="left", buttons=0, clickCount=1)

    def opened(self):
        return self.browser.evaluate("window.zoridozoOpened")

    def close(self):
        self.browser.close()


def differing(a, b):
    """How many pixels differ, or what makes the pictures incomparable."""
    if a.size != b.size:
        return f"size {a.size} against {b.size}"
    diff = ImageChops.difference(a, b)
    if diff.getbbox() is None:
        return 0
    return sum(1 for v in diff.convert("L").getdata() if v)


def find(shot, part, box, mask=None):
    """Where part lies in shot, pixel for pixel, within box; or None. A mask
    (x, y, w, h) in part's coordinates is left out of the comparison; the
    first row must hold none of it."""
    w, h = part.size
    first = part.crop((0, 0, w, 1)).tobytes()
    if mask:
        part = part.copy()
        part.paste((0, 0, 0), (mask[0], mask[1], mask[0] + mask[2], mask[1] + mask[3]))
    for y in range(box[1], box[3] - h + 1):
        row = shot.crop((box[0], y, box[2], y + 1)).tobytes()
        at = row.find(first)
        while at >= 0:
            if at % 3 == 0:
                x = box[0] + at // 3
                seen = shot.crop((x, y, x + w, y + h))
                if mask:
                    seen.paste((0, 0, 0), (mask[0], mask[1], mask[0] + mask[2], mask[1] + mask[3]))
                if ImageChops.difference(seen, part).getbbox() is None:
                    return x, y
            at = row.find(first, at + 1)
    return None


def drawings(page, linux, what, modes=("audio", "radio", "am")):
    for name, button, mode in (("AFPic", "AFBtn", "audio"), ("RFPic", "RFBtn", "radio"),
                               ("AMPic", "AMBtn", "am")):
        if mode not in modes:
            continue
        page.click(*center(linux.buttons[button]))
        x, y, w, h = linux.areas[name]
        area = page.crop(page.settle(), x + 1, y + 1, w - 2, h - 2)
        off = differing(area, linux.picture(mode, page.scale, page.texts))
        check(off == 0, f"{what}: {name} equals waveform-trace --png (off: {off})")


def modal_window(page, linux, before, button, what, by_space=False):
    """Shows a modal window by a click on button (or by Space, for a button
    that has the focus); checks that it is the Linux build's and returns its
    client origin in the page, its controls (and its client area's size as
    "client") and the page."""
    if by_space:
        page.press(" ", "Space", 32, " ")
    else:
        page.click(*center(linux.buttons[button]))
    shown = page.settle()
    box = ImageChops.difference(page.masked(before), page.masked(shown)).getbbox()
    if not check(box is not None, f"{what} shows"):
        return None, None, shown
    if button == "AMBtn":
        # A message box wraps its text to a width that follows the screen's.
        return None, None, shown
    picture, controls = linux.window(1, button)
    # The author window's title is in Nimbus Sans Narrow, which the page does
    # not ship (its licence is the AGPL): the page draws it in another face.
    mask = controls.get("Label1") if button == "Command1" else None
    at = find(shown, picture, box, mask)
    check(at is not None, f"{what} is the Linux build's, pixel for pixel ({picture.size[0]} x "
                          f"{picture.size[1]}{', but its title' if mask else ''})")
    if at is None:
        raise RuntimeError(f"{what} is not where the Linux build's picture of it is found")
    controls["client"] = [0, 0, *picture.size]
    return at, controls, shown


def title_bar(at):
    """A point on the title bar that Qt draws above a window whose client
    area starts at `at` (4 pixels of border, 18 of title, 4 of border)."""
    return at[0] + 40, at[1] - 13


def close_box(at, controls):
    """The middle of the close box at the right end of that title bar."""
    return at[0] + controls["client"][2] - 10, at[1] - 13


def reopened(page, linux, button, name, text):
    """A hidden window comes back where it was moved; a closed one is loaded
    afresh, at its start position, each time: here after two closes by its
    close box, each followed by Space, which reaches the button again."""
    before = page.settle()
    start, controls, _ = modal_window(page, linux, before, button, f"{name} (hidden before)")
    moved = (start[0] - 30, start[1] + 20)
    page.drag(title_bar(start), title_bar(moved))
    page.click(*(a + b for a, b in zip(moved, center(controls[text]))))
    check(page.same(page.settle(), before), f"{name}, moved, is hidden by a click on {text}")
    at, controls, _ = modal_window(page, linux, before, button, f"{name} (moved, hidden)")
    check(at == moved, f"{name} comes back where it was moved: at {at}, moved to {moved}")
    for closes in (1, 2):
        page.click(*close_box(at, controls))
        check(page.same(page.settle(), before), f"close {closes}: the close box closes {name}")
        at, controls, shown = modal_window(page, linux, before, button,
                                           f"{name} (closed {closes}, Space on its button)",
                                           by_space=True)
        check(at == start, f"close {closes}: {name} is loaded afresh at its start position "
                           f"{start} (at {at})")
        page.click(*center(linux.buttons["AFBtn"]))
        check(page.same(page.settle(), shown), f"close {closes}: {name}, fresh, is modal: a "
                                               f"click on the main window does nothing")
    page.click(*(a + b for a, b in zip(at, center(controls[text]))))
    check(page.same(page.settle(), before), f"{name}, fresh, is hidden by a click on {text}")


def area(page, shot, linux, name):
    x, y, w, h = linux.areas[name]
    return page.crop(shot, x + 1, y + 1, w - 2, h - 2)


def main_session(page, linux, product):
    start = page.settle()
    window, _ = linux.window(1)
    check(window.size == CLIENT_SIZE, f"the Linux build's client area is 679 x 486: {window.size}")
    off = differing(page.client(start), window)
    check(off == 0, f"the client area at the start is the Linux build's (off: {off})")

    drawings(page, linux, "defaults")
    window, _ = linux.window(1, "AFBtn", "RFBtn", "AMBtn")
    off = differing(page.client(page.settle()), window)
    check(off == 0, f"the client area after the three drawings is the Linux build's (off: {off})")

    page.set_box("AF", "120")
    drawings(page, linux, "typed 120")
    # Letters read as 0, a number beyond the double range fails: as on the
    # desktop. (The modulated drawing would warn: its check reads them.)
    page.set_box("AF", "abc")
    page.set_box("RF", "1e999")
    drawings(page, linux, "typed letters and a huge number", ("audio", "radio"))
    page.set_box("AF", "50")
    page.set_box("RF", "400")

    # A paste of 1 MiB (Ctrl+A, Ctrl+V) that reads as 120 only when all of it
    # arrives: the blanks between its digits are left out.
    origin = page.browser.evaluate("location.origin")
    page.browser.send("Browser.grantPermissions", browser=True, origin=origin,
                      permissions=["clipboardReadWrite", "clipboardSanitizedWrite"])
    written = page.browser.evaluate(f"navigator.clipboard.writeText('1' + ' '.repeat({MiB - 3}) + "
                                    "'20').then(() => 'written', e => String(e))")
    check(written == "written", f"1 MiB is on the clipboard: {written}")
    page.click(*center(BOXES["AF"]))
    page.press("a", "KeyA", 65, modifiers=2)
    page.browser.send("Input.dispatchKeyEvent", type="rawKeyDown", key="v", code="KeyV",
                      modifiers=2, windowsVirtualKeyCode=86, commands=["paste"])
    page.browser.send("Input.dispatchKeyEvent", type="keyUp", key="v", code="KeyV", modifiers=2,
                      windowsVirtualKeyCode=86)
    page.texts["AF"] = "120"
    drawings(page, linux, "a 1 MiB paste", ("audio",))
    page.click(*center(BOXES["AF"]))
    page.press("a", "KeyA", 65, modifiers=2)
    page.press("Backspace", "Backspace", 8)
    page.texts["AF"] = ""
    page.set_box("AF", "50")

    # Access keys: Alt+R draws the carrier, after the areas are drawn anew.
    page.set_box("RF", "700")
    page.press("r", "KeyR", 82, modifiers=1)
    off = differing(area(page, page.settle(), linux, "RFPic"), linux.picture("radio", 1, page.texts))
    check(off == 0, f"Alt+R draws the radio frequency (off: {off})")
    page.set_box("RF", "400")

    # The warning: modal, and gone with Enter, the drawing unchanged. The
    # audio box then reads 500, so a click on its button that got through
    # would draw its area anew.
    page.set_box("AF", "500")
    before = page.settle()
    _, _, shown = modal_window(page, linux, before, "AMBtn", "the frequency warning")
    page.click(*center(linux.buttons["AFBtn"]))
    check(page.same(page.settle(), shown), "the warning is modal: a click on the main window "
                                           "does nothing")
    page.press("Enter", "Enter", 13, "\r")
    check(page.same(page.settle(), before), "Enter hides the warning; nothing was drawn")
    # A second warning is a box of its own, as modal, and Escape answers it.
    _, _, shown = modal_window(page, linux, before, "AMBtn", "the frequency warning again")
    page.click(*center(linux.buttons["AFBtn"]))
    check(page.same(page.settle(), shown), "the second warning is modal too")
    page.press("Escape", "Escape", 27)
    check(page.same(page.settle(), before), "Escape hides the second warning; nothing was drawn")

    for button, name, text in (("cmdAboutProduct", "the product window", "lbl0"),
                               ("Command1", "the author window", "lblLabel0")):
        before = page.settle()
        at, controls, shown = modal_window(page, linux, before, button, name)
        page.click(*center(linux.buttons["AFBtn"]))
        check(page.same(page.settle(), shown), f"{name} is modal: a click on the main window "
                                               f"does nothing")
        if button == "cmdAboutProduct":
            # The second click 40 pixels aside, so that it is no double click
            # (which counts once, as on the desktop).
            for clicks in (1, 2):
                x, y = (a + b for a, b in zip(at, center(controls["lblLink"])))
                page.click(x + 40 * (clicks - 1) - 20, y)
                opened = page.browser.wait_for(f"window.zoridozoOpened.length >= {clicks} && "
                                               "window.zoridozoOpened", 10)
                check(len(opened) == clicks and all(o[0] == product for o in opened),
                      f"click {clicks} on the link makes one window.open of {product}: {opened}")
            check(page.same(page.settle(), shown), "the product window stays after the link")
        page.click(*(a + b for a, b in zip(at, center(controls[text]))))
        after = page.settle()
        check(page.same(after, before), f"a click on {text} hides {name}; nothing was drawn")
        reopened(page, linux, button, name, text)

    opened_before = len(page.opened())
    page.click(*center(linux.buttons["cmdExit"]))
    page.browser.wait_for("document.body.className === 'ended'", 20)
    opened = page.opened()[opened_before:]
    check(len(opened) == 1 and opened[0][0] == product,
          f"Exit makes one window.open of {product}: {opened}")
    words = page.browser.evaluate("document.getElementById('message').innerText")
    check("has ended" in words and "Start it again" in words,
          f"the page says the program has ended, with a way to start it again: {words!r}")
    check(page.browser.evaluate("document.getElementById('screen') === null"),
          "the program's canvas is gone")
    for button in ("cmdAboutProduct", "AFBtn", "cmdExit"):
        page.click(*center(linux.buttons[button]))
    ended = page.settle()
    page.press("e", "KeyE", 69, modifiers=1)
    page.press("a", "KeyA", 65, modifiers=1)
    # Nothing is to happen; the page has its time to show anything.
    time.sleep(1)
    check(len(page.opened()) == opened_before + 1,
          f"after Exit nothing reacts: no further window.open ({len(page.opened())} in all)")
    off = differing(page.settle(), ended)
    check(off == 0, f"after Exit nothing reacts: the page stays as it is (off: {off})")
    page.browser.evaluate("document.getElementById('start-again').click()")
    page.browser.wait_for("document.body.className === '' && "
                          "document.getElementById('screen') !== null", 30)
    check(True, "Start it again starts the program anew")


def access_key_exit(page, product):
    page.settle()
    page.press("e", "KeyE", 69, modifiers=1)
    page.browser.wait_for("document.body.className === 'ended'", 20)
    opened = page.opened()
    check(len(opened) == 1 and opened[0][0] == product, f"Alt+E ends the program with one "
                                                        f"window.open of {product}: {opened}")


def scaled_session(page, linux):
    drawings(page, linux, "device pixel ratio 2")
    window, _ = linux.window(2, "AFBtn", "RFBtn", "AMBtn")
    off = differing(page.client(page.settle()), window)
    check(off == 0, f"at a device pixel ratio of 2 the client area is the Linux build's at "
                    f"QT_SCALE_FACTOR=2 (off: {off})")


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    site, trace, grab, product = sys.argv[1:5]
    server = cdp.serve(site)
    address = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    with tempfile.TemporaryDirectory() as folder:
        linux = Linux(trace, grab, folder)
        try:
            for scale, session in ((1, lambda page: main_session(page, linux, product)),
                                   (1, lambda page: access_key_exit(page, product)),
                                   (2, lambda page: scaled_session(page, linux))):
                page = Page(address, scale)
                try:
                    session(page)
                except RuntimeError as fault:
                    check(False, f"the session ran to its end: {fault}")
                finally:
                    page.close()
        finally:
            server.shutdown()
    if failures:
        print(f"browser-test: {len(failures)} failed")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
