"""Helpers of the end-to-end tests: the X server, the game's launchers, its run and its logs."""
