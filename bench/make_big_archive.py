#!/usr/bin/env python3
"""Writes a PAK archive of about SIZE_MB megabytes: a few large entries and
many small ones, with varied bytes.

usage: make_big_archive.py ARCHIVE SIZE_MB [SMALL_ENTRIES]
"""
import sys

from pak_writer import write_archive


def main():
    path, size_mb = sys.argv[1], int(sys.argv[2])
    small = int(sys.argv[3]) if len(sys.argv) > 3 else 200
    big_count = 4
    big_size = max(1, (size_mb * 1024 * 1024) // big_count)
    entries = [(f"data/big_{i}.dat", big_size) for i in range(big_count)]
    entries += [(f"misc/small_{i:05d}.txt", 100 + i % 900) for i in range(small)]
    write_archive(path, entries)


if __name__ == "__main__":
    main()
