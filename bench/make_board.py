#!/usr/bin/env python3
"""Lays out a benchmark board of N file areas.

    make_board.py DRIVE_DIRECTORY AREAS COMMAND

DRIVE_DIRECTORY is the host directory that drive C stands for
(KESTRANO_DRIVES="C=DRIVE_DIRECTORY").  Made under it:

  BBS/KESTRANO.CFG    board root C:\\BBS, purge Y, COMMAND as both commands
  BBS/MWORK/FAREA.DAT AREAS records of 512 bytes
  BBS/FILES/Annnnn    one real directory per area, path C:\\BBS\\FILES\\Annnnn,
                      list file FILES.BBS, none of them on CD-ROM
  loop.sh             the shell loop a sysop would write for the same job:
                      per area cd, the two commands, rm -f FILES.BK$

Nothing else is put in the area directories; restock puts FILES.BK$ there
before each timed run.
"""

import os
import shlex
import struct
import sys

RECORD_SIZE = 512
NAME_AT, NAME_SIZE = 6, 41
PATH_AT, PATH_SIZE = 47, 81
LIST_AT, LIST_SIZE = 209, 81
CDROM_AT = 371
LIST_FILE = "FILES.BBS"


def put_field(record, offset, size, text):
    data = text.encode("ascii")
    if len(data) >= size:
        raise ValueError(f"{text!r} does not fit a field of {size} bytes")
    record[offset:offset + len(data)] = data


def make_record(area, list_file=LIST_FILE):
    """The record of area `area`: its directory C:\\BBS\\FILES\\Annnnn, its
    list file `list_file`, not on CD-ROM."""
    record = bytearray(RECORD_SIZE)
    put_field(record, NAME_AT, NAME_SIZE, f"Benchmark file area {area}")
    put_field(record, PATH_AT, PATH_SIZE, f"C:\\BBS\\FILES\\A{area:05d}")
    put_field(record, LIST_AT, LIST_SIZE, list_file)
    struct.pack_into("<H", record, CDROM_AT, 0)
    return record


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    drive, areas, command = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if not 1 <= areas <= 32767:
        sys.exit("AREAS must be 1 to 32767")
    root = os.path.join(drive, "BBS")
    files = os.path.join(root, "FILES")
    os.makedirs(os.path.join(root, "MWORK"), exist_ok=True)
    os.makedirs(files, exist_ok=True)

    with open(os.path.join(root, "KESTRANO.CFG"), "wb") as cfg:
        cfg.write(b"\r\n".join([b"C:\\BBS", b"Y", command.encode(),
                                command.encode()]) + b"\r\n")

    with open(os.path.join(root, "MWORK", "FAREA.DAT"), "wb") as database:
        for area in range(1, areas + 1):
            database.write(make_record(area))
            os.makedirs(os.path.join(files, f"A{area:05d}"), exist_ok=True)

    quoted = shlex.quote(command)
    with open(os.path.join(drive, "loop.sh"), "w") as loop:
        for area in range(1, areas + 1):
            directory = shlex.quote(os.path.join(files, f"A{area:05d}"))
            loop.write(f"cd {directory} && {{\n"
                       f"  {quoted} {LIST_FILE}\n"
                       f"  {quoted} {LIST_FILE}\n"
                       f"  rm -f 'FILES.BK$'\n"
                       f"}}\n")


if __name__ == "__main__":
    main()
