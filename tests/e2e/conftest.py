"""Fixtures of the end-to-end tests: the settings CTest passes, a private X server, a scratch
folder with the game's assets, the launcher that starts the game, and the game itself."""
import os
import shutil

import pytest

from harness.city import City
from harness.game import Game
from harness.launchers import LAUNCHERS
from harness.settings import Settings
from harness.xvfb import Xvfb


def selected_launchers():
    """SKARNHOLT_LAUNCHERS names the ways to start the game that every game test runs with."""
    return os.environ.get("SKARNHOLT_LAUNCHERS", "build").split(",")


@pytest.fixture(scope="session")
def settings():
    return Settings.from_environment()


@pytest.fixture
def xvfb():
    server = Xvfb()
    yield server
    server.close()


@pytest.fixture(params=selected_launchers())
def launcher(request, settings):
    return LAUNCHERS[request.param](settings)


@pytest.fixture
def scratch(tmp_path, launcher):
    """A working folder holding copies of the game's assets."""
    folder = tmp_path / "run"
    folder.mkdir()
    for asset in launcher.assets.iterdir():
        if asset.is_file() and asset.name != "skarnholt":
            shutil.copy(asset, folder)
    return folder


@pytest.fixture
def game(settings, xvfb, launcher, scratch, tmp_path):
    """The game, not yet started; stopped however the test ends."""
    run = Game(settings, xvfb, launcher, scratch, tmp_path)
    yield run
    run.stop()


@pytest.fixture(scope="session")
def city(settings):
    return City(settings)



def pytest_addoption(parser):
    parser.addoption("--soak-minutes", type=float, default=10, help="minutes of random play in the soak")


@pytest.fixture
def soak_minutes(request):
    return request.config.getoption("--soak-minutes")
