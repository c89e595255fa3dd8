"""A small driver for headless Chromium over its DevTools protocol.

One browser a test script: Browser() starts chromium-headless-shell with a
private profile, no network (every host name resolves to nothing, every
request goes to a proxy that is not there) and a DevTools socket; open()
gives a Page, which loads a file:// page and records what a test must see
did not happen: requests other than the page itself, script dialogs
(alert), uncaught exceptions, console errors and policy violations.
Needs Python's websocket module (Debian: python3-websocket).
"""

import ctypes
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

import websocket

DEADLINE_SECONDS = 30


class BrowserError(Exception):
    pass


def find_browser():
    for name in ("chromium-headless-shell", "chromium", "chromium-browser"):
        path = shutil.which(name)
        if path:
            return path
    return None


def _browser_program(path):
    """The browser's own program where path is a shell script that runs it
    (Debian's chromium-headless-shell is one, and runs the browser as its
    child): started through the script, the browser would outlive a test
    that is killed."""
    with open(path, "rb") as start:
        if start.read(2) != b"#!":
            return path
    with open(path) as script:
        for line in reversed(script.read().splitlines()):
            words = line.split()
            if words and words[0].startswith("/") and os.access(words[0], os.X_OK):
                return words[0]
    return path


def _die_with_parent():
    """In the browser's process before it starts: its own process group, so
    that close() ends its helpers with it, and killed when the test that
    started it dies (a test runner's time-out kills the test, not its
    children), so no browser outlives its test."""
    os.setsid()
    try:
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


def _is_root():
    return hasattr(os, "geteuid") and os.geteuid() == 0


class Browser:
    def __init__(self, executable):
        self.profile = tempfile.mkdtemp(prefix="kestrel-browser.")
        self.arguments = [
            _browser_program(executable), "--headless", "--remote-debugging-port=0", "--user-data-dir=" + self.profile,
            "--host-resolver-rules=MAP * ~NOTFOUND", "--proxy-server=127.0.0.1:9", "--no-first-run",
            "--no-default-browser-check", "--disable-gpu", "--disable-extensions", "--disable-sync",
            "--disable-background-networking", "--disable-component-update", "--mute-audio",
            "--hide-scrollbars", "about:blank"]
        # The sandbox refuses to run as root. As a user it needs a user
        # namespace, which a chroot or a container may not give: then the
        # browser says so and ends, and the pages (the tests' own, with no
        # network) are opened without it, saying so in one line.
        try:
            try:
                self._start(sandboxed=not _is_root())
            except BrowserError as error:
                if "sandbox" not in str(error).lower():
                    raise
                print("the browser's sandbox cannot start here, so the pages are opened without it (%s)" % error)
                self._start(sandboxed=False)
        except BaseException:
            shutil.rmtree(self.profile, ignore_errors=True)
            raise
        self.next_id = 0
        self.events = []

    def _start(self, sandboxed):
        """Starts the browser and connects to it; its own messages go to a
        file in the profile, whose end a BrowserError carries."""
        arguments = list(self.arguments)
        if not sandboxed:
            arguments.insert(1, "--no-sandbox")
        self.log = os.path.join(self.profile, "browser.log")
        try:
            os.remove(os.path.join(self.profile, "DevToolsActivePort"))
        except FileNotFoundError:
            pass
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                            preexec_fn=_die_with_parent)
        try:
            self._connect()
        except BaseException:
            self._end_process(keep_profile=True)
            raise

    def _said(self):
        """The browser's last lines of its own, for a message."""
        try:
            lines = [line.strip() for line in open(self.log, errors="replace").read().splitlines() if line.strip()]
        except OSError:
            return "nothing"
        # Chromium's lines start with "[pid/time:ERROR:file.cc(123)] ".
        lines = [re.sub(r"^\[[^\]]*\] ", "", line) for line in lines[-3:]]
        return " / ".join(lines) if lines else "nothing"

    def _connect(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + DEADLINE_SECONDS
        while True:
            if self.process.poll() is not None:
                raise BrowserError("the browser ended at start-up with status %s; it said: %s"
                                   % (self.process.returncode, self._said()))
            if os.path.exists(port_file):
                lines = open(port_file).read().split("\n")
                if len(lines) >= 2 and lines[1]:
                    break
            if time.monotonic() > deadline:
                raise BrowserError("the browser did not open its DevTools socket; it said: %s" % self._said())
            time.sleep(0.05)
        self.socket = websocket.create_connection("ws://127.0.0.1:%s%s" % (lines[0], lines[1]),
                                                  timeout=DEADLINE_SECONDS, suppress_origin=True)

    def _end_process(self, keep_profile=False):
        """Ends the browser and every process it started, and removes its
        profile (kept for another start)."""
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            pass
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        if not keep_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def close(self):
        try:
            self.socket.close()
        finally:
            self._end_process()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def send(self, method, params=None, session=None):
        """Sends one command and returns its result; events that come
        meanwhile are kept for the pages."""
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        while True:
            answer = json.loads(self.socket.recv())
            if answer.get("id") == message["id"]:
                if "error" in answer:
                    raise BrowserError("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            if "method" in answer:
                self._keep(answer)

    def wait_event(self, method, session, deadline_seconds=DEADLINE_SECONDS):
        deadline = time.monotonic() + deadline_seconds
        while True:
            for event in self.events:
                if event["method"] == method and event.get("sessionId") == session:
                    self.events.remove(event)
                    return event
            if time.monotonic() > deadline:
                raise BrowserError("no %s within %d s" % (method, deadline_seconds))
            self.socket.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                answer = json.loads(self.socket.recv())
            except websocket.WebSocketTimeoutException:
                continue
            finally:
                self.socket.settimeout(DEADLINE_SECONDS)
            if "method" in answer:
                self._keep(answer)

    def _keep(self, event):
        """Keeps an event; a script dialog (alert) is recorded and closed at
        once, since it would stop the page until it is."""
        self.events.append(event)
        if event["method"] == "Page.javascriptDialogOpening":
            self.next_id += 1
            self.socket.send(json.dumps({"id": self.next_id, "method": "Page.handleJavaScriptDialog",
                                         "params": {"accept": True}, "sessionId": event.get("sessionId")}))

    def open(self, path, width=1200, height=900, mobile=False, drawn=True):
        """A page loaded; with drawn, also all it draws after its load."""
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        return Page(self, target, session, path, width, height, mobile, drawn)


class Page:
    def __init__(self, browser, target, session, path, width, height, mobile, drawn=True):
        self.browser = browser
        self.target = target
        self.session = session
        self.url = "file://" + os.path.abspath(path)
        for domain in ("Page", "Runtime", "Network", "Log"):
            self.send(domain + ".enable")
        self.send("Emulation.setDeviceMetricsOverride",
                  {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": mobile})
        self.send("Page.navigate", {"url": self.url})
        self.browser.wait_event("Page.loadEventFired", session)
        # A last turn for anything the load set going (a timer, an image),
        # and the end of what a page draws after its load (it says so by
        # data-drawing on its body while it does).
        if drawn:
            self.evaluate("new Promise((done) => setTimeout(done, 50))")
            self.wait_drawn()

    def send(self, method, params=None):
        return self.browser.send(method, params, self.session)

    def wait_drawn(self):
        self.evaluate("new Promise((done) => { const deadline = performance.now() + %d;"
                      " (function check() { if (!document.body || !document.body.dataset.drawing"
                      " || performance.now() > deadline) done(); else setTimeout(check, 10); })(); })"
                      % (DEADLINE_SECONDS * 1000))

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})

    def _events(self, method):
        return [e["params"] for e in self.browser.events
                if e["method"] == method and e.get("sessionId") == self.session]

    def problems(self):
        """What a page that runs only its own script and asks for nothing
        must never show: one line each."""
        found = []
        for request in self._events("Network.requestWillBeSent"):
            if request["request"]["url"] != self.url:
                found.append("request for " + request["request"]["url"])
        for dialog in self._events("Page.javascriptDialogOpening"):
            found.append("script dialog: " + dialog.get("message", ""))
        for exception in self._events("Runtime.exceptionThrown"):
            details = exception["exceptionDetails"]
            found.append("exception: " + details.get("exception", {}).get("description", details.get("text", "")))
        for call in self._events("Runtime.consoleAPICalled"):
            if call["type"] in ("error", "assert"):
                found.append("console error: " + json.dumps(call["args"]))
        for entry in self._events("Log.entryAdded"):
            if entry["entry"]["level"] == "error":
                found.append("log: " + entry["entry"]["text"])
        return found

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate",
                           {"expression": expression, "returnByValue": True, "awaitPromise": True})
        if "exceptionDetails" in result:
            raise BrowserError("evaluate %s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def click(self, selector_expression):
        """A real mouse click (pressed and released) at the middle of the
        element the expression gives, scrolled into view first."""
        self.click_at("(() => { const e = %s; e.scrollIntoView({block: 'center'});"
                      " const r = e.getBoundingClientRect();"
                      " return [r.left + r.width / 2, r.top + r.height / 2]; })()" % selector_expression)

    def click_on_line(self, polyline_expression):
        """A real click halfway along the first stretch of an SVG line."""
        self.click_at("(() => { const l = %s; l.scrollIntoView({block: 'center'});"
                      " const a = l.points[0], b = l.points[l.points.length > 1 ? 1 : 0], m = l.getScreenCTM();"
                      " const x = (a.x + b.x) / 2, y = (a.y + b.y) / 2;"
                      " return [x * m.a + y * m.c + m.e, x * m.b + y * m.d + m.f]; })()" % polyline_expression)

    def click_at(self, position_expression):
        box = self.evaluate(position_expression)
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent",
                      {"type": kind, "x": box[0], "y": box[1], "button": "left", "clickCount": 1})

    def press(self, key, code, key_code):
        """One key pressed and released (Tab: "Tab", "Tab", 9)."""
        for kind in ("rawKeyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", {"type": kind, "key": key, "code": code,
                                                 "windowsVirtualKeyCode": key_code})
        if key == "Enter":
            self.send("Input.dispatchKeyEvent", {"type": "char", "text": "\r", "key": key, "code": code,
                                                 "windowsVirtualKeyCode": key_code})

    def type_text(self, selector_expression, text):
        """Clicks the field, deletes what it holds, and types text key by key."""
        self.click(selector_expression)
        self.evaluate("(%s).select()" % selector_expression)
        for kind in ("keyDown", "keyUp"):
            self.send("Input.dispatchKeyEvent", {"type": kind, "key": "Backspace", "code": "Backspace",
                                                 "windowsVirtualKeyCode": 8})
        for character in text:
            self.send("Input.dispatchKeyEvent", {"type": "keyDown", "text": character, "key": character})
            self.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": character})

    def screenshot(self, path, whole_page=False):
        """The window, or the whole page, as a PNG."""
        import base64
        data = self.send("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": whole_page})["data"]
        with open(path, "wb") as out:
            out.write(base64.b64decode(data))
