"""The page around the screen, as a keyboard-only user, a new visitor, a phone user and a screen
reader user meet it: the way out of the screen and back, the focus after a mouse click, a menu
choice applied once, settings kept on restart, the start overlay and the first sound, the
download's progress, failures told in plain words, bad addresses, the phone's layout, touch keys
and keyboard, and the announcements. Run from browser_test.py."""

import base64
import glob
import json
import os
import re
import shutil
import struct
import tempfile
import time

import browser_test as bt
import cdp

PROBE_WAIT = "Number(document.getElementById('mirror').dataset.keyWait)"
ACTIVE = "document.activeElement && document.activeElement.id"
FRAME_CHARS = re.compile("[\u2500-\u259F\u25A0\u25AC]")


def site_file(folder, pattern):
    """The one file of the site named by `pattern` (its names carry a hash of the contents)."""
    found = glob.glob(os.path.join(folder, pattern))
    assert len(found) == 1, "the site has %r for %s" % (found, pattern)
    return found[0]


def wait_after(browser, wait, what="the next key wait"):
    return browser.wait_for("%s > %d && %s" % (PROBE_WAIT, wait, PROBE_WAIT), 30, what)


# The buttons and menus whose border is under 3:1 against the colour inside it or around it.
CONTRAST = """(() => {
  const lum = (c) => { const v = c.match(/[\\d.]+/g).slice(0, 3).map(Number).map((x) => x / 255)
    .map((x) => x <= 0.03928 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4);
    return 0.2126 * v[0] + 0.7152 * v[1] + 0.0722 * v[2]; };
  const ratio = (a, b) => { const [x, y] = [lum(a), lum(b)].sort((p, q) => q - p);
    return (x + 0.05) / (y + 0.05); };
  const behind = (e) => { for (let p = e.parentElement; p; p = p.parentElement) {
    const c = getComputedStyle(p).backgroundColor;
    if (!/rgba\\(.*, 0\\)$/.test(c)) return c; } return 'rgb(0, 0, 0)'; };
  return [...document.querySelectorAll('button, select')].filter((e) => e.offsetParent)
    .map((e) => { const s = getComputedStyle(e); return [e.id || e.textContent,
      Math.min(ratio(s.borderTopColor, s.backgroundColor), ratio(s.borderTopColor, behind(e)))]; })
    .filter(([, r]) => r < 3);
})()"""


def check_way_out(browser, server):
    """Ctrl+] leaves the screen for the controls without reaching the program; Tab goes through
    them in order and back into the screen, whose focus outline shows."""
    bt.start(browser, server.url("index.html?clock=virtual"))
    wait = wait_after(browser, 0, "the first key wait")
    assert browser.evaluate(ACTIVE) == "screen", browser.evaluate(ACTIVE)
    outline = browser.evaluate("(() => { const s = getComputedStyle(document.getElementById("
                               "'screen')); return [s.outlineStyle, s.outlineWidth]; })()")
    assert outline[0] != "none" and outline[1] != "0px", "no focus outline: %r" % outline
    browser.call("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Control",
                                            "code": "ControlLeft", "windowsVirtualKeyCode": 17,
                                            "modifiers": bt.CTRL})
    browser.key("]", "BracketRight", 221, bt.CTRL)
    browser.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Control",
                                            "code": "ControlLeft", "windowsVirtualKeyCode": 17})
    order = [browser.evaluate(ACTIVE)]
    for _ in range(5):
        browser.key("Tab", "Tab", 9)
        order.append(browser.evaluate(ACTIVE))
    want = ["adapter", "rows", "restart", "sound", "fullscreen", "screen"]
    assert order == want, "the focus went %r, not %r" % (order, want)
    time.sleep(0.3)
    assert browser.evaluate(PROBE_WAIT) == wait, "the way out reached the program"
    low = browser.evaluate(CONTRAST)
    assert not low, "control borders under 3:1: %r" % low
    help_text = browser.evaluate("document.getElementById('help').textContent")
    assert "Ctrl+]" in help_text, help_text
    print("Ctrl+] leaves the screen, Tab goes %s" % " > ".join(order))


def check_focus_back_and_kept(browser, server):
    """A mouse click on Sound gives the keys back to the screen: the next Enter goes to the
    program and the sound stays off; Restart keeps the display and the sound choice."""
    bt.start(browser, server.url("index.html?clock=virtual&adapter=ega&rows=25"))
    wait = wait_after(browser, 0, "the first key wait")
    bt.tap(browser, "#sound")
    state = browser.evaluate("[document.getElementById('sound').getAttribute('aria-pressed'),"
                             " document.getElementById('sound').textContent.trim(), %s]" % ACTIVE)
    assert state == ["false", "Sound", "screen"], "after a click on Sound: %r" % state
    browser.key("Enter", "Enter", 13)
    wait_after(browser, wait, "the key wait after the Enter")
    assert browser.evaluate("document.getElementById('sound').getAttribute('aria-pressed')") == \
        "false", "the Enter toggled the sound"
    bt.tap(browser, "#restart")
    browser.wait_for("document.readyState === 'complete' && !document.body.dataset.started", 30,
                     "the restart")
    kept = browser.evaluate("[location.search, document.getElementById('adapter').value,"
                            " document.getElementById('sound').getAttribute('aria-pressed')]")
    assert "adapter=ega" in kept[0] and kept[1] == "ega" and kept[2] == "false", kept
    bt.press_start(browser)
    assert browser.evaluate("window.qxAudio === undefined || window.qxAudio === null"), \
        "the sound started although it was chosen off"
    bt.tap(browser, "#sound")  # on again, for the checks after this one
    print("a click on Sound gives the keys back; Restart keeps EGA and the sound off")


def navigations(browser):
    return sum(1 for e in browser.events if e.get("method") == "Page.frameNavigated")


def check_menu_once(browser, server):
    """Arrow keys move through the Adapter menu without restarting; Enter applies the choice,
    once."""
    bt.start(browser, server.url("index.html?clock=virtual&adapter=vga"))
    wait_after(browser, 0, "the first key wait")
    browser.evaluate("window.qxSamePage = 1; document.getElementById('adapter').focus()")
    before = navigations(browser)
    for _ in range(6):
        browser.key("ArrowDown", "ArrowDown", 40)
    time.sleep(0.3)
    still = browser.evaluate("[window.qxSamePage, document.getElementById('adapter').value,"
                             " location.search]")
    assert still[0] == 1 and "adapter=vga" in still[2], "the arrows restarted: %r" % still
    assert still[1] == "hercules", "six steps down the menu are at %r" % still[1]
    browser.key("Enter", "Enter", 13)
    browser.wait_for("location.search.includes('adapter=hercules') &&"
                     " document.readyState === 'complete'", 30, "the restart on Hercules")
    time.sleep(0.3)
    browser.evaluate("1")  # takes in the events that came meanwhile
    assert navigations(browser) - before == 1, "%d restarts" % (navigations(browser) - before)
    print("six arrows in the Adapter menu, then Enter: one restart, on Hercules")


def check_start_and_sound(browser, server):
    """The start overlay says what this is and links the project; nothing runs before Start;
    after it the opening's first tones are heard through an AudioWorklet, on the demo's own
    clock, with no key pressed."""
    browser.call("Log.enable")  # the browser's own warnings (a deprecated audio node's)
    browser.open(server.url("index.html"))
    browser.wait_for("document.getElementById('progress-text').textContent ==="
                     " 'The program is ready.'", 30, "the program loaded")
    overlay = browser.evaluate(
        "(() => { const s = document.getElementById('start'); return [s.hidden, s.textContent,"
        " s.querySelector('a') && s.querySelector('a').getAttribute('href'),"
        " document.getElementById('screen').dataset.frame || '', %s]; })()" % PROBE_WAIT)
    assert not overlay[0] and "demonstration" in overlay[1] and overlay[2], overlay
    assert overlay[3] == "" and overlay[4] == 0, "the demo ran before Start: %r" % overlay
    bt.press_start(browser)
    sounded = browser.wait_for("window.qxAudio && window.qxAudio.soundingBuffers > 0 &&"
                               " window.qxAudio.soundingBuffers", 20, "the first sound")
    kind = browser.evaluate("window.qxAudio.node.constructor.name")
    assert kind == "AudioWorkletNode", kind
    assert browser.evaluate(PROBE_WAIT) == 0, "a key wait came before the opening's sound"
    deprecated = [e for e in browser.events if "ScriptProcessor" in json.dumps(e)]
    assert not deprecated, deprecated
    print("Start, then the opening's tones: %d blocks through an %s" % (sounded, kind))


def check_progress(browser, server):
    """On a slow network the bytes of the program that have come are shown, of the total."""
    browser.call("Network.enable")
    browser.call("Network.setCacheDisabled", {"cacheDisabled": True})
    browser.call("Network.setBypassServiceWorker", {"bypass": True})
    browser.call("Network.emulateNetworkConditions", {"offline": False, "latency": 100,
                                                      "downloadThroughput": 400 * 1024,
                                                      "uploadThroughput": 100 * 1024})
    try:
        browser.open(server.url("index.html"))
        seen = set()
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            text = browser.evaluate("document.getElementById('progress-text').textContent")
            seen.add(text)
            if text == "The program is ready.":
                break
            time.sleep(0.05)
    finally:
        browser.call("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                                                          "downloadThroughput": -1,
                                                          "uploadThroughput": -1})
    total = int(os.path.getsize(site_file(server.folder, "quorvantix-web.*.wasm")) / 1024 + 0.5)
    steps = sorted(int(m.group(1).replace(",", "")) for m in
                   (re.match(r"Loading the program: ([\d,]+) of ([\d,]+) KB", t) for t in seen) if m)
    totals = {m.group(1) for m in (re.search(r"of ([\d,]+) KB", t) for t in seen) if m}
    assert len(steps) >= 3 and steps[0] < total, "progress seen: %r" % sorted(seen)
    assert totals == {"{:,}".format(total)}, "totals %r, the file %d KB" % (totals, total)
    assert "The program is ready." in seen, sorted(seen)
    print("at 400 KB/s the page showed %d steps of the %d KB program" % (len(steps), total))


def ended_box(browser):
    return browser.evaluate(
        "(() => { const d = (id) => document.getElementById(id); return [d('ended').hidden,"
        " d('ended-text').textContent, d('reasons').textContent, !d('defaults').hidden,"
        " document.documentElement.scrollWidth, innerWidth, d('adapter').options.length,"
        " d('rows').options.length, d('adapter').value, d('rows').value]; })()")


def check_load_failures(browser, server, site):
    """A page from the file system, and a site without its .wasm: plain words, what to do."""
    browser.open("file://" + os.path.abspath(os.path.join(site, "index.html")))
    browser.wait_for("document.body.dataset.ended === 'yes'", 30, "the file:// message")
    box = ended_box(browser)
    assert "opened from a file" in box[2] and "./run-web" in box[2], box
    with tempfile.TemporaryDirectory(prefix="qx-web-site-") as tmp:
        for name in os.listdir(site):
            if not re.fullmatch(r"quorvantix-web\.\w+\.wasm", name):
                shutil.copy(os.path.join(site, name), tmp)
        broken = cdp.SiteServer(tmp)
        try:
            browser.open(broken.url("index.html"))
            browser.wait_for("document.body.dataset.ended === 'yes'", 30, "the missing .wasm")
            missing = ended_box(browser)
        finally:
            broken.close()
    assert re.search(r"quorvantix-web\.\w+\.wasm is not on the server \(HTTP 404\)", missing[2]) \
        and "./run-web" in missing[2], missing
    assert "not on the server (HTTP 404)" in missing[2] and "./run-web" in missing[2], missing
    assert "Aborted" not in missing[2], missing
    errors = [e for e in browser.events if e.get("method") == "Runtime.exceptionThrown"
              and "Failed to fetch" in json.dumps(e)]
    assert not errors, errors
    print("file:// and a missing .wasm: %r" % missing[2][:90])
    # Before the page's scripts have run (a slow network), Start cannot be pressed: a press then
    # would have done nothing.
    browser.call("Emulation.setScriptExecutionDisabled", {"value": True})
    try:
        browser.open(server.url("index.html?scripts=held"))
        held = browser.evaluate("document.getElementById('start-button').disabled")
    finally:
        browser.call("Emulation.setScriptExecutionDisabled", {"value": False})
    assert held is True, "Start can be pressed before the page's scripts have run"


LONG = "x" * 30000
# The address, and what the box must name (each a part of its text), or None where the page
# starts with the display asked for.
BAD_ADDRESSES = [
    ("adapter=foo&rows=7", ["adapter “foo”", "rows “7”"], None),
    ("adapter=VGA", None, ("vga", "25")),
    ("adapter=Hercules&rows=25", None, ("hercules", "25")),
    ("adapter=" + LONG, ["adapter “" + "x" * 40 + "”… (30000 characters)"], None),
    ("adapter=%E2%80%AEagv&rows=43%0A", ["\\u{202E}agv", "“43\\u{A}”"], None),
    ("rows=%E2%81%A6%E2%80%8F25", ["\\u{2066}\\u{200F}25"], None),
]


def check_bad_addresses(browser, server):
    for query, faults, good in BAD_ADDRESSES:
        browser.open(server.url("index.html?clock=virtual&" + query))
        if good:
            bt.press_start(browser)
            wait_after(browser, 0, "the first key wait of " + query)
            box = ended_box(browser)
            assert box[0] and (box[8], box[9]) == good, (query, box)
            continue
        browser.wait_for("document.body.dataset.ended === 'yes'", 30, "the faults of " + query[:40])
        box = ended_box(browser)
        for fault in faults:
            assert fault in box[2], "%s: %r not in %r" % (query[:40], fault, box[2][:300])
        assert box[3], "%s: no offer of the defaults" % query[:40]
        assert box[4] <= box[5], "%s: the page is %d px wide in %d" % (query[:40], box[4], box[5])
        assert box[6:8] == [7, 3], "%s: a menu took a bad value: %r" % (query[:40], box[6:8])
        assert len(box[2]) < 400, "%s: %d characters of reasons" % (query[:40], len(box[2]))
    tap_defaults(browser)
    print("%d addresses: every fault named, escaped and cut; no menu took a bad value"
          % len(BAD_ADDRESSES))


def tap_defaults(browser):
    """Start with the defaults, from the last bad address: the page starts with VGA, 25 rows."""
    bt.tap(browser, "#defaults")
    browser.wait_for("!location.search.includes('rows') && document.readyState === 'complete'",
                     30, "the defaults")
    bt.press_start(browser)
    wait_after(browser, 0, "the first key wait with the defaults")


def check_announcements(browser):
    """After a run: at most one announcement a second, each only the lines that changed since
    the one before, without frame characters."""
    got = browser.evaluate("window.qxAnnouncements")
    assert got, "nothing was announced"
    for a, b in zip(got, got[1:]):
        assert b["at"] - a["at"] >= 1000, "announcements %.0f ms apart" % (b["at"] - a["at"])
    previous = []
    for a in got:
        plain = [re.sub(r"\s+", " ", FRAME_CHARS.sub(" ", line)).strip() for line in a["screen"]]
        want = [p for i, (line, p) in enumerate(zip(a["screen"], plain))
                if p and (i >= len(previous) or previous[i] != line)]
        assert a["text"] == "\n".join(want), "announced %r, changed %r" % (a["text"], want)
        assert not FRAME_CHARS.search(a["text"]), a["text"]
        previous = a["screen"]
    live = browser.evaluate("document.getElementById('announce').getAttribute('aria-live')")
    assert live == "polite" and browser.evaluate(
        "document.getElementById('mirror').closest('[aria-live]') === null")
    print("%d announcements over the run, at least a second apart, only what changed" % len(got))


# The touch keys in turn from the first key wait, as the headless key script names them: the
# page must be at the same screen as the headless run at every wait.
TOUCH_KEYS = [("Enter", "Enter"), ("Space", "Space"), ("Backspace", "Backspace"),
              ("Home", "Home"), ("End", "End"), ("PageUp", "PgUp"), ("PageDown", "PgDn"),
              ("ArrowLeft", "Left"), ("ArrowUp", "Up"), ("ArrowDown", "Down"),
              ("ArrowRight", "Right"), ("Tab", "Tab")] + [("F%d" % n, "F%d" % n)
                                                         for n in range(1, 11)]
TYPED = "abc"  # then typed with the phone's keyboard, into the first form's first field


def headless_screens(demo, keys):
    """The headless run's screens at each of its key waits, as mirrors (the run ends when its
    script does)."""
    with tempfile.TemporaryDirectory(prefix="qx-web-test-") as tmp:
        script = os.path.join(tmp, "keys")
        with open(script, "w") as f:
            f.write(" ".join(keys) + "\n")
        dumps = os.path.join(tmp, "dumps")
        run = bt.subprocess.run([demo, "--frontend", "headless", "--keys", script, "--dump-dir",
                                 dumps], capture_output=True, text=True, timeout=120)
        assert run.returncode == 3, "the headless run (%d): %s" % (run.returncode, run.stderr)
        screens = []
        for name in sorted(n for n in os.listdir(dumps) if re.fullmatch(r"\d{4}\.txt", n)):
            with open(os.path.join(dumps, name), encoding="utf-8") as f:
                screens.append(bt.mirror_of(f.read()))
    return screens


def touch(browser, selector):
    """A tap of a finger on the middle of the element."""
    x, y = browser.evaluate(
        "(() => { const r = document.querySelector(%r).getBoundingClientRect();"
        " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % selector)
    browser.call("Input.dispatchTouchEvent", {"type": "touchStart",
                                              "touchPoints": [{"x": x, "y": y}]})
    browser.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def phone(executable, width, height):
    browser = cdp.Browser(executable, width, height)
    browser.call("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                        "deviceScaleFactor": 3, "mobile": True})
    browser.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    return browser


def picture_share(browser):
    """The picture's width and height as shares of the viewport's, and of the stage's."""
    return browser.evaluate(
        "(() => { const c = document.getElementById('screen').getBoundingClientRect();"
        " const s = document.getElementById('stage').getBoundingClientRect();"
        " return [c.width / innerWidth, c.height / innerHeight, c.width / s.width,"
        " c.height / s.height, s.height / innerHeight,"
        " document.documentElement.scrollWidth <= innerWidth]; })()")


def check_phone(executable, server, demo):
    """At 390 x 844 (DPR 3) the screen fills the width; every touch key reaches the program as
    its key does in a headless run; the phone's keyboard types into a field; full screen keeps
    the width. At 844 x 390 the
    screen takes the whole height beside the controls."""
    names = [name for _, name in TOUCH_KEYS]
    screens = headless_screens(demo, names + ['"%s"' % TYPED, "Backspace"])
    browser = phone(executable, 390, 844)
    try:
        browser.open(server.url("index.html?clock=virtual"))
        browser.wait_for("document.getElementById('progress-text').textContent ==="
                         " 'The program is ready.'", 30, "the program loaded")
        touch(browser, "#start-button")
        browser.wait_for("document.body.dataset.started === 'yes'", 30, "the start by touch")
        last = 0
        for k, (code, name) in enumerate(TOUCH_KEYS, 1):
            got = bt.wait_for_mirror(browser, last, *screens[k - 1])
            assert got[1:] == list(screens[k - 1]), "at key wait %d (before %s):\n%s" % (
                k, name, got[1])
            last = got[0]
            if k == 1:
                share = picture_share(browser)
                assert share[0] >= 0.95 and share[5], "portrait: the picture %r" % share
            touch(browser, "#keys button[data-code=%s]" % code)
        got = bt.wait_for_mirror(browser, last, *screens[len(TOUCH_KEYS)])
        assert got[1:] == list(screens[len(TOUCH_KEYS)]), "after the touch keys:\n%s" % got[1]
        touch(browser, "#keyboard")
        assert browser.evaluate(ACTIVE) == "typing", browser.evaluate(ACTIVE)
        browser.call("Input.insertText", {"text": TYPED})
        want = screens[len(TOUCH_KEYS) + len(TYPED)]
        got = bt.wait_for_mirror(browser, got[0], *want)
        assert got[1:] == list(want), "typed %r with the phone's keyboard:\n%s" % (TYPED, got[1])
        assert TYPED in got[1]
        browser.key("Backspace", "Backspace", 8)
        want = screens[len(TOUCH_KEYS) + len(TYPED) + 1]
        got = bt.wait_for_mirror(browser, got[0], *want)
        assert got[1:] == list(want), "a Backspace in the phone's keyboard:\n%s" % got[1]
        touch(browser, "#fullscreen")
        browser.wait_for("document.fullscreenElement !== null ||"
                                " document.body.classList.contains('filled')", 10, "full screen")
        share = picture_share(browser)
        assert share[0] >= 0.95, "full screen: the picture %r" % share
        print("390 x 844: the picture %.0f %% of the width; %d touch keys and the phone's keyboard"
              " as headless" % (100 * share[0], len(TOUCH_KEYS)))
    finally:
        browser.close()
    browser = phone(executable, 844, 390)
    try:
        bt.start(browser, server.url("index.html?clock=virtual"))
        wait_after(browser, 0, "the first key wait, sideways")
        share = picture_share(browser)
        assert share[4] >= 0.99 and max(share[2], share[3]) >= 0.95 and share[5], \
            "landscape: the picture %r" % share
        print("844 x 390: the screen's stage takes the whole height, the picture fills it"
              " (%.0f %% x %.0f %% of the viewport)" % (100 * share[0], 100 * share[1]))
    finally:
        browser.close()


def download(browser, button, name, folder):
    """The file that a click on `button` downloads, as bytes."""
    path = os.path.join(folder, name)
    if os.path.exists(path):
        os.remove(path)
    bt.tap(browser, button)
    deadline = time.monotonic() + 20
    while not os.path.exists(path):
        assert time.monotonic() < deadline, "%s downloaded nothing" % button
        time.sleep(0.05)
    time.sleep(0.1)
    with open(path, "rb") as f:
        return f.read()


def check_saves(browser, demo, waits, final, font):
    """After the run: the picture downloaded is the program's, dot for dot; the screen as text
    is the last screen; the GIF has a picture of every key wait, the first and last as the
    dumps say; and the keys typed, replayed headless, give the run's screens."""
    with tempfile.TemporaryDirectory(prefix="qx-web-saves-") as tmp:
        browser.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": tmp},
                     session=False)
        png = download(browser, "#save-picture", "quorvantix-screen.png", tmp)
        text = download(browser, "#save-text", "quorvantix-screen.txt", tmp).decode("utf-8")
        keys = download(browser, "#save-keys", "quorvantix-keys.txt", tmp)
        gif = download(browser, "#save-gif", "quorvantix-run.gif", tmp)
        gif_w, gif_h, pictures, images = cdp.read_gif(gif, lambda c: c.startswith("key wait "))
        want_waits = {"key wait %d" % k for k in range(1, len(waits) + 1)}
        assert want_waits <= set(pictures), "the GIF's key waits: %r" % sorted(pictures)
        # The text screen is centred in a picture large enough for the graphics modes.
        x0, y0 = (gif_w - 720) // 2, (gif_h - 400) // 2
        for k in (1, bt.FORM_WAIT):
            picture = [row[x0:x0 + 720] for row in pictures["key wait %d" % k][y0:y0 + 400]]
            bt.check_cells(picture, waits[k - 1], font)
        width, height, pixels = cdp.read_png(png)
        assert (width, height) == (720, 400), "the picture is %dx%d" % (width, height)
        cells = bt.check_cells(pixels, final, font)
        assert text == bt.mirror_of(final)[0] + "\n", "the screen as text:\n%s" % text
        script = os.path.join(tmp, "replay.keys")
        with open(script, "wb") as f:
            f.write(keys)
        dumps = os.path.join(tmp, "replay")
        run = bt.subprocess.run([demo, "--frontend", "headless", "--keys", script, "--dump-dir",
                                 dumps], capture_output=True, text=True, timeout=120)
        assert run.returncode == 0, "the key script replayed (%d): %s\n%s" % (
            run.returncode, run.stderr, keys.decode())
        for k, want in enumerate(waits, 1):
            with open(os.path.join(dumps, "%04d.txt" % k), encoding="utf-8") as f:
                assert f.read() == want, "the replay's key wait %d differs" % k
        with open(os.path.join(dumps, "final.txt"), encoding="utf-8") as f:
            assert f.read() == final, "the replay's last screen differs"
    print("saved: the picture (%d cells the font in the palette), the screen as text, a GIF of"
          " %d images (%d x %d, key waits 1 and %d the font in the palette), and %d keys that"
          " replay headless to the same %d screens" % (cells, images, gif_w, gif_h, bt.FORM_WAIT,
                                                       len(waits), len(waits) + 1))


def check_preview(browser):
    """The preview picture that a shared address shows: a PNG of the demo's screen, of the size
    the tags give, with the large-picture card."""
    tags = browser.evaluate(
        "(() => { const m = (p) => { const e = document.querySelector('meta[property=\"' + p +"
        " '\"], meta[name=\"' + p + '\"]'); return e ? e.content : ''; };"
        " return ['og:image', 'og:image:width', 'og:image:height', 'og:image:alt',"
        " 'twitter:card', 'twitter:image'].map(m); })()")
    assert all(tags) and tags[4] == "summary_large_image" and tags[5] == tags[0], tags
    data = browser.evaluate(
        "fetch(%s).then((r) => r.ok ? r.arrayBuffer() : new ArrayBuffer(0))"
        ".then((b) => btoa(String.fromCharCode(...new Uint8Array(b))))" % json.dumps(tags[0]))
    png = base64.b64decode(data)
    assert png[:8] == b"\x89PNG\r\n\x1a\n" and png[12:16] == b"IHDR", "the preview is no PNG"
    width, height = struct.unpack(">II", png[16:24])
    assert (width, height) == (int(tags[1]), int(tags[2])), (width, height, tags)
    # The demo's colourful second screen, not a blank one: its palette has many colours.
    palette = png.find(b"PLTE")
    colours = struct.unpack(">I", png[palette - 4:palette])[0] // 3 if palette > 0 else 0
    assert colours >= 8, "the preview has %d colours" % colours
    print("the preview picture: %d x %d, %d colours" % (width, height, colours))


def check_offline(browser, server):
    """Once visited, the page works without a network: the service worker has every file of the
    build. The page has its icon, manifest, description and preview tags."""
    browser.call("Network.setBypassServiceWorker", {"bypass": False})
    browser.open(server.url("index.html"))
    browser.wait_for("navigator.serviceWorker.ready.then((r) => r.active &&"
                     " r.active.state === 'activated')", 30, "the service worker")
    head = browser.evaluate(
        "(() => { const q = (s) => document.querySelector(s); return [q('link[rel=icon]').href,"
        " q('link[rel=manifest]').href, q('meta[name=description]').content,"
        " q('meta[property=\"og:title\"]').content, q('meta[property=\"og:description\"]').content];"
        " })()")
    assert all(head), head
    for url in head[:2]:
        got = browser.evaluate("fetch(%s).then((r) => r.ok ? r.text() : '')" % json.dumps(url))
        assert got, "%s is not served" % url
    check_preview(browser)
    browser.call("Network.emulateNetworkConditions", {"offline": True, "latency": 0,
                                                      "downloadThroughput": -1,
                                                      "uploadThroughput": -1})
    try:
        bt.start(browser, server.url("index.html?clock=virtual&adapter=cga"))
        wait_after(browser, 0, "the first key wait, offline")
        frame = browser.evaluate("document.getElementById('screen').dataset.frame")
        by_worker = browser.evaluate(
            "performance.getEntriesByType('resource').filter((e) => /\\.wasm$/.test(e.name))"
            ".map((e) => e.workerStart > 0)")
    finally:
        browser.call("Network.emulateNetworkConditions", {"offline": False, "latency": 0,
                                                          "downloadThroughput": -1,
                                                          "uploadThroughput": -1})
    assert frame, "no picture offline"
    assert by_worker == [True], "the program came %r, not from the service worker" % by_worker
    print("offline, from the service worker's cache: the page started, picture %s" % frame)
