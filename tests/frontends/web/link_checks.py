"""Shareable links, as a visitor who is sent one meets it: a link copied after a whole run
reaches the run's last screen, one copied partway reaches that screen and hands the run over
(on the real clock, where the link's keys are typed on the virtual one), and a link that is
damaged, too long, of another version or no key script is refused in plain words, with a way to
start without it. Run from browser_test.py."""

import base64
import zlib

import browser_test as bt
import page_checks as pc

STATUS = "document.getElementById('status').textContent"
HANDED_OVER = "The link's keys are typed: the demonstration goes on from this screen with yours."


def copy_link(browser):
    """The link that "Copy link to this screen" shows beside it."""
    bt.tap(browser, "#copy-link")
    return browser.wait_for("(() => { const f = document.getElementById('link');"
                            " return !f.hidden && f.value; })()", 20, "the link to this screen")


def follow(browser, url):
    """`url` opened in the tab, as a pasted address is: a new page, also where only the part
    after '#' differs from the page that is open."""
    browser.evaluate("window.qxBefore = 1")
    browser.call("Page.navigate", {"url": url})
    browser.wait_for("!window.qxBefore && document.readyState === 'complete'", 30, "the link")


def fragment(script, version="1"):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(script) + packer.flush()
    return "keys=%s.%s" % (version, base64.urlsafe_b64encode(packed).decode().rstrip("="))


def unpack(frag):
    packed = frag[len("keys=1."):]
    return zlib.decompress(base64.urlsafe_b64decode(packed + "=" * (-len(packed) % 4)),
                           -15).decode()


def check_full_link(browser, final):
    """After the whole run: its link, opened, types every key and ends on the same last screen
    as the headless run."""
    url = copy_link(browser)
    assert "#keys=1." in url and url.startswith(browser.evaluate("location.href")), url
    # Without the clipboard's permission the link is left in its field to copy from.
    told = browser.wait_for(STATUS, 10, "the word on the link")
    assert "in the field under the button" in told, told
    # The run's keys, and the seed its graphics scene drew its random numbers from.
    script = unpack(url.split("#", 1)[1])
    assert script.count("Enter") == 2 and script.count("Esc") == 13, script
    assert "%randomize " in script, "the link has no seed:\n" + script
    # The link's words stand when the page is there, before its keys are read: the Start
    # button under them does not move when they come.
    added = browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": (
        "document.addEventListener('DOMContentLoaded', () => { window.qxLinkWordsAtLoad ="
        " !document.getElementById('start-link').hidden; });")})
    follow(browser, url)
    browser.call("Page.removeScriptToEvaluateOnNewDocument", {"identifier": added["identifier"]})
    assert browser.evaluate("window.qxLinkWordsAtLoad") is True, \
        "the link's words came after the page, moving the Start button"
    bt.press_start(browser)
    browser.wait_for("document.body.dataset.ended === 'yes'", 60, "the end of the link's run")
    end = browser.evaluate("(() => { const m = document.getElementById('mirror');"
                           " return [m.dataset.keyWait, m.textContent,"
                           " document.getElementById('ended-text').textContent, %s]; })()"
                           % STATUS)
    want = bt.mirror_of(final)[0]
    assert end[0] == "-1" and end[1] == want, "the link's last screen:\n%s\nheadless:\n%s" % (
        end[1], want)
    assert end[2] == "The demonstration has ended." and end[3] == "", end[2:]
    print("a link of the whole run (%d characters) ends on the headless run's last screen"
          % len(url))


def check_partway_link(browser, server, expected):
    """A link copied at the third key wait, opened without the virtual clock: its keys are
    typed up to that screen, the run is handed over, and the next key moves it on as in the
    headless run."""
    bt.start(browser, server.url("index.html?clock=virtual"))
    wait = 0
    for k in range(2):
        got = bt.wait_for_mirror(browser, wait, *expected[k])
        assert got[1:] == list(expected[k]), "key wait %d:\n%s" % (k + 1, got[1])
        wait = got[0]
        browser.key("Enter", "Enter", 13)
    got = bt.wait_for_mirror(browser, wait, *expected[2])
    assert got[1:] == list(expected[2]), "key wait 3:\n%s" % got[1]
    browser.call("Browser.grantPermissions",
                 {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]}, session=False)
    url = copy_link(browser)
    told = browser.wait_for(STATUS, 10, "the word on the link")
    assert told.startswith("The link to this screen is copied"), told
    copied = browser.evaluate("navigator.clipboard.readText()")
    assert copied == url, "the clipboard has %r, the field %r" % (copied, url)
    real = url.replace("?clock=virtual", "")
    assert real != url, url
    follow(browser, real)
    bt.press_start(browser)
    got = bt.wait_for_mirror(browser, 0, *expected[2])
    assert got[1:] == list(expected[2]), "the link's screen:\n%s\nheadless:\n%s" % (
        got[1], expected[2][0])
    assert got[0] == 3, "the link's screen came at key wait %s" % got[0]
    browser.wait_for("%s === %r" % (STATUS, HANDED_OVER), 10, "the hand-over")
    browser.key("Escape", "Escape", 27)
    got = bt.wait_for_mirror(browser, 3, *expected[3])
    assert got[1:] == list(expected[3]), "Esc after the hand-over:\n%s" % got[1]
    print("a link copied at key wait 3 reaches it on the real clock and hands over; Esc then"
          " moves on as headless")


# The fragment, and what the refusal must say (parts of its text); the native reader's faults
# are found at Start.
BAD_LINKS = [
    ("keys=1.not*base64", ["not base64url"], False),
    ("keys=1." + base64.urlsafe_b64encode(b"\xff\xff\xff").decode(), ["do not unpack"], False),
    ("keys=2.AAAA", ["version 2", "reads version 1"], False),
    ("top", ["not a link of this page", "#keys=1."], False),
    ("keys=1." + "A" * 70000, ["70,007 characters", "at most 65,536"], False),
    (fragment(b" " * (2 << 20)), ["more than 1024 KB"], False),
    (fragment(b"\xff\xfe"), ["not text"], False),
    (fragment(b"Enter Bogus\n"), ["not a key script: line 1, column 7", "Bogus"], True),
]


def check_bad_links(browser, server):
    for n, (frag, words, at_start) in enumerate(BAD_LINKS):
        browser.open(server.url("index.html?clock=virtual&n=%d#%s" % (n, frag)))
        if at_start:
            bt.press_start(browser)
        browser.wait_for("document.body.dataset.ended === 'yes'", 30, "the refusal of #" + frag[:30])
        box = browser.evaluate(
            "(() => { const d = (id) => document.getElementById(id); return [d('ended-text')"
            ".textContent, d('reasons').textContent, !d('no-link').hidden, d('again').hidden,"
            " document.documentElement.scrollWidth <= innerWidth]; })()")
        assert box[0] == "This link cannot be used.", (frag[:30], box)
        for word in words:
            assert word in box[1], "#%s: %r not in %r" % (frag[:30], word, box[1][:300])
        assert box[2] and box[3] and box[4], (frag[:30], box)
        assert len(box[1]) < 400, "#%s: %d characters of reasons" % (frag[:30], len(box[1]))
    bt.tap(browser, "#no-link")
    browser.wait_for("location.hash === '' && document.readyState === 'complete'", 30,
                     "the page without the link")
    bt.press_start(browser)
    pc.wait_after(browser, 0, "the first key wait without the link")
    print("%d bad links refused, each fault named; Start without the link starts afresh"
          % len(BAD_LINKS))
