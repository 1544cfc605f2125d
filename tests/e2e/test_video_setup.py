"""The window is asked for before it is opened: double buffering, presenting at the display's
refresh and the game's icon are requested before the video mode is set (the first two cannot
be seen on software GL, so the calls the game makes are checked), and the window carries the icon."""
from Xlib import Xutil

# SDL_GL_DOUBLEBUFFER is 5, SDL_GL_SWAP_CONTROL is 16.
REQUESTS = {("attr", "5", "1"): "double buffering", ("attr", "16", "1"): "presenting at the display's refresh",
            ("icon",): "the window's icon"}


def has_icon(xvfb, window):
    """A window manager takes the icon from either of two properties: classic SDL sets a pixmap
    in WM_HINTS, SDL 2 an image in _NET_WM_ICON."""
    hints = window.get_wm_hints()
    net_icon = window.get_full_property(xvfb.connection.intern_atom("_NET_WM_ICON"), 0)
    return bool(hints and hints.flags & Xutil.IconPixmapHint) or bool(net_icon and len(net_icon.value) > 2)


def test_video_setup(game, xvfb):
    window = game.start(SDL_AUDIODRIVER="dummy")
    game.wait_frames(3)
    icon = has_icon(xvfb, window)
    game.quit_expecting_zero()
    assert icon, "the window has no icon"

    calls = [(record.kind, *record.args) for record in game.probe.refresh()]
    assert ("videomode",) in calls, "the probe saw no video mode being set"
    for request, what in REQUESTS.items():
        assert request in calls, f"no request for {what}"
        assert calls.index(request) < calls.index(("videomode",)), f"{what} is requested only after the video mode is set"
