#!/usr/bin/env python3
"""The web page's costs: the program's size (the .wasm and the .js, raw and gzip-compressed), the
time from loading the page, and the painter's page, to its first frame in headless Chromium
(Start pressed as soon as the page shows it), and the CPU the browser takes while the
demonstration waits for a key.

    bench/web_bench.py [--site build/web] [--loads 5] [--idle-seconds 10] [--adapter vga]

Build the site first (./run-web --build-only)."""

import argparse
import gzip
import os
import statistics
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "frontends", "web"))
import browser_test  # noqa: E402
import cdp  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def process_tree_cpu(root):
    """CPU seconds (user + system) used so far by `root` and every process below it."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append((int(entry), fields))
    total, stack = 0.0, [root]
    try:
        with open("/proc/%d/stat" % root) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        total += (int(fields[11]) + int(fields[12])) / TICKS
    except OSError:
        pass
    while stack:
        for pid, fields in children.get(stack.pop(), []):
            total += (int(fields[11]) + int(fields[12])) / TICKS
            stack.append(pid)
    return total


def sizes(site):
    """The site's files, the program's first (their names carry a hash of their contents)."""
    print("size                                   raw       gzip -9")
    names = sorted(os.listdir(site), key=lambda n: (not n.startswith("quorvantix-web."),
                                                    not n.endswith(".wasm"), n))
    total_raw = total_gz = program_raw = program_gz = 0
    for name in names:
        data = open(os.path.join(site, name), "rb").read()
        packed = len(gzip.compress(data, 9))
        total_raw += len(data)
        total_gz += packed
        print("  %-33s %9d  %9d" % (name, len(data), packed))
        if name.startswith("quorvantix-web."):
            program_raw, program_gz = program_raw + len(data), program_gz + packed
    print("  %-33s %9d  %9d" % (".wasm + .js", program_raw, program_gz))
    print("  %-33s %9d  %9d" % ("the whole site", total_raw, total_gz))


def start(browser, url):
    """The page loaded and its Start button pressed with the pointer as soon as it is there."""
    browser.open(url)
    x, y = browser.wait_for(
        "(() => { const b = document.getElementById('start-button'); if (!b || b.disabled)"
        " return null; const r = b.getBoundingClientRect();"
        " return [r.x + r.width / 2, r.y + r.height / 2]; })()", 30, "the Start button")
    browser_test.press_at(browser, x, y)


def first_frames(executable, url, loads):
    """Load to first frame, to the program ready and Start to first frame, over `loads` loads."""
    frames, after_start, ready = [], [], []
    for _ in range(loads):
        browser = cdp.Browser(executable, 1000, 640)
        try:
            start(browser, url)
            # Milliseconds from the start of the navigation (performance's time origin).
            frames.append(browser.wait_for("window.qxFirstFrameAt", 30, "the first frame"))
            after_start.append(frames[-1] - browser.evaluate("window.qxStartedAt"))
            ready.append(browser.evaluate("window.qxReadyAt"))
        finally:
            browser.close()
    print(url.rsplit("/", 1)[1].split("?")[0] + ":")
    print("  load to first frame, ms     median %.0f  (min %.0f, max %.0f, %d loads)"
          % (statistics.median(frames), min(frames), max(frames), len(frames)))
    print("  load to program ready, ms    median %.0f  (min %.0f, max %.0f)"
          % (statistics.median(ready), min(ready), max(ready)))
    print("  Start to first frame, ms     median %.0f  (min %.0f, max %.0f)"
          % (statistics.median(after_start), min(after_start), max(after_start)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=os.path.join(here, "..", "build", "web"))
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--idle-seconds", type=float, default=10)
    parser.add_argument("--adapter", default="vga")
    args = parser.parse_args()
    executable = cdp.find_browser()
    if not executable:
        sys.exit("no headless Chromium (chromium-headless-shell): scripts/setup installs it")
    sizes(args.site)

    server = cdp.SiteServer(args.site)
    for page in ("index.html?adapter=%s&rows=25" % args.adapter, "painter.html"):
        first_frames(executable, server.url(page), args.loads)

    browser = cdp.Browser(executable, 1000, 640)
    try:
        browser.call("Performance.enable")

        def page_busy():
            metrics = browser.call("Performance.getMetrics")["metrics"]
            return {m["name"]: m["value"] for m in metrics}["TaskDuration"]

        def measure(what, seconds):
            cpu0, busy0, t0 = process_tree_cpu(browser.process.pid), page_busy(), time.monotonic()
            time.sleep(seconds)
            cpu1, busy1, t1 = process_tree_cpu(browser.process.pid), page_busy(), time.monotonic()
            wall = t1 - t0
            print("%-40s browser %6.2f %% of a core, page's main thread %6.2f %%"
                  % (what + ", %.0f s:" % wall, 100 * (cpu1 - cpu0) / wall,
                     100 * (busy1 - busy0) / wall))

        def key_wait():
            return int(browser.evaluate("document.getElementById('mirror').dataset.keyWait"))

        start(browser, url)
        measure("the opening animation", 3)
        browser.wait_for("document.getElementById('mirror').dataset.keyWait === '1'", 60,
                         "the first key wait")
        # The last frame and the text mirror settle, and the audio, silent for a second, sleeps.
        browser.wait_for("!window.qxAudio || window.qxAudio.context.state !== 'running'", 30,
                         "the audio asleep")
        time.sleep(1)
        measure("waiting for a key (cursor hidden)", args.idle_seconds)
        # On to the first form (the thirteenth key wait), whose cursor blinks.
        while key_wait() < 13:
            wait = key_wait()
            browser.key("Escape", "Escape", 27)
            browser.wait_for("Number(document.getElementById('mirror').dataset.keyWait) > %d"
                             % wait, 60, "the next key wait")
        time.sleep(1)
        measure("a form waiting for a key (cursor blinks)", args.idle_seconds)
        print("the page's audio meanwhile: %s" % browser.evaluate(
            "window.qxAudio ? window.qxAudio.context.state : 'not started'"))
    finally:
        browser.close()
        server.close()


if __name__ == "__main__":
    main()
