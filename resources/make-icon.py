#!/usr/bin/env python3
"""Draws MAINICON.ico, the program's icon: a calendar page with a clock in front of it.

One 32 x 32 image of the 16 standard colours, stored as the 4-bit bitmap with its
transparency mask that every version of Windows reads. Run it again after changing the
picture; the build embeds the .ico it writes.
"""
import math
import struct
import sys
from pathlib import Path

SIZE = 32
# The 16 colours every display offers, in their usual order (red, green, blue).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, SILVER, GRAY, RED, BLUE, WHITE = 0, 4, 7, 8, 9, 12, 15


def draw():
    """The picture as rows of palette indices; None where the icon is transparent."""
    image = [[None] * SIZE for _ in range(SIZE)]

    def fill(left, top, right, bottom, colour):
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                image[y][x] = colour

    # The calendar page: a red band for the month, rings at the top, a grid of days.
    fill(1, 3, 22, 25, BLACK)
    fill(2, 4, 21, 24, WHITE)
    fill(2, 4, 21, 8, RED)
    for ring in (6, 17):
        fill(ring, 1, ring + 1, 6, GRAY)
        fill(ring, 1, ring, 5, BLACK)
    for row in range(4):
        for column in range(5):
            x, y = 4 + column * 3, 11 + row * 3
            fill(x, y, x + 1, y + 1, GRAY if (row, column) != (1, 2) else RED)

    # The clock in front: a blue rim, a white face, hands at ten past ten.
    cx, cy, radius = 21.5, 21.5, 9.6
    for y in range(SIZE):
        for x in range(SIZE):
            distance = math.hypot(x - cx, y - cy)
            if distance <= radius - 2.2:
                image[y][x] = WHITE
            elif distance <= radius - 1.2:
                image[y][x] = BLUE
            elif distance <= radius:
                image[y][x] = NAVY
    for hour in range(12):
        angle = math.radians(hour * 30)
        x = round(cx + math.sin(angle) * (radius - 3.4))
        y = round(cy - math.cos(angle) * (radius - 3.4))
        image[y][x] = GRAY if hour % 3 else BLACK

    def hand(angle_degrees, length, colour):
        angle = math.radians(angle_degrees)
        steps = int(length * 4)
        for step in range(steps + 1):
            t = length * step / steps
            image[round(cy - math.cos(angle) * t)][round(cx + math.sin(angle) * t)] = colour

    hand(10 * 30 + 5, 4.0, BLACK)  # the hour hand, just past ten
    hand(10 * 6, 6.0, BLACK)  # the minute hand, at ten past
    image[round(cy)][round(cx)] = RED
    return image


def ico_bytes(image):
    colour_rows, mask_rows = [], []
    for row in reversed(image):  # a bitmap stores its bottom row first
        colours = [0 if pixel is None else pixel for pixel in row]
        colour_rows.append(bytes(colours[x] << 4 | colours[x + 1] for x in range(0, SIZE, 2)))
        bits = "".join("1" if pixel is None else "0" for pixel in row)
        mask_rows.append(int(bits, 2).to_bytes(SIZE // 8, "big"))
    pixels = b"".join(colour_rows) + b"".join(mask_rows)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    # The header counts the colour bitmap and the mask together: twice the height.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 4, 0, len(pixels), 0, 0, 16, 0)
    image_data = header + palette + pixels
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image_data), 6 + 16)
    return directory + entry + image_data


def main():
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).with_name("MAINICON.ico")
    target.write_bytes(ico_bytes(draw()))


if __name__ == "__main__":
    main()
