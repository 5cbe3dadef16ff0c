#!/usr/bin/env python3
"""The stage grid scrolled in a real window: the game opens stage select in a 540 x 960 window
(or --window) under Xvfb, the grid is dragged and wheeled with xdotool, and the time of every presented frame
is read back (a preloaded clock, bench/screens/PresentClock.cpp). Beside it, in the same X server,
the bare SDL window (bench/speed/ReferenceWindow.cpp) presents empty frames as fast as it may:
the frame rate a window gets there. Prints the frame intervals of each as one table.

    python3 bench/screens/window_scroll.py [--build-dir build/release] [--no-build]
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def now_ms():
    return time.time() * 1000.0


def intervals(log, start=None, end=None):
    """The gaps between frames presented from start to end (epoch milliseconds)."""
    with open(log) as lines:
        times = [float(line) for line in lines if line.strip()]
    times = [t for t in times if (start is None or t >= start) and (end is None or t <= end)]
    return [b - a for a, b in zip(times, times[1:])]


def summary(gaps):
    ordered = sorted(gaps)
    if not ordered:
        raise RuntimeError("no frames were presented in the measured span")
    pick = lambda q: ordered[min(len(ordered) - 1, int(q * len(ordered)))]
    return {"frames": len(ordered), "median": statistics.median(ordered), "p95": pick(0.95),
            "p99": pick(0.99), "fps": 1000.0 * len(ordered) / sum(ordered)}


def xdotool(*words):
    subprocess.run(["xdotool", *map(str, words)], check=True, stdout=subprocess.DEVNULL)


def drag(x, y, distance, steps=40):
    """One finger-like drag of `distance` pixels upwards (negative: downwards) at about 60 moves a second."""
    words = ["mousemove", x, y, "mousedown", "1"]
    for step in range(1, steps + 1):
        words += ["mousemove", x, int(y - distance * step / steps), "sleep", "0.016"]
    words += ["mouseup", "1"]
    xdotool(*words)


def inside_x(build, clock, seconds, width, height):
    """Runs in the X server: the reference first, then the game; prints the figures as JSON."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", LD_PRELOAD=clock)
    work = tempfile.mkdtemp(prefix="tintaro-scroll-")
    reference_log = os.path.join(work, "reference.log")
    subprocess.run([os.path.join(build, "bench", "speed", "speed_ReferenceWindow"), str(int(seconds * 60))],
                   env=dict(env, TINTARO_PRESENT_LOG=reference_log), check=True)
    figures = {"reference": summary(intervals(reference_log)[10:])}

    # A player past the tutorial, so stage select is where the game goes.
    data = os.path.join(work, "data")
    record = os.path.join(work, "record.json")
    with open(record, "w") as out:
        json.dump({"TUTORIAL": 1}, out)
    game = [os.path.join(build, "src", "tintaro"), "--data-dir", data, "--assets", os.path.join(build, "assets"),
            "--no-analytics"]
    subprocess.run([*game, "--headless", "--frames", "2", "--restore-record", record], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game_log = os.path.join(work, "game.log")
    process = subprocess.Popen([*game, "--window", f"{width}x{height}", "--scene", "SceneStage"],
                               env=dict(env, TINTARO_PRESENT_LOG=game_log), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        window = subprocess.run(["xdotool", "search", "--sync", "--pid", str(process.pid)], check=True,
                                capture_output=True, text=True).stdout.split()[-1]
        time.sleep(2.0)  # past the scene's entrance
        geometry = dict(line.split("=") for line in subprocess.run(
            ["xdotool", "getwindowgeometry", "--shell", window], check=True, capture_output=True,
            text=True).stdout.split())
        x = int(geometry["X"]) + width // 2
        y = int(geometry["Y"]) + height * 2 // 3

        start = now_ms()
        time.sleep(seconds / 2)
        figures["idle"] = summary(intervals(game_log, start, now_ms()))

        start = now_ms()
        deadline = start + seconds * 1000.0
        while now_ms() < deadline:
            # Down the grid for the first half, back up for the second.
            if now_ms() < start + seconds * 500.0:
                drag(x, y, 420)
            else:
                drag(x, y - 420, -420)
        figures["drag"] = summary(intervals(game_log, start, now_ms()))

        start = now_ms()
        xdotool("mousemove", x, y)
        for button in ("5", "4"):
            for _ in range(int(seconds * 5)):
                xdotool("click", button)
                time.sleep(0.1)
        figures["wheel"] = summary(intervals(game_log, start, now_ms()))
    finally:
        process.terminate()
        process.wait(timeout=30)
    print(json.dumps(figures))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--no-build", action="store_true", help="measure the build as it is")
    parser.add_argument("--seconds", type=float, default=6.0, help="length of each measured span")
    parser.add_argument("--window", default="540x960", help="window size in points, as the game's --window")
    parser.add_argument("--inside-x", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    build = os.path.abspath(args.build_dir)
    width, height = (int(n) for n in args.window.split("x"))
    clock = os.path.join(build, "bench", "screens", "libscreens_present_clock.so")
    if args.inside_x:
        inside_x(build, clock, args.seconds, width, height)
        return 0

    if not args.no_build:
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DTINTARO_WERROR=OFF"], check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", build, "-j", str(os.cpu_count() or 4), "--target", "game",
                        "speed_ReferenceWindow", "screens_present_clock"], check=True, stdout=subprocess.DEVNULL)
    run = subprocess.run(["xvfb-run", "-a", "-s", f"-screen 0 {width + 200}x{height + 200}x24", sys.executable,
                          os.path.abspath(__file__), "--inside-x", "--build-dir", build, "--seconds", str(args.seconds),
                          "--window", args.window],
                         check=True, capture_output=True, text=True)
    figures = json.loads(run.stdout.strip().splitlines()[-1])
    reference = figures["reference"]
    print(f"| {width} x {height} window, frame interval | median ms | p95 ms | p99 ms | frames/s | p95 vs reference |")
    print("| --- | --- | --- | --- | --- | --- |")
    for name, label in (("reference", "bare SDL window, empty frames"), ("idle", "stage select, still"),
                        ("drag", "stage select, dragged"), ("wheel", "stage select, wheeled")):
        row = figures[name]
        print(f"| {label} | {row['median']:.1f} | {row['p95']:.1f} | {row['p99']:.1f} | {row['fps']:.1f} "
              f"| {row['p95'] / reference['p95']:.2f}x |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
