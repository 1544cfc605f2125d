"""Start-up opens the 1024 x 768 window titled Skarnholt and prints its messages in the order of
its steps, the banner first; Escape acts on release, and the game ends with status 0."""
import re

# The model reader's trace of each line and face: its own tests pin it.
TRACE = re.compile(r"^('.*' in scene code at line [0-9]+: |face [0-9]+: )")
# Banner, music, model with its material and texture, floor texture, font; counts as N.
STEPS = [" 0.5b", "Loading music", "Loading talo.obj", "talo.mtl", "Number of vertices: N",
         "Number of vertex normals: N", "Number of texture coordinates: N", "Number of faces: N",
         "Loading talo.bmp", "Loading floor.bmp", "Loading font"]


def test_start_and_quit(game, xvfb):
    window = game.start(SDL_AUDIODRIVER="dummy")
    geometry = window.get_geometry()
    assert (geometry.width, geometry.height) == (1024, 768), f"the window is {geometry.width}x{geometry.height}"

    xvfb.key_down("Escape")
    # Frames enough for the press to be taken, on a fast machine or a slow one.
    game.await_frames(5)
    assert game.presenting_frames(), "pressing Escape ended the game; only releasing it should"
    xvfb.key_up("Escape")
    assert game.wait_exit(30) == 0, f"the game ended with status {game.status} after Escape, not 0"

    lines = game.stdout().splitlines()
    steps = [re.sub(r"^(Number of [a-z ]+): [0-9]+$", r"\1: N", line) for line in lines if not TRACE.match(line)]
    assert steps == STEPS, "start-up messages out of order"
    # The trace belongs to the model's step: all of it between the model's first line and the floor's.
    model, floor = lines.index("Loading talo.obj"), lines.index("Loading floor.bmp")
    traced = [number for number, line in enumerate(lines) if TRACE.match(line)]
    assert traced and model < min(traced) and max(traced) < floor, \
        "the model's trace is not all between 'Loading talo.obj' and 'Loading floor.bmp'"
