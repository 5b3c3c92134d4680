#!/usr/bin/python3
"""What a screen reader finds of the program in a web page: Chromium's
accessibility tree, read over the DevTools protocol (headless, a fresh
profile, the site served from loopback), while real key events drive the
program.

    page-access-browser.py SITE PRODUCT_ADDRESS

Checks, against what AT-SPI shows of the desktop program:
  - the main window is an application named by its title, holding its 15
    controls in reading order with their roles, names and access keys; the
    boxes' values are their whole texts, also past what a box shows, and
    text put in a box without keys (an input method's) is the box's text;
  - Tab and Shift+Tab move the focused node in the desktop's tab order;
  - after each drawing (an access key, Space on a draw button) the live
    region holds the area's name and the drawing's words, a new node each
    time, and the picture is described by them;
  - the frequency warning is a modal alert dialog described by its text,
    with the focus on OK, answered by Space and, shown again, by OK's
    activation through the tree, the live region silent throughout;
  - both information windows are modal dialogs named by their titles and
    described by their texts, with the focus where the desktop puts it; the
    link is a link whose click through the tree makes one window.open of
    PRODUCT_ADDRESS; clicks through the tree on the blocked main window's
    elements, text put in its box, and clicks on a hidden window's elements
    do nothing.
Exits 1 on a failure, naming it.
"""
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web"))
import cdp  # noqa: E402

TITLE = "Zoridozo Dovu Devivived Erevavuzid"
PRODUCT_TITLE = "About Vudavadu Zivi VI"
AUTHOR_TITLE = "About Programmer"
WAIT_S = 20.0

# Every window.open the page makes, recorded instead of opening a tab.
RECORDER = """
window.zoridozoOpened = [];
window.open = function (address) {
  window.zoridozoOpened.push(String(address));
  return null;
};
"""

# The main window's controls in reading order: role in Chromium's tree, name,
# and the access key. AT-SPI calls them image, label, text and push button.
CONTROLS = [
    ("image", "Audio frequency waveform", None),
    ("LabelText", "Audio Frequency: Hz", None),
    ("textbox", "Audio frequency in hertz", None),
    ("button", "Draw Audio Frequency", "Alt+A"),
    ("button", "About Product", "Alt+A"),
    ("image", "Radio frequency waveform", None),
    ("LabelText", "Radio Frequency: Hz", None),
    ("textbox", "Radio frequency in hertz", None),
    ("button", "Draw Radio Frequency", "Alt+R"),
    ("button", "About Programmer", "Alt+A"),
    ("image", "Amplitude modulated waveform", None),
    ("LabelText", "Percentage Modulation: %", None),
    ("textbox", "Percentage modulation", None),
    ("button", "Draw Amplitude Modulated Signal", "Alt+A"),
    ("button", "Exit", "Alt+E"),
]
TAB_ORDER = ["Audio frequency waveform", "Radio frequency waveform",
             "Amplitude modulated waveform", "Draw Audio Frequency", "Draw Radio Frequency",
             "Draw Amplitude Modulated Signal", "Audio frequency in hertz",
             "Radio frequency in hertz", "Percentage modulation", "Exit", "About Product",
             "About Programmer"]
AUDIO = "Audio sine, 50 Hz, about 9 periods across, amplitude \u00b11"
CARRIER = "Carrier 400 Hz, about 74 periods across, amplitude \u00b11"
MODULATED = "Modulated signal, carrier 400 Hz, audio 50 Hz, 80 %, envelope from 0.25 to 2.25"
WARNING = "Radio Frequency must be high than the Audio Frequency"
DESCRIPTION = (
    "D.A.E. (Electronics) and (Electrical) students study in their books that how to draw "
    "Amplitude Modulated signal and that how the audio signal is amplitude modelated on the "
    "radio signal. This software helps them understand this topic."
)

failures = []


class Failure(Exception):
    pass


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


class Node:
    """One node of Chromium's accessibility tree, as a screen reader gets it."""

    def __init__(self, raw):
        self.id = raw["nodeId"]
        self.role = raw.get("role", {}).get("value", "")
        self.name = raw.get("name", {}).get("value", "")
        self.value = raw.get("value", {}).get("value")
        self.description = raw.get("description", {}).get("value", "")
        self.properties = {p["name"]: p["value"].get("value") for p in raw.get("properties", [])}
        self.parent = raw.get("parentId")
        self.children = raw.get("childIds", [])
        self.dom = raw.get("backendDOMNodeId")

    def __repr__(self):
        return f"{self.role} \"{self.name}\""


class Page:
    def __init__(self, browser):
        self.browser = browser

    def tree(self):
        raw = self.browser.send("Accessibility.getFullAXTree")["nodes"]
        nodes = {}
        for entry in raw:
            if not entry.get("ignored"):
                node = Node(entry)
                nodes[node.id] = node
        return nodes

    def find(self, role, name, nodes=None):
        nodes = nodes or self.tree()
        found = [n for n in nodes.values() if n.role == role and n.name == name]
        return found[0] if len(found) == 1 else None

    def wait(self, predicate, what):
        """Calls predicate(tree) until it returns a true value."""
        deadline = time.monotonic() + WAIT_S
        while True:
            value = predicate(self.tree())
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure(f"timed out waiting for {what}")
            time.sleep(0.05)

    def focused(self, nodes):
        found = [n for n in nodes.values()
                 if n.properties.get("focused") and n.role != "RootWebArea"]
        return found[0] if len(found) == 1 else None

    def wait_focus(self, name):
        last = []

        def there(nodes):
            focus = self.focused(nodes)
            last[:] = [focus]
            return focus if focus is not None and focus.name == name else None
        try:
            return self.wait(there, f"the focus on \"{name}\"")
        except Failure as failure:
            raise Failure(f"{failure} (it is on {last[0]})") from None

    def texts(self, node, nodes):
        """The static texts under node, in order."""
        found = []
        for child in node.children:
            inner = nodes.get(child)
            if inner is None:
                continue
            if inner.role == "StaticText":
                found.append(inner.name)
            else:
                found.extend(self.texts(inner, nodes))
        return found

    def live_region(self, nodes):
        live = [n for n in nodes.values() if n.role == "status" and n.properties.get("live")]
        return live[0] if len(live) == 1 else None

    def key(self, key, code, vk, text=None, modifiers=0):
        self.browser.press(key, code, vk, text, modifiers)

    def tab(self, backwards=False):
        self.key("Tab", "Tab", 9, modifiers=8 if backwards else 0)

    def space(self):
        self.key(" ", "Space", 32, text=" ")

    def type(self, text):
        for char in text:
            if char.isdigit():
                self.key(char, "Digit" + char, ord(char), text=char)
            else:
                self.key(char, "Key" + char.upper(), ord(char.upper()), text=char)

    def backspace(self, times=1):
        for _ in range(times):
            self.key("Backspace", "Backspace", 8)

    def end(self):
        self.key("End", "End", 35)

    def click(self, node):
        """A click on the node's element through the tree, as a screen
        reader's default action makes it."""
        target = self.browser.send("DOM.resolveNode", backendNodeId=node.dom)["object"]
        self.browser.send("Runtime.callFunctionOn", objectId=target["objectId"],
                          functionDeclaration="function () { this.click(); }")

    def opened(self):
        return self.browser.evaluate("window.zoridozoOpened")

    def put_text(self, node, text):
        """Text put in a box's element without keys, as an input method, a
        dictation or a braille display puts it."""
        target = self.browser.send("DOM.resolveNode", backendNodeId=node.dom)["object"]
        self.browser.send("Runtime.callFunctionOn", objectId=target["objectId"],
                          arguments=[{"value": text}],
                          functionDeclaration="function (text) { this.value = text;"
                          " this.dispatchEvent(new Event('input', {bubbles: true})); }")

    def box(self, name, nodes=None):
        return self.find("textbox", name, nodes)

    def mouse_click(self, x, y):
        """A real click at (x, y) of the main window's client area, which
        lies at the canvas's top left."""
        left, top = self.browser.evaluate(
            "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
            " return [r.left, r.top]; })()")
        for kind in ("mousePressed", "mouseReleased"):
            self.browser.send("Input.dispatchMouseEvent", type=kind, x=left + x, y=top + y,
                              button="left", clickCount=1)


def main_window(page):
    nodes = page.tree()
    app = page.find("application", TITLE, nodes)
    if not check(app is not None, "the main window is an application named by its title"):
        raise Failure("no main window")
    children = [nodes[c] for c in app.children if c in nodes]
    names = []
    for child in children:
        names.append(page.texts(child, nodes)[0] if child.role == "LabelText" else child.name)
    check([(c.role, n) for c, n in zip(children, names)] == [(r, n) for r, n, _ in CONTROLS],
          f"its 15 controls in reading order with their roles and names "
          f"({[(c.role, n) for c, n in zip(children, names)]})")
    check([c.properties.get("keyshortcuts") for c in children] == [k for _, _, k in CONTROLS],
          "the buttons' access keys")
    boxes = {n: c.value for c, n in zip(children, names) if c.role == "textbox"}
    check(boxes == {"Audio frequency in hertz": "50", "Radio frequency in hertz": "400",
                    "Percentage modulation": "80"}, f"the boxes' values ({boxes})")
    pictures = [c for c in children if c.role == "image"]
    check(all(c.description == "" for c in pictures), "the pictures say nothing before drawing")
    return app


def tab_order(page):
    page.wait_focus(TAB_ORDER[0])
    # A click on a label takes the program's focus nowhere; the page's
    # focus, which the click gave the canvas, goes back to the picture.
    page.mouse_click(40, 110)
    time.sleep(0.2)
    page.wait_focus(TAB_ORDER[0])
    check(True, "a click on a label leaves the focus on the picture")
    for name in TAB_ORDER[1:] + TAB_ORDER[:1]:
        page.tab()
        page.wait_focus(name)
    page.tab(backwards=True)
    page.wait_focus(TAB_ORDER[-1])
    page.tab()
    page.wait_focus(TAB_ORDER[0])
    check(True, "Tab and Shift+Tab move the focused node in the desktop's tab order")


def drawings(page):
    def heard(area, words, before=None):
        def spoken(nodes):
            live = page.live_region(nodes)
            said = page.texts(live, nodes) if live else []
            child = live.children[0] if live and live.children else None
            return said == [f"{area}. {words}"] and child != before and child
        child = page.wait(spoken, f"the live region to say the words of \"{area}\"")
        picture = page.find("image", area)
        check(picture is not None and picture.description == words,
              f"\"{area}\" is described as \"{words}\"")
        return child

    page.key("r", "KeyR", 82, modifiers=1)  # Alt+R, the carrier's access key
    heard("Radio frequency waveform", CARRIER)
    check(True, "Alt+R drew the carrier; the live region holds its words")
    for _ in range(3):
        page.tab()
    page.wait_focus("Draw Audio Frequency")
    page.space()
    first = heard("Audio frequency waveform", AUDIO)
    page.space()
    heard("Audio frequency waveform", AUDIO, first)
    check(True, "Space on Draw Audio Frequency, twice: the same words, said again")
    page.tab()
    page.tab()
    page.wait_focus("Draw Amplitude Modulated Signal")
    page.space()
    heard("Amplitude modulated waveform", MODULATED)
    check(True, "the modulated signal's words")


def box_values(page):
    page.tab()
    page.wait_focus("Audio frequency in hertz")
    page.end()
    long_text = "1234567890" * 4
    page.type(long_text)
    page.wait(lambda nodes: page.find("textbox", "Audio frequency in hertz", nodes).value
              == "50" + long_text, "the audio box to hold all 42 characters")
    check(True, "the audio box's value is its whole text, past what it shows")
    # Text put in the radio box without keys is the box's text: the carrier
    # is drawn from it.
    page.put_text(page.box("Radio frequency in hertz"), "300")
    page.wait(lambda nodes: page.box("Radio frequency in hertz", nodes).value == "300",
              "the radio box to read 300")
    page.key("r", "KeyR", 82, modifiers=1)
    page.wait(lambda nodes: page.find("image", "Radio frequency waveform", nodes).description
              == "Carrier 300 Hz, about 55 periods across, amplitude \u00b11",
              "the carrier drawn from the text put in the box")
    page.put_text(page.box("Radio frequency in hertz"), "400")
    page.key("r", "KeyR", 82, modifiers=1)
    page.wait(lambda nodes: page.find("image", "Radio frequency waveform", nodes).description
              == CARRIER, "the carrier drawn at 400 Hz again")
    check(True, "text put in a box without keys reaches the program")
    page.backspace(len(long_text) + 2)
    page.type("400")
    page.wait(lambda nodes: page.find("textbox", "Audio frequency in hertz", nodes).value == "400",
              "the audio box to read 400")


def warning(page):
    nodes = page.tree()
    said_before = page.texts(page.live_region(nodes), nodes)
    page.tab(backwards=True)
    page.wait_focus("Draw Amplitude Modulated Signal")
    page.space()
    alert = page.wait(lambda nodes: page.find("alertdialog", "Error!", nodes), "the warning")
    nodes = page.tree()
    check(alert.properties.get("modal") is True, "the warning is a modal alert dialog")
    check(alert.description == WARNING and WARNING in page.texts(alert, nodes),
          f"the warning says \"{WARNING}\" (described as \"{alert.description}\")")
    ok = page.wait_focus("OK")
    check(ok.role == "button", "the focus is on its OK button")
    check(page.texts(page.live_region(nodes), nodes) == said_before,
          "the warning drew nothing and announced nothing")
    page.space()
    page.wait(lambda nodes: page.find("alertdialog", "Error!", nodes) is None, "the warning to go")
    page.wait_focus("Draw Amplitude Modulated Signal")
    # A second warning, answered by the screen reader's activation of OK.
    page.space()
    alert = page.wait(lambda nodes: page.find("alertdialog", "Error!", nodes), "the second warning")
    check(alert.properties.get("modal") is True, "the second warning is a modal alert dialog")
    page.click(page.wait_focus("OK"))
    page.wait(lambda nodes: page.find("alertdialog", "Error!", nodes) is None,
              "the second warning to go on OK's activation through the tree")
    page.wait_focus("Draw Amplitude Modulated Signal")
    nodes = page.tree()
    check(page.texts(page.live_region(nodes), nodes) == said_before,
          "OK's activation through the tree answers the second warning; still nothing announced")
    page.tab()
    page.wait_focus("Audio frequency in hertz")
    page.backspace(3)
    page.type("50")
    page.wait(lambda nodes: page.find("textbox", "Audio frequency in hertz", nodes).value == "50",
              "the audio box to read 50 again")


def refused(page, what):
    """Clicks through the tree on the blocked main window do nothing."""
    nodes = page.tree()
    opened = page.opened()
    for name in ("Draw Audio Frequency", "Draw Radio Frequency", "Exit", "About Product",
                 "About Programmer"):
        button = page.find("button", name, nodes)
        check(button.properties.get("disabled") is True, f"\"{name}\" is disabled under {what}")
        page.click(button)
    page.put_text(page.box("Radio frequency in hertz", nodes), "9")
    time.sleep(0.4)  # a press that got through clicks after 100 ms
    nodes = page.tree()
    check(page.box("Radio frequency in hertz", nodes).value == "400",
          f"the radio box refuses text under {what}, and shows its own again")
    check(page.opened() == opened, f"no window.open under {what}")
    check(page.find("image", "Radio frequency waveform", nodes).description == CARRIER,
          f"nothing drew under {what}")
    check(page.find("application", TITLE, nodes) is not None, f"the program runs under {what}")


def product_window(page, address):
    for _ in range(4):
        page.tab()
    page.wait_focus("About Product")
    page.space()
    dialog = page.wait(lambda nodes: page.find("dialog", PRODUCT_TITLE, nodes),
                       "the product window")
    nodes = page.tree()
    check(dialog.properties.get("modal") is True, "the product window is a modal dialog")
    host = address.split("//", 1)[1].rstrip("/")
    parts = [(nodes[c].role, nodes[c].name or " ".join(page.texts(nodes[c], nodes)))
             for c in dialog.children if c in nodes]
    check(parts[:4] == [("LabelText", TITLE), ("LabelText", DESCRIPTION),
                        ("LabelText",
                         "This product is quite free and available on the Dazozuro Website"),
                        ("link", host)]
          and len(parts) == 5 and parts[4][1].startswith("Note: Contribute on page ")
          and parts[4][1].endswith("/donate if you liked this utility software."),
          f"its texts and the link, in reading order ({parts})")
    check(DESCRIPTION in dialog.description, "the texts describe the dialog")
    link = page.wait_focus(host)
    check(link.role == "link", "the focus is on the link, a link")
    refused(page, "the product window")
    page.click(link)
    page.wait(lambda nodes: page.opened(), "the link's window.open")
    time.sleep(0.3)
    check(page.opened() == [address], f"the link made one window.open of {address} "
                                      f"({page.opened()})")
    check(page.find("dialog", PRODUCT_TITLE) is not None, "the product window stays")
    description = [nodes[c] for c in dialog.children if c in nodes
                   and page.texts(nodes[c], nodes) == [DESCRIPTION]][0]
    page.click(description)
    page.wait(lambda nodes: page.find("dialog", PRODUCT_TITLE, nodes) is None,
              "the product window to be hidden")
    page.wait(lambda nodes: page.find("button", "Exit", nodes).properties.get("disabled") is None,
              "the main window to be usable again")
    page.click(link)  # the hidden window's link
    time.sleep(0.3)
    check(page.opened() == [address], "the hidden window's link does nothing")
    check(page.find("dialog", PRODUCT_TITLE) is None, "nor does it show the window again")


def author_window(page):
    page.wait_focus("About Product")
    page.tab()
    page.wait_focus("About Programmer")
    page.space()
    dialog = page.wait(lambda nodes: page.find("dialog", AUTHOR_TITLE, nodes), "the author window")
    nodes = page.tree()
    check(dialog.properties.get("modal") is True, "the author window is a modal dialog")
    photo = page.wait_focus("Photograph of the author")
    check(photo.role == "image" and photo.description == "A. N. Author, B.Sc. Electronics",
          f"the focus is on the photograph, described ({photo.description})")
    texts = page.texts(dialog, nodes)
    check(texts[0] == AUTHOR_TITLE and "A. N. Author" in texts and "B.Sc. Electronics" in texts
          and any(t.startswith("Contact #. ") for t in texts), f"its texts ({texts})")
    check(page.find("image", "Banner", nodes) is not None, "the banner is a picture")
    refused(page, "the author window")
    page.click(photo)
    page.wait(lambda nodes: page.find("dialog", AUTHOR_TITLE, nodes) is None,
              "the author window to be hidden")
    page.click(photo)
    time.sleep(0.3)
    check(page.find("dialog", AUTHOR_TITLE) is None, "the hidden photograph does nothing")


def main(argv):
    if len(argv) != 3:
        print(f"usage: {argv[0]} SITE PRODUCT_ADDRESS", file=sys.stderr)
        return 2
    site, address = argv[1:]
    server = cdp.serve(site)
    browser = cdp.Browser(800, 600)
    try:
        browser.send("Page.enable")
        browser.send("Accessibility.enable")
        browser.send("DOM.enable")
        browser.send("Page.addScriptToEvaluateOnNewDocument", source=RECORDER)
        browser.send("Page.navigate", url=f"http://127.0.0.1:{server.server_port}/index.html")
        page = Page(browser)
        page.wait(lambda nodes: page.find("application", TITLE, nodes), "the main window")
        main_window(page)
        tab_order(page)
        drawings(page)
        box_values(page)
        warning(page)
        product_window(page, address)
        author_window(page)
    except Failure as failure:
        check(False, str(failure))
    finally:
        browser.close()
        server.shutdown()
    if failures:
        print(f"{len(failures)} failed: " + "; ".join(failures))
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
