"""Tells whether a window drawn at scale 2 is drawn at 2x or is a 1x picture enlarged, from
the texts of its frames' captions and check boxes, which stay the same while it runs.
  window_texts_at_2x.py ONE_X.png TWO_X.png FORM.ui
ONE_X.png and TWO_X.png are the window's client area at scale 1 and scale 2; the places of the
texts come from the window's Designer file. In each text, the pixels that differ from the
background (ink) are either solid, near the text's own colour, or intermediate: the blended
edges of anti-aliased glyphs. Enlarging a picture never lowers the intermediate share: pixel
doubling keeps it, any smoothing filter raises it. A text drawn at 2x has strokes twice as wide
for the same one-pixel blended edge, and so a clearly lower share. Prints the shares and exits 0
when the 2x share is below SHARPER times the 1x share, 1 when it is not, 2 on bad input.
"""

import sys
import xml.etree.ElementTree as ElementTree

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402

SHARPER = 0.8
INK = 0.1  # of the way from the background to the text's colour: below is background
SOLID = 0.9  # from here on, a pixel is the text's colour


def text_areas(form):
    """Each frame caption (the strip above its box) and check box text (right of its
    indicator), as (name, x, y, width, height) in the window's client area."""
    areas = []

    def walk(widget, origin_x, origin_y):
        for child in widget.findall("widget"):
            rect = child.find("property[@name='geometry']/rect")
            if rect is None:
                continue
            x, y, w, h = (int(rect.find(k).text) for k in ("x", "y", "width", "height"))
            x, y = x + origin_x, y + origin_y
            kind, name = child.get("class"), child.get("name")
            if kind == "QGroupBox":
                areas.append((name, x, y, w, 14))
            elif kind == "QCheckBox":
                areas.append((name, x + 17, y, w - 17, h))
            walk(child, x, y)

    walk(ElementTree.parse(form).getroot().find("widget"), 0, 0)
    return areas


def grey_levels(pixbuf, x, y, w, h):
    data = pixbuf.get_pixels()
    stride, channels = pixbuf.get_rowstride(), pixbuf.get_n_channels()
    levels = []
    for row in range(y, y + h):
        for column in range(x, x + w):
            i = row * stride + column * channels
            levels.append((299 * data[i] + 587 * data[i + 1] + 114 * data[i + 2]) / 255000)
    return levels


def intermediate_share(levels):
    """Of the ink pixels, the share that is neither background nor the text's colour."""
    rounded = [round(level, 2) for level in levels]
    background = max(set(rounded), key=rounded.count)
    text = max(levels, key=lambda level: abs(level - background))
    span = abs(text - background)
    if span < 0.2:
        return None  # no text here
    ink = [abs(level - background) / span for level in levels]
    ink = [part for part in ink if part > INK]
    return sum(1 for part in ink if part < SOLID) / len(ink)


def shares(pixbuf, scale, areas):
    found = []
    for _, x, y, w, h in areas:
        if (x + w) * scale > pixbuf.get_width() or (y + h) * scale > pixbuf.get_height():
            return None
        found.append(intermediate_share(grey_levels(pixbuf, x * scale, y * scale, w * scale,
                                                    h * scale)))
    return found


def main(argv):
    if len(argv) != 4:
        print(__doc__.strip().splitlines()[1], file=sys.stderr)
        return 2
    one, two = (GdkPixbuf.Pixbuf.new_from_file(path) for path in argv[1:3])
    areas = text_areas(argv[3])
    at_one, at_two = shares(one, 1, areas), shares(two, 2, areas)
    if not areas or at_one is None or at_two is None or None in at_one + at_two:
        print("a text's place is outside a picture or holds no text", file=sys.stderr)
        return 2
    for (name, *_), a, b in zip(areas, at_one, at_two):
        print(f"{name:20} intermediate share {a:.2f} at 1x, {b:.2f} at 2x")
    mean_one, mean_two = sum(at_one) / len(at_one), sum(at_two) / len(at_two)
    ratio = mean_two / mean_one
    print(f"mean {mean_one:.2f} at 1x, {mean_two:.2f} at 2x: {ratio:.2f} times "
          f"(drawn at 2x below {SHARPER})")
    return 0 if ratio < SHARPER else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
