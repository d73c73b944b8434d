#!/usr/bin/env python3
"""Doxygen's input filter for the installed headers: prints the header as it is, then a comment
that gives its file page the line a program includes it with (#include <quorvantix/...>). The
comment comes last, so the header's line numbers stay.

  include_line_filter.py HEADER
"""

import re
import sys


def main():
    path = sys.argv[1]
    with open(path, encoding="utf-8") as f:
        text = f.read()
    sys.stdout.write(text)
    match = re.match(r".*/(quorvantix/[^/].*\.h)$", path.replace("\\", "/"))
    if match:
        sys.stdout.write(f"\n/// \\file\n/// \\code\n/// #include <{match.group(1)}>\n"
                         "/// \\endcode\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
