"""The screens the game screen opens, as a person reaches them: the online save browser against the loopback
fixture (a save's preview, then the save on the field; the browser keeping its search when closed and
reopened), the simulation and render options, the stamps
browser and the local save browser; on a first run, the desktop-integration question.

  SABLIX_BINARY=build/sablix SABLIX_XTOOL=build/tests/xtool python3 tests/gui/test_screens.py [ScreensTest.test_x]
"""
import os
import stat
import sys
import tempfile
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sablixgui import EDGE_WALL, FIXTURES, ScreenCase, poll  # noqa: E402

# The bottom bar's buttons (centres): the save browser at the left end, the simulation and render
# options right of the login button.
SEARCH_BUTTON = (9, 415)
OPTIONS_BUTTON = (588, 415)
RENDER_BUTTON = (604, 415)
# The save browser's page row: "Next" at the right end, "Prev" (shown from page 2 on) at the left; a spot
# of the browser over no widget, for screenshots without a hover.
NEXT_BUTTON = (600, 414)
SORT_BUTTON = (519, 18)
SORT_BUTTON_INSIDE = (491, 24)
PREV_BUTTON = (2, 414)
QUIET_SPOTS = (("624", "2"), ("625", "2"))


def read(path):
    if not os.path.exists(path):
        return ""
    with open(path) as f:
        return f.read()


def stand_in_tools(*names):
    """A folder of stand-ins for the named commands, each appending its name and arguments to one record
    file; returns the folder and the record's path."""
    tools = tempfile.mkdtemp(prefix="sablix-xdg-")
    record = os.path.join(tools, "calls")
    for name in names:
        path = os.path.join(tools, name)
        with open(path, "w") as f:
            f.write('#!/bin/sh\necho "%s $*" >> "%s"\n' % (name, record))
        os.chmod(path, stat.S_IRWXU)
    return tools, record


def dark(p):
    return max(p) < 60


class ScreensTest(ScreenCase):
    def logged(self, *texts):
        """The requests the fixture received so far whose request line holds each of the texts."""
        found = []
        for name in sorted(os.listdir(self.fixture_log)):
            if not name.endswith(".req"):
                continue  # still being written
            with open(os.path.join(self.fixture_log, name), "rb") as f:
                line = f.readline().decode("latin-1")
            if all(text in line for text in texts):
                found.append(line.strip())
        return found

    def rest_pointer(self, app):
        """The pointer over no widget of the save browser, after crossing the Prev button (which can be
        left marked as hovered when it appears under a pointer that has not moved since), so that no
        button shows its hover in the screenshots."""
        for spot in ((str(PREV_BUTTON[0]), str(PREV_BUTTON[1])),) + QUIET_SPOTS:
            app.x("xdotool", "mousemove", "--window", app.window, *spot)

    def settled_shot(self, app, name):
        """A screenshot once two in a row agree (pictures still arriving change it), as bytes."""
        previous = [None]

        def same():
            with open(app.shot(name), "rb") as f:
                now = f.read()
            steady = now == previous[0]
            previous[0] = now
            return now if steady else None
        return poll(same, what="the screen %s to settle" % name)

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
        # The front page: the tag cloud, then three rows of five saves, save 1 first; its thumbnail's frame
        # at x = 7.
        app.wait_pixel(7, 150, lambda p: not dark(p), "the save browser's first save button")
        app.wait_pixel(600, 414, lambda p: not dark(p), "the browser's page row")
        app.shot("screens_browser")
        self.click(app, 63, 167)
        # The preview (516 x 342, centred): its white frame, then the save's picture with its sand.
        app.wait_pixel(56, 200, lambda p: p == (255, 255, 255), "the save preview's frame")
        app.wait_pixel(130, 190, lambda p: p[0] > 200 and p[1] > 150 and p[2] < 200, "the preview's picture")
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

    def test_browser_kept_between_openings(self):
        port = self.start_fixture()
        self.fixture(port, "/fixture/mode/catalogue")
        app = self.start(["proxy:127.0.0.1:" + port])
        self.wait_game(app)
        self.click(app, *SEARCH_BUTTON)
        app.wait_pixel(7, 150, lambda p: not dark(p), "the save browser's first save button")
        # The search box has the focus: "sand" and Enter. A search shows no tag cloud, so the first save
        # button's frame moves up to where the front page is dark.
        app.x("xdotool", "type", "--delay", "20", "sand")
        app.key("Return")
        app.wait_pixel(7, 60, lambda p: not dark(p), "the saves found for sand")
        poll(lambda: self.logged("Start=0&Count=20&Search_Query=sand"), what="the search for sand")
        # Newest first ("By date"), then the next page.
        self.click(app, *SORT_BUTTON)
        poll(lambda: self.logged("Start=0&", "sand", "date"), what="the search sorted by date")
        # The sort button, disabled while a list loads, shows itself toggled (white) once it has loaded.
        app.wait_pixel(*SORT_BUTTON_INSIDE, lambda p: p == (255, 255, 255), "the saves sorted by date")
        self.click(app, *NEXT_BUTTON)
        poll(lambda: self.logged("Start=20&", "sand", "date"), what="the second page")
        app.wait_pixel(*PREV_BUTTON, lambda p: not dark(p), "the Prev button of the second page")
        self.rest_pointer(app)
        # The thumbnails of the first and the last save (each a gradient of its own) in place.
        app.wait_pixel(40, 60, lambda p: not dark(p), "the first save's thumbnail")
        app.wait_pixel(540, 345, lambda p: not dark(p), "the last save's thumbnail")
        before = self.settled_shot(app, "screens_browser_sand_page2")
        listed = self.logged("/Browse")
        app.key("Escape")
        app.wait_pixel(0, 0, lambda p: p == EDGE_WALL, "the game screen")
        self.click(app, *SEARCH_BUTTON)
        app.wait_pixel(0, 0, dark, "the save browser again")
        # Drawn, it takes input again (a move right after the switch would be dropped): the pointer off
        # the Prev button that the click left it on.
        app.wait_pixel(7, 60, lambda p: not dark(p), "the first save button")
        self.rest_pointer(app)
        # The same query, sort, page and list as when it closed, pixel for pixel, and nothing asked again.
        poll(lambda: open(app.shot("screens_browser_reopened"), "rb").read() == before,
             what="the browser as it was closed")
        self.assertEqual(self.logged("/Browse"), listed)
        app.close_button()
        self.assertEqual(app.wait_exit(), 0)

    def test_sign_link_browser_preview_open(self):
        # The same way in without the bottom bar: a sign whose text is a search link.
        port = self.start_fixture()
        self.fixture(port, "/fixture/mode/catalogue")
        with open(os.path.join(FIXTURES, "save123.kvs"), "rb") as f:
            self.fixture(port, "/fixture/save/1", f.read())
        app = self.start(["proxy:127.0.0.1:" + port])
        self.wait_game(app)
        w = app.window
        # The tools menu (second lowest but two in the menu column) opens as the mouse passes; its second
        # tool is the sign tool.
        app.x("xdotool", "mousemove", "--window", w, "620", "354", "mousemove", "--window", w, "620", "351")
        app.wait_pixel(247, 394, lambda p: not dark(p), "the tools menu")
        self.click(app, 278, 394)
        self.click(app, 300, 200)
        # "New sign": its frame's left edge at x = 189.
        app.wait_pixel(189, 212, lambda p: p == (200, 200, 200), "the sign window")
        app.x("xdotool", "type", "--delay", "10", "{s:sand|Find sand}")
        app.key("Return")
        app.wait_pixel(189, 212, dark, "the sign window to close")
        app.wait_pixel(274, 189, lambda p: not dark(p), "the sign's box")
        app.shot("screens_sign")
        # The right button follows the link (the left one would edit the sign).
        app.x("xdotool", "mousemove", "--window", w, "300", "189", "click", "3")
        # A search shows no tag cloud: four rows of five saves from the top, save 1 first.
        app.wait_pixel(7, 60, lambda p: not dark(p), "the save browser's first save button")
        app.wait_pixel(600, 414, lambda p: not dark(p), "the browser's page row")
        app.shot("screens_sign_browser")
        self.click(app, 63, 75)
        app.wait_pixel(56, 200, lambda p: p == (255, 255, 255), "the save preview's frame")
        # Loaded: the save's picture shows its sand (the Open button waits for the save).
        app.wait_pixel(130, 190, lambda p: p[0] > 200 and p[1] > 150 and p[2] < 200, "the preview's picture")
        app.shot("screens_sign_preview")
        self.click(app, 81, 373)  # "Open"
        app.wait_pixel(60, 140, lambda p: p[0] > 200 and p[1] > 150 and p[2] < 200, "the save's sand")
        app.wait_pixel(180, 145, lambda p: p[2] > 150 and p[0] < 100, "the save's water")
        app.shot("screens_sign_opened")
        app.key("ctrl+z")
        app.wait_pixel(60, 140, dark, "the field from before the save")
        app.wait_pixel(274, 189, lambda p: not dark(p), "the sign back on the field")
        app.close_button()
        self.assertEqual(app.wait_exit(), 0)

    def test_options_and_render_options(self):
        app = self.start()
        self.wait_game(app)
        white = lambda p: p == (255, 255, 255)
        self.click(app, *OPTIONS_BUTTON)
        # "Simulation Options": its frame's left edge at x = 164.
        app.wait_pixel(164, 200, white, "the options window")
        app.shot("screens_options")
        app.key("Escape")
        app.wait_pixel(164, 200, dark, "the options window to close")
        self.click(app, *RENDER_BUTTON)
        # The render options: a strip of check boxes across the bottom, the first ticked.
        app.wait_pixel(9, 396, white, "the render options")
        app.shot("screens_render_options")
        app.key("Escape")
        app.wait_pixel(9, 396, dark, "the render options to close")
        app.close_button()
        self.assertEqual(app.wait_exit(), 0)

    def test_stamps_and_local_browser(self):
        app = self.start()
        self.wait_game(app)
        w = app.window
        # Something to keep: a line of the left tool's element (DUST), then S and a drag round it makes a stamp.
        app.key("space")
        app.x("xdotool", "mousemove", "--window", w, "100", "200", "keydown", "shift", "mousedown", "1",
              "mousemove", "--window", w, "200", "200", "mousemove", "--window", w, "300", "200",
              "mouseup", "1", "keyup", "shift")
        app.wait_pixel(200, 200, lambda p: not dark(p), "the line")
        app.key("s")
        app.x("xdotool", "mousemove", "--window", w, "90", "190", "mousedown", "1",
              "mousemove", "--window", w, "200", "205", "mousemove", "--window", w, "310", "210", "mouseup", "1")
        stamps = os.path.join(app.data, "stamps")
        poll(lambda: os.path.isdir(stamps) and any(n.endswith(".stm") for n in os.listdir(stamps)),
             what="the stamp file")
        app.x("xdotool", "mousemove", "--window", w, "300", "300")
        app.key("k")
        # The stamps browser: the stamp's button at the top left, its frame's left edge at x = 15.
        app.wait_pixel(15, 80, lambda p: not dark(p), "the stamps browser's stamp")
        app.shot("screens_stamps")
        # Chosen, the stamp follows the mouse for placing; a click puts a second line on the field.
        self.click(app, 62, 84)
        app.wait_pixel(0, 0, lambda p: p == EDGE_WALL, "the stamps browser to close")
        self.click(app, 400, 300)
        app.x("xdotool", "mousemove", "--window", w, "300", "100")
        app.wait_pixel(400, 300, lambda p: not dark(p), "the placed stamp")
        app.shot("screens_stamp_placed")
        # The local save browser lists what lies in "Saves": put save 123 there.
        os.makedirs(os.path.join(app.data, "Saves"), exist_ok=True)
        with open(os.path.join(FIXTURES, "save123.kvs"), "rb") as f, \
                open(os.path.join(app.data, "Saves", "demo.kvs"), "wb") as out:
            out.write(f.read())
        self.click(app, *SEARCH_BUTTON, modifier="ctrl")
        # "Save Browser": its frame's left edge at x = 89.
        app.wait_pixel(89, 200, lambda p: p == (255, 255, 255), "the local save browser")
        app.shot("screens_local_browser")
        self.click(app, 147, 137)  # "demo"
        app.wait_pixel(60, 140, lambda p: p[0] > 200 and p[1] > 150 and p[2] < 200, "the save's sand")
        app.shot("screens_local_opened")
        app.close_button()
        self.assertEqual(app.wait_exit(), 0)

    def answer_install_question(self, app, record, message, shot, question_shot=None):
        """Accepts the desktop-integration question with Return, waits for the stand-in tools' last call and
        for the message that follows, takes its picture, dismisses it and closes the program."""
        # The question: a prompt frame across the middle row.
        app.wait_pixel(189, 212, lambda p: p == (200, 200, 200), "the desktop-integration question")
        if question_shot:
            app.shot(question_shot)
        app.key("Return")
        poll(lambda: "forceupdate" in read(record), what="the stand-in tools' calls")
        # The message: a frame crossing the middle row at x = 214.
        app.wait_pixel(214, 212, lambda p: p == (200, 200, 200), message)
        app.shot(shot)
        app.key("Return")
        app.wait_pixel(214, 212, lambda p: p != (200, 200, 200), "the message to go")
        app.close_button()
        self.assertEqual(app.wait_exit(), 0, app.stderr)

    def test_first_run_install_question(self):
        # Stand-ins for the desktop's tools record what they were asked to do.
        tools, record = stand_in_tools("xdg-desktop-menu", "xdg-mime", "xdg-icon-resource")
        app = self.start(prefs=None, path=tools + os.pathsep + os.environ["PATH"])
        # "Success" / "Installation completed".
        self.answer_install_question(app, record, "the success message", "screens_install_done",
                                     question_shot="screens_install_question")
        self.assertIn("xdg-mime default sablix-sbx-sbxsave.desktop x-scheme-handler/sbxsave", read(record))

    def test_first_run_install_without_xdg_mime(self):
        # The program's search path holds stand-ins for two of the three tools and nothing else.
        tools, record = stand_in_tools("xdg-desktop-menu", "xdg-icon-resource")
        app = self.start(prefs=None, path=tools)
        # "Could not install" with the reason.
        self.answer_install_question(app, record, "the error message", "screens_install_without_xdg_mime")


if __name__ == "__main__":
    unittest.main()
