#!/usr/bin/env python3
"""Writes the twenty level route files (LevelN.route.json) from the campaign's design below,
and the objectives table (objectives.json): each level's maxXP is the XP its content can give
(250 per level crossing sounded, 5 or 10 per XP trigger kept) and its time limit follows the
slowest careful drive measured by scripts/level_figures.py (drive_times.json), with a spare
that shrinks as the campaign goes on.

The design is the table LEVELS: per level its scenery set and sky set-up (content
levels/settings.json), what it teaches, and its legs. A leg is the track from one station to
the next, a list of pieces:

    ("S", metres, [features])          a straight
    ("G", metres, grade, [features])   a straight on a gradient (rise per metre)
    ("C", radius, degrees)             a curve (positive turns right)

ending at the station's own straight (400 m, the engine halts 200 m into it). Features sit at
an offset (metres) into their piece:

    ("lim", off, limit)                 speed zone and its sign
    ("xp", off)                         XP trigger (kept at or under the limit + 1)
    ("X", off, cars)                    level crossing with gates, horn zone and 0-2 road cars
    ("SIG", off, kind, side, second)    signal held red by an AI train ("dummy"/"physical")
                                        crossing from `side`; `second`: a second train passes
    ("J", off, spur, length)            junction: a siding to `spur` ending at a barricade;
                                        the driver switches to the line
    ("save", off)                       save point
    ("ped", off, side)                  people walking beside the line
    ("spot", off, length)               spot camera
    ("bridge", off)                     a bridge over a river
    ("cut", off, length)                a cutting (banks on both sides)
    ("tip", off, kind, name)            a tutorial prompt of that kind (the route's "prompt"
                                        feature), placed where the feature it teaches is met

Features of kinds this tool does not write (tutorial prompts other than its own tips, for
instance) are carried over from the route file it replaces, as are the file's "objects". Run it from anywhere; the output
is deterministic. Review the written files: they are the levels.
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
STOPS = [2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6]
WRITTEN = {"station", "speedZone", "xp", "crossing", "signal", "junction", "savePoint",
           "pedestrians", "spotCamera", "cameraStands", "bridge", "cutting", "scenery"}


def S(n, *f):
    return ("S", n, list(f))


def G(n, g, *f):
    return ("G", n, g, list(f))


def C(r, a):
    return ("C", r, a)


# Level 1 keeps the layout its scripts know (its pieces as they are, stations at 1100 and
# 2050 m); its crossings all lie before 1815 m.
LEVELS = {
    1: dict(scenery="fields", sky="morning",
            teaches="Throttle, brake and the platform stop; the horn at every level crossing.",
            legs=[[S(400, ("X", 330, 0)), C(600, 25), G(300, 0.015, ("X", 60, 0), ("X", 240, 0)),
                   S(150), C(500, -35), G(250, -0.01, ("X", 40, 0))],
                  [S(700)]],
            fixed=True, time=300),
    2: dict(scenery="fields", sky="noon",
            teaches="Speed limits and XP triggers: keep at or under the sign and earn XP; the "
                    "first junction: pick the line with the turn controls.",
            legs=[[S(250, ("lim", 40, 40), ("xp", 190)), C(700, 20), S(300, ("X", 120, 1), ("lim", 200, 50)),
                   G(250, 0.01, ("xp", 150)), C(600, -25)],
                  # The campaign's first junction, 230 m after the first stop: the turn tip
                  # 150 m before the arrow, the cab's turn-lever tip just after it, and a save
                  # point before them, so a first crash at the barricade restarts there.
                  [S(400, ("save", 5), ("xp", 150), ("tip", 30, "turn", "TipTurn"),
                     ("tip", 190, "cabTurn", "TipCabTurn"),
                     ("J", 330, "left", 200)),
                   C(550, 30), S(300, ("X", 140, 0), ("ped", 260, "right")),
                   G(200, -0.012, ("xp", 120)), C(800, -20), S(200, ("X", 90, 0))]]),
    3: dict(scenery="forest", sky="morning",
            teaches="Junctions: the arrow shows where the line goes; switch before the points "
                    "or the siding ends at a barricade.",
            legs=[[S(250, ("xp", 180)), C(450, -30), S(420, ("X", 100, 1), ("J", 330, "right", 200)),
                   C(500, -20), G(250, 0.012, ("xp", 150)), C(600, 25)],
                  [S(250, ("xp", 180)), C(500, 35), S(300, ("X", 150, 0), ("spot", 60, 160)),
                   G(200, -0.015, ("xp", 120)), C(700, -30)]]),
    4: dict(scenery="town", sky="dusk",
            teaches="Red signals: a freight train crosses ahead; stop at the red light and wait "
                    "for green, or pay the fine.",
            legs=[[S(250, ("xp", 180)), C(400, 30), S(450, ("X", 90, 2), ("tip", 200, "signal", "TipSignal"),
                                                   ("SIG", 320, "dummy", "left", False)),
                   C(500, -25), S(200, ("xp", 120))],
                  [S(250, ("xp", 180)), C(450, -35), S(300, ("X", 150, 1), ("ped", 60, "right")),
                   G(200, 0.01, ("xp", 140)), C(600, 20)],
                  [S(200, ("xp", 150)), C(550, 25), S(250, ("X", 120, 0)), C(500, -30), S(200, ("xp", 120))]]),
    5: dict(scenery="coast", sky="noon",
            teaches="A coastal line at speed: a 60 limit, a junction by the sea and spot cameras.",
            legs=[[S(250, ("lim", 20, 60), ("xp", 190)), C(800, -25), S(450, ("X", 100, 1), ("spot", 200, 180)),
                   C(700, 30), G(250, 0.01, ("xp", 150))],
                  [S(250, ("xp", 190)), C(600, -20), S(430, ("J", 330, "left", 220)),
                   C(650, 30), S(250, ("X", 150, 0), ("xp", 220))],
                  [S(250, ("lim", 120, 50), ("xp", 210)), C(500, -35), S(250, ("X", 130, 0)), C(700, 20)]]),
    6: dict(scenery="hills", sky="cloudy",
            teaches="Gradients and cuttings; a train crossing ahead holds the signal red.",
            legs=[[S(250, ("xp", 180)), G(350, 0.02, ("xp", 250)), C(450, 35), S(300, ("cut", 20, 240)),
                   G(300, -0.02, ("X", 150, 0)), C(600, -25)],
                  [S(250, ("xp", 190)), C(500, -30), S(450, ("SIG", 320, "physical", "right", False)),
                   G(300, 0.015, ("xp", 200)), C(550, 30)],
                  [S(200, ("xp", 150)), G(300, -0.015, ("X", 150, 1)), C(500, 25), S(250, ("cut", 10, 230))]]),
    7: dict(scenery="town", sky="night",
            teaches="Night driving: lamps and lit windows, cars at the crossings, two trains at "
                    "a signal.",
            legs=[[S(250, ("xp", 180)), C(450, -25), S(450, ("X", 90, 2), ("SIG", 330, "dummy", "right", True)),
                   C(500, 30), S(200, ("xp", 140))],
                  [S(250, ("xp", 180)), C(400, 35), S(300, ("X", 150, 1), ("ped", 60, "right")),
                   G(200, -0.01, ("xp", 140)), C(600, -25)],
                  [S(200, ("xp", 150)), C(500, -30), S(300, ("X", 140, 0), ("spot", 40, 160)), C(700, 25)]]),
    8: dict(scenery="snow", sky="snowfall",
            teaches="Snow: a junction in the drifts and long gradients to hold the limit on.",
            legs=[[S(250, ("xp", 180)), G(400, 0.018, ("xp", 300)), C(500, 30), S(300, ("X", 150, 0)),
                   G(300, -0.018, ("xp", 200))],
                  [S(250, ("xp", 180)), C(450, -35), S(430, ("J", 330, "right", 220)), C(500, -25),
                   S(250, ("X", 150, 1))],
                  [S(200, ("xp", 150)), G(300, 0.012, ("xp", 220)), C(600, 25), S(200, ("xp", 150))]]),
    9: dict(scenery="fields", sky="fog",
            teaches="Fog: signs, signals and crossings appear late; a river bridge.",
            legs=[[S(250, ("lim", 30, 40), ("xp", 200)), C(600, 20), S(300, ("bridge", 150), ("lim", 260, 50)),
                   G(250, 0.01, ("xp", 150)), C(700, -25)],
                  [S(250, ("xp", 180)), C(500, -30), S(450, ("X", 90, 1), ("SIG", 330, "dummy", "left", False)),
                   C(600, 25)],
                  [S(250, ("xp", 180)), C(550, 30), S(300, ("X", 150, 0)), G(250, -0.012, ("xp", 160))],
                  [S(200, ("xp", 150)), C(500, -25), S(250, ("X", 130, 0)), C(700, 20)]]),
    10: dict(scenery="forest", sky="dusk",
             teaches="A longer forest run at dusk: a junction, cars at the crossings, people at "
                     "the stations.",
             legs=[[S(250, ("xp", 180)), C(450, 30), S(430, ("X", 100, 1), ("J", 330, "left", 220)),
                    C(500, 25), G(250, 0.012, ("xp", 160))],
                   [S(250, ("xp", 180), ("ped", 60, "right")), C(500, -30), S(300, ("X", 150, 0)),
                    G(250, -0.012, ("xp", 160)), C(600, 25)],
                   [S(250, ("xp", 180)), C(550, 35), S(300, ("X", 140, 0), ("spot", 40, 160)), C(600, -20)],
                   [S(200, ("xp", 150)), C(500, -25), S(250, ("X", 120, 0)), S(200, ("xp", 120))]]),
    11: dict(scenery="coast", sky="morning",
             teaches="Ten XP per trigger from here; a 60 line by the sea with a physical train "
                     "crossing and a second passing.",
             legs=[[S(250, ("lim", 20, 60), ("xp", 190)), C(800, 25), S(450, ("X", 90, 1), ("SIG", 330, "physical", "left", True)),
                    C(700, -30), G(250, 0.01, ("xp", 160))],
                   [S(250, ("xp", 190)), C(700, -25), S(300, ("X", 150, 0)), G(250, -0.01, ("xp", 160)),
                    C(800, 30)],
                   [S(250, ("xp", 190)), C(600, 30), S(300, ("X", 150, 0), ("spot", 40, 170)), C(700, -25)],
                   [S(250, ("lim", 120, 50), ("xp", 210)), C(500, -30), S(250, ("xp", 150))]]),
    12: dict(scenery="hills", sky="noon",
             teaches="Save points: a long hill line; after a crash the save-point panel restarts "
                     "the train where it last passed one.",
             legs=[[S(250, ("xp", 180), ("save", 60)), G(350, 0.02, ("xp", 250)), C(450, -35),
                    S(430, ("X", 90, 2), ("J", 330, "right", 220)), C(500, -25)],
                   [S(250, ("xp", 180), ("save", 60)), C(500, 30), S(300, ("cut", 20, 260)),
                    G(300, -0.02, ("X", 150, 0)), C(600, -20)],
                   [S(250, ("xp", 180)), G(300, 0.015, ("xp", 200)), C(550, 30), S(250, ("X", 130, 0))],
                   [S(200, ("xp", 150)), C(500, -30), G(250, -0.015, ("X", 130, 0)), S(200, ("xp", 150))]]),
    13: dict(scenery="town", sky="fog",
             teaches="A town in fog: busy crossings, a signal held by a freight train, people "
                     "by the line.",
             legs=[[S(250, ("xp", 180)), C(400, 30), S(450, ("X", 90, 2), ("SIG", 330, "dummy", "right", False)),
                    C(500, -30), S(200, ("xp", 140))],
                   [S(250, ("xp", 180), ("ped", 60, "right")), C(450, -25), S(300, ("X", 150, 1)),
                    G(200, 0.01, ("xp", 140)), C(600, 30)],
                   [S(250, ("xp", 180)), C(500, 30), S(300, ("X", 150, 0)), C(600, -25)],
                   [S(200, ("xp", 150)), C(450, -30), S(250, ("X", 130, 0), ("ped", 200, "right")), C(700, 20)]]),
    14: dict(scenery="snow", sky="morning",
             teaches="A long snowy climb with a junction; save points on the way.",
             legs=[[S(250, ("xp", 180), ("save", 60)), G(400, 0.02, ("xp", 300)), C(500, 35),
                    S(430, ("X", 100, 0), ("J", 330, "left", 220)), C(500, 25)],
                   [S(250, ("xp", 180)), G(300, 0.015, ("xp", 220)), C(450, -30), S(300, ("X", 150, 0))],
                   [S(250, ("xp", 180), ("save", 60)), C(600, 30), G(350, -0.02, ("xp", 250)), C(500, -25)],
                   [S(250, ("xp", 180)), C(550, -30), S(300, ("X", 150, 0), ("spot", 40, 170)), G(250, -0.012)],
                   [S(200, ("xp", 150)), C(500, 25), S(250, ("X", 130, 0)), S(200, ("xp", 150))]]),
    15: dict(scenery="fields", sky="dusk",
             teaches="A dusk run over a river: a physical train and a second one at the signal, "
                     "a 70 stretch.",
             legs=[[S(250, ("lim", 20, 70), ("xp", 190)), C(900, 25), S(450, ("X", 90, 1), ("SIG", 330, "physical", "right", True)),
                    C(800, -30), G(250, 0.01, ("xp", 160))],
                   [S(250, ("lim", 20, 60), ("xp", 190)), C(700, -25), S(300, ("bridge", 150)), G(250, -0.01, ("xp", 160)),
                    C(800, 30)],
                   [S(250, ("xp", 190), ("ped", 60, "right")), C(600, 30), S(300, ("X", 150, 0)), C(700, -25)],
                   [S(250, ("xp", 190)), C(600, -30), S(300, ("X", 150, 0)), G(250, 0.012, ("xp", 170))],
                   [S(250, ("lim", 120, 50), ("xp", 210)), C(500, 25), S(250, ("X", 130, 0))]]),
    16: dict(scenery="forest", sky="night",
             teaches="The forest at night: lamps along the line, a junction in the dark, save "
                     "points.",
             legs=[[S(250, ("xp", 180), ("save", 60)), C(450, -30), S(430, ("X", 100, 0), ("J", 330, "right", 220)),
                    C(500, -25), G(250, 0.012, ("xp", 160))],
                   [S(250, ("xp", 180)), C(500, 30), S(300, ("X", 150, 0)), G(250, -0.012, ("xp", 160)), C(600, -25)],
                   [S(250, ("xp", 180), ("save", 60)), C(550, -35), S(300, ("X", 140, 0)), C(600, 20)],
                   [S(250, ("xp", 180)), C(500, 30), S(300, ("X", 150, 0), ("spot", 40, 160)), C(600, -25)],
                   [S(200, ("xp", 150)), C(500, -25), S(250, ("xp", 150))]]),
    17: dict(scenery="coast", sky="cloudy",
             teaches="A grey coast at 60: a freight train at the signal and a second passing, "
                     "cars and people.",
             legs=[[S(250, ("lim", 20, 60), ("xp", 190)), C(800, -25), S(450, ("X", 90, 1), ("SIG", 330, "dummy", "left", True)),
                    C(700, 30), G(250, 0.01, ("xp", 160))],
                   [S(250, ("xp", 190), ("ped", 60, "right")), C(700, 25), S(300, ("X", 150, 0)),
                    G(250, -0.01, ("xp", 160)), C(800, -30)],
                   [S(250, ("xp", 190)), C(600, -30), S(300, ("X", 150, 0)), C(700, 25)],
                   [S(250, ("xp", 190)), C(600, 30), S(300, ("X", 150, 0)), G(250, 0.012, ("xp", 170))],
                   [S(250, ("lim", 120, 50), ("xp", 210)), C(500, -25), S(250, ("X", 130, 0))]]),
    18: dict(scenery="hills", sky="dusk",
             teaches="Everything at once in the hills: a junction, a physical train at a signal, "
                     "cuttings, save points.",
             legs=[[S(250, ("xp", 180), ("save", 60)), G(350, 0.02, ("xp", 250)), C(450, 30),
                    S(430, ("X", 100, 1), ("J", 330, "left", 220)), C(500, 25)],
                   [S(250, ("xp", 180)), C(500, -30), S(450, ("SIG", 330, "physical", "left", False)),
                    G(300, -0.02, ("X", 150, 0))],
                   [S(250, ("xp", 180), ("save", 60)), C(550, 30), S(300, ("cut", 20, 260)), G(300, 0.015, ("xp", 200))],
                   [S(250, ("xp", 180)), C(500, -30), S(300, ("X", 150, 0)), G(250, -0.015, ("xp", 160))],
                   [S(250, ("xp", 180)), C(550, 35), S(300, ("X", 150, 0), ("spot", 40, 160)), C(600, -25)],
                   [S(200, ("xp", 150)), C(500, -25), S(250, ("X", 130, 0))]]),
    19: dict(scenery="town", sky="night",
             teaches="A night through the town: a junction, two trains at a signal, busy "
                     "crossings, people; save points.",
             legs=[[S(250, ("xp", 180), ("save", 60)), C(400, -30), S(430, ("X", 100, 2), ("J", 330, "right", 220)),
                    C(500, -25), S(200, ("xp", 140))],
                   [S(250, ("xp", 180)), C(450, 30), S(450, ("X", 90, 1), ("SIG", 330, "dummy", "right", True)),
                    C(500, 25)],
                   [S(250, ("xp", 180), ("save", 60), ("ped", 120, "right")), C(450, -35), S(300, ("X", 150, 0)),
                    G(200, 0.01, ("xp", 140))],
                   [S(250, ("xp", 180)), C(500, 30), S(300, ("X", 150, 2)), C(600, -25)],
                   [S(250, ("xp", 180)), C(450, -30), S(300, ("X", 150, 0), ("spot", 40, 160)), C(600, 25)],
                   [S(200, ("xp", 150)), C(500, 30), S(250, ("X", 130, 0))]]),
    20: dict(scenery="snow", sky="snowfall",
             teaches="The finale in falling snow: every feature, long climbs and a tight clock.",
             legs=[[S(250, ("lim", 20, 60), ("xp", 190), ("save", 60)), G(400, 0.02, ("xp", 300)), C(500, -30),
                    S(430, ("X", 100, 1), ("J", 330, "right", 220)), C(500, -25)],
                   [S(250, ("xp", 190)), C(600, 30), S(450, ("SIG", 330, "physical", "right", True)),
                    G(300, -0.02, ("X", 150, 0))],
                   [S(250, ("xp", 190), ("save", 60)), C(550, -35), G(350, 0.018, ("xp", 250)), C(500, 25)],
                   [S(250, ("xp", 190)), C(600, 30), S(300, ("X", 150, 0)), G(300, -0.018, ("xp", 200))],
                   [S(250, ("xp", 190)), C(500, -30), S(300, ("X", 150, 0), ("spot", 40, 170)), C(600, 25)],
                   [S(250, ("lim", 120, 50), ("xp", 210)), C(500, 25), S(250, ("X", 130, 0))]]),
}


def piece_length(p):
    if p[0] == "C":
        return p[1] * abs(p[2]) * math.pi / 180
    return p[1]


def feature(kind, at, args, n):
    at = round(at, 1)
    if kind == "lim":
        return {"type": "speedZone", "at": at, "limit": args[0]}
    if kind == "xp":
        return {"type": "xp", "at": at}
    if kind == "X":
        f = {"type": "crossing", "at": at, "approach": 60}
        if args[0]:
            f["cars"] = args[0]
        return f
    if kind == "SIG":
        k, side, second = args
        ai = {"kind": k, "from": side, "activate": 200, "start": 220 if k == "dummy" else 120}
        if k == "dummy":
            ai.update({"cars": 4, "speed": 11})
        if second:
            ai["second"] = True
        return {"type": "signal", "name": "Signal%d" % n, "at": at, "ai": ai}
    if kind == "J":
        return {"type": "junction", "name": "Junction%d" % n, "at": at, "spur": args[0],
                "length": args[1], "arrow": 150}
    if kind == "save":
        return {"type": "savePoint", "name": "SavePoint%d" % n, "at": at}
    if kind == "ped":
        return {"type": "pedestrians", "at": at, "count": 3, "side": args[0]}
    if kind == "spot":
        return {"type": "spotCamera", "name": "Spot%d" % n, "at": at, "length": args[0],
                "stand": [14, 7, 60]}
    if kind == "bridge":
        return {"type": "bridge", "at": at}
    if kind == "cut":
        return {"type": "cutting", "from": at, "to": round(at + args[0], 1)}
    if kind == "tip":
        return {"type": "prompt", "kind": args[0], "at": at, "name": args[1]}
    raise ValueError("unknown feature kind %r" % kind)


def build(level, plan):
    stops = STOPS[level - 1]
    legs = plan["legs"]
    assert len(legs) == stops, "level %d: %d legs for %d stops" % (level, len(legs), stops)
    track, features = [], [{"type": "station", "name": "FirstPlatform", "at": 150, "length": 130,
                            "side": "left", "stop": False}]
    counts = {}
    s = 0.0
    if not plan.get("fixed"):
        track.append({"straight": 400})
        s = 400.0
    for i, leg in enumerate(legs):
        for p in leg:
            if p[0] == "C":
                track.append({"curve": {"radius": p[1], "angle": p[2]}})
                feats = []
            elif p[0] == "G":
                track.append({"straight": p[1], "grade": p[2]})
                feats = p[3]
            else:
                track.append({"straight": p[1]})
                feats = p[2]
            for f in feats:
                counts[f[0]] = counts.get(f[0], 0) + 1
                assert 0 <= f[1] <= piece_length(p), "level %d: %r is off its piece" % (level, f)
                assert f[0] not in ("SIG", "J") or p[0] == "S", "level %d: %r needs level track" % (level, f)
                features.append(feature(f[0], s + f[1], f[2:], counts[f[0]]))
            s += piece_length(p)
        final = i == stops - 1
        if plan.get("fixed"):
            # Level 1's stations stand where its scripts expect them.
            s_station = 1100 if i == 0 else 2050
        else:
            track.append({"straight": 400})
            s += 400
            s_station = round(s - 200, 1)
        name = "FinalPlatform" if final else ("MiddlePlatform" if plan.get("fixed") else "Station%d" % (i + 1))
        features.append({"type": "station", "name": name,
                         "at": s_station, "length": 130, "side": "left"})
    if plan.get("fixed"):
        s = 2367.0
    else:
        track.append({"straight": 150})
        s += 150
    if not any(f["type"] == "spotCamera" for f in features):
        # A trackside camera watching the train over the first level crossing.
        first = min(f["at"] for f in features if f["type"] == "crossing")
        features.append({"type": "spotCamera", "name": "CrossingSpot", "at": round(first - 100, 1),
                         "length": 160, "stand": [14, 7, 100]})
    features.append({"type": "cameraStands", "from": 100, "to": round(s - 100), "every": 300})
    return track, features, s


def reanchor(old, new):
    """The features of kinds this tool does not write, kept where they were meant to be: one
    in the opening (before 500 m) keeps its distance; one further on keeps its distance before
    the station or crossing it preceded (the same one by order in the new layout)."""
    def anchors(features):
        out = {}
        for f in sorted((f for f in features if f.get("type") in ("station", "crossing")),
                        key=lambda f: f["at"]):
            out.setdefault(f["type"], []).append(f["at"])
        return out
    before, after = anchors(old), anchors(new)
    written = {f["name"] for f in new if "name" in f}
    kept = []
    for f in old:
        if f.get("type") in WRITTEN or f.get("name") in written:
            continue
        f = dict(f)
        at = f.get("at")
        if isinstance(at, (int, float)) and at >= 500:
            best = None
            for kind, places in before.items():
                for i, a in enumerate(places):
                    if a >= at and (best is None or a < best[2]) and i < len(after.get(kind, [])):
                        best = (kind, i, a)
            if best:
                kind, i, a = best
                f["at"] = round(after[kind][i] - (a - at), 1)
        kept.append(f)
    return kept


def budget(level, features):
    per = 5 if level <= 10 else 10
    crossings = sum(1 for f in features if f["type"] == "crossing")
    xps = sum(1 for f in features if f["type"] == "xp")
    return 250 * crossings + per * xps


def dump(route):
    """One piece and one feature per line, so a level reads as a list."""
    out = ["{"]
    keys = list(route)
    for k in keys:
        v = route[k]
        end = "," if k != keys[-1] else ""
        if isinstance(v, list):
            out.append(' "%s": [' % k)
            out.append(",\n".join("  " + json.dumps(x) for x in v))
            out.append(" ]" + end)
        else:
            out.append(' "%s": %s%s' % (k, json.dumps(v), end))
    out.append("}")
    return "\n".join(out) + "\n"


def main():
    table = json.load(open(os.path.join(HERE, "objectives.json")))
    times_file = os.path.join(HERE, "drive_times.json")
    times = json.load(open(times_file)) if os.path.exists(times_file) else {}
    for level, plan in LEVELS.items():
        path = os.path.join(HERE, "Level%d.route.json" % level)
        old = json.load(open(path)) if os.path.exists(path) else {}
        track, features, length = build(level, plan)
        carried = reanchor(old.get("features", []), features)
        route = {
            "comment": "Level %d, generated by make_routes.py from its design: %s" % (level, plan["teaches"]),
            "design": {"teaches": plan["teaches"], "length": round(length)},
            "scenery": plan["scenery"],
            "sky": plan["sky"],
            "start": {"position": [0, 0, 0], "heading": 0},
            "train": {"at": 140},
            "track": track,
            "features": features + carried,
        }
        if old.get("objects"):
            route["objects"] = old["objects"]
        with open(path, "w") as f:
            f.write(dump(route))
        table["maxXP"][level - 1] = budget(level, features)
        # The slowest careful drive with a spare of 40 % on Level 1 down to 15 % on Level 20.
        slowest = times.get(str(level))
        if plan.get("time"):
            table["TotalTime"][level - 1] = plan["time"]  # Level 1's scripts count from 5:00
        elif slowest:
            spare = 1.40 - 0.25 * (level - 1) / 19
            table["TotalTime"][level - 1] = int(math.ceil(slowest * spare / 10.0)) * 10
        else:
            stops = STOPS[level - 1]
            table["TotalTime"][level - 1] = int(math.ceil((length / 8 + 60 * stops + 90) / 10.0)) * 10
        table["TotalStops"][level - 1] = STOPS[level - 1]

    def row(values):
        return ",\n                 ".join(", ".join("%5d" % v for v in values[i:i + 10]) for i in (0, 10))
    with open(os.path.join(HERE, "objectives.json"), "w") as f:
        f.write('{\n  "maxXP":      [%s],\n  "TotalTime":  [%s],\n  "TotalStops": [%s]\n}\n'
                % (row(table["maxXP"]), row(table["TotalTime"]), row(table["TotalStops"])))


if __name__ == "__main__":
    main()
