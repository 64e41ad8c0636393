#!/usr/bin/python3
"""Opens a page in headless Chromium and drives it through the DevTools
protocol (over python3-websocket): collects its console, waits for a
scripted run's end, and can read the page's CPU time.

  drive.py URL --out DIR [--profile DIR] [--timeout S] [--wait-done]
           [--seconds S] [--metrics-after S --metrics-for S]

Writes DIR/console.txt (one console line a line). With --wait-done it
returns once DIR/done.json exists (the page posts it at the script's end)
and fails after --timeout. --profile keeps the browser's storage between
runs (a reload in a later run sees the same IndexedDB).
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket


def chromium():
    for name in (os.environ.get("POMPLET_CHROMIUM"), "chromium", "chromium-browser"):
        if name and shutil.which(name):
            return shutil.which(name)
    sys.exit("drive: no chromium on PATH (scripts/setup.sh web installs it; POMPLET_CHROMIUM names another)")


class Page:
    def __init__(self, ws_url):
        self.ws = websocket.create_connection(ws_url, timeout=5)
        self.next_id = 0
        self.events = []

    def call(self, method, **params):
        self.next_id += 1
        my = self.next_id
        self.ws.send(json.dumps({"id": my, "method": method, "params": params}))
        deadline = time.time() + 30
        while time.time() < deadline:
            msg = self.receive(deadline - time.time())
            if msg and msg.get("id") == my:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
        raise RuntimeError(f"{method}: no answer")

    def receive(self, wait):
        self.ws.settimeout(max(0.01, min(wait, 1)))
        try:
            msg = json.loads(self.ws.recv())
        except websocket.WebSocketTimeoutException:
            return None
        if "method" in msg:
            self.events.append(msg)
        return msg


def console_lines(events):
    lines = []
    for e in events:
        if e["method"] == "Runtime.consoleAPICalled":
            args = e["params"].get("args", [])
            lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        elif e["method"] == "Runtime.exceptionThrown":
            d = e["params"]["exceptionDetails"]
            lines.append("E page exception: " + d.get("exception", {}).get("description", d.get("text", "")))
        elif e["method"] == "Log.entryAdded" and e["params"]["entry"].get("level") == "error":
            lines.append("E browser: " + e["params"]["entry"].get("text", ""))
    events.clear()
    return lines


def cpu_seconds(page):
    m = {x["name"]: x["value"] for x in page.call("Performance.getMetrics")["metrics"]}
    return m.get("TaskDuration", 0.0)


def frames(page):
    r = page.call("Runtime.evaluate", expression="Module.pompletTurns || 0", returnByValue=True)
    return r.get("result", {}).get("value", 0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("url")
    ap.add_argument("--out", required=True)
    ap.add_argument("--profile")
    ap.add_argument("--results", help="where the serving script keeps what the page posts (default --out)")
    ap.add_argument("--timeout", type=float, default=600)
    ap.add_argument("--wait-done", action="store_true")
    ap.add_argument("--seconds", type=float, default=0)
    ap.add_argument("--metrics-after", type=float)
    ap.add_argument("--metrics-for", type=float, default=5)
    ap.add_argument("--size", default="720,1280")
    ap.add_argument("--shot", help="a PNG of the page at the end")
    o = ap.parse_args()
    os.makedirs(o.out, exist_ok=True)
    profile = o.profile or tempfile.mkdtemp(prefix="pomplet-chromium-")
    os.makedirs(profile, exist_ok=True)
    port_file = os.path.join(profile, "DevToolsActivePort")
    if os.path.exists(port_file):
        os.remove(port_file)
    args = [chromium(), "--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-quic", "--mute-audio",
            "--autoplay-policy=no-user-gesture-required" if os.environ.get("POMPLET_AUTOPLAY") else "--no-default-browser-check",
            f"--user-data-dir={profile}", f"--window-size={o.size}", "--remote-debugging-port=0", "about:blank"]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        args.insert(1, "--no-sandbox")
    browser = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=open(os.path.join(o.out, "chromium.log"), "w"))
    status = 1
    try:
        deadline = time.time() + 30
        while not os.path.exists(port_file) and time.time() < deadline:
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list"))
        page = Page(next(t for t in targets if t["type"] == "page")["webSocketDebuggerUrl"])
        page.call("Runtime.enable")
        page.call("Log.enable")
        page.call("Performance.enable")
        # The page exactly the given size, as a phone's screen would be.
        w, h = (int(v) for v in o.size.split(","))
        page.call("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=1, mobile=False)
        navigated = time.time()
        page.call("Page.navigate", url=o.url)
        lines = []
        end = navigated + (o.timeout if o.wait_done else o.seconds)
        done = os.path.join(o.results or o.out, "done.json")
        metrics = None
        while time.time() < end:
            page.receive(0.2)
            lines += console_lines(page.events)
            if o.wait_done and os.path.exists(done):
                status = 0
                break
            if o.metrics_after is not None and metrics is None and time.time() - navigated >= o.metrics_after:
                t0, c0, f0 = time.time(), cpu_seconds(page), frames(page)
                while time.time() - t0 < o.metrics_for:
                    page.receive(0.2)
                t1, c1, f1 = time.time(), cpu_seconds(page), frames(page)
                metrics = {"wall": t1 - t0, "cpu": c1 - c0, "frames": f1 - f0,
                           "cpuPerFrameMs": 1000 * (c1 - c0) / max(1, f1 - f0)}
                print(json.dumps(metrics))
                with open(os.path.join(o.out, "metrics.json"), "w") as f:
                    json.dump(metrics, f)
        else:
            if o.wait_done:
                lines.append(f"E drive: the page did not end within {o.timeout:.0f} s")
            else:
                status = 0
        if o.shot:
            import base64
            with open(o.shot, "wb") as f:
                f.write(base64.b64decode(page.call("Page.captureScreenshot", format="png")["data"]))
        lines += console_lines(page.events)
        with open(os.path.join(o.out, "console.txt"), "w") as f:
            f.write("".join(l + "\n" for l in lines))
    finally:
        browser.terminate()
        try:
            browser.wait(10)
        except subprocess.TimeoutExpired:
            browser.kill()
        if not o.profile:
            shutil.rmtree(profile, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
