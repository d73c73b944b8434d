#!/usr/bin/env python3
"""The painter in a web browser (painter.html), as a person uses it: headless Chromium on the
site served from 127.0.0.1, on the clock of headless runs. At every key wait the page's text
mirror must show what the native painter's headless run of the same keys and mouse steps dumps:
a click with the pointer (or a tap of a finger) puts the cursor as in the native painter, a
drag marks a block, the right button takes a colour, typing changes the window. Its save is
downloaded with the bytes the native painter saves; a reload offers the kept work, unsaved
changes included (an untitled window's too); a picked file opens; a link carries the window,
and bad links and a dropped file that is no window are refused in plain words; without storage
a window still opens; and the page works offline once visited.

    painter_test.py --site build/web --paint build/default/painter/quorvantix-paint \
                    --fixtures tests/windows/fixtures
Fails (never skips) when the browser is missing."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402
import cdp  # noqa: E402

ALT = 1  # the DevTools protocol's modifier bits
PROBE = ("(() => { const m = document.getElementById('mirror');"
         " if (!m) return [0, '', '']; "
         " return [Number(m.dataset.keyWait), m.textContent, m.dataset.cursor || '']; })()")
ENDED = "document.body && document.body.dataset.ended === 'yes'"  # (none while a page loads)
# Keys of the script that are not characters: key, code, virtual key, modifiers.
NAMED = {
    "F2": ("F2", "F2", 113, 0),
    "Home": ("Home", "Home", 36, 0),
    "Enter": ("Enter", "Enter", 13, 0),
    "AltX": ("x", "KeyX", 88, ALT),
}
# The painter's first session: untitled; a click puts the cursor, a block is dragged and
# filled, a right click takes a colour; then Save as web.win, and quit.
SESSION = (["Click@31,10", '"H"', '"i"', "Press@23,8", "Drag@25,9", "Drag@26,9", "Release@26,9",
            '"#"', "RightClick@31,10", "F2"] + ['"%s"' % c for c in "web.win"] +
           ["Enter", "AltX"])


def native(paint, folder, steps, window=None):
    """The native painter's headless run of `steps` in `folder` (on `window` there, if any):
    the mirrors of its key waits, in order."""
    script = os.path.join(folder, "keys")
    with open(script, "w") as f:
        f.write("\n".join(steps) + "\n")
    dumps = os.path.join(folder, "dumps")
    shutil.rmtree(dumps, ignore_errors=True)
    command = [paint, "--frontend", "headless", "--keys", script, "--dump-dir", dumps]
    run = subprocess.run(command + ([window] if window else []), cwd=folder,
                         capture_output=True, text=True, timeout=60)
    assert run.returncode in (0, 3), "the native painter (%d): %s" % (run.returncode, run.stderr)
    screens = []
    for k in range(1, len(steps) + 1):
        with open(os.path.join(dumps, "%04d.txt" % k), encoding="utf-8") as f:
            screens.append(bt.mirror_of(f.read()))
    return screens


def cell_point(browser, col, row):
    """The middle of the screen's cell (col, row), counted from 1, on the page."""
    return browser.evaluate(
        "(() => { const r = document.getElementById('screen').getBoundingClientRect();"
        " return [r.x + (%d - 0.5) * r.width / 80, r.y + (%d - 0.5) * r.height / 25]; })()"
        % (col, row))


def mouse(browser, kind, col, row, button="left", buttons=1):
    x, y = cell_point(browser, col, row)
    event = {"type": kind, "x": x, "y": y, "button": button, "buttons": buttons, "clickCount": 1}
    if kind == "mouseMoved":
        del event["clickCount"]
    browser.call("Input.dispatchMouseEvent", event)


def act(browser, step):
    """One step of the script, done in the browser as a person does it."""
    if "@" in step:
        name, cell = step.split("@")
        col, row = (int(v) for v in cell.split(","))
        if name == "Click":
            mouse(browser, "mousePressed", col, row)
            mouse(browser, "mouseReleased", col, row, buttons=0)
        elif name == "RightClick":
            mouse(browser, "mousePressed", col, row, "right", 2)
            mouse(browser, "mouseReleased", col, row, "right", 0)
        elif name == "Press":
            mouse(browser, "mousePressed", col, row)
        elif name == "Drag":
            mouse(browser, "mouseMoved", col, row)
        else:
            mouse(browser, "mouseReleased", col, row, buttons=0)
    elif step.startswith('"'):
        ch = step[1]
        code = {"#": "Digit3", ".": "Period", "!": "Digit1"}.get(ch, "Key" + ch.upper())
        shift = 8 if ch in "#!" or ch.isupper() else 0
        browser.key(ch, code, ord(ch.upper()), shift, text=ch)
    else:
        key, code, vk, mods = NAMED[step]
        if mods & ALT:
            browser.call("Input.dispatchKeyEvent", {"type": "keyDown", "key": "Alt",
                                                    "code": "AltLeft", "windowsVirtualKeyCode": 18,
                                                    "modifiers": ALT})
        browser.key(key, code, vk, mods)
        if mods & ALT:
            browser.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Alt",
                                                    "code": "AltLeft", "windowsVirtualKeyCode": 18})


def wait_for_screen(browser, after, want, what):
    text, cursor = want
    deadline = time.monotonic() + 30
    while True:
        got = browser.evaluate(PROBE)
        if got[0] > after and got[1:] == [text, cursor]:
            return got[0]
        assert time.monotonic() < deadline, "%s: the mirror (page's wait %d, cursor %s) is not " \
            "the native painter's (cursor %s):\n--- mirror\n%s\n--- native\n%s" % (
                what, got[0], got[2], cursor, got[1], text)
        time.sleep(0.05)


def play(browser, steps, screens, after=0):
    """Each step done at the key wait whose screen is the native one before it."""
    for k, step in enumerate(steps):
        after = wait_for_screen(browser, after, screens[k], "before %s (step %d)" % (step, k + 1))
        act(browser, step)
    return after


def start(browser, url):
    browser.open(url)
    bt.press_start(browser)
    return browser.wait_for("%s[0] > 0 && %s[0]" % (PROBE, PROBE), 30, "the painter's first wait")


def check_session(browser, server, paint, tmp):
    """The mouse and keys as in the native painter, and the save downloaded as it saves."""
    folder = os.path.join(tmp, "native")
    os.makedirs(folder)
    screens = native(paint, folder, SESSION)
    with open(os.path.join(folder, "web.win"), "rb") as f:
        saved = f.read()
    assert b"Hi" in saved, saved
    downloads = os.path.join(tmp, "downloads")
    os.makedirs(downloads)
    browser.call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads},
                 session=False)
    start(browser, server.url("painter.html?clock=virtual"))
    play(browser, SESSION, screens)
    browser.wait_for(ENDED, 30, "the painter's end")
    ended = browser.evaluate("document.getElementById('ended-text').textContent")
    assert ended == "The painter has ended.", ended
    path = os.path.join(downloads, "web.win")
    deadline = time.monotonic() + 20
    while not os.path.exists(path):
        assert time.monotonic() < deadline, "the save downloaded nothing: %r" % os.listdir(
            downloads)
        time.sleep(0.05)
    time.sleep(0.1)
    with open(path, "rb") as f:
        got = f.read()
    assert got == saved, "the download:\n%r\nthe native save:\n%r" % (got, saved)
    print("%d steps of mouse and keys as in the native painter; the save downloaded, %d bytes "
          "as the native painter's" % (len(SESSION), len(got)))
    return folder


def kept_text(browser):
    return browser.evaluate("(() => { const k = document.getElementById('kept');"
                            " return k.hidden ? '' : k.textContent; })()")


def check_kept(browser, server, paint, folder):
    """A reload offers the saved window; a change not saved is kept through another reload, and
    the painter offers it back."""
    browser.open(server.url("painter.html?clock=virtual"))
    kept = kept_text(browser)
    assert "web.win" in kept and "unsaved" not in kept, kept
    steps = ["Home", '"!"', "F2"]
    screens = native(paint, folder, steps, "web.win")
    bt.press_start(browser)
    wait = play(browser, steps[:2], screens)
    browser.wait_for("%s[0] > %d" % (PROBE, wait), 30, "the wait after the change")
    browser.open(server.url("painter.html?clock=virtual"))
    kept = kept_text(browser)
    assert "web.win" in kept and "unsaved changes" in kept, kept
    bt.press_start(browser)
    asked = browser.wait_for("(() => { const t = %s; return t[0] > 0 && t[1]; })()" % PROBE, 30,
                             "the painter's first wait")
    assert "Recovery copy" in asked, "no offer of the unsaved changes:\n%s" % asked
    act(browser, '"y"')
    # The window as the change left it, marked unsaved (the status line's note aside).
    want = screens[2][0].split("\n")[:-1]
    got = browser.wait_for("(() => { const t = %s[1].split('\\n'); return t.length > 24 &&"
                           " t[24].includes('web.win*') && t; })()" % PROBE, 30,
                           "the recovered change")
    assert got[:-1] == want, "the recovered window:\n%s\nnative:\n%s" % (
        "\n".join(got), "\n".join(want))
    print("a reload offers the saved window (%r); an unsaved change is kept through a reload and "
          "offered back by the painter" % kept)


def set_file(browser, path):
    root = browser.call("DOM.getDocument")["root"]["nodeId"]
    node = browser.call("DOM.querySelector", {"nodeId": root, "selector": "#open-file"})["nodeId"]
    browser.call("DOM.setFileInputFiles", {"nodeId": node, "files": [path]})


def check_open_and_link(browser, server, paint, fixtures, tmp):
    """A picked file opens as the native painter opens it, while the painter runs; its link
    opens it again; a bad file and bad links are refused with their reasons."""
    folder = os.path.join(tmp, "open")
    os.makedirs(folder)
    shutil.copy(os.path.join(fixtures, "about.win"), folder)
    first, touched = native(paint, folder, ["Click@35,11", "AltX"], "about.win")
    set_file(browser, os.path.join(folder, "about.win"))
    browser.wait_for("%s[0] > 0 && %s[0]" % (PROBE, PROBE), 30, "the painter on the picked file")
    wait = wait_for_screen(browser, 0, first, "the picked about.win")
    # A finger's tap is the left button's click.
    browser.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
    x, y = cell_point(browser, 35, 11)
    browser.call("Input.dispatchTouchEvent", {"type": "touchStart",
                                              "touchPoints": [{"x": x, "y": y}]})
    browser.call("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    browser.call("Emulation.setTouchEmulationEnabled", {"enabled": False})
    wait_for_screen(browser, wait, touched, "a tap on about.win")
    bt.tap(browser, "#make-link")
    link = browser.wait_for("document.getElementById('link-text').value", 10, "the link")
    assert "#paint=1&name=about.win&win=" in link and len(link) < 1000, link
    browser.open(server.url("painter.html?clock=virtual"))  # back to the window kept before
    others = browser.evaluate("(() => { const o = document.getElementById('others');"
                              " return o.hidden ? '' : o.textContent; })()")
    assert "web.win" in others, "web.win's unsaved change is not offered: %r" % others
    browser.call("Page.navigate", {"url": link})
    told = browser.wait_for("document.getElementById('status').textContent", 10, "the link read")
    assert "about.win" in told and "ready" in told, told
    bt.press_start(browser)
    wait_for_screen(browser, 0, first, "about.win from its link")
    print("a picked about.win opens as in the native painter, a tap puts its cursor; its link (%d "
          "characters) opens it" % len(link))
    for fragment, reason in [("#paint=1&name=x.win&win=AAAA", "damaged"),
                             ("#paint=2&name=x.win&win=AAAA", "form 2"),
                             ("#paint=1&name=x.win&win=%21%21", "base64url")]:
        # The page takes the fragment out of its address once it has read it.
        browser.call("Page.navigate", {"url": server.url("painter.html?clock=virtual" + fragment)})
        got = browser.wait_for("(() => { const k = document.getElementById('kept');"
                               " return !k.hidden && k.textContent.includes(%r) &&"
                               " k.textContent; })()" % reason, 10, "the refusal of " + fragment)
        assert got.startswith("The link's window could not be opened: "), got
        kept = browser.evaluate("JSON.parse(localStorage.getItem('quorvantix.paint.work')).current")
        assert kept == "about.win", "%s: the work kept is now %r" % (fragment, kept)
    bad = os.path.join(tmp, "notes.win")
    with open(bad, "w") as f:
        f.write("shopping: eggs, milk\n")
    drop = {"items": [], "files": [bad], "dragOperationsMask": 1}
    for kind in ("dragEnter", "dragOver", "drop"):
        browser.call("Input.dispatchDragEvent", {"type": kind, "x": 300, "y": 200, "data": drop})
    browser.wait_for(ENDED, 30, "the refusal of notes.win")
    box = browser.evaluate("[document.getElementById('ended-text').textContent,"
                           " document.getElementById('reasons').textContent]")
    assert box[0] == "The window notes.win could not be opened." and box[1], box
    print("bad links refused (damaged, another form, not base64url); a dropped file that is no "
          "window refused: %r" % box[1][:80])


def check_no_storage(browser, server, fixtures):
    """A browser that keeps nothing (storage refused, as in some private windows) still opens a
    picked file and paints it, and says that the work is not kept."""
    refuse = browser.call("Page.addScriptToEvaluateOnNewDocument", {"source":
        "Storage.prototype.setItem = function () { throw new DOMException('refused',"
        " 'SecurityError'); };"})
    try:
        browser.open(server.url("painter.html?clock=virtual"))
        browser.wait_for("document.getElementById('progress-text').textContent ==="
                         " 'The program is ready.'", 30, "the program loaded")
        set_file(browser, os.path.join(fixtures, "about.win"))
        text = browser.wait_for("(() => { const t = %s; return t[0] > 0 && t[1]; })()" % PROBE,
                                30, "the picked file without storage")
        assert "About!" in text, text
        told = browser.evaluate("document.getElementById('status').textContent")
        assert "did not keep" in told and "SecurityError" in told, told
    finally:
        browser.call("Page.removeScriptToEvaluateOnNewDocument",
                     {"identifier": refuse["identifier"]})
    print("without storage a picked file still opens, and the page says it is not kept: %r" % told)


def check_untitled_kept(browser, server):
    """A window never saved is kept too: after a reload the page says so, and the painter
    offers its changes back."""
    browser.open(server.url("painter.html?clock=virtual"))
    browser.evaluate("localStorage.clear()")
    wait = start(browser, server.url("painter.html?clock=virtual"))
    act(browser, '"Z"')
    browser.wait_for("%s[0] > %d" % (PROBE, wait), 30, "the wait after Z")
    browser.open(server.url("painter.html?clock=virtual"))
    kept = kept_text(browser)
    assert "untitled window with unsaved changes" in kept, kept
    bt.press_start(browser)
    asked = browser.wait_for("(() => { const t = %s; return t[0] > 0 && t[1]; })()" % PROBE, 30,
                             "the painter's first wait")
    assert "Recovery copy" in asked and "untitled window" in asked, asked
    act(browser, '"y"')
    browser.wait_for("%s[1].includes('Z')" % PROBE, 30, "the untitled window's Z back")
    print("an untitled window's change is kept through a reload: %r" % kept)


def check_offline(browser, server):
    """Once visited, the painter's page works without a network, from the service worker's
    copy of the site."""
    browser.open(server.url("painter.html"))
    browser.evaluate("localStorage.clear()")  # a new window, whatever was kept before
    browser.wait_for("navigator.serviceWorker.ready.then((r) => r.active &&"
                     " r.active.state === 'activated')", 30, "the service worker")
    offline = {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}
    browser.call("Network.emulateNetworkConditions", offline)
    try:
        start(browser, server.url("painter.html?clock=virtual&adapter=ega"))
        text = browser.evaluate(PROBE)[1]
        by_worker = browser.evaluate(
            "performance.getEntriesByType('resource').filter((e) => /\\.wasm$/.test(e.name))"
            ".map((e) => e.workerStart > 0)")
    finally:
        browser.call("Network.emulateNetworkConditions", dict(offline, offline=False))
    assert "F1 help" in text, "offline:\n%s" % text
    assert by_worker == [True], "the program came %r, not from the service worker" % by_worker
    print("offline, from the service worker's copy: the painter started")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--paint", required=True, type=os.path.abspath)
    parser.add_argument("--fixtures", required=True, type=os.path.abspath)
    args = parser.parse_args()
    executable = cdp.find_browser()
    if not executable:
        print("FAIL: no headless Chromium (chromium-headless-shell): scripts/setup installs it")
        return 1
    if not os.path.exists(os.path.join(args.site, "painter.html")):
        print("FAIL: the site has no painter.html: build it with ./run-web --build-only")
        return 1
    server = cdp.SiteServer(args.site)
    browser = cdp.Browser(executable, 1000, 640)
    try:
        with tempfile.TemporaryDirectory(prefix="qx-web-paint-") as tmp:
            folder = check_session(browser, server, args.paint, tmp)
            check_kept(browser, server, args.paint, folder)
            check_open_and_link(browser, server, args.paint, args.fixtures, tmp)
            check_no_storage(browser, server, args.fixtures)
            check_untitled_kept(browser, server)
            check_offline(browser, server)
        errors = [e for e in browser.events if e.get("method") == "Runtime.exceptionThrown"]
        assert not errors, "script errors: %r" % errors
    finally:
        browser.close()
        server.close()
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except (AssertionError, cdp.ProtocolError) as e:
        print("FAIL: %s" % e)
        sys.exit(1)
