"""Headless Chromium driven through the DevTools protocol over a pipe (--remote-debugging-pipe):
no port is opened and nothing beyond the standard library is needed. Also a local static web
server for the site and a reader of the PNG screenshots."""

import functools
import http.server
import json
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import zlib

BROWSERS = ("chromium-headless-shell", "chromium", "chromium-browser")


def find_browser():
    for name in BROWSERS:
        path = shutil.which(name) or shutil.which(name, path="/usr/lib/chromium")
        if path:
            return path
    return None


class ProtocolError(Exception):
    pass


class Browser:
    """One headless browser with one page; commands go to the page's session."""

    def __init__(self, executable, width, height):
        self.profile = tempfile.mkdtemp(prefix="qx-web-profile-")
        # The browser reads commands on fd 3 and writes replies and events on fd 4.
        to_browser_r, self._to_browser = os.pipe()
        self._from_browser, from_browser_w = os.pipe()

        def child_fds():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        args = [
            executable,
            "--remote-debugging-pipe",
            "--no-sandbox",
            "--no-first-run",
            "--disable-gpu",
            "--user-data-dir=" + self.profile,
            "--window-size=%d,%d" % (width, height),
            "about:blank",
        ]
        self.process = subprocess.Popen(
            args,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            preexec_fn=child_fds,
            pass_fds=(3, 4),  # kept open past the child's closing of the others
        )
        os.close(to_browser_r)
        os.close(from_browser_w)
        self._buffer = b""
        self._next_id = 0
        self.events = []
        self.session = None
        target = self.call("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = self.call(
            "Target.attachToTarget", {"targetId": target["targetId"], "flatten": True}, session=False
        )
        self.session = attached["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call(
            "Emulation.setDeviceMetricsOverride",
            {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False},
        )

    def _read_message(self, deadline):
        while b"\0" not in self._buffer:
            if time.monotonic() > deadline:
                raise ProtocolError("the browser did not answer in time")
            chunk = os.read(self._from_browser, 1 << 20)
            if not chunk:
                raise ProtocolError("the browser closed its pipe (it crashed or could not start)")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=True, timeout=60):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = self.session
        os.write(self._to_browser, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        while True:
            reply = self._read_message(deadline)
            if reply.get("id") == self._next_id:
                if "error" in reply:
                    raise ProtocolError("%s: %s" % (method, reply["error"]))
                return reply.get("result", {})
            self.events.append(reply)

    def evaluate(self, expression):
        result = self.call(
            "Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True}
        )
        if "exceptionDetails" in result:
            raise ProtocolError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout, what):
        """Polls `expression` until it is truthy; its last value when the time is up."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except ProtocolError as e:
                # The page went away under the question (a navigation): asked again.
                if "navigated or closed" not in str(e) and "context" not in str(e):
                    raise
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError("timed out after %ds waiting for %s" % (timeout, what))
            time.sleep(0.05)

    def open(self, url, timeout=30):
        """Loads `url` and returns once its document (not the blank one before) is there."""
        self.call("Page.navigate", {"url": url})
        self.wait_for("location.href === %s && document.readyState !== 'loading'" % json.dumps(url),
                      timeout, "the page " + url)

    def key(self, key, code, vk, modifiers=0, text=None):
        down = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": vk,
                "modifiers": modifiers}
        if text:
            down["text"] = text
        self.call("Input.dispatchKeyEvent", down)
        self.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                             "windowsVirtualKeyCode": vk, "modifiers": modifiers})

    def screenshot(self, clip):
        x, y, w, h = clip
        shot = self.call("Page.captureScreenshot",
                         {"format": "png", "clip": {"x": x, "y": y, "width": w, "height": h,
                                                    "scale": 1}})
        import base64
        return base64.b64decode(shot["data"])

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=5)
        except (ProtocolError, OSError):
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._to_browser)
        os.close(self._from_browser)
        shutil.rmtree(self.profile, ignore_errors=True)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class QuietServer(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a page that goes away mid-file (a reload, the browser closing) is no fault


class SiteServer:
    """The static site on 127.0.0.1, on a port the system picks."""

    def __init__(self, folder):
        self.folder = folder
        handler = functools.partial(QuietHandler, directory=folder)
        self.httpd = QuietServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def read_png(data):
    """(width, height, rows) of an 8-bit RGB or RGBA PNG; each row a list of (r, g, b)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    pos, idat = 8, b""
    width = height = color_type = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, color_type = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and color_type in (2, 6), "unexpected PNG format"
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    channels = 3 if color_type == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def _lzw_decode(data, min_size, count):
    """GIF's LZW: `count` colour indices from the concatenated sub-block `data`."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    out = bytearray()
    table = None
    bits = min_size + 1
    pos = 0  # in bits
    previous = None
    total = len(data) * 8
    while pos + bits <= total:
        code = int.from_bytes(data[pos >> 3:(pos >> 3) + 3], "little") >> (pos & 7) & ((1 << bits) - 1)
        pos += bits
        if code == clear:
            table = [bytes([i]) for i in range(clear)] + [b"", b""]
            bits = min_size + 1
            previous = None
            continue
        if code == end:
            break
        if previous is None:
            entry = table[code]
        elif code < len(table):
            entry = table[code]
            table.append(previous + entry[:1])
        else:
            assert code == len(table), "LZW code %d beyond the table (%d)" % (code, len(table))
            entry = previous + previous[:1]
            table.append(entry)
        out += entry
        previous = entry
        if len(table) == (1 << bits) and bits < 12:
            bits += 1
    assert len(out) >= count, "LZW gave %d of %d pixels" % (len(out), count)
    return out[:count]


def read_gif(data, keep):
    """(width, height, pictures, images) of an animated GIF: `pictures` maps each comment for
    which keep(comment) holds to the whole picture (rows of (r, g, b)) after the image it comes
    with, drawn over the ones before as players do."""
    assert data[:6] == b"GIF89a", "not a GIF89a file"
    width, height, packed = struct.unpack("<HHB", data[6:11])
    pos = 13
    palette = []
    if packed & 0x80:
        n = 2 << (packed & 7)
        palette = [tuple(data[pos + 3 * i:pos + 3 * i + 3]) for i in range(n)]
        pos += 3 * n
    canvas = bytearray(width * height)
    pictures, comments, images = {}, [], 0
    transparent = None

    def blocks(at):
        body = bytearray()
        while data[at]:
            body += data[at + 1:at + 1 + data[at]]
            at += 1 + data[at]
        return bytes(body), at + 1

    while True:
        kind = data[pos]
        if kind == 0x3B:
            break
        if kind == 0x21:
            label = data[pos + 1]
            body, pos = blocks(pos + 2)
            if label == 0xFE:
                comments.append(body.decode("latin-1"))
            elif label == 0xF9:
                transparent = body[3] if body[0] & 1 else None
            continue
        assert kind == 0x2C, "unknown block %02X at %d" % (kind, pos)
        left, top, w, h, flags = struct.unpack("<HHHHB", data[pos + 1:pos + 10])
        pos += 10
        colors = palette
        if flags & 0x80:
            n = 2 << (flags & 7)
            colors = [tuple(data[pos + 3 * i:pos + 3 * i + 3]) for i in range(n)]
            pos += 3 * n
        assert colors is palette, "a local colour table: not met in these recordings"
        min_size = data[pos]
        body, pos = blocks(pos + 1)
        pixels = _lzw_decode(body, min_size, w * h)
        for y in range(h):
            row = pixels[y * w:(y + 1) * w]
            start = (top + y) * width + left
            if transparent is None:
                canvas[start:start + w] = row
            else:
                line = canvas[start:start + w]
                for x, p in enumerate(row):
                    if p != transparent:
                        line[x] = p
                canvas[start:start + w] = line
        images += 1
        for c in comments:
            if keep(c):
                pictures[c] = [[palette[i] for i in canvas[y * width:(y + 1) * width]]
                               for y in range(height)]
        comments, transparent = [], None
    return width, height, pictures, images
