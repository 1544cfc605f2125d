"""Ending a background process: politely first, then for good."""
import subprocess


def stop_process(process, grace_seconds=5):
    """SDL turns SIGTERM into a quit event, which a hung game never reads, so a process still
    there after the grace period is killed."""
    if process.poll() is not None:
        return process.returncode
    process.terminate()
    try:
        return process.wait(grace_seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        return process.wait()
