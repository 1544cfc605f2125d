"""The Debian package built by scripts/package.sh."""
import subprocess
from pathlib import Path


def build_package(source_dir):
    """The .deb that scripts/package.sh builds from that source, with its log on failure."""
    result = subprocess.run(["bash", str(source_dir / "scripts/package.sh")], capture_output=True, text=True)
    assert result.returncode == 0, f"scripts/package.sh failed: {result.stderr[-500:]}"
    deb = Path(result.stdout.strip())
    assert deb.is_file(), "scripts/package.sh named no package file"
    return deb
