#!/usr/bin/python3
"""Prints the program and the working folder of a Windows shortcut (.lnk), one a line: what
Windows starts and where, as scripts/test-windows.sh checks them."""
import struct
import sys

HAS_ID_LIST = 0x01
HAS_LINK_INFO = 0x02
HAS_NAME = 0x04
HAS_RELATIVE_PATH = 0x08
HAS_WORKING_DIR = 0x10
IS_UNICODE = 0x80
HEADER_SIZE = 0x4C


def c_string(data, offset, wide):
    """A zero-ended string at offset: UTF-16 when wide, the ANSI code page otherwise."""
    if wide:
        end = offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le")
    return data[offset:data.index(b"\0", offset)].decode("cp1252")


def link_target(data, offset):
    """The local path from the LinkInfo structure: its base path and common suffix."""
    header_size, flags = struct.unpack_from("<II", data, offset + 4)
    if not flags & 0x1:
        return ""
    base_offset, _, suffix_offset = struct.unpack_from("<III", data, offset + 16)
    if header_size >= 0x24:
        base_wide, suffix_wide = struct.unpack_from("<II", data, offset + 28)
        return c_string(data, offset + base_wide, True) + c_string(data, offset + suffix_wide, True)
    return c_string(data, offset + base_offset, False) + c_string(data, offset + suffix_offset, False)


def read_shortcut(data):
    if struct.unpack_from("<I", data, 0)[0] != HEADER_SIZE:
        raise ValueError("not a shortcut")
    flags = struct.unpack_from("<I", data, 20)[0]
    offset = HEADER_SIZE
    if flags & HAS_ID_LIST:
        offset += 2 + struct.unpack_from("<H", data, offset)[0]
    target = ""
    if flags & HAS_LINK_INFO:
        target = link_target(data, offset)
        offset += struct.unpack_from("<I", data, offset)[0]
    wide = bool(flags & IS_UNICODE)
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR):
        if flags & flag:
            count = struct.unpack_from("<H", data, offset)[0]
            size = count * (2 if wide else 1)
            raw = data[offset + 2:offset + 2 + size]
            # Wine counts the terminating zero that the format leaves out.
            strings[flag] = raw.decode("utf-16-le" if wide else "cp1252").rstrip("\0")
            offset += 2 + size
    return target, strings.get(HAS_WORKING_DIR, "")


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as shortcut:
        program, folder = read_shortcut(shortcut.read())
    print(program)
    print(folder)
