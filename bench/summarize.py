#!/usr/bin/env python3
"""Turns the raw figures that bench/run gathered into its report.

    summarize.py RESULTS_DIRECTORY

Prints the times, the ratios kestrano/floor and kestrano/shell loop with
their spread over the rounds, the program's own cost per area, peak memory,
the record reads and the cursor position questions, each target marked
PASS or FAIL.  Ends with status 1 when a target is missed.
"""

import glob
import json
import os
import re
import statistics
import sys

TARGET_FLOOR_RATIO = 1.05
TARGET_MEMORY_KIB = 64


def read_setting(results):
    setting = {}
    with open(os.path.join(results, "setting.txt")) as f:
        for line in f:
            key, _, value = line.rstrip("\n").partition(" ")
            setting[key] = value
    return setting


def read_rounds(results, areas):
    """{name: {round: seconds}}; not every contender runs in every round."""
    times = {}
    for path in glob.glob(os.path.join(results, f"time-{areas}-*.json")):
        round_number = int(re.search(r"-(\d+)\.json$", path).group(1))
        with open(path) as f:
            for result in json.load(f)["results"]:
                times.setdefault(result["command"], {})[round_number] = result["mean"]
    return times


def paired(times, first, second):
    """[(first's seconds, second's seconds)] for the rounds both ran in."""
    return [(times[first][r], times[second][r])
            for r in sorted(times[first]) if r in times[second]]


def spread(values):
    mean = statistics.fmean(values)
    sd = statistics.stdev(values) if len(values) > 1 else 0.0
    return mean, sd, min(values), max(values)


def format_spread(values, digits=3, unit=""):
    mean, sd, low, high = spread(values)
    f = f"{{:.{digits}f}}"
    return (f"{f.format(mean)}{unit} (sd {f.format(sd)}, "
            f"{f.format(low)} to {f.format(high)}, {len(values)} "
            f"{'round' if len(values) == 1 else 'rounds'})")


def read_number(path):
    """The last number in a file, or None when it is missing."""
    try:
        with open(path) as f:
            numbers = re.findall(r"-?\d+(?:\.\d+)?", f.read())
    except OSError:
        return None
    return float(numbers[-1]) if numbers else None


def read_questions(path):
    try:
        with open(path) as f:
            text = f.read()
    except OSError:
        return None
    found = re.search(r"questions (\d+)", text)
    return int(found.group(1)) if found else None


def read_memusage(path):
    """(heap peak, stack peak) in bytes from memusage's summary."""
    try:
        with open(path, errors="replace") as f:
            text = f.read()
    except OSError:
        return None
    found = re.search(r"heap peak: (\d+), stack peak: (\d+)", text)
    return (int(found.group(1)), int(found.group(2))) if found else None


def small_and_large(results, measure, small, large, read):
    """For the redirected run and the terminal one in turn, the name of the
    output and what `read` finds in the files of `measure` at `small` and at
    `large` areas; an output measured at only one of them, or at neither, is
    passed over."""
    for output in ("null", "tty"):
        name = "redirected" if output == "null" else "terminal"
        low = read(os.path.join(results, f"{measure}-{small}-{output}.txt"))
        high = read(os.path.join(results, f"{measure}-{large}-{output}.txt"))
        if low is not None and high is not None:
            yield name, low, high


READ_CALL = re.compile(
    r"^(?P<call>read|pread64|readv|preadv|preadv2)\((?P<fd>\d+)<(?P<path>[^>]*)>,")
PREAD_TAIL = re.compile(r", (?P<size>\d+), (?P<offset>\d+)\)\s+= (?P<got>-?\d+)")
READ_TAIL = re.compile(r", (?P<size>\d+)\)\s+= (?P<got>-?\d+)")


def read_record_reads(path):
    """(reads of FAREA.DAT, of them 512-byte preads, distinct offsets)."""
    try:
        f = open(path)
    except OSError:
        return None
    reads = sized = 0
    offsets = set()
    with f:
        for line in f:
            call = READ_CALL.match(line)
            if not call or not call.group("path").upper().endswith("/FAREA.DAT"):
                continue
            reads += 1
            tail = PREAD_TAIL.search(line)
            if call.group("call") == "pread64" and tail:
                if int(tail.group("size")) == 512:
                    sized += 1
                offsets.add(int(tail.group("offset")))
    return reads, sized, len(offsets)


def read_perf(path):
    """{event: value} from perf stat -x, (task-clock in milliseconds)."""
    values = {}
    try:
        with open(path) as f:
            for line in f:
                fields = line.strip().split(",")
                if len(fields) > 2 and not line.startswith("#"):
                    try:
                        values[fields[2]] = float(fields[0])
                    except ValueError:
                        pass
    except OSError:
        return None
    return values or None


def read_syscalls(path):
    """{syscall: calls} from strace -c."""
    calls = {}
    try:
        with open(path) as f:
            for line in f:
                fields = line.split()
                if len(fields) >= 5 and fields[0][0].isdigit() and fields[-1] != "total":
                    try:
                        calls[fields[-1]] = int(fields[3])
                    except ValueError:
                        pass
    except OSError:
        return None
    return calls


def read_callgrind_total(path):
    try:
        with open(path) as f:
            for line in f:
                if line.startswith("totals:") or line.startswith("summary:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def read_callgrind_top(path, count=8):
    """The functions with the most instructions of their own."""
    top = []
    try:
        with open(path) as f:
            lines = f.readlines()
    except OSError:
        return top
    row = re.compile(r"^\s*([\d,]+)\s+\(\s*([\d.]+)%\)\s+(.*)$")
    started = False
    for line in lines:
        if "file:function" in line:
            started = True
            continue
        if started:
            found = row.match(line)
            if found:
                top.append((found.group(2), found.group(3).strip()))
                if len(top) == count:
                    break
    return top


def read_massif_peak(path):
    peak = None
    heap = extra = 0
    try:
        with open(path) as f:
            for line in f:
                if line.startswith("mem_heap_B="):
                    heap = int(line.split("=")[1])
                elif line.startswith("mem_heap_extra_B="):
                    extra = int(line.split("=")[1])
                    total = heap + extra
                    peak = total if peak is None or total > peak else peak
    except OSError:
        return None
    return peak


class Report:
    def __init__(self):
        self.failed = []

    def line(self, text=""):
        print(text)

    def target(self, ok, text):
        self.line(f"  [{'PASS' if ok else 'FAIL'}] {text}")
        if not ok:
            self.failed.append(text)


def main():
    results = sys.argv[1]
    setting = read_setting(results)
    small, large = int(setting["small"]), int(setting["large"])
    quarter = int(setting["quarter"])
    out = Report()

    out.line("Kestrano benchmark: kestrano ALL against the floor and the shell loop")
    out.line(f"machine: {setting.get('cpu', '?')}, {setting.get('nproc', '?')} CPUs, "
             f"{setting.get('kernel', '?')}")
    out.line(f"kestrano {setting.get('commit', '?')}, {setting.get('hyperfine', '')}, "
             f"commands: bench/noop.c linked {setting.get('noop', '?')}")
    if "commit_after" in setting:
        out.line(f"(the checkout moved to {setting['commit_after']} during the run; "
                 f"the program measured is the one built at the start)")
    minutes = int(setting.get("seconds", "0")) / 60
    out.line(f"whole benchmark: {minutes:.1f} minutes")

    for areas in (small, large):
        times = read_rounds(results, areas)
        out.line()
        out.line(f"== {areas} areas (in each round, each floor and kestrano run back to back)")
        for name in ("floor", "kestrano", "floor/tty", "floor/tty/1w", "kestrano/tty",
                     "shell loop"):
            if name in times:
                seconds = [times[name][r] for r in sorted(times[name])]
                out.line(f"  {name:13s} {format_spread(seconds, 3, ' s')}")
        pairs = [("kestrano", "floor", "redirected"),
                 ("kestrano/tty", "floor/tty", "terminal")]
        for program, floor, output in pairs:
            if program not in times or floor not in times:
                continue
            ratios = [k / f for k, f in paired(times, program, floor)]
            overhead = [(k - f) / areas * 1e6
                        for k, f in paired(times, program, floor)]
            out.line(f"  kestrano/floor, {output}: {format_spread(ratios)}")
            out.line(f"    the program's own cost per area, {output}: "
                     f"{format_spread(overhead, 1, ' us')}")
            mean = spread(ratios)[0]
            out.target(mean <= TARGET_FLOOR_RATIO,
                       f"kestrano/floor {output} at {areas} areas: {mean:.3f} "
                       f"(at most {TARGET_FLOOR_RATIO})")
        if "kestrano/tty" in times and "floor/tty/1w" in times:
            ratios = [k / f for k, f in paired(times, "kestrano/tty", "floor/tty/1w")]
            out.line(f"  kestrano/floor, terminal, against the floor that writes its "
                     f"report with the question, before the row is known (no "
                     f"target): {format_spread(ratios)}")
        for program, output in (("kestrano", "redirected"), ("kestrano/tty", "terminal")):
            if program not in times or "shell loop" not in times:
                continue
            ratios = [k / s for k, s in paired(times, program, "shell loop")]
            out.line(f"  kestrano/shell loop, {output}: {format_spread(ratios)}")
            out.target(max(ratios) < 1.0,
                       f"kestrano faster than the shell loop, {output}, at {areas} "
                       f"areas: slowest round {max(ratios):.3f} of its time")

    out.line()
    out.line("== peak memory")
    judged = False
    for name, low, high in small_and_large(results, "memusage", small, large, read_memusage):
        judged = True
        growth = (high[0] + high[1] - low[0] - low[1]) / 1024
        out.line(f"  {name}, heap peak + stack peak (glibc memusage): "
                 f"{low[0]} + {low[1]} bytes at {small} areas, {high[0]} + {high[1]} "
                 f"bytes at {large} areas")
        out.target(growth <= TARGET_MEMORY_KIB,
                   f"peak memory {name}: {growth:+.1f} KiB from {small} to {large} "
                   f"areas (at most +{TARGET_MEMORY_KIB})")
    for name, low, high in small_and_large(results, "maxrss", small, large, read_number):
        text = (f"{name}, maximum resident set (GNU time): {low:.0f} KiB at {small} "
                f"areas, {high:.0f} KiB at {large} areas ({high - low:+.0f} KiB)")
        if judged:
            out.line(f"  {text}")
        else:
            out.target(high - low <= TARGET_MEMORY_KIB,
                       f"{text} (at most +{TARGET_MEMORY_KIB})")
    if judged:
        out.line("  (the resident-set figures are approximate on kernels that keep "
                 "them in per-CPU counters, 6.2 and later; the heap and stack "
                 "peaks are exact)")
    peak_small = read_massif_peak(os.path.join(results, f"massif-{small}.out"))
    peak_quarter = read_massif_peak(os.path.join(results, f"massif-{quarter}.out"))
    if peak_small is not None and peak_quarter is not None:
        growth = (peak_small - peak_quarter) / (small - quarter)
        out.line(f"  heap peak (valgrind massif): {peak_quarter} bytes at {quarter} "
                 f"areas, {peak_small} bytes at {small}: {growth:+.1f} bytes per area, "
                 f"{growth * (large - small) / 1024:+.1f} KiB from {small} to "
                 f"{large} areas")

    out.line()
    out.line("== record reads (strace, FAREA.DAT)")
    for areas in (small, large):
        counted = read_record_reads(os.path.join(results, f"reads-{areas}.txt"))
        if counted is None:
            out.line(f"  {areas} areas: not measured")
            continue
        reads, sized, offsets = counted
        out.line(f"  {areas} areas: {reads} reads of FAREA.DAT, {sized} of them "
                 f"512-byte preads, {offsets} distinct records")
        out.target(reads == areas and sized == areas and offsets == areas,
                   f"exactly one record read per visited area at {areas} areas")

    out.line()
    out.line("== cursor position questions on the terminal (ESC [ 6 n)")
    out.line("  (the commands print nothing, so one at start and no more; a "
             "write or read on /dev/tty by any program on the machine while a "
             "command runs costs one more)")
    counted = {}
    for areas in (small, large):
        questions = read_questions(os.path.join(results, f"questions-{areas}.txt"))
        floor = read_questions(os.path.join(results, f"questions-{areas}-floor.txt"))
        if floor is not None:
            out.line(f"  {areas} areas: the floor asks {floor} times")
        if questions is None:
            out.line(f"  {areas} areas: not counted")
            continue
        counted[areas] = questions
        out.target(questions <= 1,
                   f"one cursor question, at start, at {areas} areas: "
                   f"{questions} questions")
    if len(counted) == 2:
        marginal = (counted[large] - counted[small]) / (large - small)
        fixed = counted[small] - marginal * small
        out.line(f"  that is {marginal:.3f} per area and {fixed:.0f} besides")

    out.line()
    out.line("== the program's own work (the commands it starts not counted)")
    span = small - quarter
    for who in ("kestrano", "floor", "kestrano-tty", "floor-tty"):
        low = read_perf(os.path.join(results, f"perf-{quarter}-{who}.txt"))
        high = read_perf(os.path.join(results, f"perf-{small}-{who}.txt"))
        if not low or not high or "task-clock" not in low or "task-clock" not in high:
            continue
        cpu = (high["task-clock"] - low["task-clock"]) / span * 1000
        switches = (high.get("context-switches", 0) -
                    low.get("context-switches", 0)) / span
        out.line(f"  {who + ':':14s} CPU {cpu:6.1f} us and {switches:4.1f} context "
                 f"switches per area (perf stat task-clock, own process only)")
    for who in ("kestrano", "floor", "kestrano-tty", "floor-tty"):
        low = read_syscalls(os.path.join(results, f"syscalls-{quarter}-{who}.txt"))
        high = read_syscalls(os.path.join(results, f"syscalls-{small}-{who}.txt"))
        if not low or not high:
            continue
        per_area = {}
        for name in set(low) | set(high):
            delta = (high.get(name, 0) - low.get(name, 0)) / span
            if abs(delta) >= 0.01:
                per_area[name] = delta
        total = sum(per_area.values())
        listed = ", ".join(f"{name} {count:g}" for name, count in
                           sorted(per_area.items(), key=lambda item: (-item[1], item[0])))
        out.line(f"  {who + ':':14s} {total:g} system calls per area (strace -c): {listed}")
    ir_small = read_callgrind_total(os.path.join(results, f"callgrind-{small}.out"))
    ir_quarter = read_callgrind_total(os.path.join(results, f"callgrind-{quarter}.out"))
    if ir_small is not None and ir_quarter is not None:
        per_area = (ir_small - ir_quarter) / span
        out.line(f"  instructions per area (valgrind callgrind): {per_area:,.0f} "
                 f"({ir_small:,} in all at {small} areas)")
        top = read_callgrind_top(os.path.join(results, f"callgrind-{small}.txt"))
        for share, function in top:
            out.line(f"    {share:>5s}%  {function}")

    out.line()
    if out.failed:
        out.line(f"{len(out.failed)} target(s) missed.")
        return 1
    out.line("Every target met.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
