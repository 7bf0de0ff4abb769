"""A script window on the game screen, driven through the X server.

autorun.lua in the data directory opens a window with a button, a check box and a text box; a click on
the button runs its action, Escape asks the script to close the window, and the script's clipboard
round trip goes through the X server.

  SABLIX_BINARY=build/sablix SABLIX_XTOOL=build/tests/xtool python3 tests/gui/test_script.py
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sablixgui import Sablix, XServer, poll  # noqa: E402

AUTORUN = r"""
local calls = {}
local function note(name)
    calls[#calls + 1] = name
    local f = io.open("calls.txt", "w") f:write(table.concat(calls, ",")) f:close()
end
w = Window(200, 120, 220, 130)
b = Button(20, 20, 90, 20, "Press me")
b:action(function(self) self:text("Pressed") note("button") end)
c = Checkbox(20, 50, 90, 16, "Tick")
c:action(function(self, checked) note("check:" .. tostring(checked)) end)
t = Textbox(20, 80, 150, 16, "", "Type here")
w:addComponent(b) w:addComponent(c) w:addComponent(t)
w:onKeyPress(function(key) if key == 27 then note("key:escape") end end)
w:onTryExit(function() note("tryexit") ui.closeWindow(w) end)
ui.showWindow(w)
plat.clipboardPaste("sablix clip \u{e9}")
local f = io.open("clip.txt", "w") f:write(plat.clipboardCopy()) f:close()
"""

WHITE = (255, 255, 255)
PREFS = {"Simulation": {"EdgeMode": 1}}


class ScriptTest(unittest.TestCase):
    def test_script_window(self):
        server = XServer()
        self.addCleanup(server.stop)
        app = Sablix(server, (), PREFS, {"autorun.lua": AUTORUN})
        self.addCleanup(app.stop)
        app.wait_window()
        w = app.window
        # The window's white outline at its corner, and the button's frame inside it.
        app.wait_pixel(200, 120, lambda p: p == WHITE, "the script window's outline")
        self.assertEqual(poll(lambda: app.read("clip.txt"), what="the clipboard round trip"), "sablix clip \u00e9")
        app.shot("script_window")
        app.x("xdotool", "mousemove", "--window", w, "265", "150", "click", "1")
        poll(lambda: app.read("calls.txt") == "button", what="the button's action")
        app.x("xdotool", "mousemove", "--window", w, "228", "178", "click", "1")
        poll(lambda: app.read("calls.txt") == "button,check:true", what="the check box's action")
        app.shot("script_window_pressed")
        app.key("Escape")
        poll(lambda: app.read("calls.txt") == "button,check:true,key:escape,tryexit", what="the close hooks")
        # Closed: the game screen shows again where the window was.
        app.wait_pixel(200, 120, lambda p: p != WHITE, "the window to close")
        app.shot("script_window_closed")


if __name__ == "__main__":
    unittest.main()
