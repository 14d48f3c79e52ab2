#!/usr/bin/env python3
"""Drives every level with every train on the autopilot (headless) and writes what came out.

    scripts/level_figures.py [BUILD_DIR]      (default: build)
    scripts/level_figures.py --design-only    (the design table alone, no drives)

- docs/levels.md: the design table (from the route files and the objectives table) and the
  figures table (stars, XP and time left per level and train), between the marker lines
  "<!-- design -->" / "<!-- figures -->" and "<!-- end -->"; the text around them is kept.
- content/levels/drive_times.json: per level, the seconds the slowest train's careful drive
  took, which content/levels/make_routes.py turns into the level's time limit.

Each run is `trainsim --headless --autopilot --scene LevelN` in a data folder of its own
holding `SelTrain`; runs go six at a time.
"""
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ARGS = [a for a in sys.argv[1:] if not a.startswith("--")]
BUILD = os.path.abspath(ARGS[0] if ARGS else os.path.join(ROOT, "build"))
EXE = os.path.join(BUILD, "app", "trainsim")
CONTENT = os.path.join(ROOT, "content")
LEVELS = os.path.join(CONTENT, "levels")
TRAINS = 6
REACHED = re.compile(r"autopilot: reached LevelComplete: level (\d+), (\d+) of (\d+) stops, "
                     r"(\d+) XP, (\d) stars?, (\d+):(\d\d) left")


def drive(level, train):
    with tempfile.TemporaryDirectory() as data:
        script = os.path.join(data, "train.scn")
        with open(script, "w") as f:
            f.write("prefs set-int SelTrain %d\n" % train)
        base = [EXE, "--headless", "--data-dir", data, "--content", CONTENT]
        subprocess.run(base + ["--script", script], capture_output=True, timeout=60)
        out = subprocess.run(base + ["--autopilot", "--scene", "Level%d" % level],
                             capture_output=True, text=True, timeout=600)
    m = REACHED.search(out.stdout + out.stderr)
    if not m:
        last = [l for l in (out.stdout + out.stderr).splitlines() if "autopilot:" in l]
        return {"ok": False, "why": last[-1] if last else "no autopilot line"}
    return {"ok": True, "xp": int(m.group(4)), "stars": int(m.group(5)),
            "left": int(m.group(6)) * 60 + int(m.group(7))}


def n_of(n, one, many):
    return "%d %s" % (n, one if n == 1 else many)


def clock(s):
    return "%d:%02d" % (s // 60, s % 60)


def design_table(table):
    rows = ["| Level | Scenery | Sky | Length | Stops | Features | Stars at (XP) | Time | Teaches |",
            "|---|---|---|---|---|---|---|---|---|"]
    for n in range(1, 21):
        r = json.load(open(os.path.join(LEVELS, "Level%d.route.json" % n)))
        f = r.get("features", [])
        count = lambda t, pred=lambda x: True: sum(1 for x in f if x.get("type") == t and pred(x))
        parts = []
        c = count("crossing")
        cars = sum(x.get("cars", 0) for x in f if x.get("type") == "crossing")
        parts.append(n_of(c, "crossing", "crossings") + (" (%s)" % n_of(cars, "car", "cars") if cars else ""))
        for t, one, many in (("xp", "XP trigger", "XP triggers"), ("speedZone", "speed zone", "speed zones")):
            if count(t):
                parts.append(n_of(count(t), one, many))
        sig = [x for x in f if x.get("type") == "signal" and "ai" in x]
        for s in sig:
            parts.append("signal + %s AI train%s" % (s["ai"]["kind"], " + second train" if s["ai"].get("second") else ""))
        if count("junction"):
            parts.append("%d junction (spur to a barricade)" % count("junction"))
        for t, one, many in (("pedestrians", "group of people", "groups of people"),
                             ("savePoint", "save point", "save points"),
                             ("spotCamera", "spot camera", "spot cameras"), ("bridge", "bridge", "bridges"),
                             ("cutting", "cutting", "cuttings")):
            if count(t):
                parts.append(n_of(count(t), one, many))
        if count("cameraStands"):
            parts.append("camera stands")
        m = table["maxXP"][n - 1]
        rows.append("| %d | %s | %s | %.1f km | %d | %s | %d / %d / %d | %s | %s |" % (
            n, r.get("scenery", "-"), r.get("sky", "-"), r["design"]["length"] / 1000.0,
            table["TotalStops"][n - 1], ", ".join(parts), m // 3, m * 2 // 3, m,
            clock(table["TotalTime"][n - 1]), r["design"]["teaches"]))
    return "\n".join(rows)


def figures_table(results, table):
    head = "| Level | maxXP | " + " | ".join("Train %d" % t for t in range(1, TRAINS + 1)) + " |"
    rows = [head, "|---|---|" + "---|" * TRAINS]
    for n in range(1, 21):
        cells = []
        for t in range(1, TRAINS + 1):
            r = results[(n, t)]
            cells.append("%d★ %d XP, %s left" % (r["stars"], r["xp"], clock(r["left"])) if r["ok"]
                         else "not completed")
        rows.append("| %d | %d | %s |" % (n, table["maxXP"][n - 1], " | ".join(cells)))
    return "\n".join(rows)


def replace(text, marker, body):
    start = "<!-- %s -->" % marker
    a = text.index(start) + len(start)
    b = text.index("<!-- end -->", a)
    return text[:a] + "\n" + body + "\n" + text[b:]


def main():
    table = json.load(open(os.path.join(LEVELS, "objectives.json")))
    doc = os.path.join(ROOT, "docs", "levels.md")
    if "--design-only" in sys.argv:
        # The design table alone, without driving (after an edit that changes no drive).
        text = replace(open(doc).read(), "design", design_table(table))
        open(doc, "w").write(text)
        return 0
    jobs = [(n, t) for n in range(1, 21) for t in range(1, TRAINS + 1)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
        results = dict(zip(jobs, pool.map(lambda j: drive(*j), jobs)))
    failed = [(j, r["why"]) for j, r in results.items() if not r["ok"]]
    for (n, t), why in failed:
        print("Level %d, train %d: %s" % (n, t, why))
    slowest = {}
    for (n, t), r in results.items():
        if r["ok"]:
            used = table["TotalTime"][n - 1] - r["left"]
            slowest[str(n)] = max(slowest.get(str(n), 0), used)
    with open(os.path.join(LEVELS, "drive_times.json"), "w") as f:
        json.dump(dict(sorted(slowest.items(), key=lambda kv: int(kv[0]))), f, indent=1)
        f.write("\n")
    text = open(doc).read()
    text = replace(text, "design", design_table(table))
    text = replace(text, "figures", figures_table(results, table))
    with open(doc, "w") as f:
        f.write(text)
    stars = [r["stars"] for r in results.values() if r["ok"]]
    print("%d runs, %d completed, %d with three stars, %d with fewer than one" % (
        len(results), len(stars), sum(1 for s in stars if s == 3), sum(1 for s in stars if s < 1)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
