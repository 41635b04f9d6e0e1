#!/usr/bin/env python3
"""kestrano-list's own benchmark: how long one list takes, and what a run of
kestrano costs with kestrano-list as the first command against `ls -1 >`.

    bench/list_bench.py [BUILD_DIRECTORY] [--quick]

BUILD_DIRECTORY holds kestrano and kestrano-list (default build-bench, made
and built in Release when it has no kestrano-list yet).  In a temporary
directory it lays out:

  one directory of 10,000 files (sizes 0 to 10 MB, names of 8 to 30
  bytes) with a FILES.BBS describing half of them, some over two lines;
  kestrano-list FILES.LST is timed there, each run a whole process, in
  turn with `ls -l >`;

  two boards of 1,000 areas, 20 files an area, purge off, the second
  command `true`; the first command `kestrano-list` on one and `ls -1 >`
  on the other.  `kestrano ALL` is timed on each, the two taken in turn
  round by round (the order flips each round); the ratio is per round.

Figures go to standard output; --quick runs fewer rounds.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import make_board  # the benchmark board's records, beside this script

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)


def build(directory):
    if not os.path.exists(os.path.join(directory, "kestrano-list")):
        subprocess.run(["cmake", "-S", SOURCE, "-B", directory, "-DCMAKE_BUILD_TYPE=Release"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", directory, "-j6", "--target", "kestrano",
                        "kestrano-list"], check=True, stdout=subprocess.DEVNULL)


def timed(command, cwd, env):
    start = time.perf_counter()
    subprocess.run(command, cwd=cwd, env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def big_directory(path, files):
    os.makedirs(path)
    descriptions = []
    for i in range(files):
        name = f"F{i:05d}" + ("_" * (i % 23)) + ".ZIP"
        with open(os.path.join(path, name), "wb") as f:
            f.truncate((i * 7919) % 10_000_000)
        if i % 2 == 0:
            descriptions.append(f"{name}  A description of file {i}, long enough to be a real one\r\n")
            if i % 10 == 0:
                descriptions.append("  | that goes on over a second line\r\n")
    with open(os.path.join(path, "FILES.BBS"), "w") as f:
        f.writelines(descriptions)


def board(drive, areas, files, first):
    root = os.path.join(drive, "BBS")
    os.makedirs(os.path.join(root, "MWORK"))
    with open(os.path.join(root, "MWORK", "FAREA.DAT"), "wb") as database:
        for area in range(1, areas + 1):
            database.write(make_board.make_record(area, "FILES.LST"))
            directory = os.path.join(root, "FILES", f"A{area:05d}")
            os.makedirs(directory)
            for i in range(files):
                with open(os.path.join(directory, f"FILE{i:04d}.ZIP"), "wb") as f:
                    f.write(b"x" * (i * 37))
    with open(os.path.join(root, "KESTRANO.CFG"), "wb") as cfg:
        cfg.write(b"C:\\BBS\r\nN\r\n" + first.encode() + b"\r\ntrue\r\n")
    return root


def main():
    args = [a for a in sys.argv[1:] if a != "--quick"]
    quick = "--quick" in sys.argv[1:]
    build_dir = os.path.abspath(args[0] if args else os.path.join(SOURCE, "build-bench"))
    build(build_dir)
    kestrano = os.path.join(build_dir, "kestrano")
    lister = os.path.join(build_dir, "kestrano-list")
    env = dict(os.environ, PATH=build_dir + ":" + os.environ.get("PATH", "/usr/bin:/bin"))
    env.pop("COMSPEC", None)
    for name in ("KESTRANO_AREA", "KESTRANO_AREA_NAME"):
        env.pop(name, None)

    work = tempfile.mkdtemp(prefix="kestrano-list-bench-")
    try:
        directory = os.path.join(work, "big")
        big_directory(directory, 10_000)
        runs = 10 if quick else 40
        timed([lister, "FILES.LST"], directory, env)  # warm the caches
        # Taken in turn with `ls -l >` in the same directory, the same
        # look at every file, for what the machine gives at the time.
        times, ls_times = [], []
        for _ in range(runs):
            times.append(timed([lister, "FILES.LST"], directory, env))
            ls_times.append(timed(["sh", "-c", "ls -l > LS.TXT"], directory, env))
        size = os.path.getsize(os.path.join(directory, "FILES.LST"))
        print(f"10,000 files: kestrano-list FILES.LST, {runs} runs: "
              f"median {statistics.median(times) * 1000:.1f} ms, "
              f"min {min(times) * 1000:.1f} ms, max {max(times) * 1000:.1f} ms "
              f"(list of {size:,} bytes; target well under 50 ms); "
              f"`ls -l >` there: median {statistics.median(ls_times) * 1000:.1f} ms, "
              f"min {min(ls_times) * 1000:.1f} ms")

        boards = {}
        for label, first in (("kestrano-list", "kestrano-list"), ("ls -1 >", "ls -1 >")):
            drive = os.path.join(work, label.replace(" ", "_").replace(">", "gt"))
            root = board(drive, 1000, 20, first)
            boards[label] = (root, dict(env, KESTRANO_DRIVES="C=" + drive))
        rounds = 4 if quick else 10
        for label, (root, board_env) in boards.items():
            timed([kestrano, "ALL"], root, board_env)  # warm up
        ratios, own, shell = [], [], []
        for r in range(rounds):
            order = ["kestrano-list", "ls -1 >"] if r % 2 == 0 else ["ls -1 >", "kestrano-list"]
            got = {}
            for label in order:
                root, board_env = boards[label]
                got[label] = timed([kestrano, "ALL"], root, board_env)
            own.append(got["kestrano-list"])
            shell.append(got["ls -1 >"])
            ratios.append(got["kestrano-list"] / got["ls -1 >"])
        print(f"1,000 areas of 20 files, kestrano ALL, {rounds} rounds: "
              f"kestrano-list {statistics.median(own):.3f} s, `ls -1 >` "
              f"{statistics.median(shell):.3f} s (medians); ratio per round "
              f"{statistics.mean(ratios):.3f} mean ({min(ratios):.3f} to {max(ratios):.3f}); "
              f"target at most 1")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
