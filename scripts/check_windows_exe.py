#!/usr/bin/env python3
"""Checks a built Windows program without running it: its type (PE32 for
i686, PE32+ for x86_64), that it needs no DLL beyond Windows' own, the
Windows version it asks for (7, 6.1), its version record and its icon.

usage: check_windows_exe.py ARCH PROGRAM.exe INTERNAL_NAME
"""
import struct
import subprocess
import sys

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "advapi32.dll", "msvcrt.dll",
               "comctl32.dll", "comdlg32.dll", "ole32.dll", "oleaut32.dll", "uxtheme.dll", "shlwapi.dll",
               "uuid.dll", "version.dll", "ws2_32.dll", "bcrypt.dll"}


def version_nodes(data, at):
    """Yields (key, value bytes, children) of the VS_VERSIONINFO node at `at`."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = data.index(b"\0\0", at + 6)
    while (key_end - at - 6) % 2:
        key_end = data.index(b"\0\0", key_end + 1)
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    value_size = value_length * 2 if kind == 1 else value_length
    value = data[value_at:value_at + value_size]
    children = []
    child = (value_at + value_size + 3) & ~3
    while child < end:
        node = version_nodes(data, child)
        children.append(node)
        child = (child + struct.unpack_from("<H", data, child)[0] + 3) & ~3
    return key, value, children


def icon_sizes(data):
    """The sizes of the program's first icon group (the one Explorer shows), or None."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    section = pe + 24 + struct.unpack_from("<H", data, pe + 20)[0]
    for _ in range(sections):
        if data[section:section + 8].rstrip(b"\0") == b".rsrc":
            virtual_address, _, raw_pointer = struct.unpack_from("<III", data, section + 12)
            break
        section += 40
    else:
        return None

    def entries(directory):
        named, ids = struct.unpack_from("<HH", data, raw_pointer + directory + 12)
        for k in range(named + ids):
            yield struct.unpack_from("<II", data, raw_pointer + directory + 16 + 8 * k)

    groups = [offset for name, offset in entries(0) if name == 14]  # RT_GROUP_ICON
    if not groups:
        return None
    node = groups[0]
    while node & 0x80000000:  # down the first name, then the first language
        node = next(entries(node & 0x7FFFFFFF))[1]
    rva, _ = struct.unpack_from("<II", data, raw_pointer + node)
    at = rva - virtual_address + raw_pointer
    count = struct.unpack_from("<H", data, at + 4)[0]
    return sorted((data[at + 6 + 14 * k] or 256) for k in range(count))


def main():
    arch, program, internal_name = sys.argv[1:4]
    problems = []
    kind = subprocess.run(["file", "-b", program], capture_output=True, text=True, check=True).stdout
    wanted = "PE32 executable" if arch == "i686" else "PE32+ executable"
    if not kind.startswith(wanted):
        problems.append(f"type: {kind.strip()}, expected {wanted}")

    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", program], capture_output=True, text=True,
                          check=True).stdout
    dlls = {line.split("DLL Name:")[1].strip().lower() for line in dump.splitlines() if "DLL Name:" in line}
    if dlls - SYSTEM_DLLS:
        problems.append(f"needs DLLs that Windows does not have: {sorted(dlls - SYSTEM_DLLS)}")
    header = dict(line.split(None, 1) for line in dump.splitlines() if line.startswith(("Major", "Minor")))
    for part in ("SubsystemVersion", "OSystemVersion"):
        asked = (header.get("Major" + part, "?").strip(), header.get("Minor" + part, "?").strip())
        if asked != ("6", "1"):
            problems.append(f"{part} {'.'.join(asked)}, expected 6.1 (Windows 7)")

    data = open(program, "rb").read()
    key_at = data.find("VS_VERSION_INFO".encode("utf-16-le"))
    if key_at < 0:
        problems.append("no version record")
    else:
        key, fixed, children = version_nodes(data, key_at - 6)
        signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
        versions = [(file_ms >> 16, file_ms & 0xFFFF, file_ls >> 16, file_ls & 0xFFFF),
                    (product_ms >> 16, product_ms & 0xFFFF, product_ls >> 16, product_ls & 0xFFFF)]
        if signature != 0xFEEF04BD or versions != [(1, 0, 1, 0)] * 2:
            problems.append(f"fixed part: file and product version {versions}, expected 1.0.1.0 twice")
        strings = {}
        translation = None
        for name, value, blocks in children:
            if name == "StringFileInfo":
                for table, _, entries in blocks:
                    if table.upper() != "040904E4":
                        problems.append(f"string table {table}, expected 040904E4")
                    for entry, text, _ in entries:
                        strings[entry] = text.decode("utf-16-le").rstrip("\0")
            if name == "VarFileInfo":
                translation = struct.unpack_from("<HH", blocks[0][1])
        expected = {"FileVersion": "1.0.1.0", "ProductVersion": "1.0.0.0", "ProductName": "Qel Stowix",
                    "InternalName": internal_name, "OriginalFilename": internal_name + ".exe"}
        for entry, text in expected.items():
            if strings.get(entry) != text:
                problems.append(f"{entry} is {strings.get(entry)!r}, expected {text!r}")
        copyright_text = strings.get("LegalCopyright", "")
        if "the Qel Stowix developers" not in copyright_text or "MIT" not in copyright_text:
            problems.append(f"LegalCopyright is {copyright_text!r}, expected the developers and the MIT licence")
        for entry in ("CompanyName", "FileDescription"):
            if not strings.get(entry):
                problems.append(f"{entry} is empty")
        if translation != (0x0409, 1252):
            problems.append(f"translation {translation}, expected US English, code page 1252")

    sizes = icon_sizes(data)
    if sizes != [16, 32, 48, 256]:
        problems.append(f"icon sizes {sizes}, expected [16, 32, 48, 256]")

    for problem in problems:
        print(f"{program}: {problem}", file=sys.stderr)
    if problems:
        sys.exit(1)
    print(f"{program}: {kind.split(',')[0].strip()}, imports {', '.join(sorted(dlls))}, version 1.0.1.0, "
          f"icon {'/'.join(map(str, sizes))}")


if __name__ == "__main__":
    main()
