"""Whether a caption on a scaled screen is drawn at the screen's resolution or drawn at 1x and
blown up, as KWin blows up an X11 window on a screen of scale 2.

The caption's text pixels (darker than the background by more than 16 levels of 255) are
split into full-ink pixels, at least three quarters of the way from the background to the
darkest pixel, and edge pixels. Text drawn at the screen's resolution keeps thin edges around
strokes of full ink; text blown up smoothly has wide edges and hardly any full ink. The share
of edge pixels is compared with that of the same caption taken from a screenshot at scale 1
and blown up by the same factor with a triangle (bilinear) filter: the caption is sharp when
its share is lower by at least SHARPER.

Usage: caption_sharpness.py SHOT SCALE X Y REFERENCE REF_X REF_Y CAPTION_X CAPTION_Y WIDTH HEIGHT
SHOT is a screenshot at SCALE whose window's client area starts at device pixel (X, Y);
REFERENCE is one at scale 1 with the client area at (REF_X, REF_Y); the caption's rectangle
is in the window's own pixels. Prints "sharp" or "blurry", then a line with the shares.
"""

import subprocess
import sys

TEXT_LEVELS = 16
FULL_INK = 0.75
SHARPER = 0.1


def grey_pixels(path, crop, size=None):
    """The pixels of a crop ("WxH+X+Y") of an image as grey levels 0-255, optionally blown up
    to SIZE ("WxH") with the triangle filter."""
    command = ["convert", path, "-crop", crop, "+repage"]
    if size:
        command += ["-filter", "Triangle", "-resize", size + "!"]
    command += ["-colorspace", "Gray", "-depth", "8", "pgm:-"]
    data = subprocess.run(command, capture_output=True, check=True).stdout
    # A binary PGM: "P5", width, height, maximum value, then one byte a pixel.
    return list(data.split(maxsplit=4)[4])


def edge_share(pixels):
    levels = sorted(pixels)
    background = levels[len(levels) // 2]  # a caption is mostly background
    text = [level for level in levels if level < background - TEXT_LEVELS]
    if not text:
        return None
    span = background - text[0]
    edges = sum(1 for level in text if (background - level) / span < FULL_INK)
    return edges / len(text)


def main(argv):
    shot, scale, x, y, reference, ref_x, ref_y = argv[1:8]
    caption_x, caption_y, width, height = (int(value) for value in argv[8:12])
    scale = float(scale)

    def device(value):  # a length in the window's pixels, in the screenshot's
        return round(value * scale)

    size = f"{device(width)}x{device(height)}"
    shot_crop = f"{size}+{int(x) + device(caption_x)}+{int(y) + device(caption_y)}"
    reference_crop = f"{width}x{height}+{int(ref_x) + caption_x}+{int(ref_y) + caption_y}"
    measured = edge_share(grey_pixels(shot, shot_crop))
    blown_up = edge_share(grey_pixels(reference, reference_crop, size))
    if measured is None or blown_up is None:
        print("no caption")
        print(f"no text in {shot_crop} of {shot} or in {reference_crop} of {reference}")
        return 0
    print("sharp" if measured <= blown_up - SHARPER else "blurry")
    print(f"edge pixels {measured:.2f} of the caption's text; {blown_up:.2f} for the caption "
          f"at scale 1 blown up {scale}x")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
