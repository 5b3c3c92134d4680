#!/usr/bin/python3
"""The program in a web page, in Debian's Chromium, headless, driven over
the DevTools protocol with a fresh profile, served from loopback.

    browser-test.py SITE WAVEFORM_TRACE PRODUCT_ADDRESS

Checks that the three drawings equal waveform-trace --png pixel for pixel,
with the defaults, with values typed by real key events and at a device
pixel ratio of 2; that Exit makes exactly one window.open of the product
address, the page then says that the program has ended and offers to start
it again, and nothing of the program reacts any more. Exits 1 on a
failure, naming it.
"""
import functools
import http.server
import io
import os
import subprocess
import sys
import tempfile
import threading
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

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def places(trace, kind):
    out = subprocess.run([trace, kind], stdout=subprocess.PIPE, check=True, text=True).stdout
    return {f[0]: [int(v) for v in f[1:5]] + f[5:] for f in (line.split() for line in out.splitlines())}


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
        self.settle()

    def settle(self):
        """Waits until two screenshots in a row are the same: the frame is drawn."""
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

    def press(self, key, code, text=None, modifiers=0, virtual=0):
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "modifiers": modifiers, "windowsVirtualKeyCode": virtual}
        if text:
            down["text"] = text
        self.browser.send("Input.dispatchKeyEvent", **down)
        self.browser.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                          modifiers=modifiers, windowsVirtualKeyCode=virtual)

    def type_text(self, text):
        for c in text:
            self.press(c, "Digit" + c if c.isdigit() else "Key" + c.upper(), c,
                       virtual=ord(c.upper()))

    def area(self, shot, place):
        x, y, w, h = place[:4]
        s = self.scale
        return shot.crop(((x + 1) * s, (y + 1) * s, (x + w - 1) * s, (y + h - 1) * s))

    def opened(self):
        return self.browser.evaluate("window.zoridozoOpened")

    def close(self):
        self.browser.close()


def trace_png(trace, mode, scale, texts):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "trace.png")
        args = [trace, mode, "--png", path, "--scale", str(scale), "--af", texts[0], "--rf", texts[1],
                "--perc", texts[2]]
        subprocess.run(args, stdout=subprocess.DEVNULL, check=True)
        return Image.open(path).convert("RGB")


def differing_pixels(a, b):
    if a.size != b.size:
        return f"size {a.size} against {b.size}"
    if ImageChops.difference(a, b).getbbox() is None:
        return 0
    diff = ImageChops.difference(a, b).convert("L").point(lambda v: 255 if v else 0)
    return sum(1 for v in diff.getdata() if v)


def center(place):
    return place[0] + place[2] // 2, place[1] + place[3] // 2


def drawings(page, trace, areas, buttons, texts, what):
    for name, button, mode in (("AFPic", "AFBtn", "audio"), ("RFPic", "RFBtn", "radio"),
                               ("AMPic", "AMBtn", "am")):
        page.click(*center(buttons[button]))
        shot = page.settle()
        off = differing_pixels(page.area(shot, areas[name]), trace_png(trace, mode, page.scale, texts))
        check(off == 0, f"{what}: {name} equals waveform-trace --png (off: {off})")


def main():
    site, trace, product = sys.argv[1:4]
    areas, buttons = places(trace, "areas"), places(trace, "buttons")
    server = serve(site)
    address = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    try:
        page = Page(address, 1)
        try:
            drawings(page, trace, areas, buttons, ("50", "400", "80"), "defaults")
            # New values typed with real key events: the audio box's text
            # selected with a triple click, then typed over.
            af_box = (168, 113)
            for _ in range(3):
                page.click(*af_box)
            page.press("End", "End", virtual=35)
            page.press("Backspace", "Backspace", virtual=8)
            page.press("Backspace", "Backspace", virtual=8)
            page.type_text("120")
            drawings(page, trace, areas, buttons, ("120", "400", "80"), "typed 120")
            check(page.opened() == [], "no window.open before Exit")
            page.click(*center(buttons["cmdExit"]))
            page.browser.wait_for("document.body.className === 'ended'", 20)
            opened = page.opened()
            check(len(opened) == 1 and opened[0][0] == product,
                  f"Exit makes one window.open of {product}: {opened}")
            words = page.browser.evaluate("document.getElementById('message').innerText")
            check("has ended" in words and "Start it again" in words,
                  f"the page says the program has ended, with a way to start it again: {words!r}")
            check(page.browser.evaluate("document.getElementById('screen') === null"),
                  "the program's canvas is gone")
            page.click(*center(buttons["cmdAboutProduct"]))
            page.click(*center(buttons["cmdExit"]))
            time.sleep(0.5)
            check(len(page.opened()) == 1, "after Exit nothing reacts: no further window.open")
        finally:
            page.close()
        page = Page(address, 2)
        try:
            drawings(page, trace, areas, buttons, ("50", "400", "80"), "device pixel ratio 2")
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
