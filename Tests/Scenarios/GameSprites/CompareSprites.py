"""Compares the scenario's screenshot with the game's rasterised art: each
sprite of the scene, drawn one texel a pixel by an orthographic camera of
size 3.2 on a 1136 x 640 screen, must show its PNG's texels, times its tint,
blended by their alpha over the clear colour, within 3 of 255 per channel;
and the white score text in the kit font, anchored at its lower left corner
(-1, -2), covers the text's box above and to the right of that corner with
white, and nothing below the corner.

    python3 CompareSprites.py <screenshot.png> <the build's Art folder>
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Support"))
from ReadPng import read_png  # noqa: E402

WIDTH, HEIGHT, PIXELS_PER_UNIT = 1136, 640, 100
CLEAR = (0.2, 0.4, 0.6)
# Collection folder, sprite, world centre, tint: as the scene places them.
SPRITES = [("field", "ball", (-2.0, 0.0), (1.0, 1.0, 1.0)), ("ui", "buttonA", (2.5, 0.0), (1.0, 1.0, 1.0)),
           ("players", "outfitB3_body", (0.0, 0.0), (1.0, 1.0, 1.0)), ("players", "head", (0.0, 1.5), (0.6, 0.4, 0.2)),
           ("menu", "button_computer", (-3.5, 2.2), (1.0, 1.0, 1.0)), ("end", "shutout", (3.8, -2.4), (1.0, 1.0, 1.0)),
           ("tablet", "buttonA_tablet", (4.5, 2.0), (1.0, 1.0, 1.0))]
TOLERANCE = 3
# The text's corner in world units and the box its glyphs fill (pixels).
TEXT_CORNER, TEXT_BOX, TEXT_WHITE_PIXELS = (-1.0, -2.0), (320, 60), 1500


def main():
    shot_width, shot_height, shot_channels, shot = read_png(sys.argv[1])
    if (shot_width, shot_height) != (WIDTH, HEIGHT):
        sys.exit("the screenshot is %dx%d" % (shot_width, shot_height))
    failed = False
    for folder, name, (cx, cy), tint in SPRITES:
        width, height, channels, texels = read_png("%s/%s/%s.png" % (sys.argv[2], folder, name))
        left = int(round(WIDTH / 2 + cx * PIXELS_PER_UNIT - width / 2))
        top = int(round(HEIGHT / 2 - cy * PIXELS_PER_UNIT - height / 2))
        worst, where = 0, None
        for y in range(height):
            for x in range(width):
                texel = texels[y][x * channels:(x + 1) * channels]
                alpha = texel[3] / 255.0 if channels == 4 else 1.0
                pixel = shot[top + y][(left + x) * shot_channels:(left + x) * shot_channels + 3]
                for c in range(3):
                    expected = (texel[c] / 255.0 * tint[c] * alpha + CLEAR[c] * (1 - alpha)) * 255
                    off = abs(pixel[c] - expected)
                    if off > worst:
                        worst, where = off, (x, y, tuple(pixel), round(expected))
        if worst > TOLERANCE:
            failed = True
            print("%s differs by %d at texel %s (drawn %s, expected channel %s)" % (name, worst, where[:2], where[2],
                                                                                  where[3]))
        else:
            print("%s drawn as its art (within %d)" % (name, int(worst)))
    left = int(WIDTH / 2 + TEXT_CORNER[0] * PIXELS_PER_UNIT)
    bottom = int(HEIGHT / 2 - TEXT_CORNER[1] * PIXELS_PER_UNIT)

    def white_in(rows):
        return sum(1 for y in rows for x in range(left, left + TEXT_BOX[0])
                   if min(shot[y][x * shot_channels:x * shot_channels + 3]) >= 250)
    white = white_in(range(bottom - TEXT_BOX[1], bottom))
    below = white_in(range(bottom, bottom + TEXT_BOX[1]))
    if white < TEXT_WHITE_PIXELS or below > 0:
        failed = True
    print("text %s: %d white pixels above its corner, %d below" % (
        "drawn" if white >= TEXT_WHITE_PIXELS and below == 0 else "misplaced", white, below))
    if failed:
        sys.exit(1)


main()
