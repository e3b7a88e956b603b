#!/usr/bin/python3
"""The browser build played as a phone would: headless Chromium (Debian's chromium and
chromium-driver through python3-selenium) loads the page from a loopback server, waits for
the menu (leaving the daily-reward calendar on the way), presses PLAY with a finger, plays the Yard for 30 s with fingers on the movement
stick, the look field and the fire stick, takes a screenshot, reloads the page and checks
that the stored money and settings survived.

The first start happens on a phone-sized screen, which picks a lower graphics quality than
the first-run value; the reload happens on a larger one, so only a store that survived
keeps the phone's pick.

Usage: browser_play.py PAGE_DIR OUT_DIR. Exit 0 when every check holds."""

import functools
import http.server
import json
import re
import sys
import tempfile
import threading
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput

PHONE = (844, 390)  # a phone held sideways, in CSS pixels
SCREEN = (1280, 720)
PLAY_SECONDS = 30
# Waits for the page, not timings under test: generous so a busy machine still passes.
PAGE_WAIT = 120
SETTINGS = ["Money", "TargetFps", "GraphicsQuality", "LookSensitivity", "AimSensitivity",
            "AutomaticShoot", "PrimaryWeapon", "SecondaryWeapon", "MeleeWeapon"]

failures = []


def check(condition, message):
    print(("ok: " if condition else "FAILED: ") + message, flush=True)
    if not condition:
        failures.append(message)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(page_dir):
    handler = functools.partial(QuietHandler, directory=str(page_dir))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def open_browser(profile):
    options = webdriver.ChromeOptions()
    for argument in ["--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                     f"--user-data-dir={profile}", "--autoplay-policy=no-user-gesture-required",
                     "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                     "--window-size=1400,900"]:
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def emulate_screen(driver, size):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": size[0], "height": size[1], "deviceScaleFactor": 1, "mobile": True,
        "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": True, "maxTouchPoints": 5})


def wait_for(driver, script, what, seconds=PAGE_WAIT):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = driver.execute_script(script)
        if value:
            return value
        time.sleep(0.2)
    print("last snapshot: " + driver.execute_script(
        "return Module.ccall('rotwalker_snapshot', 'string', [], [])").replace("\n", ""))
    for entry in driver.get_log("browser"):
        print("browser: " + entry["message"][:400])
    raise SystemExit(f"FAILED: the page never {what}")


def snapshot(driver):
    text = driver.execute_script("return Module.ccall('rotwalker_snapshot', 'string', [], [])")
    return json.loads(text)["snapshots"][0]


def wait_for_start(driver):
    wait_for(driver, "return window.Module && Module.framesDrawn > 2", "drew its first frames")
    return wait_for(driver, """
        var s = JSON.parse(Module.ccall('rotwalker_snapshot', 'string', [], [])).snapshots[0];
        return s.texts.length ? s : null;""", "showed its start screen")


def press_play(driver, screen_height):
    """Taps PLAY, first leaving the screens that stand before the menu (the daily-reward
    calendar opens it) by their way on to the menu."""
    for _ in range(5):
        shot = snapshot(driver)
        labels = {t["text"]: t["path"] for t in shot["texts"]}
        play = next((path for text, path in labels.items() if re.search(r"\bPLAY\b", text)), None)
        if play:
            tap(driver, element_centre(shot, play, screen_height))
            return
        onward = labels.get("TO THE MENU")
        if not onward:
            raise SystemExit(f"FAILED: neither PLAY nor a way to the menu on screen: {list(labels)}")
        tap(driver, element_centre(shot, onward, screen_height))
        time.sleep(1)
    raise SystemExit("FAILED: PLAY never came up")


def element_centre(shot, path, screen_height):
    """CSS pixels of the centre of the UI element at `path` (rects are drawing-buffer pixels
    with the origin at the bottom left; the page runs at one pixel per CSS pixel)."""
    for element in shot["ui"]:
        if element["path"] == path:
            x, y, width, height = element["rect"]
            return x + width / 2, screen_height - (y + height / 2)
    raise SystemExit(f"FAILED: no UI element {path} on screen")


def fingers(driver, count):
    builder = ActionBuilder(driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger0"))
    pointers = [builder.pointer_inputs[0]]
    for i in range(1, count):
        pointers.append(builder.add_pointer_input(interaction.POINTER_TOUCH, f"finger{i}"))
    return builder, pointers


def tap(driver, point):
    builder, (finger,) = fingers(driver, 1)
    finger.create_pointer_move(x=int(point[0]), y=int(point[1]), duration=0)
    finger.create_pointer_down(button=0)
    finger.create_pause(0.1)
    finger.create_pointer_up(button=0)
    builder.perform()


def hold_and_drag(driver, strokes, seconds, steps=20):
    """Each stroke is (start, offset): a finger goes down at start, drags to start + offset
    over the first step, sways there for `seconds` and lifts."""
    builder, pointers = fingers(driver, len(strokes))
    step = seconds / steps
    for finger, (start, offset) in zip(pointers, strokes):
        finger.create_pointer_move(x=int(start[0]), y=int(start[1]), duration=0)
        finger.create_pointer_down(button=0)
        for i in range(steps):
            sway = 1 if i % 2 == 0 else 0.7
            finger.create_pointer_move(x=int(start[0] + offset[0] * sway),
                                       y=int(start[1] + offset[1] * sway),
                                       duration=int(step * 1000))
        finger.create_pointer_up(button=0)
    builder.perform()


def stored(shot):
    return {key: shot["preferences"].get(key) for key in SETTINGS}


def main():
    page_dir, out_dir = Path(sys.argv[1]), Path(sys.argv[2])
    out_dir.mkdir(parents=True, exist_ok=True)
    server = serve(page_dir)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    with tempfile.TemporaryDirectory() as profile:
        driver = open_browser(profile)
        try:
            emulate_screen(driver, PHONE)
            driver.get(url)
            wait_for_start(driver)
            first_frame = driver.execute_script(
                "return performance.getEntriesByName('rotwalker-first-frame')[0].startTime")
            print(f"web: first frame of the start screen {first_frame / 1000:.2f} s after navigation")
            phone_quality = wait_for(driver, """
                var p = JSON.parse(Module.ccall('rotwalker_snapshot', 'string', [], []))
                    .snapshots[0].preferences;
                return p.FirstTimeSetup === 1 && p.GraphicsQuality !== undefined
                    ? String(p.GraphicsQuality) : null;""", "set up the store")
            check(phone_quality == "1", f"a phone's first start picks quality 1 ({phone_quality})")

            emulate_screen(driver, SCREEN)
            wait_for(driver, f"return Module.canvas.width === {SCREEN[0]}",
                     "followed the larger screen")
            press_play(driver, SCREEN[1])
            yard = wait_for(driver, """
                var s = JSON.parse(Module.ccall('rotwalker_snapshot', 'string', [], []))
                    .snapshots[0];
                return s.scene === 'Yard' && s.player && s.ui.some(
                    e => e.path.endsWith('/ShootJoystick')) ? s : null;""",
                "opened the Yard after PLAY")
            height = SCREEN[1]
            paths = {e["path"].rsplit("/", 1)[-1]: e["path"] for e in yard["ui"]}
            shoot = element_centre(yard, paths["ShootJoystick"], height)
            # The movement stick appears under a finger anywhere on the left third of the
            # screen, the look field takes the rest; neither draws until touched.
            move = (0.18 * SCREEN[0], 0.75 * SCREEN[1])
            look = (0.6 * SCREEN[0], 0.35 * SCREEN[1])
            start = yard["player"]
            frames_before = driver.execute_script("return Module.framesDrawn")
            played_from = time.monotonic()
            third = PLAY_SECONDS / 3
            hold_and_drag(driver, [(move, (0, -60)), (look, (120, 10))], third)
            hold_and_drag(driver, [(shoot, (0, -30)), (move, (50, -40))], third)
            hold_and_drag(driver, [(shoot, (10, -30)), (look, (-150, 0))], third)
            played = time.monotonic() - played_from
            frames = driver.execute_script("return Module.framesDrawn") - frames_before
            print(f"web: the Yard at {SCREEN[0]}x{SCREEN[1]}: {frames} frames in {played:.1f} s, "
                  f"{frames / played:.1f} frames per second")
            end = snapshot(driver)
            driver.save_screenshot(str(out_dir / "yard.png"))
            moved = sum((a - b) ** 2 for a, b in zip(end["player"]["position"],
                                                     start["position"])) ** 0.5
            check(end["scene"] == "Yard" and not end["player"]["dead"], "still playing the Yard")
            check(moved > 1, f"the movement stick walked the player {moved:.1f} m")
            check(end["player"]["view"]["yaw"] != start["view"]["yaw"],
                  "the look field turned the view")
            before, after = start["loadout"], end["player"]["loadout"]
            check(after["currentWeapon"]["ammoInMag"] < before["currentWeapon"]["ammoInMag"]
                  or after["totalAmmo"] < before["totalAmmo"], "the fire stick fired the weapon")

            kept = stored(end)
            saves = driver.execute_script("return Module.storeSaves")
            wait_for(driver, f"return Module.storeSaves > {saves}", "stored its progress")
            driver.refresh()
            again = wait_for_start(driver)
            check(stored(again) == kept, f"money and settings survived the reload: {stored(again)}")
        finally:
            driver.quit()
            server.shutdown()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
