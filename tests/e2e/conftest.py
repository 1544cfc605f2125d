"""Fixtures of the end-to-end tests: the settings CTest passes, a private X server, a scratch
folder with the game's assets, the launcher that starts the game, and the game itself."""
import os
import shutil
from pathlib import Path

import pytest

from harness.city import City
from harness.game import Game
from harness.package import build_package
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
        if asset.is_file() and asset != launcher.program and asset.suffix != ".dll":
            shutil.copy(asset, folder)
    return folder


@pytest.fixture
def game(settings, xvfb, launcher, scratch, tmp_path):
    """The game, not yet started; stopped however the test ends."""
    run = Game(settings, xvfb, launcher, scratch, tmp_path)
    yield run
    run.stop()
    launcher.finish()


@pytest.fixture(scope="session")
def city(settings):
    return City(settings)


@pytest.fixture(scope="session")
def package(settings):
    """The Debian package under test: the file SKARNHOLT_PACKAGE names (one built elsewhere),
    else the one whose path SKARNHOLT_PACKAGE_PATH_FILE holds (CTest's package build, shared by
    the package tests), else one built now."""
    if os.environ.get("SKARNHOLT_PACKAGE"):
        return Path(os.environ["SKARNHOLT_PACKAGE"])
    if os.environ.get("SKARNHOLT_PACKAGE_PATH_FILE"):
        return Path(Path(os.environ["SKARNHOLT_PACKAGE_PATH_FILE"]).read_text().strip())
    return build_package(settings.source_dir)


def pytest_addoption(parser):
    parser.addoption("--soak-minutes", type=float, default=10, help="minutes of random play in the soak")


@pytest.fixture
def soak_minutes(request):
    return request.config.getoption("--soak-minutes")


# CTest's code for a test that could not test its condition here. Only a run in which
# everything was skipped ends with it: a skip beside a failure must still fail.
SKIPPED_ALL = 77


def pytest_sessionfinish(session, exitstatus):
    stats = session.config.pluginmanager.get_plugin("terminalreporter").stats
    if exitstatus == 0 and stats.get("skipped") and not stats.get("passed"):
        session.exitstatus = SKIPPED_ALL
