"""The screens the game screen opens, as a person reaches them: the online save browser against the loopback
fixture (a save's preview, then the save on the field), the simulation and render options, the stamps
browser and the local save browser; on a first run, the desktop-integration question.

  SABLIX_BINARY=build/sablix SABLIX_XTOOL=build/tests/xtool python3 tests/gui/test_screens.py [ScreensTest.test_x]
"""
import os
import stat
import subprocess
import sys
import tempfile
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sablixgui import Sablix, XServer, poll  # noqa: E402

FIXTURES = os.environ.get("SABLIX_FIXTURES", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
EDGE_WALL = (128, 128, 128)
GAME_PREFS = {"Simulation": {"EdgeMode": 1}}
# The bottom bar's buttons (centres): the save browser at the left end, the simulation and render
# options right of the login button.
SEARCH_BUTTON = (9, 415)
OPTIONS_BUTTON = (588, 415)
RENDER_BUTTON = (604, 415)


def read(path):
    if not os.path.exists(path):
        return ""
    with open(path) as f:
        return f.read()


def dark(p):
    return max(p) < 60


class ScreensTest(unittest.TestCase):
    def start(self, args=(), prefs=GAME_PREFS):
        server = XServer()
        self.addCleanup(server.stop)
        app = Sablix(server, args, prefs)
        self.addCleanup(app.stop)
        app.wait_window()
        return app

    def wait_game(self, app):
        app.wait_pixel(0, 0, lambda p: p[0] == p[1] == p[2] and 40 <= p[0] <= 128, "the game screen's first frame")
        app.key("shift")  # cuts the introduction text short
        app.wait_pixel(0, 0, lambda p: p == EDGE_WALL, "the introduction to fade")

    def start_fixture(self):
        log = tempfile.mkdtemp(prefix="sablix-http-")
        server = subprocess.Popen([sys.executable, os.path.join(FIXTURES, "http_server.py"), log],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.addCleanup(server.wait, 10)
        self.addCleanup(server.stdin.close)
        port = server.stdout.readline().strip()
        return port

    def fixture(self, port, path, body=None):
        with urllib.request.urlopen("http://127.0.0.1:%s%s" % (port, path), data=body, timeout=10) as reply:
            self.assertEqual(reply.status, 200)

    def click(self, app, x, y, modifier=None):
        w = app.window
        keys_down = ["keydown", modifier] if modifier else []
        keys_up = ["keyup", modifier] if modifier else []
        app.x("xdotool", "mousemove", "--window", w, str(x), str(y), *keys_down, "click", "1", *keys_up)

    def changed(self, app, points, before):
        return any(app.pixel(x, y) != b for (x, y), b in zip(points, before))

    def test_browser_preview_open(self):
        port = self.start_fixture()
        self.fixture(port, "/fixture/mode/catalogue")
        with open(os.path.join(FIXTURES, "save123.kvs"), "rb") as f:
            self.fixture(port, "/fixture/save/1", f.read())
        app = self.start(["proxy:127.0.0.1:" + port])
        self.wait_game(app)
        self.click(app, *SEARCH_BUTTON)
        # The browser's first save button (save 1) at the top left of the grid, its frame grey.
        app.wait_pixel(2, 121, lambda p: not dark(p), "the save browser's first save button")
        app.wait_pixel(570, 412, lambda p: not dark(p), "the browser's page row")
        app.shot("screens_browser")
        self.click(app, 63, 167)
        # The preview (516 x 342, centred): its white frame.
        app.wait_pixel(56, 200, lambda p: p == (255, 255, 255), "the save preview's frame")
        app.shot("screens_preview")
        self.click(app, 81, 373)  # "Open"
        # Save 123 on the field: sand on the left of its box, water on the right.
        app.wait_pixel(60, 140, lambda p: p[0] > 200 and p[1] > 150 and p[2] < 200, "the save's sand")
        app.wait_pixel(180, 145, lambda p: p[2] > 150 and p[0] < 100, "the save's water")
        app.shot("screens_opened")
        # Undo takes the field back to what it was before the save.
        app.key("ctrl+z")
        app.wait_pixel(60, 140, dark, "the field from before the save")
        app.close_button()
        self.assertEqual(app.wait_exit(), 0)

    def test_options_and_render_options(self):
        app = self.start()
        self.wait_game(app)
        points = [(150, 100), (314, 212), (478, 300)]
        before = [app.pixel(x, y) for x, y in points]
        self.click(app, *OPTIONS_BUTTON)
        poll(lambda: self.changed(app, points, before), what="the options window")
        app.shot("screens_options")
        app.key("Escape")
        poll(lambda: not self.changed(app, points, before), what="the options window to close")
        self.click(app, *RENDER_BUTTON)
        # The render options strip covers the bottom rows of the window.
        app.wait_pixel(300, 400, lambda p: not dark(p), "the render options")
        app.shot("screens_render_options")
        app.key("Escape")
        app.close_button()
        self.assertEqual(app.wait_exit(), 0)

    def test_stamps_and_local_browser(self):
        app = self.start()
        self.wait_game(app)
        points = [(150, 100), (314, 212), (478, 300), (314, 30)]
        before = [app.pixel(x, y) for x, y in points]
        app.key("k")
        poll(lambda: self.changed(app, points, before), what="the stamps browser")
        app.shot("screens_stamps")
        app.key("Escape")
        poll(lambda: not self.changed(app, points, before), what="the stamps browser to close")
        self.click(app, *SEARCH_BUTTON, modifier="ctrl")
        poll(lambda: self.changed(app, points, before), what="the local save browser")
        app.shot("screens_local_browser")
        app.key("Escape")
        app.close_button()
        self.assertEqual(app.wait_exit(), 0)

    def test_first_run_install_question(self):
        # Stand-ins for the desktop's tools record what they were asked to do.
        tools = tempfile.mkdtemp(prefix="sablix-xdg-")
        record = os.path.join(tools, "calls")
        for name in ("xdg-desktop-menu", "xdg-mime", "xdg-icon-resource"):
            path = os.path.join(tools, name)
            with open(path, "w") as f:
                f.write('#!/bin/sh\necho "%s $*" >> "%s"\n' % (name, record))
            os.chmod(path, stat.S_IRWXU)
        os.environ["PATH"] = tools + os.pathsep + os.environ["PATH"]
        app = self.start(prefs=None)
        # The question: a prompt frame across the middle row.
        app.wait_pixel(189, 212, lambda p: p == (200, 200, 200), "the desktop-integration question")
        app.shot("screens_install_question")
        app.key("Return")
        poll(lambda: "forceupdate" in read(record), what="the installation")
        # "Success" / "Installation completed": a message frame crossing the middle row at x = 214.
        app.wait_pixel(214, 212, lambda p: p == (200, 200, 200), "the success message")
        app.shot("screens_install_done")
        app.key("Return")
        app.wait_pixel(214, 212, lambda p: p != (200, 200, 200), "the message to go")
        calls = read(record)
        self.assertIn("xdg-mime default sablix-sbx-sbxsave.desktop x-scheme-handler/sbxsave", calls)
        app.close_button()
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
