"""Checks the kit animation scenario's "kitanim" lines: from one frame to
the next each play position grows by that frame's delta time, and each
sprite shows the frame its wrap mode gives for the position at 10 frames a
second over six frames: repeat t mod 6; back and forth r = t mod 10, r when
r < 6, else 10 - r. At least 60 frames must pass.

    python3 AnimationFrames.py <player output>
"""
import math
import sys

FPS, FRAMES = 10.0, 6


def expected(mode, position):
    t = int(math.floor(position * FPS + 1e-4))
    if mode == "repeat":
        return t % FRAMES
    r = t % (2 * FRAMES - 2)
    return r if r < FRAMES else 2 * FRAMES - 2 - r


def main():
    rows = []
    for line in open(sys.argv[1]).read().splitlines():
        words = line.split()
        if words[:1] == ["kitanim"]:
            rows.append({"frame": int(words[2]), "dt": float(words[4]),
                         "repeat": (float(words[6]), int(words[7])), "swing": (float(words[9]), int(words[10]))})
    if len(rows) < 60:
        sys.exit("only %d frames printed" % len(rows))
    shown = set()
    for previous, row in zip([None] + rows, rows):
        for mode in ("repeat", "swing"):
            position, sprite = row[mode]
            if previous is not None and abs(position - previous[mode][0] - row["dt"]) > 1e-4:
                sys.exit("frame %d: the %s position went from %r to %r in %r s"
                         % (row["frame"], mode, previous[mode][0], position, row["dt"]))
            if sprite != expected(mode, position):
                sys.exit("frame %d: the %s sprite shows %d at %r s, not %d"
                         % (row["frame"], mode, sprite, position, expected(mode, position)))
            shown.add((mode, sprite))
    if len(shown) != 2 * FRAMES:
        sys.exit("not every frame was shown: %s" % sorted(shown))
    print("%d frames: both sprites showed their clips' frames, last at %r s" % (len(rows), rows[-1]["repeat"][0]))


main()
