#!/usr/bin/env python3
"""Writes the seed corpus fuzz/corpus/<target>/ from the tests' cases.

Run it again after changing a case; the files it writes are committed."""
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def record(name=b"", path=b"", list_file=b"", flag=b"\0\0"):
    r = bytearray(512)
    r[6:6 + len(name)] = name
    r[47:47 + len(path)] = path
    r[209:209 + len(list_file)] = list_file
    r[371:373] = flag
    return bytes(r)


def console(flags, rows, columns, row, column, *ops):
    out = bytes([flags, rows, columns, row, column])
    for op in ops:
        out += op
    return out


def areas_report(width, flags, root, first, second, comspec, board_flag,
                 *areas):
    out = bytes([width, flags])
    for t in (root, first, second, comspec, board_flag):
        out += bytes([len(t)]) + t
    for a in areas:
        out += a
    return out


def area(kind, number, name, path, list_file, host=None, flag=None,
         second_flag=None):
    kind |= (4 if host is not None else 0) | (8 if flag is not None else 0)
    kind |= 16 if second_flag is not None else 0
    out = bytes([kind]) + struct.pack("<h", number)
    for t in (name, path, list_file, host or b"", flag or b"",
              second_flag or b""):
        t = t[:255]
        out += bytes([len(t)]) + t
    return out


def text(kind, data):
    return kind + bytes([len(data)]) + data


def colour(c):
    return b"c" + bytes([c, 0, 0])


def number(n):
    return b"n" + struct.pack(">h", n)


CASES = {
    "file_list_fuzzer": [
        b"\0ALPHA.TXT  The first file\r\n  | in two lines\r\nGONE.ZIP gone\n\0ALPHA.TXT\nbeta.zip\n",
        b"\1A.ZIP one\r  more\rB.ZIP two\r\x1aC.ZIP\0a.zip\nB.ZIP\nA.ZIP\n" + b"N" * 90,
        b"\2A.ZIP\ta\x1b[31mb\x7f\r\n|\r\n\r\n  orphan\r\n\0A.ZIP\n\x82TUDE.ZIP\nR&D .TXT",
        b"\0X " + b"word " * 40 + b"\r\n  " + b"W" * 120 + b"\0X\n",
        b"\0",
    ],
    "config_fuzzer": [
        b"C:\\BBS\r\nY\r\nDIR /B >\r\nCOPY\r\n",
        b"C:\\BBS\r\nN\r\nONE\r\n",
        b"C:\\BBS\r\nN\r\nONE\r\n\r\n",
        b"C:\\BBS\r\ny\r\nONE\r\nTWO",
        b"C:\\BBS\r\nY \r\nONE\r\n\x1aTWO\r\n",
        b"C:\\BBS\r\nYes\r\nONE\r\nTW\x1aO\r\n",
        b"C:\\BBS\nY\nONE\nTWO\n",
        b"ab\n\rcd\r\nY\r\nONE\r\nTWO\r\n",
        b"C:\\BBS\rY\rONE\rTWO\r",
        b"C:\\B\0BS\r\nY\r\nO\0NE\r\nTWO\r\n",
        b" C:\\BBS \r\n\r\n\tONE\t\r\nTWO\r\nFIVE\r\n\xff\xfe\r\n",
        b"",
        b"\x1a",
        b"A" * 4095 + b"\r\nY\r\nONE\r\nTWO\r\n",
        b"A" * 4094 + b"\n\r\nY\r\nONE\r\nTWO\r\n",
        b"C:\\BBS\r\nY\r\n" + b"C" * 32767 + b"\r\nTWO\r\n",
        b"C:\\BBS\r\nY\r\n" + b"C" * 32768 + b"\r\nTWO\r\n",
    ],
    "command_line_fuzzer": [
        w.encode("latin-1") for w in [
            "3 5", "5", "3 7 9", "\t", "3\t7", "all", "All 7", "ALLX",
            "5 ALL", "ABC", "0 5", "-3 4", "12ABC", "1E2", "1D2", "15E-1",
            "2.5", "-0.4", "1.2.3", "+7", "-", ".", "&H10", "&HFFFF", "&H",
            "&9", "&O17", "&17", "&H-10", "&-17", "&HFFFFFFFF", "&H100000000",
            "&H7FFF@", "32767", "32768", "32767.5", "-32768.5", "1E5",
            "1E-400", "ALL 40000", "5%", "5#", "5!", "5&", "1.2345@",
            "1.23456@", "1E2@", "1.4999999999999999999",
            "12345678901234567890123", "0.00000000000000000000123456",
            "1E308", "1.8E308", "17976931348623157E292", "1E99999999999",
            "   3  5  ", "3\r5", "3\x005", "\xe9 1", "1 2 E 3 . 4",
        ]
    ] + [b"9" * 120, b"1" + b"0" * 400],
    "area_record_fuzzer": [
        b"",
        record(b"Uploads", b"C:\\BBS\\FILES\\UP", b"FILES.BBS")
        + record(b"CD-ROM", b"D:\\", b"CD.BBS", b"\x01\x00")
        + record(b"Odd flag", b"C:\\X", b"X.BBS", b"\x00\x01")
        + record(b"All bits", b"C:\\Y", b"Y.BBS", b"\xff\xff"),
        record(b"Short", b"C:\\S", b"S.BBS")[:300] + b"\x7f" * 700,
        record(b"N" * 41, b"C:\\A", b"A.BBS"),
        record(b"Name", b"P" * 81, b"A.BBS"),
        record(b"Name", b"C:\\A", b"L" * 81),
        record(b"ab\0cd", b"C:\\A\0\xff\xff", b"L\0L"),
        b"\xff" * 1024,
    ],
    "drives_fuzzer": [
        b"%\0%/c\0RC:\\BBS\\MWORK\\FAREA.DAT\0Rc:\\bbs\\mwork\\farea.dat"
        b"\0CC:\\BBS\0C..\0C..\\..\\..\0DD:\0CAREA1\0R\\\0T",
        b"%\0%/c/BBS\0Rmwork\\farea.dat\0C\\LOOP\0C\\DANGLE\0C\\OUT"
        b"\0CD:\\Area2\0DD\0E\0Ed\0Ez\0Ce:\\\0De",
        b"%\0/elsewhere\0RKESTRANO.CFG\0C\\FILES\\SUB\0Cfiles\\sub\0C.\0R.\\..\\x",
        b"%\0%/d/Area2\0Rlist.txt\0RLIST.TXT\0C\\bbs\\..\\BBS\\.\\MWORK\0DC\0R",
        b"C=%/c;D=%/d\0%/d/AREA1\0R..\\x\0CC:/BBS/MWORK",
        b"c=/tmp;C=/\0/\0R\\\0C\\",
        b"C\0/",
        b"=x;;1=/x;CD=/y;C=relative;D=\0/",
        b"\0/\0RC:\\etc\0Rc:/ETC/HOSTNAME",
        b"C=%/c/\0%/c\0RBBS\0C\\BBS\\\\MWORK",
    ],
    "areas_report_fuzzer": [
        areas_report(80, 2, b"C:\\BBS", b"ls -l >", b"sed -i x", b"", b"",
                     area(0, 1, b"Uploads", b"C:\\BBS\\FILES\\UPLOAD",
                          b"FILES.LST", b"/srv/dos/BBS/FILES/UPLOAD"),
                     area(1, 3, b"Simtel", b"D:\\SIMTEL", b"SIMTEL.LST"),
                     area(0, 5, b"Old", b"C:\\BBS\\FILES\\OLDUP", b"OLDUP.LST",
                          None, b"the directory does not exist; make it")),
        areas_report(0, 1, b"C:\\BBS", b"DIR /B >", b"\x01\x1b[2J", b"/bin/sh",
                     b"COMSPEC names a POSIX shell",
                     area(2, 9, b"\x80\xcd\x01\"\\\x7f\xff" * 5, b"x" * 80,
                          b"-e1e touch PWNED", b"/tmp/\xc3\xa9/\xff\xc2\x9b",
                          b"a" * 200, b"b"),
                     area(0, -32768, b"", b"", b"", b"")),
        areas_report(60, 0, b"C:" + b"\\LONG" * 40, b"echo " + b"f" * 120, b"x",
                     b"", b"",
                     area(0, 32767, b"N" * 40, b"C:\\" + b"P" * 78, b"L" * 80,
                          b"/" + b"h" * 200, b"w" * 250, b"word " * 50)),
        areas_report(1, 0, b"", b"", b"", b"", b"",
                     area(0, 1, b"a", b"b", b"c", b"d", b"e", b"f")),
    ],
    "console_fuzzer": [
        console(0, 25, 80, 1, 1, colour(3), text(b"l", b"Kestrano Version 1.0"),
                colour(11), text(b"t", b"Creating FILES.BBS"),
                text(b"t", b" for File Area #"), number(12), number(-32768),
                number(0), number(32767), text(b"l", b"")),
        console(1, 25, 80, 24, 70, colour(3), text(b"t", b"x" * 15),
                text(b"t", b"y" * 200), text(b"l", b"\x07\x08\t\x0b\x0c"),
                text(b"l", bytes(range(28, 32)) + b"\x82\xc4\xdb\x1b[2J\x7f"),
                b"s", b"k\x19\x01", number(5)),
        console(1, 25, 80, 25, 40, text(b"l", b"at the bottom"),
                text(b"l", b"\r\n\n\r"), b"k\x00\x00", text(b"l", b"after")),
        console(1, 1, 1, 1, 1, text(b"l", b"tiny"), text(b"t", b"\t\t"),
                number(-5), b"s"),
        console(3, 2, 2, 9, 9, text(b"l", b"\x1c\x1d\x1e\x1f" * 4)),
        console(5, 25, 80, 1, 1, colour(31), text(b"l", b"no colour")),
        console(9, 25, 80, 1, 1, colour(14), text(b"l", b"dumb\x0c"), b"s"),
        console(16, 0, 0, 0, 0, b"c\x20\x00\x00", b"c\x00\x10\x00",
                b"c\x00\x00\xff", text(b"l", b"\t" * 30)),
        console(2, 255, 255, 255, 255, text(b"t", b"\x0d" * 3), b"s"),
    ],
    "drive_commands_fuzzer": [
        b"DEL FILES.BK$", b"del files.bk$\0DEL FILES.BK$",
        b"CD \\\0DEL bbs\\FILES.BK$\0cd bbs\0DEL FILES.BK$",
        b"D:\0DEL AREA1\\FILES.BK$\0C:\0CD",
        b"DEL \\Files\0DEL ..\\LOOP\0DEL ..\\DANGLE\0DEL ..\\OUT\\keep.txt",
        b"CD ..\\..\\..\0CD\0CD D:\0CHDIR D:\\AREA1\0DEL FILES.BK$\0D:",
        b"ERASE LINK.BK$\0DEL LINK.BK$\\.\0DEL FILES.BK$\\",
        b"E:\0CD E:\\\0  c:  \0cd.\0cd\\files\\sub\0DEL X.TXT",
        b"DEL\0DEL C:FILES.BK$\0DEL C:\\BBS\\MWORK",
        # A path ending in ".." names a directory: the link C:\OUT stays.
        b"DEL \\Files\0DEL ..\\DANGLE\0DEL ..\\OUT\\p.CD t.\\\\..",
    ],
    "interpreter_fuzzer": [
        b"C:", b"c:  ", b"CD \\BBS", b"cd..", b"CHDIR\\x", b"CD", b"cd  \t",
        b"DEL FILES.BK$", b"erase x", b"DEL", b"DELX", b"CDX", b"  D:",
        b"echo \0LIST.TXT", b"\0A;touch x", b" \0$(id)", b"cmd \0it's",
        b"true \0-rf", b"echo x\0y", b"cd \0..", b"DEL \0FILES.BBS",
        b" \0", b"\0", b"X\0:", b"C\0D x", b"if true; then \0x",
        b"ls -l \0a b\tc", b"\0C:", b"/bin/echo \0\xe9\x01\x7f",
    ],
}


def main():
    for target, cases in CASES.items():
        directory = os.path.join(HERE, "corpus", target)
        shutil.rmtree(directory, ignore_errors=True)
        os.makedirs(directory)
        for i, data in enumerate(cases):
            with open(os.path.join(directory, "seed-%02d" % i), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
