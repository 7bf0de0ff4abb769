"""Playing on the game screen through the X server: pick an element, draw, pause, undo.

  SABLIX_BINARY=build/sablix SABLIX_XTOOL=build/tests/xtool python3 tests/gui/test_game.py
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sablixgui import Sablix, XServer, poll  # noqa: E402

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures")

EDGE_WALL = (128, 128, 128)
PREFS = {"Simulation": {"EdgeMode": 1}}


def lit(p):
    return max(p) >= 60


class GameTest(unittest.TestCase):
    def start_game(self):
        """The program on a display of its own, its game screen up and the introduction text off."""
        server = XServer()
        self.addCleanup(server.stop)
        app = Sablix(server, (), PREFS)
        self.addCleanup(app.stop)
        app.wait_window()
        app.wait_pixel(0, 0, lambda p: max(p) > 60, "the game screen's first frame")
        app.key("F1")
        app.wait_pixel(0, 0, lambda p: p == EDGE_WALL, "the field without the introduction")
        return app

    def test_draw_pause_undo(self):
        app = self.start_game()
        w = app.window
        app.key("space")  # paused: what is drawn stays where it was drawn
        # The lowest menu button opens its menu as the mouse passes; its first tool sits at the right.
        app.x("xdotool", "mousemove", "--window", w, "620", "383")
        app.x("xdotool", "mousemove", "--window", w, "620", "380")
        app.x("xdotool", "mousemove", "--window", w, "588", "394", "click", "1")
        before = app.shot("game_before_line")
        self.assertTrue(all(not lit(app.pixel(x, 200)) for x in range(100, 301, 20)))
        # Shift+drag: a straight line from (100, 200) to (300, 200).
        app.x("xdotool", "mousemove", "--window", w, "100", "200", "keydown", "shift", "mousedown", "1",
              "mousemove", "--window", w, "200", "200", "mousemove", "--window", w, "300", "200",
              "mouseup", "1", "keyup", "shift")
        app.wait_pixel(300, 200, lit, "the end of the line")
        drawn = app.shot("game_line")
        self.assertTrue(all(lit(app.pixel(x, 200)) for x in range(100, 301, 10)))
        self.assertFalse(lit(app.pixel(350, 200)))
        self.assertFalse(lit(app.pixel(200, 250)))
        app.key("ctrl+z")
        app.wait_pixel(200, 200, lambda p: not lit(p), "the undone line")
        app.shot("game_undone")
        self.assertTrue(all(not lit(app.pixel(x, 200)) for x in range(100, 301, 20)))
        print(before, drawn)

    def test_console_runs_a_line(self):
        app = self.start_game()
        app.key("space")  # paused, so the new particle stays where the line puts it
        self.assertFalse(lit(app.pixel(300, 250)))
        app.key("grave")
        app.x("xdotool", "type", "--delay", "20", "sim.partCreate(-1, 300, 250, 1)")
        app.key("Return")
        # The console keeps the line with its result (the new particle's index) in its history.
        app.shot("console_line")
        app.key("grave")
        app.wait_pixel(300, 250, lit, "the particle the console line made")
        app.shot("console_particle")

    def test_bottom_bar_pause(self):
        app = self.start_game()
        w = app.window
        # The pause button (613, 408, 15 x 15) is dark while running; a click turns it white and pauses.
        inside = (615, 421)
        self.assertLess(max(app.pixel(*inside)), 60)
        app.shot("game_bottom_bar_running")
        app.x("xdotool", "mousemove", "--window", w, "620", "415", "click", "1")
        app.wait_pixel(*inside, lambda p: min(p) > 200, "the pause button pressed in")
        # Paused: DUST drawn in the middle of the field stays where it was put.
        app.x("xdotool", "mousemove", "--window", w, "620", "383")
        app.x("xdotool", "mousemove", "--window", w, "620", "380")
        app.x("xdotool", "mousemove", "--window", w, "588", "394", "click", "1")
        app.x("xdotool", "mousemove", "--window", w, "300", "150", "click", "1")
        app.wait_pixel(300, 150, lit, "the dust under the cursor")
        app.x("xdotool", "mousemove", "--window", w, "300", "300")
        app.shot("game_bottom_bar_paused")
        self.assertTrue(lit(app.pixel(300, 150)))
        # The same click runs the field again: the dust falls away from where it was.
        app.x("xdotool", "mousemove", "--window", w, "620", "415", "click", "1")
        app.wait_pixel(*inside, lambda p: max(p) < 60, "the pause button out again")
        app.x("xdotool", "mousemove", "--window", w, "300", "300")
        app.wait_pixel(300, 150, lambda p: not lit(p), "the dust falling")

    def test_element_search(self):
        app = self.start_game()
        w = app.window
        app.key("space")
        # The search window (236 x 302, centred: its frame's left edge at x = 196) opens on E.
        app.key("e")
        app.wait_pixel(196, 200, lambda p: p == (255, 255, 255), "the element search window")
        app.x("xdotool", "type", "--delay", "50", "dmnd")
        # One result left: the second grid place (x = 196 + 41) is empty again.
        app.wait_pixel(196 + 41 + 15, 61 + 50 + 9, lambda p: max(p) < 40, "the grid narrowed to one result")
        app.shot("game_element_search")
        app.key("Return")
        app.wait_pixel(196, 200, lambda p: p != (255, 255, 255), "the search window closed")
        app.x("xdotool", "mousemove", "--window", w, "300", "150", "click", "1")
        app.wait_pixel(300, 150, lit, "the diamond under the cursor")
        app.x("xdotool", "mousemove", "--window", w, "300", "300")
        app.shot("game_element_search_drawn")
        self.assertEqual(app.pixel(300, 150), (204, 255, 255))

    def test_property_tool_from_the_bar(self):
        app = self.start_game()
        w = app.window
        app.key("space")
        # Dust (the left button's tool at start) to write on.
        app.x("xdotool", "mousemove", "--window", w, "300", "150", "click", "1")
        app.wait_pixel(300, 150, lit, "the dust under the cursor")
        # The Tools menu's button (613, 344) opens its bar as the mouse passes; PROP is its tenth tool,
        # at x = 573 - 31 * 9.
        app.x("xdotool", "mousemove", "--window", w, "620", "353")
        app.x("xdotool", "mousemove", "--window", w, "620", "351")
        app.x("xdotool", "mousemove", "--window", w, "309", "394", "click", "1")
        # The property window (200 x 87, centred: its frame's left edge at x = 214) opens at once.
        frame = (200, 200, 200)
        app.wait_pixel(214, 200, lambda p: p == frame, "the property window")
        app.shot("game_property_window")
        app.x("xdotool", "type", "--delay", "50", "DMND")
        app.key("Return")
        app.wait_pixel(214, 200, lambda p: p != frame, "the property window closed")
        # A click on the dust writes the chosen type: it becomes diamond, as the sample line then says.
        app.x("xdotool", "mousemove", "--window", w, "300", "150", "click", "1")
        app.wait_pixel(300, 150, lambda p: p == (204, 255, 255), "the dust turned to diamond")
        app.x("xdotool", "mousemove", "--window", w, "300", "151")
        app.shot("game_property_written")

    def test_unreadable_files_in_the_data_directory(self):
        app = self.start_game()
        w = app.window
        app.key("space")
        # A stamp of a line of dust (the left tool at start): S, then a drag round the line.
        app.x("xdotool", "mousemove", "--window", w, "100", "200", "keydown", "shift", "mousedown", "1",
              "mousemove", "--window", w, "200", "200", "mousemove", "--window", w, "300", "200",
              "mouseup", "1", "keyup", "shift")
        app.wait_pixel(200, 200, lit, "the line")
        app.key("s")
        app.x("xdotool", "mousemove", "--window", w, "90", "190", "mousedown", "1",
              "mousemove", "--window", w, "200", "205", "mousemove", "--window", w, "310", "210", "mouseup", "1")
        stamps = os.path.join(app.data, "stamps")
        made = poll(lambda: [n for n in os.listdir(stamps) if n.endswith(".stm")] if os.path.isdir(stamps) else None,
                    what="the stamp file")
        # The stamp's file turns into a directory: the stamps browser shows the stamp as unreadable.
        path = os.path.join(stamps, made[0])
        os.remove(path)
        os.mkdir(path)
        app.x("xdotool", "mousemove", "--window", w, "300", "300")
        app.key("k")
        # The stamp's button at the top left (its frame's left edge at x = 15), saying it cannot be loaded.
        app.wait_pixel(15, 80, lit, "the stamps browser's stamp")
        shot = app.shot("game_stamp_is_a_directory")
        app.key("Escape")
        app.wait_pixel(0, 0, lambda p: p == EDGE_WALL, "the stamps browser to close")
        # A FIFO among the local saves is not listed: the browser lists the real save beside it and opens it.
        saves = os.path.join(app.data, "Saves")
        os.makedirs(saves, exist_ok=True)
        os.mkfifo(os.path.join(saves, "fifo.kvs"))
        with open(os.path.join(FIXTURES, "save123.kvs"), "rb") as f, open(os.path.join(saves, "demo.kvs"), "wb") as out:
            out.write(f.read())
        app.x("xdotool", "mousemove", "--window", w, "9", "415", "keydown", "ctrl", "click", "1", "keyup", "ctrl")
        app.wait_pixel(89, 200, lambda p: p == (255, 255, 255), "the local save browser")
        sand = lambda p: p[0] > 200 and p[1] > 150 and p[2] < 200  # noqa: E731
        app.wait_pixel(125, 152, sand, "the listed save's thumbnail")
        listed = app.shot("game_local_browser_beside_a_fifo")
        app.x("xdotool", "mousemove", "--window", w, "147", "137", "click", "1")
        app.wait_pixel(60, 140, sand, "the save's sand")
        app.shot("game_local_save_opened")
        app.close_button()
        self.assertEqual(app.wait_exit(), 0)
        self.assertIn(made[0], app.stderr)
        print(shot, listed)


if __name__ == "__main__":
    unittest.main()
