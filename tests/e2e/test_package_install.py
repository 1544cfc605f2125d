"""The package on this machine (root only): apt installs it, the installed game starts from an
empty folder and Escape ends it with 0, its menu files validate, and purging it leaves none of
its files behind. The package is removed however the test ends."""
import os
import subprocess
from pathlib import Path

import pytest

from harness.installed import expect_assets_loaded, play_installed, validate_metainfo
from harness.machine import skip_test

ENTRY = Path("/usr/share/applications/org.skarnholt.skarnholt.desktop")
# Another apt run may hold the lock for a while; wait a bounded time for it.
APT_GET = ["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=120"]


def installed():
    status = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "skarnholt"], capture_output=True, text=True).stdout
    return status.endswith(" installed")


def apt_get(*words):
    return subprocess.run([*APT_GET, *words], capture_output=True, text=True,
                          env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))


@pytest.fixture
def new_paths(package):
    """Installs the package; gives its paths that were not on the machine before, all of which
    must be gone after the purge; purges it however the test ends."""
    if os.geteuid() != 0:
        skip_test("installing a package needs root")
    # Purging at the end would take away a player's own installation.
    assert not installed(), "skarnholt is already installed on this machine; remove it first (apt-get purge skarnholt)"
    listing = subprocess.run(["dpkg-deb", "-c", str(package)], check=True, capture_output=True, text=True).stdout
    paths = [Path(line.split()[-1][1:].rstrip("/")) for line in listing.splitlines()]
    new = [path for path in paths if str(path) not in ("", "/") and not path.exists()]
    result = apt_get("install", str(package))
    try:
        assert result.returncode == 0, f"apt-get install failed: {result.stdout[-500:]}"
        yield new
    finally:
        if installed():
            apt_get("purge", "skarnholt")


def test_package_install(new_paths, settings, xvfb, tmp_path):
    assert os.access("/usr/games/skarnholt", os.X_OK), "no /usr/games/skarnholt after installing"
    page = subprocess.run(["man", "-w", "skarnholt"], capture_output=True, text=True).stdout.strip()
    assert page == "/usr/share/man/man6/skarnholt.6.gz", "man skarnholt finds no page of section 6"
    assert subprocess.run(["desktop-file-validate", str(ENTRY)]).returncode == 0, "desktop-file-validate rejects the installed entry"
    validate_metainfo("/usr/share/metainfo/org.skarnholt.skarnholt.metainfo.xml")
    expect_assets_loaded(play_installed(settings, xvfb, Path("/usr"), tmp_path / "empty", ENTRY))

    result = apt_get("purge", "skarnholt")
    assert result.returncode == 0, f"apt-get purge failed: {result.stdout[-500:]}"
    assert not installed(), "skarnholt is still installed"
    left = [str(path) for path in new_paths if path.exists()]
    assert not left, f"left behind after the purge: {left}"
    print(f"{len(new_paths)} paths installed and purged")
