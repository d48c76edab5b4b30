"""Writes PAK archives for the benchmarks: entries of given sizes filled with
varied bytes (a random mebibyte, each entry starting at another place in it),
the directory after the data."""
import os
import struct


def record_header(name, size):
    units = name.encode("utf-16-le")
    return struct.pack("<i5si", 14 + len(units) + size, b"\x10\x20\x30\x40\x50", size) + bytes([len(name)]) + units


def write_archive(path, entries):
    """entries: (name, size) pairs, in the archive's order."""
    block = os.urandom(1 << 20)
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
