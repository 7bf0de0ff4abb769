"""The online screens against a hostile loopback service: quitting while every request hangs on a server
that sends one byte per second.

  SABLIX_BINARY=build/sablix SABLIX_XTOOL=build/tests/xtool python3 tests/gui/test_online.py [OnlineTest.test_x]
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sablixgui import Sablix, XServer, poll  # noqa: E402

FIXTURES = os.environ.get("SABLIX_FIXTURES", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
EDGE_WALL = (128, 128, 128)
GAME_PREFS = {"Simulation": {"EdgeMode": 1}}
SEARCH_BUTTON = (9, 415)


def dark(p):
    return max(p) < 60


class OnlineTest(unittest.TestCase):
    def start(self, args=()):
        server = XServer()
        self.addCleanup(server.stop)
        app = Sablix(server, args, GAME_PREFS)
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
        self.addCleanup(server.stdout.close)
        self.addCleanup(server.wait, 10)
        self.addCleanup(server.stdin.close)
        self.fixture_log = log
        return server.stdout.readline().strip()

    def fixture(self, port, path):
        with urllib.request.urlopen("http://127.0.0.1:%s%s" % (port, path), timeout=10) as reply:
            self.assertEqual(reply.status, 200)

    def logged(self, text):
        found = []
        for name in sorted(os.listdir(self.fixture_log)):
            with open(os.path.join(self.fixture_log, name), "rb") as f:
                if text in f.readline().decode("latin-1"):
                    found.append(name)
        return found

    def test_quit_with_the_browser_waiting_on_a_trickling_server(self):
        port = self.start_fixture()
        self.fixture(port, "/fixture/mode/trickle")
        app = self.start(["proxy:127.0.0.1:" + port])
        self.wait_game(app)
        app.x("xdotool", "mousemove", "--window", app.window, *map(str, SEARCH_BUTTON), "click", "1")
        # The browser asks for its list and tags; both replies trickle in, a byte a second, for days.
        poll(lambda: self.logged("/Browse.json") and self.logged("/Browse/Tags.json"), what="the browser's requests")
        app.wait_pixel(0, 0, dark, "the save browser")
        app.shot("online_browser_trickling")
        self.assertTrue(app.running())
        asked = time.monotonic()
        app.close_button()
        status = app.wait_exit(timeout=30)
        took = time.monotonic() - asked
        self.assertEqual(status, 0, app.stderr)
        self.assertLess(took, 1.0)


if __name__ == "__main__":
    unittest.main()
