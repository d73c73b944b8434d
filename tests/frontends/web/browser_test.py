#!/usr/bin/env python3
"""The demonstration in a web browser, as a person would use it: the page served from 127.0.0.1
and loaded in headless Chromium, keys typed through the DevTools protocol. The page runs on the
clock of headless runs (?clock=virtual), so that a whole run takes seconds, not the demo's own
minutes. The page's text mirror
must show, at each key wait, what a headless run of the same keys dumps; Enter (typed, and
tapped on the on-screen keys) moves the pages on, Tab moves between a form's fields, Ctrl-C ends the run with the closing notice; and a
screenshot of the first screen must be, pixel for pixel, the PC font in the PC palette.

    browser_test.py --site build/web --demo build/default/quorvantix-demo \
                    --fonts build/default/generated/pc_fonts_data.cpp
Fails (never skips) when the browser is missing."""

import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import link_checks  # noqa: E402
import page_checks  # noqa: E402

# Each key as the script names it and as the browser sends it: key, code, virtual key, modifiers.
CTRL = 2
KEYS = {
    "Enter": ("Enter", "Enter", 13, 0),
    "Esc": ("Escape", "Escape", 27, 0),
    "Tab": ("Tab", "Tab", 9, 0),
    "CtrlC": ("c", "KeyC", 67, CTRL),
}
# Two pages, on to the forms, a move to the next field, the forms ended, then Ctrl-C at the next
# pause of the demo's own.
SCRIPT = ["Enter", "Enter"] + ["Esc"] * 10 + ["Tab"] + ["Esc"] * 3 + ["CtrlC"]
FORM_WAIT = 13  # the wait of the Tab: the first form, on its first field

# The sixteen colours of the PC's colour text modes.
PALETTE = [
    (0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
    (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
    (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
    (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF),
]
# Code page 437's pictures of the control codes 01h-1Fh and of 7Fh; the rest as Python knows it.
LOW_GLYPHS = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def cp437_codes():
    codes = {" ": 0x20}
    for b in range(0x20, 0x100):
        if b != 0x7F:
            codes.setdefault(bytes([b]).decode("cp437"), b)
    for i, ch in enumerate(LOW_GLYPHS, 1):
        codes[ch] = i
    codes["⌂"] = 0x7F
    return codes


def parse_dump(text):
    """(header fields, character rows, attribute rows) of a headless screen dump."""
    lines = text.split("\n")
    head = re.match(r"mode (\d+) +cols (\d+) +rows (\d+) +cursor (\d+) (\d+)", lines[0])
    rows = int(head.group(3))
    chars = lines[1:1 + rows]
    attrs = [bytes.fromhex(line) for line in lines[2 + rows:2 + 2 * rows]]
    return head, chars, attrs


def mirror_of(dump_text):
    head, chars, _ = parse_dump(dump_text)
    return "\n".join(line.rstrip() for line in chars), "%s %s" % (head.group(4), head.group(5))


def read_font(path, name):
    source = open(path, encoding="utf-8").read()
    body = re.search(name + r"\{(.*?)\};", source, re.S).group(1)
    body = re.sub(r"//[^\n]*", "", body)
    return bytes(int(v, 16) for v in re.findall(r"0x[0-9A-Fa-f]{2}", body))


def headless_dumps(demo, folder, script_keys=SCRIPT, options=()):
    script = os.path.join(folder, "keys")
    with open(script, "w") as f:
        f.write(" ".join(script_keys) + "\n")
    dumps = os.path.join(folder, "dumps")
    run = subprocess.run([demo, "--frontend", "headless", "--keys", script, "--dump-dir", dumps,
                          *options], capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, "the headless run failed (%d): %s" % (run.returncode, run.stderr)
    waits = []
    for k in range(1, len(script_keys) + 1):
        with open(os.path.join(dumps, "%04d.txt" % k), encoding="utf-8") as f:
            waits.append(f.read())
    with open(os.path.join(dumps, "final.txt"), encoding="utf-8") as f:
        final = f.read()
    return waits, final


def check_pixels(browser, dump_text, font):
    """The canvas against the dump: each cell the font's glyph in the palette's two colours,
    9 dots wide, the line-drawing characters C0h-DFh carried into the ninth dot."""
    rect = browser.evaluate(
        "(() => { const c = document.getElementById('screen'); const r = c.getBoundingClientRect();"
        " return [r.x, r.y, devicePixelRatio, c.dataset.place]; })()")
    x0, y0, dpr, place = rect
    assert dpr == 1, "device pixel ratio %s" % dpr
    px, py, pw, ph = (int(v) for v in place.split())
    assert (pw, ph) == (720, 400), "the 80 x 25 VGA screen is placed at %dx%d, not 720x400" % (pw, ph)
    width, height, pixels = cdp.read_png(browser.screenshot((x0, y0, pw, ph)))
    assert (width, height) == (720, 400), "screenshot %dx%d" % (width, height)
    return check_cells(pixels, dump_text, font)


def check_cells(pixels, dump_text, font):
    """Rows of (r, g, b) dots against the dump: each cell the font's glyph in the palette's two
    colours, 9 dots wide, the line-drawing characters C0h-DFh carried into the ninth dot."""
    head, chars, attrs = parse_dump(dump_text)
    codes = cp437_codes()
    cursor = (int(head.group(4)) - 1, int(head.group(5)) - 1)  # the dump counts from 1
    checked = 0
    for row in range(25):
        for col in range(80):
            attr = attrs[row][col]
            if attr & 0x80 or (col, row) == cursor:
                continue  # blinking: its phase is not known
            code = codes[chars[row][col]]
            fg, bg = PALETTE[attr & 0x0F], PALETTE[attr >> 4]
            for line in range(16):
                bits = font[code * 16 + line]
                for dot in range(9):
                    if dot < 8:
                        on = bits & (0x80 >> dot)
                    else:
                        on = 0xC0 <= code <= 0xDF and bits & 1
                    want = fg if on else bg
                    got = pixels[row * 16 + line][col * 9 + dot]
                    if got != want:
                        raise AssertionError(
                            "cell (%d,%d) %r attr %02X, dot (%d,%d): got #%02X%02X%02X, want "
                            "#%02X%02X%02X" % (col, row, chars[row][col], attr, dot, line, *got, *want))
            checked += 1
    assert checked > 1500, "only %d cells could be checked" % checked
    return checked


def press_at(browser, x, y):
    """A press and release of the pointer's left button at (x, y) of the page."""
    for kind in ("mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent",
                     {"type": kind, "x": x, "y": y, "button": "left", "clickCount": 1})


def tap(browser, selector):
    """A press of the pointer on the middle of the element."""
    x, y = browser.evaluate(
        "(() => { const r = document.querySelector(%r).getBoundingClientRect();"
        " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % selector)
    press_at(browser, x, y)


def settled(browser, where):
    """`where` ([x, y, whether the element is the topmost there]) once it reads the same twice, a
    tenth of a second apart, with the element on top; as it last read after ten seconds."""
    before = browser.evaluate(where)
    for _ in range(100):
        time.sleep(0.1)
        now = browser.evaluate(where)
        if now == before and now[2]:
            return now
        before = now
    return now


def press_start(browser):
    """The start overlay's Start button, pressed with the pointer as a visitor would."""
    browser.wait_for("(() => { const b = document.getElementById('start-button');"
                     " return b && !b.disabled && !document.getElementById('start').hidden; })()",
                     30, "the start overlay")
    # Pressed where it stands once the page's layout has settled (the same place twice, a tenth
    # of a second apart, the button the topmost element there). A press takes the overlay away
    # at once; one that did not is told, and the button pressed again, as a visitor would.
    where = ("(() => { const b = document.getElementById('start-button');"
             " const r = b.getBoundingClientRect(); const x = r.x + r.width / 2,"
             " y = r.y + r.height / 2; return [x, y, document.elementFromPoint(x, y) === b]; })()")
    overlay_gone = "document.getElementById('start').hidden"
    for _ in range(3):
        now = settled(browser, where)
        press_at(browser, now[0], now[1])
        try:
            browser.wait_for(overlay_gone, 5, "the overlay to go")
            break
        except AssertionError:
            print("NOTE: the press on Start at %.0f, %.0f (the button there: %s) did not take"
                  % (now[0], now[1], now[2]))
    try:
        browser.wait_for("document.body.dataset.started === 'yes'", 60, "the program's start")
    except AssertionError as e:
        # What the page was waiting for: the program's loading, the press, or the link's keys.
        state = browser.evaluate(
            "JSON.stringify({overlay: !document.getElementById('start').hidden,"
            " ended: document.body.dataset.ended || '', readyAt: window.qxReadyAt || null,"
            " progress: document.getElementById('progress-text').textContent,"
            " status: (document.getElementById('status') || {}).textContent || '',"
            " address: location.href.slice(0, 120)})")
        raise AssertionError("%s; the page: %s" % (e, state)) from None


def start(browser, url):
    """`url` loaded, and the demonstration started from its overlay."""
    browser.open(url)
    press_start(browser)


def wait_for_mirror(browser, after, text, cursor, timeout=60):
    """The mirror at the first key wait after `after` that shows `text` with the cursor at
    `cursor`, or the last one seen when none does in time: [wait, text, cursor]."""
    probe = ("(() => { const m = document.getElementById('mirror'); if (!m) return [0, '', ''];"
             " return [Number(m.dataset.keyWait), m.textContent, m.dataset.cursor || '']; })()")
    deadline = time.monotonic() + timeout
    while True:
        got = browser.evaluate(probe)
        if got[0] > after and got[1] == text and got[2] == cursor:
            return got
        if time.monotonic() > deadline:
            return got
        time.sleep(0.05)


def first_screen(demo, adapter, rows):
    """The headless dump of the first key wait on `adapter` with `rows` rows, as a mirror."""
    with tempfile.TemporaryDirectory(prefix="qx-web-test-") as tmp:
        waits, _ = headless_dumps(demo, tmp, ["CtrlC"], ["--adapter", adapter, "--rows", rows])
    return mirror_of(waits[0])


def check_picture(browser, frame):
    """The program's picture is `frame` ("W H") dots, placed on the page in the 4:3 shape."""
    got, place = browser.evaluate(
        "(() => { const c = document.getElementById('screen');"
        " return [c.dataset.frame, c.dataset.place]; })()")
    assert got == frame, "the picture is %s dots, not %s" % (got, frame)
    w, h = (int(v) for v in place.split()[2:])
    assert abs(w * 3 - h * 4) <= 4, "the picture is placed at %dx%d, not in 4:3" % (w, h)


def check_options(browser, server, demo):
    """The adapter and rows from the address, the menu restarting with its choice, and a choice
    the program refuses told on the page."""
    ega43 = first_screen(demo, "ega", "43")
    ega25 = first_screen(demo, "ega", "25")
    assert ega43 != ega25
    start(browser, server.url("index.html?clock=virtual&adapter=ega&rows=43"))
    got = wait_for_mirror(browser, 0, *ega43)
    assert got[1:] == list(ega43), "EGA with 43 rows: the first screen is\n%s" % got[1]
    # The EGA's 43 rows are 8 x 8 cells, 640 x 344 of its 350 lines; its 25 rows are 8 x 14.
    # Both fill the screen's place in the 4:3 shape of the PC's display.
    check_picture(browser, "640 344")
    browser.evaluate("(() => { const r = document.getElementById('rows'); r.value = '25';"
                     " r.dispatchEvent(new Event('change')); })()")
    browser.wait_for("location.search.includes('rows=25') && document.readyState !== 'loading'",
                     30, "the restart with 25 rows")
    press_start(browser)
    got = wait_for_mirror(browser, 0, *ega25)
    assert got[1:] == list(ega25), "EGA with 25 rows after the menu: the first screen is\n%s" % got[1]
    assert browser.evaluate("document.getElementById('adapter').value") == "ega"
    check_picture(browser, "640 350")

    start(browser, server.url("index.html?clock=virtual&adapter=cga&rows=43"))
    browser.wait_for("document.body.dataset.ended === 'yes'", 30, "the refusal of CGA with 43 rows")
    told = browser.evaluate("document.getElementById('reasons').textContent")
    assert "43" in told and "cga" in told, told
    print("the address and the menu choose the adapter and rows; a bad choice is told: %r" % told)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--fonts", required=True)
    args = parser.parse_args()

    executable = cdp.find_browser()
    if not executable:
        print("FAIL: no headless Chromium (chromium-headless-shell): scripts/setup installs it")
        return 1
    for name in ("index.html", "page.*.js", "quorvantix-web.*.js", "quorvantix-web.*.wasm"):
        if not glob.glob(os.path.join(args.site, name)):
            print("FAIL: the site has no %s: build it with ./run-web --build-only" % name)
            return 1

    with tempfile.TemporaryDirectory(prefix="qx-web-test-") as tmp:
        waits, final = headless_dumps(args.demo, tmp)
    expected = [mirror_of(w) for w in waits]
    # The script does what it says: a form at the Tab, whose cursor the Tab moves.
    assert "I/O FIELD MAPPING" in expected[FORM_WAIT - 1][0]
    assert expected[FORM_WAIT - 1][1] != expected[FORM_WAIT][1]
    font = read_font(args.fonts, "RomFont8x16")

    server = cdp.SiteServer(args.site)
    browser = cdp.Browser(executable, 1000, 640)
    try:
        start(browser, server.url("index.html?clock=virtual&adapter=vga&rows=25"))
        last_wait = 0
        for k, name in enumerate(SCRIPT, 1):
            text, cursor = expected[k - 1]
            got = wait_for_mirror(browser, last_wait, text, cursor)
            if got[1] != text or got[2] != cursor:
                print("FAIL: at key wait %d the mirror (page's wait %s, cursor %s) is not the "
                      "headless dump (cursor %s):\n--- mirror\n%s\n--- headless\n%s"
                      % (k, got[0], got[2], cursor, got[1], text))
                return 1
            last_wait = got[0]
            if k == 1:
                cells = check_pixels(browser, waits[0], font)
                print("key wait 1: %d cells of the screenshot are the font in the palette" % cells)
            if k == 2:
                # The touch keys: the Enter under the screen, pressed with the pointer.
                tap(browser, "#keys button[data-code=Enter]")
                print("key wait 2 (page's %d) as headless; tapped the on-screen Enter" % last_wait)
                continue
            key, code, vk, mods = KEYS[name]
            if mods & CTRL:
                browser.call("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Control",
                                                        "code": "ControlLeft",
                                                        "windowsVirtualKeyCode": 17,
                                                        "modifiers": CTRL})
            browser.key(key, code, vk, mods)
            if mods & CTRL:
                browser.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Control",
                                                        "code": "ControlLeft",
                                                        "windowsVirtualKeyCode": 17})
            print("key wait %d (page's %d) as headless; typed %s" % (k, last_wait, name))

        browser.wait_for("document.body.dataset.ended === 'yes'", 60, "the end of the run")
        end = browser.evaluate(
            "(() => { const m = document.getElementById('mirror'); return [m.dataset.keyWait,"
            " m.textContent, document.getElementById('ended').hidden,"
            " document.getElementById('ended-text').textContent]; })()")
        final_text, _ = mirror_of(final)
        assert end[0] == "-1", "the mirror was not written at the end: %r" % end[0]
        assert end[1] == final_text, "the last screen:\n%s\nheadless:\n%s" % (end[1], final_text)
        assert "Thank you for watching!" in end[1]
        assert not end[2] and end[3] == "The demonstration has ended.", end
        # The first key started the sound, and the speaker's tones came out of it.
        sounded = browser.evaluate("window.qxAudio ? window.qxAudio.soundingBuffers : -1")
        assert sounded > 0, "no sound came through Web Audio (%r)" % sounded
        errors = [e for e in browser.events if e.get("method") == "Runtime.exceptionThrown"]
        assert not errors, "script errors: %r" % errors
        print("the run ended with the closing notice, and the page offers to start again")
        page_checks.check_saves(browser, args.demo, waits, final, font)
        page_checks.check_announcements(browser)
        link_checks.check_full_link(browser, final)
        link_checks.check_partway_link(browser, server, expected)
        link_checks.check_bad_links(browser, server)
        check_options(browser, server, args.demo)
        page_checks.check_way_out(browser, server)
        page_checks.check_focus_back_and_kept(browser, server)
        page_checks.check_menu_once(browser, server)
        page_checks.check_start_and_sound(browser, server)
        page_checks.check_bad_addresses(browser, server)
        page_checks.check_load_failures(browser, server, args.site)
        page_checks.check_progress(browser, server)
        page_checks.check_offline(browser, server)
        page_checks.check_phone(executable, server, args.demo)
    finally:
        browser.close()
        server.close()
    print("%d buffers of Web Audio carried the speaker's sound" % sounded)
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (AssertionError, cdp.ProtocolError) as e:
        print("FAIL: %s" % e)
        sys.exit(1)
