#!/usr/bin/env python3
"""Prints the table of bench/run.sh from the results folder it filled: the Google Benchmark
JSON files (the median of the repetitions of each benchmark, wall-clock time), the
instruction counts, the memory probe's and the CPU measurement's "key value" lines, and the
machine it ran on.

usage: table.py [RESULTS [BEFORE]]
With BEFORE (the results folder of an earlier run), each figure of that run is shown beside
this run's, with both ratios."""
import json
import os
import sys

UNITS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def medians(path):
    """Median wall-clock seconds of each benchmark of one JSON file."""
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        data = json.load(f)
    out = {}
    for b in data.get("benchmarks", []):
        if b.get("aggregate_name", "median") != "median" or b.get("error_occurred"):
            continue
        out[b.get("run_name", b["name"])] = b["real_time"] * UNITS[b.get("time_unit", "ns")]
    return out


def pairs(path):
    out = {}
    if os.path.exists(path):
        with open(path) as f:
            for line in f:
                parts = line.split(None, 1)
                if len(parts) == 2:
                    out[parts[0]] = parts[1].strip()
    return out


def medianpairs(results, prefix):
    """The "key value" lines of every file PREFIX.N.txt, each key's median over the files."""
    values = {}
    for name in sorted(os.listdir(results)) if os.path.isdir(results) else []:
        if name.startswith(prefix + ".") and name.endswith(".txt"):
            for key, v in pairs(os.path.join(results, name)).items():
                try:
                    values.setdefault(key, []).append(float(v))
                except ValueError:
                    pass
    out = {}
    for key, vs in values.items():
        vs.sort()
        n = len(vs)
        m = vs[n // 2] if n % 2 else (vs[n // 2 - 1] + vs[n // 2]) / 2
        out[key] = f"{m:.0f}" if all(v == int(v) for v in vs) else f"{m:.2f}"
    return out


def span(seconds):
    if seconds is None:
        return "n/a"
    for unit, scale in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= scale:
            return f"{seconds / scale:.3g} {unit}"
    return f"{seconds / 1e-9:.3g} ns"


def figures(results):
    """The rows of the table of one results folder, and the line on where it ran."""
    load = medians(os.path.join(results, "load.json"))
    frame = medians(os.path.join(results, "frame.json"))
    ops = medians(os.path.join(results, "ops.json"))
    start = medians(os.path.join(results, "startup.json"))
    mem = pairs(os.path.join(results, "memory.txt"))
    cpu = medianpairs(results, "waitcpu")
    cpudefault = medianpairs(results, "waitcpu-default")
    machine = pairs(os.path.join(results, "machine.txt"))
    counts = pairs(os.path.join(results, "instructions.txt"))
    counts.update(pairs(os.path.join(results, "realframe.txt")))

    rows = []

    def ratio(what, t, base, basename, goal=""):
        r = f"{t / base:.2f} x" if t is not None and base else "n/a"
        rows.append((what, span(t), f"{span(base)} ({basename})", r, goal))

    def share(what, t, base, basename):
        r = f"{100 * t / base:.2g} %" if t is not None and base else "n/a"
        rows.append((what, span(t), f"{span(base)} ({basename})", r, ""))

    def instructions(what, key, basekey=None, basename="", goal=""):
        v = counts.get(key)
        if v is None:
            return
        base = counts.get(basekey) if basekey else None
        r = f"{int(v) / int(base):.2f} x" if base else ""
        rows.append((what, f"{int(v):,} instructions",
                     f"{int(base):,} ({basename})" if base else "", r, goal))

    ratio("Loading: loadmap(), the first in a run (tables not resident)", load.get("BM_LoadmapFirst"),
          load.get("BM_PlainRead"), "plain read of the six files", "")
    ratio("Loading: loadmap() again", load.get("BM_Loadmap"), load.get("BM_PlainRead"),
          "plain read of the six files", "≤ 1.3 x")
    instructions("Loading: loadmap(), instructions of its own", "loadmap")
    fb = frame.get("BM_FrameBaseline")
    ratio("Frame of play, largest cell, speed 0", frame.get("BM_Frame"), fb,
          "view copy + the frame around it + present copy", "≤ 0.4 ms or ≤ 1.1 x")
    ratio("Frame of play, start cell (10 x 8, two people)", frame.get("BM_FrameStartCell"), fb,
          "the same copies", "≤ 0.4 ms or ≤ 1.1 x")
    instructions("Frame of play, largest cell, instructions", "frame", "copies", "the copies")
    instructions("Frame of play, start cell, instructions", "frame-startcell", "copies",
                 "the copies")
    share("updatetile alone", frame.get("BM_UpdateTile"), fb, "of the frame baseline")
    share("collision alone", frame.get("BM_Collision"), fb, "of the frame baseline")
    share("updatenpcs alone (100 people)", frame.get("BM_UpdateNpcs"), fb, "of the frame baseline")
    ratio("Building the largest cell (loadcell)", ops.get("BM_LoadCell"),
          ops.get("BM_LoadCellBaseline"), "loading picture + the cell's tile blits")
    ratio("Saving (save screen, slot 3)", ops.get("BM_Save"), ops.get("BM_SaveBaseline"),
          "write + fsync + rename of as many bytes")
    ratio("Loading a game (load screen, slot 3)", ops.get("BM_Load"), ops.get("BM_LoadBaseline"),
          "read of the file + loadcell")
    share("doscript (pays, writes, adds a quest; 10 quests)", ops.get("BM_DoScript"), fb,
          "of the frame baseline")
    share("quest_check, ten active quests", ops.get("BM_QuestCheck"), fb, "of the frame baseline")
    lt = ops.get("BM_LoadTrack")
    if lt is not None:
        rows.append(("Loading one music track (kesh.wav, 1.4 MiB)", span(lt), "", "", ""))
    ratio("Start-up to the main menu (splash rests excluded)", start.get("BM_StartupToMenu"),
          start.get("BM_ReadStartupFiles"), "read of every data and asset file", "≤ 3 x")
    fresh = start.get("BM_FreshMemory")
    if fresh is not None and start.get("BM_ReadStartupFiles") is not None:
        both = fresh + start["BM_ReadStartupFiles"]
        ratio("Start-up to the main menu, against reading and first writing", start.get("BM_StartupToMenu"),
              both, "the read + new memory of the pictures' and sounds' size written once")
        rows.append(("New memory of the pictures' and sounds' size, written once", span(fresh), "",
                     "", ""))
    instructions("Start-up to the main menu, instructions of its own", "startup")

    def kib(key):
        v = mem.get(key)
        return f"{int(v) / 1024:.1f} MiB" if v is not None else "n/a"

    def growth(a, b):
        if a in mem and b in mem:
            return f"{(int(mem[b]) - int(mem[a])) / 1024:+.1f} MiB"
        return "n/a"

    def mib(v):
        return f"{int(v) / 1024:.1f} MiB"

    def held(where, label, goal=""):
        rss, floor = mem.get(where + "_rss_kib"), mem.get(where + "_floor_kib")
        if rss is None or floor is None:
            return
        parts = ", ".join(f"{name} {mib(mem[where + '_' + key + '_kib'])}"
                          for name, key in (("tables", "data"), ("pictures", "pictures"),
                                            ("sounds", "sounds"), ("frame copy", "backend"),
                                            ("files", "files"))
                          if where + "_" + key + "_kib" in mem)
        rows.append((f"Resident, headless: {label}", mib(rss), f"{mib(floor)} held ({parts})",
                     f"{int(rss) / int(floor):.2f} x", goal))

    held("menu", "main menu")
    held("play", "in play, after 1,000 frames")
    held("tour", "after every cell (the last built)")
    if "cells_worst_over_floor_kib" in mem:
        rows.append(("Resident above what is held, worst cell of the tour",
                     f"+{int(mem['cells_worst_over_floor_kib']) / 1024:.1f} MiB",
                     f"cell {mem.get('cells_worst_cell', '?')}", "", ""))

    # The real game: what the headless run held at the same place, with the real process's
    # own X image and file pages in place of the backend's frame copy and files.
    for screen, where, label, goal in (("menu", "menu", "main menu", ""),
                                       ("play", "play", "in play", "≤ 40 MiB, ≈ 1.1 x")):
        rss = cpudefault.get("rss_" + screen)
        if rss is None:
            continue
        base = None
        if where + "_floor_kib" in mem:
            base = (int(mem[where + "_floor_kib"]) - int(mem[where + "_backend_kib"]) -
                    int(mem[where + "_files_kib"]) + int(cpudefault.get("shm_" + screen, 0)) +
                    int(cpudefault.get("file_" + screen, 0)))
        rows.append((f"Resident, real game under Xvfb: {label}", mib(rss),
                     f"{mib(base)} held (X image {mib(cpudefault.get('shm_' + screen, 0))}, "
                     f"files {mib(cpudefault.get('file_' + screen, 0))})" if base else "",
                     f"{int(rss) / base:.2f} x" if base else "", goal))

    rows.append(("Peak resident after start-up and the first frame", kib("startup_hwm_kib"), "", "", ""))
    rows.append(("Peak resident after 1,000 frames", kib("frames1k_hwm_kib"), "", "", ""))
    total = f"{int(mem['frames_total']):,}" if "frames_total" in mem else "?"
    changes = f"{int(mem['cell_changes']):,}" if "cell_changes" in mem else "?"
    rows.append((f"Peak resident after {total} frames",
                 kib("framesall_hwm_kib"), "after 1,000 frames",
                 growth("frames1k_hwm_kib", "framesall_hwm_kib"), "no growth"))
    first = mem.get("cells_first", "?")
    rows.append((f"Peak resident after {first} cell changes (every cell built)",
                 kib("cellsfirst_hwm_kib"), "", "", ""))
    rows.append((f"Peak resident after {changes} cell changes",
                 kib("cells_hwm_kib"), f"after {first} cell changes",
                 growth("cellsfirst_hwm_kib", "cells_hwm_kib"), "no growth"))
    if "frames_allocations" in mem and "frames_total" in mem:
        n = int(mem["frames_total"]) - 1000
        a = int(mem["frames_allocations"])
        walked = mem.get("walk_cell_changes", "?")
        rows.append(("Heap allocations while playing", f"{a} in {n:,} frames",
                     f"{walked} cells entered in those frames", "", "none in a frame"))
        if "journal_entries" in mem:
            rows.append(("Journal entries at the end of the walk", mem["journal_entries"], "",
                         "", ""))
    if "cells_allocations" in mem and "cell_changes" in mem:
        rows.append(("Heap allocations per cell change", f"{int(mem['cells_allocations']) / max(int(mem['cell_changes']), 1):.1f}",
                     "the new cell's bitmap", "", ""))
    idle = cpudefault.get("cpu_idle")
    music = cpudefault.get("cpu_idle_music")
    if idle:
        rows.append(("CPU of the library alone (bench-idle: the graphics mode set, asleep)",
                     f"{idle} % of a core",
                     f"without sound {cpudefault.get('cpu_idle_nosound', '?')} %; looping a track "
                     f"{music or '?'} %", "", ""))
    for screen in ("menu", "journal", "inventory", "conversation", "barter", "play"):
        label = "map, standing still (a frame every 60 ms)" if screen == "play" else screen
        goal = "" if screen == "play" else "≤ 1.2 x"
        for where, values in (("default world", cpudefault), ("synthetic world", cpu)):
            v = values.get("cpu_" + screen)
            if v:
                base = idle
                rows.append((f"CPU while waiting: {label} ({where})", f"{v} % of a core",
                             f"{base} % (the library alone"
                             + (f"; {float(v) / float(music):.2f} x of it looping a track" if music else "")
                             + f"); main thread {values.get('main_' + screen, '?')} %"
                             if base else "", f"{float(v) / float(base):.2f} x" if base else "",
                             goal))
    main = cpudefault.get("main_play")
    if main:
        f = float(main) / 100
        work = 60 * f / (1 - f)  # ms a frame: the frame rests 60 ms (speed 60), then works
        rows.append(("Main thread a frame of play, real game (start house, standing still)",
                     f"{work:.2f} ms", f"{main} % of a core at a frame every 60 ms + its work",
                     "", "≤ 0.4 ms"))
    instructions("Frame of play, real game (start house, standing still), instructions",
                 "realframe_instructions", "copies", "the copies, headless")

    world = mem.get("world", "synthetic")
    where = (f"World: {world}. Machine: {machine.get('cpu', '?')}, {machine.get('cores', '?')} "
             f"cores, load average {machine.get('load', '?')} at the start.")
    return rows, where


def main(results, before=None):
    rows, where = figures(results)
    if before:
        old, oldwhere = figures(before)
        was = {r[0]: r for r in old}
        head = ("Figure", "Before", "After", "Baseline (after)", "Ratio before → after", "Goal")
        print("| " + " | ".join(head) + " |")
        print("|" + "|".join("---" for _ in head) + "|")
        for r in rows:
            o = was.get(r[0])
            ratio = f"{o[3]} → {r[3]}" if o and (o[3] or r[3]) else r[3]
            print("| " + " | ".join((r[0], o[1] if o else "", r[1], r[2], ratio, r[4])) + " |")
        print()
        print("Before: " + oldwhere)
        print("After: " + where)
        return
    head = ("Figure", "Measured", "Baseline", "Ratio", "Goal")
    print("| " + " | ".join(head) + " |")
    print("|" + "|".join("---" for _ in head) + "|")
    for r in rows:
        print("| " + " | ".join(r) + " |")
    print()
    print(where)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "build/perf/results",
         sys.argv[2] if len(sys.argv) > 2 else None)
