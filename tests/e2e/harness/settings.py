"""Where the end-to-end tests find the game, its tools and its source, from CTest's environment."""
import os
from dataclasses import dataclass
from pathlib import Path


@dataclass(frozen=True)
class Settings:
    game_dir: Path
    tools_dir: Path
    source_dir: Path
    # Bounds that tell a hung game from a slow one stretch by this factor on a processor that
    # runs the game many times slower (an emulated one; see scripts/test-arch.sh).
    time_scale: int

    @staticmethod
    def from_environment():
        source = Path(os.environ.get("SKARNHOLT_SOURCE_DIR", Path(__file__).resolve().parents[3]))
        game = Path(os.environ.get("SKARNHOLT_GAME_DIR", source / "build" / "game")).resolve()
        tools = Path(os.environ.get("SKARNHOLT_TOOLS_DIR", game.parent / "test-tools"))
        return Settings(game, tools, source, int(os.environ.get("SKARNHOLT_TEST_TIME_SCALE", "1")))

    @property
    def build_dir(self):
        return self.game_dir.parent

    @property
    def probe_library(self):
        return self.tools_dir / "libgame_probe.so"
