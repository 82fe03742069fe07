"""Checks the rasterised sprites' edges: every clear texel beside a drawn one
carries a colour within its drawn neighbours' colours, channel by channel
(so filtering a scaled or turning sprite mixes in no black), and the drawn
texels of each sprite are there at all.

    python3 CheckEdges.py <the build's Art folder>
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "Support"))
from ReadPng import read_png  # noqa: E402


# Alpha bytes to "0" (clear) or "1" (drawn).
_DRAWN = b"0" + b"1" * 255


def drawn_mask(row):
    """Bit x set where texel x of the RGBA row is drawn."""
    return int(row[3::4].translate(_DRAWN).decode("ascii")[::-1], 2)


def clear_beside_drawn(masks, y, width):
    """The clear texels of row y with a drawn texel among their eight
    neighbours, left to right: the only ones the edge rule is about."""
    beside = 0
    for ny in (y - 1, y, y + 1):
        if 0 <= ny < len(masks):
            beside |= masks[ny] | (masks[ny] << 1) | (masks[ny] >> 1)
    candidates = beside & ~masks[y] & ((1 << width) - 1)
    while candidates:
        lowest = candidates & -candidates
        candidates ^= lowest
        yield lowest.bit_length() - 1


def main():
    folder = sys.argv[1]
    failures, sprites, edges = [], 0, 0
    for collection in sorted(os.listdir(folder)):
        for name in sorted(os.listdir(os.path.join(folder, collection))):
            width, height, channels, rows = read_png(os.path.join(folder, collection, name))
            if channels != 4:
                failures.append(name + ": written without alpha")
                continue
            sprites += 1
            if not any(row[3::4].strip(b"\0") for row in rows):
                failures.append(name + ": nothing drawn")
                continue
            masks = [drawn_mask(row) for row in rows]
            for y in range(height):
                for x in clear_beside_drawn(masks, y, width):
                    if rows[y][x * 4 + 3] != 0:
                        continue
                    near = [rows[ny][nx * 4:nx * 4 + 3] for ny in (y - 1, y, y + 1) for nx in (x - 1, x, x + 1)
                            if 0 <= ny < height and 0 <= nx < width and rows[ny][nx * 4 + 3] != 0]
                    if not near:
                        continue
                    edges += 1
                    texel = rows[y][x * 4:x * 4 + 3]
                    if any(not min(n[c] for n in near) <= texel[c] <= max(n[c] for n in near) for c in range(3)):
                        failures.append("%s/%s: the clear texel (%d, %d) is %s beside %s" %
                                        (collection, name, x, y, tuple(texel), [tuple(n) for n in near]))
                        break
    for failure in failures[:10]:
        print(failure)
    print("%d sprites, %d edge texels, %d failures" % (sprites, edges, len(failures)))
    sys.exit(1 if failures else 0)


main()
