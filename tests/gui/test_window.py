"""The window as a person meets it: the real program under Xvfb, driven through the X server.

Run by ctest one case at a time (see tests/CMakeLists.txt); by hand:
  SABLIX_BINARY=build/sablix SABLIX_XTOOL=build/tests/xtool python3 tests/gui/test_window.py [WindowTest.test_x]
"""
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sablixgui import Sablix, XServer, poll  # noqa: E402

GREY = (200, 200, 200)
FIXTURES = os.environ.get("SABLIX_FIXTURES", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
# The solid edge's walls, which the game screen draws round the field in edge mode 1.
EDGE_WALL = (128, 128, 128)
# The same wall under the introduction text's dimming, shown for the first seconds.
DIMMED_EDGE_WALL = (76, 76, 76)
# Every case starts the game screen with solid edges, so that its first frame shows at (0, 0).
GAME_PREFS = {"Simulation": {"EdgeMode": 1}}
FIELDSHOT = os.environ.get("SABLIX_FIELDSHOT", "build/tools/fieldshot/fieldshot")


def dark(p):
    return max(p) < 60


def grey_frame(p):
    return p == GREY


class StartEnvironment:
    """What the program is started with where it cannot show a window: DISPLAY, SDL_VIDEODRIVER and
    XDG_RUNTIME_DIR as given, None leaving the variable unset. No Wayland display is named."""

    def __init__(self, display, driver, runtime_dir=None):
        self.display, self.driver, self.runtime_dir = display, driver, runtime_dir

    def env(self):
        env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "WAYLAND_SOCKET"):
            env.pop(name, None)
        for name, value in (("DISPLAY", self.display), ("SDL_VIDEODRIVER", self.driver),
                            ("XDG_RUNTIME_DIR", self.runtime_dir)):
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        env["SDL_AUDIODRIVER"] = "dummy"
        # As for the real window (see XServer.env): SDL's libraries keep what no suppression can name.
        if "ASAN_OPTIONS" in env:
            env["ASAN_OPTIONS"] += ":detect_leaks=0"
        return env


class DroppingXServer:
    """A display whose server drops every connection as it is being set up, as an X server does when it
    resets while a client connects. It holds the display number's lock file, as X servers do, so that no
    Xvfb takes the number meanwhile, and listens where clients look first (the abstract socket)."""

    def __init__(self):
        for number in range(600, 700):
            lock = "/tmp/.X%d-lock" % number
            try:
                fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
            except FileExistsError:
                continue
            os.write(fd, b"%10d\n" % os.getpid())
            os.close(fd)
            listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                listener.bind("\0/tmp/.X11-unix/X%d" % number)
            except OSError:
                listener.close()
                os.unlink(lock)
                continue
            listener.listen(16)
            listener.settimeout(0.1)
            self.lock, self.listener, self.display = lock, listener, ":%d" % number
            self.stopping = threading.Event()
            self.thread = threading.Thread(target=self._drop, daemon=True)
            self.thread.start()
            return
        raise AssertionError("no free display number for the dropping server")

    def _drop(self):
        while not self.stopping.is_set():
            try:
                connection, _ = self.listener.accept()
            except socket.timeout:
                continue
            connection.close()

    def stop(self):
        self.stopping.set()
        self.thread.join(5)
        self.listener.close()
        os.unlink(self.lock)


def directory_contents(path):
    contents = {}
    for name in os.listdir(path):
        with open(os.path.join(path, name), "rb") as f:
            contents[name] = f.read()
    return contents


class WindowTest(unittest.TestCase):
    def run_on(self, width=None, height=None, args=(), prefs=None, first_run=False):
        server = XServer(width, height)
        self.addCleanup(server.stop)
        merged = None
        if not first_run:
            merged = dict(GAME_PREFS)
            merged.update(prefs or {})
        app = Sablix(server, args, merged)
        self.addCleanup(app.stop)
        app.wait_window()
        return app

    def wait_game(self, app):
        # The first frames show the field's edge under the dimmed introduction text; any key cuts the
        # introduction short, and the edge then shows in its own grey.
        app.wait_pixel(0, 0, lambda p: p[0] == p[1] == p[2] and 40 <= p[0] <= 128, "the game screen's first frame")
        app.key("shift")
        app.wait_pixel(0, 0, lambda p: p == EDGE_WALL, "the introduction to fade")

    # The exit prompt: 250 wide, centred, its outline crossing the middle row at x = 189.
    def wait_exit_prompt(self, app, scale=1):
        app.wait_pixel(189 * scale, 212 * scale, grey_frame, "the exit prompt's frame")

    def test_first_window(self):
        app = self.run_on()
        self.assertEqual(app.size(), (629, 424))
        self.assertEqual(len(app.titles()), 1)
        # The game screen: the field's solid edge drawn round an empty, black field.
        self.wait_game(app)
        self.assertIn(app.pixel(611, 383), (EDGE_WALL, DIMMED_EDGE_WALL))
        self.assertTrue(dark(app.pixel(300, 200)))
        app.shot("first_window")
        self.assertTrue(app.running())

    def test_ctrl_q_quits(self):
        app = self.run_on()
        self.wait_game(app)
        app.key("ctrl+q")
        self.wait_exit_prompt(app)
        app.shot("exit_prompt")
        app.key("Return")
        self.assertEqual(app.wait_exit(), 0)
        prefs = app.prefs()
        for key in ("WindowX", "WindowY", "Scale"):
            self.assertIn(key, prefs)
        self.assertEqual(prefs["Scale"], 1)

    def test_close_fast_quit(self):
        # Fast quit is on by default: the close button ends the program even with a prompt open.
        app = self.run_on()
        self.wait_game(app)
        app.key("ctrl+q")
        self.wait_exit_prompt(app)
        app.close_button()
        self.assertEqual(app.wait_exit(), 0)
        self.assertIn("Scale", app.prefs())

    def test_close_without_fast_quit(self):
        app = self.run_on(prefs={"FastQuit": False})
        self.wait_game(app)
        app.key("ctrl+q")
        self.wait_exit_prompt(app)
        # The first close takes the prompt away and the program goes on; the second, with only the root
        # window left, ends it.
        app.close_button()
        app.wait_pixel(189, 212, dark, "the prompt to go")
        self.assertTrue(app.running())
        app.close_button()
        self.assertEqual(app.wait_exit(), 0)

    def test_large_screen_offer(self):
        # A first run: no preference file at all.
        app = self.run_on(1600, 1200, first_run=True)
        app.wait_size((1258, 848))
        # "Large screen detected": 250 wide, centred; the outline's left edge at 189 logical pixels.
        app.wait_pixel(189 * 2, 212 * 2, grey_frame, "the double-scale offer")
        app.shot("large_screen_offer")
        app.key("Escape")
        app.wait_size((629, 424))
        app.shot("after_offer")
        app.key("ctrl+q")
        self.wait_exit_prompt(app)
        app.key("Return")
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(app.prefs()["Scale"], 1)

    def test_screen_1288_keeps_scale(self):
        app = self.run_on(1288, 1024)
        self.wait_game(app)
        self.assertEqual(app.size(), (629, 424))
        # No offer: the middle row stays dark where the offer's frame would be.
        self.assertTrue(dark(app.pixel(189, 212)))
        app.close_button()
        self.assertEqual(app.wait_exit(), 0)
        self.assertEqual(app.prefs()["Scale"], 1)

    def test_no_display(self):
        server = XServer()
        self.addCleanup(server.stop)
        server.display = ":65000"  # nothing listens there
        app = Sablix(server)
        self.addCleanup(app.stop)
        self.assertEqual(app.wait_exit(), 1)
        self.assertTrue(app.stderr.startswith("Initializing SDL: "), app.stderr)
        self.assertEqual(app.files(), [])

    def test_no_window_ends_start(self):
        # Where no window can be shown, the start ends at once with a word on standard error, before the
        # data directory is touched: a preferences file cut short (which start-up would keep aside as a
        # backup) and the temporary of a killed write (which start-up would clear away) stay as they are.
        # Left to choose, SDL would fall back to a driver that draws off screen and run unseen; only a
        # driver the user names is used as it is.
        dropping = DroppingXServer()
        self.addCleanup(dropping.stop)
        gone = subprocess.Popen(["true"])
        gone.wait()
        leftovers = {"sablix.pref": '{"Scale": 2, "Simulation": {"Edge',
                     "sablix.pref.tmp.%d.0.0123abcd" % gone.pid: "half a file"}
        runtime = tempfile.mkdtemp(prefix="sablix-runtime-")
        self.addCleanup(shutil.rmtree, runtime, True)
        cases = [
            # (what, DISPLAY, SDL_VIDEODRIVER, XDG_RUNTIME_DIR, files in the data directory)
            ("no server, no driver named", ":65000", None, None, {}),
            ("no server, an empty driver name", ":65000", "", runtime, leftovers),
            ("DISPLAY unset", None, None, None, leftovers),
            ("a server that drops the connection", dropping.display, None, None, leftovers),
            ("a server that drops the connection, x11 named", dropping.display, "x11", None, leftovers),
        ]
        for what, display, driver, runtime_dir, files in cases:
            with self.subTest(what):
                app = Sablix(StartEnvironment(display, driver, runtime_dir), files=files)
                self.addCleanup(app.stop)
                self.assertEqual(app.wait_exit(timeout=5), 1)
                # One line, the program's own: nothing a library said comes before it.
                self.assertTrue(app.stderr.startswith("Initializing SDL: "), app.stderr)
                self.assertEqual(app.stderr.count("\n"), 1, app.stderr)
                self.assertTrue(app.stderr.endswith("\n"), app.stderr)
                if driver is None or driver == "":
                    self.assertIn("show no window", app.stderr)
                    self.assertIn("SDL_VIDEODRIVER", app.stderr)
                expected = {name: text.encode() for name, text in files.items()}
                self.assertEqual(directory_contents(app.data), expected)

    def test_named_dummy_driver_runs_headless(self):
        # The headless driver, named by the user, runs the game screen without any display; the first
        # frame starts autorun.lua, and a SIGTERM ends the program as the close button does.
        autorun = 'local f = io.open("frame.txt", "w") f:write("drawn") f:close()'
        app = Sablix(StartEnvironment(":65000", "dummy"), prefs=GAME_PREFS, files={"autorun.lua": autorun})
        self.addCleanup(app.stop)
        self.assertEqual(poll(lambda: app.read("frame.txt") if app.running() else "ended", what="the first frame"),
                         "drawn")
        app.signal(signal.SIGTERM)
        self.assertEqual(app.wait_exit(), 0)
        self.assertIn("Scale", app.prefs())

    def test_fatal_signal(self):
        app = self.run_on()
        self.wait_game(app)
        app.signal(signal.SIGSEGV)
        # The blue tint (17, 114, 169) at alpha 210 over the black root window.
        app.wait_pixel(5, 5, lambda p: p[2] > 120 and p[1] > 80 and p[0] < 30, "the fatal-error screen")
        app.shot("fatal_error")
        # The first text line "ERROR" starts at the notice's left and 112 pixels from the top: some pixel of
        # that line is white.
        self.assertTrue(any(app.pixel(x, y) == (255, 255, 255) for y in range(112, 120) for x in range(60, 200)))
        self.assertTrue(app.running())
        app.close_button()
        self.assertEqual(app.wait_exit(), 255)

    def test_open_save_runs(self):
        # A field of water, sand, oil, wood on fire, plasma, lava and a fan, opened from the command line.
        data = tempfile.mkdtemp(prefix="sablix-save-")
        self.addCleanup(shutil.rmtree, data, True)
        save = os.path.join(data, "demo.sbx")
        subprocess.run([FIELDSHOT, "--demo", save], check=True, timeout=60)
        app = self.run_on(args=["open", save], prefs={"Simulation": {"EdgeMode": 0}})
        # The save's own walls round the field show that it was loaded, once a key has cut the
        # introduction short.
        app.key("shift")
        app.wait_pixel(0, 0, lambda p: p == EDGE_WALL, "the save's walls")
        first = app.shot("open_save_first")
        start = time.monotonic()
        with open(first, "rb") as f:
            before = f.read()

        def moved():
            if time.monotonic() - start < 1.0:
                return False
            with open(app.shot("open_save_second"), "rb") as f:
                return f.read() != before
        poll(moved, what="the particles to move")
        self.assertTrue(app.running())
        app.key("ctrl+q")
        self.wait_exit_prompt(app)
        app.key("Return")
        self.assertEqual(app.wait_exit(), 0)

    def test_open_missing_file(self):
        app = self.run_on(args=["open", "missing.kvs"])
        # The error message: 200 wide, centred, its outline crossing the middle row at x = 214.
        app.wait_pixel(214, 212, grey_frame, "the error message")
        app.shot("open_missing_file")
        app.key("Escape")
        app.wait_pixel(214, 212, dark, "the message to go")
        app.key("ctrl+q")
        self.wait_exit_prompt(app)
        app.key("Return")
        self.assertEqual(app.wait_exit(), 0)

    def test_open_save_file(self):
        save = os.path.join(FIXTURES, "save123.kvs")
        app = self.run_on(args=["open", save])
        self.wait_game(app)
        # Loaded without a word: no message frame crosses the middle row.
        self.assertFalse(grey_frame(app.pixel(214, 212)))
        app.shot("open_save_file")
        app.key("ctrl+q")
        self.wait_exit_prompt(app)
        app.key("Return")
        self.assertEqual(app.wait_exit(), 0)

    def start_fixture(self):
        # The loopback fixture serves the service through the proxy setting; it has a record for every
        # save but data only for save 123.
        log = tempfile.mkdtemp(prefix="sablix-http-")
        server = subprocess.Popen([sys.executable, os.path.join(FIXTURES, "http_server.py"), log],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.addCleanup(server.wait, 10)
        self.addCleanup(server.stdin.close)
        return server.stdout.readline().strip()

    def test_save_link_loads(self):
        port = self.start_fixture()
        app = self.run_on(args=["proxy:127.0.0.1:" + port, "sbxsave", "sbxsave:123"])
        # Save 123: a box in the field's top left corner, sand on its left, water on its right.
        app.wait_pixel(60, 140, lambda p: p[0] > 200 and p[1] > 150 and p[2] < 200, "the save's sand")
        app.wait_pixel(180, 145, lambda p: p[2] > 150 and p[0] < 100, "the save's water")
        app.shot("save_link_loads")
        self.assertFalse(grey_frame(app.pixel(214, 212)))
        app.close_button()
        self.assertEqual(app.wait_exit(), 0)

    def test_save_link_failure(self):
        port = self.start_fixture()
        app = self.run_on(args=["proxy:127.0.0.1:" + port, "sbxsave", "sbxsave:124#Some save"])
        app.wait_pixel(214, 212, grey_frame, "the error message")
        app.shot("save_link_failure")
        app.key("Return")
        app.wait_pixel(214, 212, dark, "the message to go")
        app.close_button()
        self.assertEqual(app.wait_exit(), 0)

    def test_linked_preferences_and_leftover_temporaries(self):
        # The preferences kept in a folder of the user's own and linked in; beside them the temporaries
        # of a write whose program was killed, and of another instance still writing.
        dotfiles = tempfile.mkdtemp(prefix="sablix-dotfiles-")
        self.addCleanup(shutil.rmtree, dotfiles, True)
        real = os.path.join(dotfiles, "sablix.pref")
        with open(real, "w") as f:
            json.dump(dict(GAME_PREFS, Kept="by the user"), f)
        os.chmod(real, 0o644)
        gone = subprocess.Popen(["true"])
        gone.wait()
        other = subprocess.Popen(["sleep", "120"])
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)
        stale = "sablix.pref.tmp.%d.0.0123abcd" % gone.pid
        live = "sablix.pref.tmp.%d.3.89abcdef" % other.pid
        server = XServer()
        self.addCleanup(server.stop)
        app = Sablix(server, files={stale: "half a file", live: "being written"}, links={"sablix.pref": real})
        self.addCleanup(app.stop)
        app.wait_window()
        self.wait_game(app)
        app.shot("linked_preferences")
        self.assertNotIn(stale, app.files())
        self.assertEqual(app.read(live), "being written")
        app.key("ctrl+q")
        self.wait_exit_prompt(app)
        app.key("Return")
        self.assertEqual(app.wait_exit(), 0)
        # What changed in the session (the window's place) reached the real file; the link is still one.
        link = os.path.join(app.data, "sablix.pref")
        self.assertTrue(os.path.islink(link))
        self.assertEqual(os.readlink(link), real)
        with open(real) as f:
            prefs = json.load(f)
        self.assertIn("WindowX", prefs)
        self.assertEqual(prefs["Kept"], "by the user")
        self.assertEqual(os.stat(real).st_mode & 0o777, 0o600)
        self.assertEqual(os.listdir(dotfiles), ["sablix.pref"])


if __name__ == "__main__":
    unittest.main()
