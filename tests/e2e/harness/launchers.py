"""How the game is started: each launcher gives the command that runs it from a scratch folder
holding its assets, and the folder those assets are copied from. A new way to start it (another
architecture's emulator, a Windows build under Wine) is one more class here and one more name
in LAUNCHERS; the tests stay as they are."""
import os
import subprocess
from pathlib import Path


class Launcher:
    # A Linux program, into which the probe can be preloaded.
    probed = True

    def finish(self):
        """Ends whatever the launcher left running beside the game, once the game has ended."""


class BuildFolderLauncher(Launcher):
    """The game as built: the program in the build's game folder, run in the scratch folder."""
    name = "build"

    def __init__(self, settings):
        self.program = settings.game_dir / "skarnholt"
        self.assets = settings.game_dir

    def command(self, scratch):
        return [str(self.program)], {}


class InstalledLauncher(Launcher):
    """The installed game through its launcher script: pointed at the scratch folder, or, with
    own_data, at the data folder it was installed with."""
    name = "installed"

    def __init__(self, settings, prefix=None, own_data=False):
        prefix = Path(prefix or os.environ.get("SKARNHOLT_INSTALL_PREFIX", "/usr"))
        self.program = prefix / "games" / "skarnholt"
        self.assets = prefix / "share" / "games" / "skarnholt"
        self.own_data = own_data

    def command(self, scratch):
        return [str(self.program)], {} if self.own_data else {"SKARNHOLT_DATA": str(scratch)}


class ReadOnlyMountLauncher(Launcher):
    """Another launcher's game in a mount namespace of its own, where its folder is mounted
    read-only: root writes through missing write bits, a read-only bind mount stops it too."""
    SCRIPT = ('mount --bind "$1" "$1" && mount -o remount,ro,bind "$1" "$1" && cd "$1" && '
              'shift && exec "$@"')

    def __init__(self, inner):
        self.inner = inner
        self.name = inner.name
        self.assets = inner.assets
        self.probed = inner.probed

    def command(self, scratch):
        argv, env = self.inner.command(scratch)
        return ["unshare", "-m", "sh", "-c", self.SCRIPT, "_", str(scratch), *argv], env

    def finish(self):
        self.inner.finish()


class WineLauncher(Launcher):
    """The Windows build's game under Wine, in the Wine prefix of its build (made by
    scripts/test-windows.sh). Windows finds the DLLs beside the program, so only the assets go
    to the scratch folder. No Linux library can be preloaded into a Windows program: the tests
    judge it by the screen, the captured audio and the wall clock."""
    name = "windows"
    probed = False

    def __init__(self, settings):
        build = Path(os.environ.get("SKARNHOLT_WINDOWS_BUILD_DIR", settings.source_dir / "build-windows"))
        self.program = build / "game" / "skarnholt.exe"
        self.assets = build / "game"
        self.environment = {"WINEPREFIX": str(build / "wine"), "WINEDEBUG": "-all",
                            "WINEDLLOVERRIDES": "mscoree,mshtml="}

    def command(self, scratch):
        return ["wine", str(self.program)], self.environment

    def finish(self):
        """Wine's server and desktop outlive the game, tied to this test's X server: they end
        with it, so that the next test's game starts on a display of its own. The server is
        waited for: a game started while it dies would be killed with it."""
        for option in ("-k", "-w"):
            subprocess.run(["wineserver", option], env=dict(os.environ, **self.environment),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


LAUNCHERS = {launcher.name: launcher for launcher in (BuildFolderLauncher, InstalledLauncher, WineLauncher)}
