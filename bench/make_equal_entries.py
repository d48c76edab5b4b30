#!/usr/bin/env python3
"""Writes a PAK archive of COUNT entries of SIZE_MIB mebibytes each, with
varied bytes, and names whose lengths put no entry's data on a block boundary.

usage: make_equal_entries.py ARCHIVE COUNT SIZE_MIB
"""
import sys

from pak_writer import write_archive


def main():
    path, count, size_mib = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    write_archive(path, [(f"textures/entry_{i:03d}.dds", size_mib << 20) for i in range(count)])


if __name__ == "__main__":
    main()
