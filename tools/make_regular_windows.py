#!/usr/bin/env python3
"""Writes the window sources that follow a rule: the eight logo frames (24-31), the 24 grid
boxes (56-79) and the eight file boxes (102-109). Run it from anywhere after changing a rule;
the .win files it writes are the sources the build compiles, and are committed."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from winpaint import Canvas, attr, write_window  # noqa: E402

LIBRARY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "windows",
                       "library")

MAKER = "Belmorandix"
WHITE_ON_BLACK = attr(15, 0)


def logo_frames():
    # The name across the middle row, along the falling diagonal, down the middle column and
    # along the rising diagonal (from the lower-left corner up), then the same four backwards.
    lines = [
        ("middle row", lambda i: (i, 6)),
        ("falling diagonal", lambda i: (i, i)),
        ("middle column", lambda i: (6, i)),
        ("rising diagonal", lambda i: (i, 12 - i)),
    ]
    for k in range(8):
        what, place = lines[k % 4]
        text = MAKER if k < 4 else MAKER[::-1]
        c = Canvas(11, 11)
        c.transparent(1, 1, 11, 11)
        for i in range(1, 12):
            x, y = place(i)
            c.put(x, y, text[i - 1], WHITE_ON_BLACK)
        number = 24 + k
        spelled = "" if k < 4 else ", spelled backwards"
        write_window(
            os.path.join(LIBRARY, f"{number:03d}-logo-{k + 1}.win"),
            number=number, name=f"KDEMO1A{chr(ord('A') + k)}.WIN", klass="W",
            rect=(1, 1, 11, 11), canvas=c,
            about=f"Logo frame {k + 1} of 8 of the title's spinning name: \"{MAKER}\"{spelled}"
                  f"\nalong the {what}; every other cell is transparent.")


# One file-handling routine of the toolkit per grid box, in the order the boxes fly in: file
# handling first, then file finding and more (the two headlines of window 55).
GRID_ROUTINES = [
    "FileExists", "CopyFile", "MoveFile", "EraseFile",
    "RenameFile", "AppendFile", "FileSize", "FileDate",
    "Touch", "GetFAttr", "SetFAttr", "TruncFile",
    "FindFirst", "FindNext", "FindFile", "FSearch",
    "ReadDir", "MakeDir", "RemoveDir", "ChangeDir",
    "CurrentDir", "DiskFree", "DriveReady", "TempName",
]
GRID_COLUMNS = [1, 22, 43, 64]
GRID_BANDS = [1, 20, 4, 17, 7, 14]  # top rows of the bands, in the order the boxes use them
GRID_BACKGROUNDS = [1, 4, 2, 5, 3, 6]  # blue, red, green, magenta, cyan, brown


def grid_boxes():
    for k, routine in enumerate(GRID_ROUTINES):
        number = 56 + k
        x1 = GRID_COLUMNS[k % 4]
        y1 = GRID_BANDS[k // 4]
        a = attr(15, GRID_BACKGROUNDS[k % len(GRID_BACKGROUNDS)])
        c = Canvas(16, 3, " ", a)
        c.frame(1, 1, 16, 3, "single")
        c.center(2, routine, x1=2, x2=15)
        write_window(
            os.path.join(LIBRARY, f"{number:03d}-grid-{routine.lower()}.win"),
            number=number, name=f"KDEMO1C{chr(ord('B') + k)}.WIN", klass="W",
            rect=(x1, y1, x1 + 15, y1 + 2), canvas=c,
            about=f"Box {k + 1} of the grid of file-handling routines: {routine}.\n"
                  "It is shown at the centre, then flies home to its place in the grid.")


def file_boxes():
    a = attr(15, 2)
    for k in range(8):
        number = 102 + k
        x1 = 4 if k < 4 else 17
        y1 = 14 + 3 * (k % 4)
        c = Canvas(12, 3, " ", a)
        c.frame(1, 1, 12, 3, "single")
        c.center(2, f"File {k + 1}", x1=2, x2=11)
        write_window(
            os.path.join(LIBRARY, f"{number:03d}-file-{k + 1}.win"),
            number=number, name=f"SFL{k + 1}.WIN", klass="W",
            rect=(x1, y1, x1 + 11, y1 + 2), canvas=c,
            about=f"File box {k + 1} of 8: one of the separate window files that the\n"
                  "library page joins into one library.")


if __name__ == "__main__":
    logo_frames()
    grid_boxes()
    file_boxes()
