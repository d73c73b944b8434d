#!/usr/bin/env python3
"""Writes the manual page of a program from its --help, which the program writes from its own
table of options, so that the page and --help cannot tell different stories.

  help_to_man.py PROGRAM NAME VERSION OUTPUT

PROGRAM is run with --help. Its text is read as the programs of this project write it: a line
"NAME ...: what it does." or a paragraph of description, the "usage:" lines, and blocks that
start with a heading line ("Options:", "Keys:") whose entries are indented by two spaces and
their explanations by more.
"""

import os
import re
import subprocess
import sys
import tempfile


def roff(text):
    """Text as roff reads it literally."""
    text = text.replace("\\", "\\e").replace("-", "\\-").replace("'", "\\(aq")
    text = text.replace('"', "\\(dq")
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def entry_head(line):
    """An entry's first line: the name (and its value) in bold, the rest as it is."""
    name, _, rest = line.strip().partition(" ")
    head = "\\fB" + roff(name) + "\\fR"
    return head + (" " + roff(rest.strip()) if rest.strip() else "")


def blocks(lines):
    """The help's paragraphs, split at blank lines."""
    block = []
    for line in lines:
        if line.strip():
            block.append(line.rstrip())
        elif block:
            yield block
            block = []
    if block:
        yield block


def section(block):
    """A block under a heading ("Options:"): each entry a tagged paragraph."""
    out = [".SH " + roff(block[0].rstrip(":").upper())]
    body = []

    def flush():
        if body:
            # Explanations keep their own lines: a value table reads as the program set it.
            out.append(".nf")
            out.extend(roff(b.strip()) if not b.startswith("        ") else roff(b[6:])
                       for b in body)
            out.append(".fi")
            body.clear()

    for line in block[1:]:
        if re.match(r"^  \S", line):
            flush()
            out.append(".TP")
            out.append(entry_head(line))
        else:
            body.append(line)
    flush()
    return out


def page(program_name, version, text):
    lines = text.splitlines()
    summary = ""
    out_synopsis, out_description, out_sections = [], [], []
    for block in blocks(lines):
        first = block[0]
        if first.startswith("usage:"):
            # The usage lines, and what follows them without a blank line as description.
            count = 1
            while count < len(block) and block[count].startswith(" "):
                count += 1
            out_synopsis.append(".nf")
            for line in block[:count]:
                out_synopsis.append(roff(re.sub(r"^(usage:)?\s+", "", line)))
            out_synopsis.append(".fi")
            if count < len(block):
                out_description.append(".PP")
                out_description.extend(roff(line.strip()) for line in block[count:])
        elif re.match(r"^\S.*:$", first) and len(block) > 1:
            out_sections.extend(section(block))
        else:
            if not summary:
                m = re.match(rf"^{re.escape(program_name)}( \S+)*: (.*)$", first)
                if m:
                    summary = m.group(2).rstrip(".")
                    block = block[1:]
            if block:
                out_description.append(".PP")
                out_description.extend(roff(line.strip()) for line in block)
    if not summary:
        summary = "a program of the Quorvantix text-mode windowing toolkit"
    title = roff(program_name.upper())
    out = [f'.\\" The manual page of {program_name}, written at build time from its --help.',
           f'.TH {title} 1 "" "Quorvantix {version}" "User Commands"',
           ".SH NAME", f"{roff(program_name)} \\- {roff(summary)}",
           ".SH SYNOPSIS"] + out_synopsis
    out += [".SH DESCRIPTION"] + (out_description or [".PP", roff(summary) + "."])
    out += out_sections
    out += [".SH SEE ALSO", ".BR quorvantix\\-demo (1)"]
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) != 5:
        print("usage: help_to_man.py PROGRAM NAME VERSION OUTPUT", file=sys.stderr)
        return 2
    program, name, version, output = sys.argv[1:]
    run = subprocess.run([program, "--help"], capture_output=True, text=True, check=False)
    if run.returncode != 0 or not run.stdout.strip():
        print(f"help_to_man.py: {program} --help ended with {run.returncode}", file=sys.stderr)
        return 1
    text = page(name, version, run.stdout)
    folder = os.path.dirname(os.path.abspath(output))
    with tempfile.NamedTemporaryFile("w", dir=folder, delete=False, encoding="utf-8") as f:
        f.write(text)
        f.flush()
        os.fsync(f.fileno())
    os.replace(f.name, output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
