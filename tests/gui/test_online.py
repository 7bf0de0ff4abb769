"""The online screens against a hostile loopback service: quitting while every request hangs on a server
that sends one byte per second.

  SABLIX_BINARY=build/sablix SABLIX_XTOOL=build/tests/xtool python3 tests/gui/test_online.py [OnlineTest.test_x]
"""
import os
import sys
import time
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sablixgui import ScreenCase, poll  # noqa: E402

SEARCH_BUTTON = (9, 415)


def dark(p):
    return max(p) < 60


class OnlineTest(ScreenCase):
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
