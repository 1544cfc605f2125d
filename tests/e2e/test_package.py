"""The Debian package: its fields say what it is and name every library and run-time piece the
game needs; it holds the stripped game with Debian's owners and permissions, the compressed
changelog and the copyright file; its versions agree; lintian finds nothing wrong; a second
build from a copy of the source in another folder, with other file times, later, gives the same bytes."""
import gzip
import re
import shutil
import subprocess
import time

import pytest

from harness.package import build_package

# The libraries the game links (SDL 1.2, SDL_mixer 1.2, GL, GLU, fontconfig, FreeType), then what
# it opens at run time: the GL driver, MP3 decoding and the text line's font.
DEPENDENCIES = ("libsdl1.2debian", "libsdl-mixer1.2", "libgl1", "libglu1-mesa", "libfontconfig1", "libfreetype6",
                "libgl1-mesa-dri", "libmad0", "fonts-dejavu-core")
PROGRAMS = ("./usr/games/skarnholt", "./usr/lib/games/skarnholt/skarnholt")


def output(*argv):
    return subprocess.run(argv, check=True, capture_output=True, text=True).stdout


def field(deb, name):
    return output("dpkg-deb", "-f", str(deb), name).strip()


@pytest.fixture(scope="module")
def version(settings):
    cache = (settings.build_dir / "CMakeCache.txt").read_text()
    return re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(.*)$", cache, re.MULTILINE).group(1)


@pytest.fixture(scope="module")
def tree(package, tmp_path_factory):
    unpacked = tmp_path_factory.mktemp("package")
    output("dpkg-deb", "-x", str(package), str(unpacked))
    return unpacked


def test_fields(package, version):
    architecture = output("dpkg", "--print-architecture").strip()
    for name, expected in (("Package", "skarnholt"), ("Section", "games"), ("Version", version),
                           ("Architecture", architecture)):
        assert field(package, name) == expected, f"the {name} field is '{field(package, name)}', not '{expected}'"
    depends = {re.sub(r"\(.*\)", "", name).strip() for name in re.split("[,|]", field(package, "Depends"))}
    for name in DEPENDENCIES:
        assert name in depends, f"Depends does not name {name}: {field(package, 'Depends')}"


def test_contents(package, tree):
    """Owned by root; programs and folders 0755, every other file 0644; the game stripped."""
    for line in output("dpkg-deb", "-c", str(package)).splitlines():
        mode, owner, *_, path = line.split()
        assert owner == "root/root", f"not owned by root: {path}"
        expected = "drwxr-xr-x" if mode[0] == "d" else "-rwxr-xr-x" if path in PROGRAMS else "-rw-r--r--"
        assert mode[0] not in "d-" or mode == expected, f"{path} has permissions {mode}, Debian uses {expected}"
    assert ", stripped" in output("file", "-b", str(tree / PROGRAMS[1])), "the game is not stripped"


def test_documents_and_versions(tree, settings, version, tmp_path):
    """The changelog is gzip-compressed in Debian's format, the copyright file machine-readable with
    the text of LICENSE; a new version is named alike in the changelog, the metainfo and the manual."""
    doc = tree / "usr/share/doc/skarnholt"
    changelog = tmp_path / "changelog"
    changelog.write_bytes(gzip.decompress((doc / "changelog.gz").read_bytes()))
    parsed = subprocess.run(["dpkg-parsechangelog", "-l", str(changelog), "-S", "Version"], capture_output=True, text=True)
    assert parsed.returncode == 0, "the changelog is not in Debian's format"
    assert parsed.stdout.strip() == version, f"the changelog's last entry is not version {version}"
    copyright_lines = (doc / "copyright").read_text().splitlines()
    assert copyright_lines[0] == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/", \
        "the copyright file is not machine-readable"
    licence = (settings.source_dir / "LICENSE").read_text().splitlines()
    licence = licence[next(i for i, line in enumerate(licence) if line.startswith("Permission")):]
    shown = copyright_lines[next(i for i, line in enumerate(copyright_lines) if line.startswith(" Permission")):]
    assert [re.sub(r"^\.$", "", line[1:]) for line in shown] == licence, "the copyright file's licence text differs from LICENSE"
    metainfo = (tree / "usr/share/metainfo/org.skarnholt.skarnholt.metainfo.xml").read_text()
    assert f'<release version="{version}"' in metainfo, f"the metainfo names no release {version}"
    manual = gzip.decompress((tree / "usr/share/man/man6/skarnholt.6.gz").read_bytes()).decode()
    assert re.search(rf'^\.TH SKARNHOLT 6 .* "Skarnholt {re.escape(version)}"', manual, re.MULTILINE), \
        f"the manual page is not of version {version}"


def test_lintian(package):
    result = subprocess.run(["lintian", "--fail-on", "error,warning", str(package)], capture_output=True, text=True)
    findings = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:")]
    assert result.returncode == 0 and not findings, f"lintian: {findings or result.stdout + result.stderr}"


def test_reproducible(package, settings, tmp_path):
    """The source copied into a folder of another name, every file with another modification time
    (as a fresh checkout has), and built again, seconds later at least."""
    copy = tmp_path / "another checkout" / "skarnholt-copy"
    shutil.copytree(settings.source_dir, copy, symlinks=True,
                    ignore=lambda folder, names: [n for n in names if folder == str(settings.source_dir)
                                                  and (n in (".git", "build") or n.startswith("build-"))])
    subprocess.run(["find", str(copy), "-exec", "touch", "-h", "-d", "2001-02-03 04:05:06", "{}", "+"], check=True)
    time.sleep(1)
    again = build_package(copy)
    if package.read_bytes() != again.read_bytes():
        listings = [output("dpkg-deb", "-c", str(deb)).splitlines() for deb in (package, again)]
        differing = [pair for pair in zip(*listings) if pair[0] != pair[1]][:3]
        pytest.fail(f"two builds of the same source differ; listings: {differing}")
