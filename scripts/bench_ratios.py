#!/usr/bin/env python3
"""Runs the benchmark binaries several times and prints, for every pair BM_<Goal> / BM_<Goal>Reference
with the same arguments, the median over the runs of the ratio measured within one run.

    scripts/bench_ratios.py                      # every *_bench in build-bench/bench, 5 runs
    scripts/bench_ratios.py --runs 9 --filter Path build-bench/bench/pathfinding_bench
"""
import argparse
import json
import pathlib
import statistics
import subprocess
import sys

SUFFIX = "Reference"


def split_name(name):
    """'BM_PathFar/256' -> ('BM_PathFar', '/256'); aggregates and repetitions are not asked for."""
    head, sep, args = name.partition("/")
    return head, sep + args


def run_once(binary, bench_filter, extra):
    cmd = [str(binary), "--benchmark_format=json"] + extra
    if bench_filter:
        cmd.append("--benchmark_filter=" + bench_filter)
    out = subprocess.run(cmd, check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
    times = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("run_type", "iteration") != "iteration" or "error_occurred" in b:
            continue
        times[b["name"]] = float(b["real_time"]) * {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
    return times


def pairs_of(times):
    """(goal, args) -> (goal's name, reference's name) for the names measured in one run."""
    found = {}
    for name in times:
        head, args = split_name(name)
        if head.endswith(SUFFIX) and len(head) > len(SUFFIX) + 3:
            goal = head[: -len(SUFFIX)] + args
            if goal in times:
                found[goal] = name
    return found


def format_ns(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binaries", nargs="*", type=pathlib.Path, help="bench binaries (default: build-bench/bench/*_bench)")
    parser.add_argument("--runs", type=int, default=5, help="runs of each binary (default 5)")
    parser.add_argument("--filter", default="", help="passed on as --benchmark_filter")
    parser.add_argument("--min-time", default="", help="passed on as --benchmark_min_time")
    opts = parser.parse_args()

    binaries = opts.binaries
    if not binaries:
        root = pathlib.Path(__file__).resolve().parent.parent
        binaries = sorted(p for p in (root / "build-bench" / "bench").glob("*_bench") if p.is_file())
    if not binaries:
        sys.exit("no bench binaries: build them with cmake --preset bench && cmake --build --preset bench")
    extra = ["--benchmark_min_time=" + opts.min_time] if opts.min_time else []

    print(f"{'pair':<52} {'ratio':>7} {'min':>6} {'max':>6} {'goal':>10} {'reference':>10}")
    for binary in binaries:
        ratios, goal_ns, ref_ns = {}, {}, {}
        for _ in range(max(1, opts.runs)):
            times = run_once(binary, opts.filter, extra)
            for goal, ref in pairs_of(times).items():
                ratios.setdefault(goal, []).append(times[goal] / times[ref])
                goal_ns.setdefault(goal, []).append(times[goal])
                ref_ns.setdefault(goal, []).append(times[ref])
        for goal in sorted(ratios, key=lambda g: (split_name(g)[0], [int(a) if a.isdigit() else a for a in split_name(g)[1].split("/")])):
            r = ratios[goal]
            print(f"{goal:<52} {statistics.median(r):>6.2f}x {min(r):>6.2f} {max(r):>6.2f} "
                  f"{format_ns(statistics.median(goal_ns[goal])):>10} {format_ns(statistics.median(ref_ns[goal])):>10}")


if __name__ == "__main__":
    main()
