"""Runaway scripts in the real program: recursions through the C stack, a script that keeps what it
allocates and built-ins made their own metamethods are stopped as script errors, and the program runs on
and quits with status 0; a SIGTERM ends a program whose script hangs.

  SABLIX_BINARY=build/sablix SABLIX_XTOOL=build/tests/xtool python3 tests/gui/test_script_limits.py
"""
import os
import re
import signal
import sys
import time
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


# Built-ins as their own metamethods: (name, line, the end of the error it stops with). Before, the
# tostring rows looped inside the engine out of the time limit's reach and the pcall rows crashed; the
# pcall rows raise what the innermost pcall caught.
RUNAWAYS = [
    ("tostring", "local t = setmetatable({}, {__tostring = tostring}) s = tostring(t)", "C stack overflow"),
    ("format", 'local t = setmetatable({}, {__tostring = tostring}) s = string.format("%s", t)', "C stack overflow"),
    ("len", "local u = newproxy(true) getmetatable(u).__len = tostring getmetatable(u).__tostring = tostring s = #u",
     "C stack overflow"),
    ("pcall", "local t = setmetatable({}, {__call = pcall}) error(select(-1, t()), 0)", "stack overflow"),
    ("xpcall", "local t = setmetatable({}, {__call = xpcall}) local h = {} for i = 1, 200 do h[i] = tostring end "
     "error(select(-1, t(unpack(h))), 0)", "bad argument #2 to '?' (function expected, got no value)"),
]
LIMIT_SECONDS = 3.0


def runaway_steps():
    """An autorun.lua that runs each line once in a step function of its own, ten frames apart, writes
    steps.txt when all have run, and ends with the first line itself."""
    lines = ["local frame = 0", "sbx.register_step(function() frame = frame + 1 end)"]
    for k, (_, line, _) in enumerate(RUNAWAYS):
        lines.append("sbx.register_step(function() if frame == %d then %s end end)" % (10 * (k + 1), line))
    lines.append('sbx.register_step(function() if frame == %d then local f = io.open("steps.txt", "w") '
                 'f:write("done") f:close() end end)' % (10 * (len(RUNAWAYS) + 1)))
    lines.append(RUNAWAYS[0][1])
    return "\n".join(lines) + "\n"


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

    def test_builtin_runaways_end_in_errors(self):
        app = self.start(PREFS, {"autorun.lua": runaway_steps()})
        poll(lambda: app.read("steps.txt") == "done", what="the step functions' lines to have run")
        for k, (name, line, _) in enumerate(RUNAWAYS):
            self.console(app, line)
            began = time.monotonic()
            alive = 'f = io.open("alive.txt", "w") f:write("%d") f:close()' % k
            self.console(app, alive)
            typed = time.monotonic() - began
            poll(lambda: app.read("alive.txt") == str(k), what="the console line after " + name)
            # The later line's own typing time aside, the runaway took less than the limit and a second.
            self.assertLess(time.monotonic() - began - typed, LIMIT_SECONDS + 1, name)
        app.shot("script_limits_builtin_runaways")
        self.assertTrue(app.running())
        log = self.quit_and_log(app, "script_limits_builtin_runaways_quit")
        self.assertNotIn("Loaded autorun.lua", log)
        # Each step function's line once and autorun.lua's (the first row) once, each logged as its error
        # (with the position of a script line in front where one raised it); never "not responding".
        for _, _, end in RUNAWAYS:
            expected = sum(1 for row in RUNAWAYS if row[2] == end) + (end == RUNAWAYS[0][2])
            found = re.findall(r"(?m)^(?:\S+:\d+: )?%s$" % re.escape(end), log)
            self.assertEqual(len(found), expected, "%s in\n%s" % (end, log))
        self.assertNotIn("Script not responding", log)

    def sigterm_case(self, hang, status, within, shot):
        prefs = dict(PREFS, Marker="kept")
        autorun = ('local frame = 0 sbx.register_step(function() frame = frame + 1 if frame == 20 then '
                   'local f = io.open("hanging.txt", "w") f:write("yes") f:close() %s end end)' % hang)
        app = self.start(prefs, {"autorun.lua": autorun})
        poll(lambda: app.read("hanging.txt") == "yes", what="the step function to hang")
        app.shot(shot)
        # What the program writes from here is its own tree: the file it read is gone.
        with open(os.path.join(app.data, "sablix.pref"), "w") as f:
            f.write("{}")
        began = time.monotonic()
        app.signal(signal.SIGTERM)
        self.assertEqual(app.wait_exit(timeout=30), status, app.stderr)
        self.assertLess(time.monotonic() - began, within)
        written = app.prefs()
        self.assertEqual(written.get("Marker"), "kept")
        self.assertEqual(written["Simulation"]["EdgeMode"], 1)
        return app

    def test_sigterm_ends_a_program_whose_script_hangs(self):
        # A loop of bytecodes: the time limit's prompt runs the main loop, which takes the quit.
        self.sigterm_case("while true do end", 0, LIMIT_SECONDS + 3, "script_limits_sigterm_loop")
        # Backtracking inside the pattern matcher, which asks the limit as it goes: the same.
        self.sigterm_case('string.find(string.rep("a", 3000), string.rep("a-", 6) .. "b")', 0, LIMIT_SECONDS + 3,
                          "script_limits_sigterm_matcher")
        # A sleep inside a C function, out of the limit's reach: the watch ends the program after its
        # patience, with the preferences written and the signal's status.
        self.sigterm_case('require("socket").sleep(60)', 128 + signal.SIGTERM, 5 + 3, "script_limits_sigterm_sleep")


if __name__ == "__main__":
    unittest.main()
