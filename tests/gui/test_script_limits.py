"""Runaway scripts in the real program: recursions through the C stack and a script that keeps what it
allocates are stopped as script errors, and the program runs on and quits with status 0.

  SABLIX_BINARY=build/sablix SABLIX_XTOOL=build/tests/xtool python3 tests/gui/test_script_limits.py
"""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sablixgui import Sablix, XServer, poll  # noqa: E402

GSUB_LINE = 'local function f(s) return (string.gsub("x", "x", f)) end f("x")'
WRAP_LINE = 'local function f() return coroutine.wrap(f)() end f()'
ALIVE_LINE = 'local f = io.open("alive.txt", "w") f:write("yes") f:close()'
PREFS = {"Simulation": {"EdgeMode": 1}}
CAP_MIB = 256

GROWING = r"""
local big = {}
sbx.register_step(function() big[#big + 1] = string.rep("x", 2^24) .. #big grown = #big end)
local frames = 0
sbx.register_step(function()
    frames = frames + 1
    if frames % 20 == 0 then
        local f = io.open("state.txt", "w")
        f:write(string.format("%d %d %d", frames, grown or 0, collectgarbage("count")))
        f:close()
    end
end)
"""


def peak_resident_mib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    raise AssertionError("no VmHWM for %d" % pid)


class ScriptLimitsTest(unittest.TestCase):
    def start(self, prefs, files):
        server = XServer()
        self.addCleanup(server.stop)
        app = Sablix(server, (), prefs, files)
        self.addCleanup(app.stop)
        app.wait_window()
        app.wait_pixel(0, 0, lambda p: max(p) > 60, "the game screen's first frame")
        return app

    def console(self, app, line):
        # The console opens with the key left of 1 and stays open over the lines typed.
        if not getattr(app, "console_open", False):
            app.key("grave")
            app.console_open = True
        app.x("xdotool", "type", "--delay", "15", line)
        app.key("Return")

    def quit_and_log(self, app, shot):
        app.shot(shot)
        app.close_button()
        self.assertEqual(app.wait_exit(), 0, app.stderr)
        return app.stdout

    def recursion_case(self, autorun_line, console_line, shot):
        app = self.start(PREFS, {"autorun.lua": autorun_line})
        # The line as it is, its error shown in the console; then caught, its text kept for the test.
        self.console(app, console_line)
        # (In lines the console's input holds whole.)
        self.console(app, "ok, e = pcall(function() %s end)" % console_line)
        self.console(app, 'f = io.open("err.txt", "w") f:write(tostring(e)) f:close()')
        error = poll(lambda: app.read("err.txt"), what="the console line after the recursion")
        app.shot(shot + "_console")
        self.assertTrue(app.running())
        log = self.quit_and_log(app, shot)
        self.assertNotIn("Loaded autorun.lua", log)
        return log, error

    def test_gsub_autorun_and_wrap_console(self):
        log, error = self.recursion_case(GSUB_LINE, WRAP_LINE, "script_limits_gsub_autorun")
        # On the program's stack the engine's own limit stops the gsub recursion; the host stops the
        # nested coroutines.
        self.assertRegex(log, r"(?m)^stack overflow$")
        self.assertRegex(error, r"^console:1: C stack overflow$")

    def test_wrap_autorun_and_gsub_console(self):
        log, error = self.recursion_case(WRAP_LINE, GSUB_LINE, "script_limits_wrap_autorun")
        self.assertRegex(log, r"(?m)^autorun\.lua:1: C stack overflow$")
        self.assertRegex(error, r"^(console:1: )?stack overflow$")

    def test_memory_cap_stops_the_growing_step_function(self):
        prefs = dict(PREFS, Script={"MemoryLimit": CAP_MIB})
        app = self.start(prefs, {"autorun.lua": GROWING})

        def settled():
            text = app.read("state.txt")
            if not text:
                return None
            frames, grown, kib = (int(v) for v in text.split())
            # Grown, stopped, and what it held collected.
            return grown > 0 and kib < 32 * 1024 and frames >= 60 and (frames, grown)
        frames, grown = poll(settled, timeout=30, what="the growing step function to be stopped")
        self.assertGreater(grown, 2)
        self.assertLessEqual(grown, CAP_MIB // 16)
        peak = peak_resident_mib(app.process.pid)
        # The sanitizer build keeps freed blocks in its quarantine (256 MiB by default) before reusing them.
        quarantine = 256 if "ASAN_OPTIONS" in os.environ else 0
        self.assertLess(peak, CAP_MIB + 200 + quarantine, "peak resident size %.0f MiB" % peak)
        # The other step function still runs every frame, and the console still runs lines.
        poll(lambda: int(app.read("state.txt").split()[0]) > frames, what="frames after the stop")
        self.console(app, ALIVE_LINE)
        poll(lambda: app.read("alive.txt") == "yes", what="a console line after the stop")
        log = self.quit_and_log(app, "script_limits_memory_cap")
        self.assertEqual(len(re.findall(r"^not enough memory$", log, re.M)), 1, log[-2000:])


if __name__ == "__main__":
    unittest.main()
