"""Draws the table that ravok-response prints as a frequency-response chart in a PNG file.

Usage: ravok-response PLUGIN | python3 plot.py OUTPUT.png
"""

import math
import sys

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 960, 540
LEFT, RIGHT, TOP, BOTTOM = 70, 200, 30, 60  # margins around the chart, in pixels
LOWEST_HZ, HIGHEST_HZ = 20.0, 20000.0
LOWEST_DB, HIGHEST_DB = -36.0, 18.0
COLOURS = ["#e4572e", "#f3a712", "#a8c686", "#29335c", "#669bbc", "#8d2b63", "#2a9d8f", "#b5838d", "#6d597a"]


def read_curves(lines):
    curves = {}
    for line in lines:
        name, frequency, gain = line.rstrip("\n").split("\t")
        curves.setdefault(name, []).append((float(frequency), float(gain)))
    return curves


def x_of(frequency):
    share = math.log(frequency / LOWEST_HZ) / math.log(HIGHEST_HZ / LOWEST_HZ)
    return LEFT + share * (WIDTH - LEFT - RIGHT)


def y_of(gain):
    gain = min(max(gain, LOWEST_DB), HIGHEST_DB)
    return TOP + (HIGHEST_DB - gain) / (HIGHEST_DB - LOWEST_DB) * (HEIGHT - TOP - BOTTOM)


def draw_grid(draw, font):
    for decade in (20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000):
        x = x_of(decade)
        draw.line([(x, TOP), (x, HEIGHT - BOTTOM)], fill="#dddddd")
        label = f"{decade // 1000} k" if decade >= 1000 else str(decade)
        draw.text((x, HEIGHT - BOTTOM + 8), label, fill="#333333", font=font, anchor="mt")
    for gain in range(int(LOWEST_DB), int(HIGHEST_DB) + 1, 6):
        y = y_of(gain)
        draw.line([(LEFT, y), (WIDTH - RIGHT, y)], fill="#bbbbbb" if gain == 0 else "#eeeeee")
        draw.text((LEFT - 8, y), f"{gain:+d}" if gain else "0", fill="#333333", font=font, anchor="rm")
    draw.text(((LEFT + WIDTH - RIGHT) / 2, HEIGHT - 22), "Frequency (Hz)", fill="#333333",
              font=font, anchor="mm")
    draw.text((LEFT - 8, TOP - 16), "Gain (dB)", fill="#333333", font=font, anchor="rm")


def main():
    curves = read_curves(sys.stdin)
    picture = Image.new("RGB", (WIDTH, HEIGHT), "white")
    draw = ImageDraw.Draw(picture)
    try:
        font = ImageFont.truetype("DejaVuSans.ttf", 13)
    except OSError:
        font = ImageFont.load_default()
    draw_grid(draw, font)
    for index, (name, points) in enumerate(curves.items()):
        colour = COLOURS[index % len(COLOURS)]
        draw.line([(x_of(f), y_of(g)) for f, g in points], fill=colour, width=2)
        y = TOP + 18 * index
        draw.line([(WIDTH - RIGHT + 16, y), (WIDTH - RIGHT + 40, y)], fill=colour, width=3)
        draw.text((WIDTH - RIGHT + 48, y), name, fill="#333333", font=font, anchor="lm")
    picture.save(sys.argv[1])


if __name__ == "__main__":
    main()
