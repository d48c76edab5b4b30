#!/usr/bin/env python3
"""Writes a small PAK archive with entries that look like a game's files.

usage: make_demo_pak.py ARCHIVE.pak [BIG_MIB]
  BIG_MIB adds a cinematic of that many MiB, for commands that take a while.
"""
import struct
import sys

ENTRIES = [
    ("textures/walls/stone_wall01.bmp", 49206),
    ("textures/walls/stone_wall02.bmp", 49206),
    ("textures/floors/moss_floor.tga", 65554),
    ("textures/sky/night_sky.jpg", 131072),
    ("models/creatures/marrow_wolf.md3", 284160),
    ("models/items/lantern.md3", 40960),
    ("sound/ambient/wind_cave.wav", 882044),
    ("sound/voices/keeper_greeting.mp3", 96512),
    ("music/theme_dunmarrow.ogg", 2621440),
    ("maps/level01_ravine.bsp", 1887436),
    ("maps/level02_tombs.bsp", 2411724),
    ("scripts/quests/lost_lantern.txt", 3112),
    ("scripts/dialog/keeper.txt", 8740),
    ("video/intro.bik", 7340032),
    ("fonts/runes.fnt", 12288),
    ("config/default.cfg", 1024),
    ("localized/pl/\u0141\u00f3d\u017a_signs.txt", 2048),
    ("localized/ru/\u041a\u0430\u0440\u0442\u0430_\u0437\u0430\u043c\u043a\u0430.txt", 4096),
    ("readme", 512),
]


def record_header(name, size):
    units = name.encode("utf-16-le")
    header_length = 14 + len(units)
    return struct.pack("<i5sib", header_length + size, bytes([0x10, 0x20, 0x30, 0x40, 0x50]), size, len(name)) + units


def data_of(index, size):
    """A byte ramp that starts at index * 7, built a block at a time."""
    block = bytes((index * 7 + i) & 0xFF for i in range(256))
    return (block * (size // 256 + 1))[:size]


def main(path, big_mib=0):
    entries = list(ENTRIES)
    if big_mib > 0:
        entries.insert(14, ("video/cinematics/finale.bik", big_mib * 1024 * 1024))
    directory = bytearray()
    data_size = sum(len(record_header(name, size)) + size for name, size in entries)
    with open(path, "wb") as out:
        out.write(b"KAPB" + struct.pack("<ii", 128 + data_size, 0) + bytes(116))
        for index, (name, size) in enumerate(entries):
            header = record_header(name, size)
            out.write(header)
            out.write(data_of(index, size))
            directory += header
        out.write(directory)
        out.seek(8)
        out.write(struct.pack("<i", len(directory)))


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 0)
