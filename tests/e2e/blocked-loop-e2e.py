#!/usr/bin/python3
"""Ends the real program while Qt's AT-SPI bridge blocks its event loop.

    blocked-loop-e2e.py PROGRAM ADDRESS ARTEFACT_DIR

With the session of accessibility-e2e.py (a D-Bus session, Xvfb, openbox, the
opener replaced by a recorder), it asks the AF box for the extents of the
range -2^31 to 2^31-1, a call Qt 6.4's bridge answers by looping for ever on
the program's event loop, and then sends the program one SIGTERM, as a
session end does. The program must end within a few seconds (by SIGTERM,
after its loop has left the signal unanswered for 1.5 s, or with status 0 if
the loop answered after all), and the recorder must have got exactly one
request, for ADDRESS.

Exits 0 on success and 1 on a failure, with the logs kept in ARTEFACT_DIR.
"""

import importlib.util
import os
import signal
import subprocess
import sys

found = importlib.util.spec_from_file_location(
    "accessibility_e2e", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                      "accessibility-e2e.py"))
e2e = importlib.util.module_from_spec(found)
found.loader.exec_module(e2e)

END_WAIT_S = 10.0  # the program gives its loop 1.5 s, then ends


def ask_range_extents(box):
    """Asks the box for the extents of the widest range, without waiting for
    the answer; returns a list that holds the answer once it has come."""
    from gi.repository import Gio, GLib
    session_bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = session_bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                                  None, GLib.VariantType.new("(s)"), Gio.DBusCallFlags.NONE,
                                  int(e2e.WAIT_S * 1000), None)
    bus = Gio.DBusConnection.new_for_address_sync(
        reply.unpack()[0], Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT |
        Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
    answers = []

    def answered(connection, result):
        try:
            answers.append(connection.call_finish(result).unpack())
        except GLib.Error as error:
            answers.append(error)
    bus.call(box.app.bus_name, box.path, "org.a11y.atspi.Text", "GetRangeExtents",
             GLib.Variant("(iiu)", (-2**31, 2**31 - 1, 0)), None, Gio.DBusCallFlags.NONE,
             int(END_WAIT_S * 2000), None, answered)
    return answers


def scenario(session, screen, address):
    main = screen.wait_window("frame", e2e.TITLE)
    box = e2e.poll(lambda: next((node for node in screen.children(main)
                                 if node.name == "Audio frequency in hertz"), None),
                   "the AF box")
    answers = ask_range_extents(box)
    # Long enough for the call to reach the program's loop, as a rule: one
    # that comes late, after the loop has closed the window, is no failure.
    e2e.pause(1.0)
    e2e.say("the range call is " + (f"answered: {answers}" if answers else "unanswered"))
    session.program_process.send_signal(signal.SIGTERM)
    try:
        status = session.program_process.wait(timeout=END_WAIT_S)
    except subprocess.TimeoutExpired:
        raise e2e.Failure(f"the program still runs {END_WAIT_S} s after SIGTERM")
    e2e.expect(status in (0, -signal.SIGTERM), f"the program ended with {status}")
    e2e.say("the program ended " + ("by SIGTERM" if status else "with status 0"))
    # The opener runs on its own once the program has started it.
    requests = session.ended_requests()
    e2e.expect(requests == [f"1 {address}"], f"the recorder got {requests}")
    e2e.say("one request")


if __name__ == "__main__":
    sys.exit(e2e.run(sys.argv, "zoridozo-blocked.", scenario, "blocked-loop"))
