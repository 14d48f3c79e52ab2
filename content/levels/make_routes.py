#!/usr/bin/env python3
"""Writes the route files of levels 2 to 20 (Level 1 is written by hand).

It also raises a level's time limit in objectives.json where the route needs more time.
Each level opens at a first platform and has as many further stations as its TotalStops in
objectives.json; the legs between them grow with the level, mixing curves and gradients, and
each station is reached along a straight long enough to brake. Run it from anywhere; it
rewrites LevelN.route.json beside itself. The output is deterministic.
"""
import json
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = json.load(open(os.path.join(HERE, "objectives.json")))
SCENERY = ["models/tree", "models/tree_round", "models/building", "models/hill"]


def leg(rng, level, middle):
    """Pieces of one leg (between two stations), ending on the straight into the platform."""
    pieces = [{"straight": rng.choice([150, 200, 250])}]
    for _ in range(middle):
        kind = rng.random()
        if kind < 0.45:
            pieces.append({"curve": {"radius": rng.choice([450, 550, 700, 900]),
                                     "angle": rng.choice([-1, 1]) * rng.choice([15, 20, 25, 30, 35])}})
        elif kind < 0.75:
            g = rng.choice([-0.02, -0.015, -0.01, 0.01, 0.015, 0.02])
            pieces.append({"straight": rng.choice([150, 200, 250]), "grade": g})
        else:
            pieces.append({"straight": rng.choice([100, 150, 200])})
    pieces.append({"straight": 400})  # brake and halt on the level
    return pieces


def track_rules(level, stops, i, start, first):
    """Speed zones, XP triggers and the level crossing of leg i, which begins at `start` after
    the straight out of the previous platform, its first piece a straight of `first` metres.
    Everything stands on straight track clear of the platforms' approach zones. The middle leg
    has the crossing: a 40 zone on the way out of the platform, the crossing with its approach
    trigger at the leg's start, and the usual 50 again behind it. From level 11 the second leg
    runs at 60. Each leg's first straight ends in an XP trigger."""
    start = round(start, 1)
    out = []
    if level >= 11 and i == 1:
        out.append({"type": "speedZone", "at": round(start + 20, 1), "limit": 60})
    if i == stops // 2:
        out += [{"type": "speedZone", "at": round(start - 120, 1), "limit": 40},
                {"type": "crossing", "at": round(start + 60, 1), "approach": 60},
                {"type": "speedZone", "at": round(start + 100, 1), "limit": 50}]
    out.append({"type": "xp", "at": round(start + first - 20, 1)})
    return out


def length(pieces):
    import math
    total = 0.0
    for p in pieces:
        if "straight" in p:
            total += p["straight"]
        else:
            total += p["curve"]["radius"] * abs(p["curve"]["angle"]) * math.pi / 180
    return total


def estimate(level, length):
    """Seconds a careful player needs: about 15 m/s on average and 45 s per stop."""
    return length / 15 + 45 * TABLE["TotalStops"][level - 1] + 40


def route(level):
    """The route and its time limit, which leaves a quarter of a careful drive spare. Level 20
    keeps its 12:00 and is the tight one: it gets the most curves and gradients whose careful
    drive fits with a fifth spare."""
    if level == 20:
        limit = TABLE["TotalTime"][level - 1]
        for middle in range(3, -1, -1):
            r = build(level, middle)
            if estimate(level, r["_length"]) <= 0.82 * limit:
                break
    else:
        r = build(level, 1 if level < 9 else 2)
        limit = int(-(-estimate(level, r["_length"]) / 0.75 // 10)) * 10
    del r["_length"]
    return r, limit


def build(level, middle):
    rng = random.Random(1000 + level)
    stops = TABLE["TotalStops"][level - 1]
    track = [{"straight": 400}]
    # Platforms stand on the train's left, the side its doors and passengers board from. The
    # side draws stay so that the generated track keeps its layout.
    rng.choice(["left", "right"])
    # The first platform is the level opening's: no stop zone there.
    features = [{"type": "station", "name": "FirstPlatform", "at": 150, "length": 130,
                 "side": "left", "stop": False}]
    s = length(track)
    rules = []
    for i in range(stops):
        pieces = leg(rng, level, middle)
        rules += track_rules(level, stops, i, s, pieces[0]["straight"])
        track += pieces
        s += length(pieces)
        at = round(s - 200, 1)  # the engine halts 200 m before the end of the run-in straight
        final = i == stops - 1
        rng.choice(["left", "right"])
        features.append({"type": "station", "name": "FinalPlatform" if final else "Station%d" % (i + 1),
                         "at": at, "length": 130, "side": "left"})
    features += rules
    track.append({"straight": 150})
    s += 150
    for k, model in enumerate(rng.sample(SCENERY, 2)):
        features.append({"type": "scenery", "name": "Scenery%d" % (k + 1), "model": model,
                         "from": 0, "to": round(s), "every": rng.choice([50, 60, 70]),
                         "side": 22 + 10 * k})
    return {"comment": "Level %d: generated by make_routes.py; %d stops after the first platform, %.0f m."
                       % (level, stops, s),
            "start": {"position": [0, 0, 0], "heading": 0},
            "track": track, "train": {"at": 140}, "features": features, "_length": s}


if __name__ == "__main__":
    for level in range(2, 21):
        r, limit = route(level)
        TABLE["TotalTime"][level - 1] = limit
        with open(os.path.join(HERE, "Level%d.route.json" % level), "w") as f:
            json.dump(r, f, indent=1)
            f.write("\n")
    # The time limits follow the routes; keep the table's layout of ten per line.
    def row(values):
        return ",\n                 ".join(", ".join("%5d" % v for v in values[i:i + 10]) for i in (0, 10))
    with open(os.path.join(HERE, "objectives.json"), "w") as f:
        f.write('{\n  "maxXP":      [%s],\n  "TotalTime":  [%s],\n  "TotalStops": [%s]\n}\n'
                % (row(TABLE["maxXP"]), row(TABLE["TotalTime"]), row(TABLE["TotalStops"])))
