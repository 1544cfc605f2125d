"""How the game is started: each launcher gives the command that runs it from a scratch folder
holding its assets, and the folder those assets are copied from. A new way to start it (another
architecture's emulator, a Windows build under Wine) is one more class here and one more name
in LAUNCHERS; the tests stay as they are."""
import os
from pathlib import Path


class BuildFolderLauncher:
    """The game as built: the program in the build's game folder, run in the scratch folder."""
    name = "build"

    def __init__(self, settings):
        self.program = settings.game_dir / "skarnholt"
        self.assets = settings.game_dir

    def command(self, scratch):
        return [str(self.program)], {}


class InstalledLauncher:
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


class ReadOnlyMountLauncher:
    """Another launcher's game in a mount namespace of its own, where its folder is mounted
    read-only: root writes through missing write bits, a read-only bind mount stops it too."""
    SCRIPT = ('mount --bind "$1" "$1" && mount -o remount,ro,bind "$1" "$1" && cd "$1" && '
              'shift && exec "$@"')

    def __init__(self, inner):
        self.inner = inner
        self.name = inner.name
        self.assets = inner.assets

    def command(self, scratch):
        argv, env = self.inner.command(scratch)
        return ["unshare", "-m", "sh", "-c", self.SCRIPT, "_", str(scratch), *argv], env


LAUNCHERS = {launcher.name: launcher for launcher in (BuildFolderLauncher, InstalledLauncher)}
