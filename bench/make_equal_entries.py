#!/usr/bin/env python3
"""Writes a PAK archive of COUNT entries of SIZE_MIB mebibytes each, with
varied bytes, and names whose lengths put no entry's data on a block boundary.

usage: make_equal_entries.py ARCHIVE COUNT SIZE_MIB
"""
import os
import struct
import sys


def record_header(name, size):
    units = name.encode("utf-16-le")
    return struct.pack("<i5si", 14 + len(units) + size, b"\x10\x20\x30\x40\x50", size) + bytes([len(name)]) + units


def main():
    path, count, size_mib = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    size = size_mib << 20
    block = os.urandom(1 << 20)
    entries = [(f"textures/entry_{i:03d}.dds", size) for i in range(count)]
    directory = b"".join(record_header(name, size) for name, size in entries)
    data_length = sum(len(record_header(name, size)) + size for name, size in entries)
    with open(path, "wb") as out:
        out.write(b"KAPB" + struct.pack("<ii", 128 + data_length, len(directory)) + bytes(range(116)))
        for index, (name, size) in enumerate(entries):
            out.write(record_header(name, size))
            left = size
            shift = (index * 7919) % len(block)
            while left > 0:
                piece = block[shift:shift + min(left, len(block) - shift)]
                out.write(piece)
                left -= len(piece)
                shift = 0
        out.write(directory)


if __name__ == "__main__":
    main()
