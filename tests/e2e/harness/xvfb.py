"""A private Xvfb on a display number it picks itself, with XTest input and screenshots."""
import os
import subprocess
import time

from PIL import Image
from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

from harness.process import stop_process

GAME_TITLE = "Skarnholt"


class Xvfb:
    def __init__(self):
        read_end, write_end = os.pipe()
        # SDL opens the display, closes it and opens it again; were that first client the only
        # one, its leaving would reset the server under the second (-noreset keeps it as it is).
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            stop_process(self.process)
            raise RuntimeError("Xvfb did not start")
        self.name = f":{number}"
        self.connection = xdisplay.Display(self.name)
        self.root = self.connection.screen().root

    def close(self):
        self.connection.close()
        stop_process(self.process)

    def find_window(self, title=GAME_TITLE):
        """The first window of that title, searched through the whole tree, or None."""
        pending = [self.root]
        while pending:
            window = pending.pop(0)
            try:
                if window.get_wm_name() == title:
                    return window
                pending.extend(window.query_tree().children)
            except Exception:  # a window that went away while the tree was walked
                continue
        return None

    def origin(self, window):
        position = self.root.translate_coords(window, 0, 0)
        return position.x, position.y

    def move_to_corner(self, window):
        """Screen positions are then window positions: classic SDL opens its window at the
        corner, SDL 2 in the middle of the screen."""
        window.configure(x=0, y=0)
        self.connection.sync()
        for _ in range(50):
            if self.origin(window) == (0, 0):
                return
            time.sleep(0.1)
        raise AssertionError(f"the game's window stays at {self.origin(window)}, not at the screen's corner")

    def _fake(self, event, detail=0, **position):
        xtest.fake_input(self.connection, event, detail, **position)
        self.connection.sync()

    def _keycode(self, key):
        return self.connection.keysym_to_keycode(XK.string_to_keysym(key))

    def key_down(self, key):
        self._fake(X.KeyPress, self._keycode(key))

    def key_up(self, key):
        self._fake(X.KeyRelease, self._keycode(key))

    def key(self, key):
        self.key_down(key)
        self.key_up(key)

    def move_pointer(self, x, y):
        self._fake(X.MotionNotify, x=x, y=y)

    def click(self, button=1):
        self._fake(X.ButtonPress, button)
        self._fake(X.ButtonRelease, button)

    def click_at(self, x, y, button=1):
        self.move_pointer(x, y)
        time.sleep(0.1)
        self.click(button)

    def screenshot(self, width=1024, height=768):
        """The top-left corner of the screen, where the game's window stands, as RGB."""
        raw = self.root.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
        # 32-bit pixels in the server's byte order: a big-endian server sends them XRGB.
        layout = "XRGB" if self.connection.display.info.image_byte_order == X.MSBFirst else "BGRX"
        return Image.frombytes("RGB", (width, height), raw.data, "raw", layout)
