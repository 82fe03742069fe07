"""Checks a screenshot of the kit shapes scenario against the rectangles its
bootstrap printed for that frame: the red pixels are the panel's rectangle
and the green ones the bar's, each edge within one pixel, and every pixel
more than one pixel inside a rectangle has its colour.

    python3 ShapeRectangles.py <player output> <screenshot.png> <frame>
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Support"))
from ReadPng import read_png_pixels  # noqa: E402

COLOURS = {"panel": (255, 0, 0), "bar": (0, 255, 0)}


def rectangles(lines, frame):
    for line in lines:
        words = line.split()
        if words[:3] == ["kitshapes", "frame", frame]:
            return {words[3]: [float(w) for w in words[4:8]], words[8]: [float(w) for w in words[9:13]]}
    sys.exit("no rectangles printed for frame " + frame)


def main():
    lines = open(sys.argv[1]).read().splitlines()
    width, height, shot = read_png_pixels(sys.argv[2])
    for name, (x0, y0, x1, y1) in rectangles(lines, sys.argv[3]).items():
        colour = COLOURS[name]
        # Rows from the top in the image; the scene's y grows upward.
        hits = [(x, height - 1 - row) for row in range(height) for x in range(width)
                if max(abs(shot[row][x][c] - colour[c]) for c in range(3)) <= 1]
        if not hits:
            sys.exit("%s: no %s pixels" % (sys.argv[2], name))
        found = (min(x for x, _ in hits), min(y for _, y in hits), max(x for x, _ in hits) + 1, max(y for _, y in hits) + 1)
        if max(abs(a - b) for a, b in zip(found, (x0, y0, x1, y1))) > 1:
            sys.exit("%s: the %s covers %s, not %s" % (sys.argv[2], name, found, (x0, y0, x1, y1)))
        inside = (int(x1) - int(x0) - 2) * (int(y1) - int(y0) - 2)
        if len(hits) < inside:
            sys.exit("%s: the %s has holes: %d pixels of at least %d" % (sys.argv[2], name, len(hits), inside))
        print("%s: the %s covers %s" % (sys.argv[2], name, found))


main()
