"""A small painter for window sources: a canvas of cells (Unicode glyph, attribute) with
frames, text and fills, written out in the window source format of src/windows/library/.

Used by make_regular_windows.py for the windows that follow a rule (logo frames, grid boxes,
file boxes); the sources it writes are the files that are built and edited."""

COLOUR_NAMES = [
    "black", "blue", "green", "cyan", "red", "magenta", "brown", "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta",
    "yellow", "white",
]

TRANSPARENT = 0x65  # the attribute of transparent (░) and shadow (█) cells

# Frame glyphs: upper-left, top, upper-right, side, lower-right, bottom, lower-left, and the
# tees that join a divider line to the left and right sides.
FRAMES = {
    "single": "┌─┐│┘─└├┤",
    "double": "╔═╗║╝═╚╠╣",
    "double-top": "╒═╕│╛═╘╞╡",  # double horizontals, single sides
    "double-side": "╓─╖║╜─╙╟╢",  # single horizontals, double sides
    "block": "▄▄▄█▀▀▀██",
    "blank": "         ",
}


def attr(fg, bg, blink=False):
    return (bg << 4) | fg | (0x80 if blink else 0)


def describe(a):
    if a == TRANSPARENT:
        return "with ░ a transparent cell, with █ a shadow cell"
    fg, bg = a & 15, (a >> 4) & 7
    text = f"{COLOUR_NAMES[fg]} on {COLOUR_NAMES[bg]}"
    return text + ", blinking" if a & 0x80 else text


class Canvas:
    def __init__(self, width, height, ch=" ", a=0x07):
        self.w, self.h = width, height
        self.ch = [[ch] * width for _ in range(height)]
        self.at = [[a] * width for _ in range(height)]

    # Coordinates are 1-based inside the window.
    def put(self, x, y, text, a=None):
        for i, g in enumerate(text):
            if 1 <= x + i <= self.w and 1 <= y <= self.h:
                self.ch[y - 1][x + i - 1] = g
                if a is not None:
                    self.at[y - 1][x + i - 1] = a

    def center(self, y, text, a=None, x1=1, x2=None):
        x2 = self.w if x2 is None else x2
        self.put(x1 + (x2 - x1 + 1 - len(text)) // 2, y, text, a)

    def fill(self, x1, y1, x2, y2, ch=None, a=None):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                if ch is not None:
                    self.ch[y - 1][x - 1] = ch
                if a is not None:
                    self.at[y - 1][x - 1] = a

    def paint(self, x1, y1, x2, y2, a):
        self.fill(x1, y1, x2, y2, None, a)

    def frame(self, x1, y1, x2, y2, style, a=None):
        ul, top, ur, side, lr, bottom, ll, _, _ = FRAMES[style]
        self.put(x1, y1, ul + top * (x2 - x1 - 1) + ur, a)
        self.put(x1, y2, ll + bottom * (x2 - x1 - 1) + lr, a)
        for y in range(y1 + 1, y2):
            self.put(x1, y, side, a)
            self.put(x2, y, side, a)

    def divider(self, x1, x2, y, style, line=None, a=None):
        """A horizontal line across a frame at row y, joined to its sides with tees."""
        _, hz, _, _, _, _, _, lt, rt = FRAMES[style]
        hz = line or hz
        self.put(x1, y, lt + hz * (x2 - x1 - 1) + rt, a)

    def transparent(self, x1, y1, x2, y2):
        self.fill(x1, y1, x2, y2, "░", TRANSPARENT)

    def shadow(self, x1, y1, x2, y2):
        self.fill(x1, y1, x2, y2, "█", TRANSPARENT)

    def drop_shadow(self, x1, y1, x2, y2):
        """A shadow one row below and two columns right of the box (x1,y1)-(x2,y2), with
        transparent cells in the corners it leaves free."""
        self.transparent(x2 + 1, y1, x2 + 2, y1)
        self.shadow(x2 + 1, y1 + 1, x2 + 2, y2 + 1)
        self.transparent(x1, y2 + 1, x1 + 1, y2 + 1)
        self.shadow(x1 + 2, y2 + 1, x2 + 2, y2 + 1)


# Legend letters: ASCII first, then accented letters for windows with very many colours.
LETTERS = ("ABCDEFGHIJKLMNOPQRSUVWXYZabcdefghijklmnopqrsuvwxyz0123456789"
           "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞßàáâãäåæçèéêëìíîïðñòóôõöøùúûüýþÿ"
           "αβγδεζηθικλμνξοπρστυφχψωΓΔΘΛΞΠΣΦΨΩ")


def write_window(path, *, number, name, klass, rect, canvas, about, collection="demo"):
    x1, y1, x2, y2 = rect
    assert canvas.w == x2 - x1 + 1 and canvas.h == y2 - y1 + 1, (path, canvas.w, canvas.h)
    counts = {}
    order = []
    for row in canvas.at:
        for a in row:
            if a not in counts:
                order.append(a)
            counts[a] = counts.get(a, 0) + 1
    letters = {}
    common = max(order, key=lambda a: counts[a])
    if common != TRANSPARENT:
        letters[common] = "."
    if TRANSPARENT in counts:
        letters[TRANSPARENT] = "~"
    free = iter(LETTERS)
    for a in order:
        if a not in letters:
            letters[a] = next(free)
    lines = [f"# {line}" if line else "#" for line in about.strip().split("\n")]
    lines += [
        "",
        f"collection {collection}",
        f"number     {number}",
        f"name       {name}",
        f"class      {klass}",
        f"rect       {x1} {y1} {x2} {y2}",
        "",
        "chars",
    ]
    lines += ["|" + "".join(row) + "|" for row in canvas.ch]
    lines += ["", "colours"]
    lines += ["|" + "".join(letters[a] for a in row) + "|" for row in canvas.at]
    lines += ["", "legend"]
    for a in sorted(letters, key=lambda a: (letters[a] not in ".~", letters[a] != ".",
                                            LETTERS.find(letters[a]))):
        lines.append(f"{letters[a]} {a:02X}  {describe(a)}")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
