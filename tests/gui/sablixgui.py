"""Drives the real sablix binary under Xvfb for the window tests.

Each test gets an X server: the one named by SABLIX_TEST_DISPLAY (scripts/test starts one on a free
display, and ctest runs these cases one at a time), or, when a case needs a screen size of its own or no
server was given, a private Xvfb on a free display number, stopped afterwards. Input goes through the X
server (xdotool), pictures come back through it (xtool shot), and the program's files are read from its
own temporary data directory. Waiting is polling with a deadline, never a fixed sleep.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

BINARY = os.environ.get("SABLIX_BINARY", "build/sablix")
XTOOL = os.environ.get("SABLIX_XTOOL", "build/tests/xtool")
SHOTS = os.environ.get("SABLIX_SHOTS", tempfile.gettempdir())


def poll(predicate, timeout=15.0, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


class XServer:
    """A display to run on; a private Xvfb when a size is asked for or none was given."""

    def __init__(self, width=None, height=None):
        self.process = None
        shared = os.environ.get("SABLIX_TEST_DISPLAY")
        if width is None and shared:
            self.display = shared
            # scripts/test keeps the shared server from resetting between cases (see below), which would
            # also have put the pointer back in the middle of the screen; each case still starts with it there.
            out = subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env(), capture_output=True,
                                 text=True, timeout=20).stdout.split()
            if len(out) == 2:
                subprocess.run(["xdotool", "mousemove", str(int(out[0]) // 2), str(int(out[1]) // 2)],
                               env=self.env(), capture_output=True, timeout=20)
            return
        read_end, write_end = os.pipe()
        screen = "%dx%dx24" % (width or 1288, height or 1024)
        # -noreset: by default the server resets each time its last client leaves, and drops a client
        # whose connection is still being set up then. The xdotool polls that wait for the window come
        # and go while the program connects, so now and then its start would fail for no fault of its own.
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            self.process.kill()
            raise AssertionError("Xvfb did not start")
        self.display = ":" + number

    def env(self):
        env = dict(os.environ)
        env.update(DISPLAY=self.display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
        # In the sanitizer build the exit-time leak check is off for the real window: SDL unloads the X11
        # libraries it opened at exit, so what they keep for the process's life is reported from unknown
        # modules that no suppression can name. The program's own code is leak-checked by the headless
        # tests of the same build.
        if "ASAN_OPTIONS" in env:
            env["ASAN_OPTIONS"] += ":detect_leaks=0"
        return env

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait(10)
            self.process = None


class Sablix:
    """One run of the program in a fresh data directory."""

    def __init__(self, server, args=(), prefs=None, files=None, links=None, path=None):
        """path, when given, is the program's search path in place of the one the tests run with."""
        self.server = server
        self.data = tempfile.mkdtemp(prefix="sablix-gui-")
        if prefs is not None:
            with open(os.path.join(self.data, "sablix.pref"), "w") as f:
                json.dump(prefs, f)
        # Files the program finds in its data directory at start (an autorun.lua, a save).
        for name, text in (files or {}).items():
            with open(os.path.join(self.data, name), "w") as f:
                f.write(text)
        # Symbolic links in the data directory, by name, to the paths given.
        for name, target in (links or {}).items():
            os.symlink(target, os.path.join(self.data, name))
        # The program's output goes to files, not pipes: a pipe nobody reads until the end would stall a
        # program that writes much, and the files can still be read when it ends early.
        self.out = tempfile.TemporaryFile(mode="w+")
        self.err = tempfile.TemporaryFile(mode="w+")
        env = server.env()
        if path is not None:
            env["PATH"] = path
        self.process = subprocess.Popen([BINARY, "ddir", self.data] + list(args), env=env,
                                        stdout=self.out, stderr=self.err, text=True)
        self.window = None
        self.stdout = self.stderr = None

    def _collect(self):
        self.out.seek(0)
        self.err.seek(0)
        self.stdout, self.stderr = self.out.read(), self.err.read()

    def x(self, *args, check=True):
        result = subprocess.run(list(args), env=self.server.env(), capture_output=True, text=True, timeout=20)
        if check and result.returncode != 0:
            raise AssertionError("%s failed: %s" % (" ".join(args), result.stderr))
        return result.stdout

    def wait_window(self):
        def find():
            if self.process.poll() is not None:
                self._collect()
                raise AssertionError("sablix ended with %s before its window appeared\n--- its standard error:\n%s"
                                     "\n--- its standard output:\n%s"
                                     % (self.process.returncode, self.stderr, self.stdout))
            # Only a window of this run: on the shared display the window of the previous case can outlive
            # its killed program for a moment, and acting on it fails at once.
            out = self.x("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid), "--name", "^Sablix$",
                         check=False).split()
            return out[0] if out else None
        self.window = poll(find, what="the Sablix window")
        return self.window

    def titles(self):
        return self.x("xdotool", "search", "--onlyvisible", "--name", "^Sablix$", check=False).split()

    def size(self):
        w, h = self.x(XTOOL, "size", self.window).split()
        return int(w), int(h)

    def wait_size(self, size):
        poll(lambda: self.size() == size, what="window size %s (is %s)" % (size, self.size()))

    def key(self, *keys):
        self.x("xdotool", "windowfocus", "--sync", self.window)
        self.x("xdotool", "key", "--clearmodifiers", *keys)

    def close_button(self):
        self.x(XTOOL, "close", self.window)

    def shot(self, name):
        path = os.path.join(SHOTS, name + ".png")
        os.makedirs(SHOTS, exist_ok=True)
        self.x(XTOOL, "shot", self.window, path)
        return path

    def pixel(self, x, y):
        return tuple(int(v) for v in self.x(XTOOL, "pixel", self.window, str(x), str(y)).split())

    def wait_pixel(self, x, y, predicate, what):
        return poll(lambda: predicate(self.pixel(x, y)), what=what)

    def signal(self, number):
        self.process.send_signal(number)

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=20):
        self.process.wait(timeout=timeout)
        self._collect()
        return self.process.returncode

    def prefs(self):
        with open(os.path.join(self.data, "sablix.pref")) as f:
            return json.load(f)

    def files(self):
        return sorted(os.listdir(self.data))

    def read(self, name):
        path = os.path.join(self.data, name)
        if not os.path.exists(path):
            return None
        with open(path) as f:
            return f.read()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.out.close()
        self.err.close()
        shutil.rmtree(self.data, ignore_errors=True)


FIXTURES = os.environ.get("SABLIX_FIXTURES", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
EDGE_WALL = (128, 128, 128)
GAME_PREFS = {"Simulation": {"EdgeMode": 1}}


class ScreenCase(unittest.TestCase):
    """A case that starts the program on a display of its own, optionally against the HTTP fixture server."""

    def start(self, args=(), prefs=GAME_PREFS, path=None):
        server = XServer()
        self.addCleanup(server.stop)
        app = Sablix(server, args, prefs, path=path)
        self.addCleanup(app.stop)
        app.wait_window()
        return app

    def wait_game(self, app):
        app.wait_pixel(0, 0, lambda p: p[0] == p[1] == p[2] and 40 <= p[0] <= 128, "the game screen's first frame")
        app.key("shift")  # cuts the introduction text short
        app.wait_pixel(0, 0, lambda p: p == EDGE_WALL, "the introduction to fade")

    def start_fixture(self):
        """Starts tests/fixtures/http_server.py; its request log goes to self.fixture_log. Gives its port."""
        log = tempfile.mkdtemp(prefix="sablix-http-")
        server = subprocess.Popen([sys.executable, os.path.join(FIXTURES, "http_server.py"), log],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        self.addCleanup(server.stdout.close)
        self.addCleanup(server.wait, 10)
        self.addCleanup(server.stdin.close)
        port = server.stdout.readline().strip()
        self.fixture_log = log
        return port
