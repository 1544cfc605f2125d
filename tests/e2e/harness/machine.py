"""What this machine lets a test do."""
import os
import subprocess

import pytest


def can_test_everything():
    """As root with mount namespaces every test can test its condition."""
    return os.geteuid() == 0 and subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode == 0


def skip_test(reason):
    """Skips a test that cannot test its condition on this machine; where every test can,
    a skip fails, whatever led the test to it."""
    if can_test_everything():
        pytest.fail(f"the test would be skipped on a machine that can run it (root, mount namespaces): {reason}")
    pytest.skip(reason)
