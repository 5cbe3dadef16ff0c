#!/usr/bin/env python3
"""The one speed and memory command: builds the game, the in-process benchmark and the bare SDL
reference programs in Release, runs them side by side and prints every figure with its reference
and their ratio.

    python3 bench/speed/speed.py [--build-dir build/release] [--no-build] [--size]

The installed size is what `cmake --install --strip` puts into a scratch prefix: the game binary
and its assets without the fonts; --size prints only that, by group.
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def timed(command, env=None):
    """Wall milliseconds and peak resident megabytes of one run; raises when it fails."""
    start = time.perf_counter()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    wall = (time.perf_counter() - start) * 1000.0
    stderr = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({process.returncode}):\n{stderr[-2000:]}")
    return wall, usage.ru_maxrss / 1024.0


def median_run(command, runs, env=None):
    walls, peaks = [], []
    for _ in range(runs):
        wall, peak = timed(command, env)
        walls.append(wall)
        peaks.append(peak)
    return statistics.median(walls), max(peaks)


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, value, unit, reference="", ref=None, goal=""):
        self.rows.append((figure, value, unit, reference, ref, goal))
        ratio = f"{value / ref:.2f}x" if ref else ""
        shown_ref = f"{ref:.3f} {unit}" if ref is not None else ""
        print(f"| {figure} | {value:.3f} {unit} | {reference} {shown_ref} | {ratio} | {goal} |", flush=True)


# What the installed size counts, by the part of the install a file sits in (first match wins).
SIZE_GROUPS = [
    ("binary (stripped)", "bin/tintaro"),
    ("music", "share/tintaro/assets/Sound/Music/"),
    ("sound effects", "share/tintaro/assets/Sound/Effect/"),
    ("packed stage pictures", "share/tintaro/assets/Data/Image/*.bytes"),
    ("stage thumbnails", "share/tintaro/assets/Data/Image/"),
    ("stage backgrounds", "share/tintaro/assets/Data/Background/"),
    ("backdrops", "share/tintaro/assets/Data/Backdrop/"),
    ("other assets", "share/tintaro/assets/"),
]


def size_group(relative):
    for name, pattern in SIZE_GROUPS:
        if pattern.endswith("/") and relative.startswith(pattern):
            return name
        if "*" in pattern:
            folder, ending = pattern.split("*")
            if relative.startswith(folder) and "/" not in relative[len(folder):] and relative.endswith(ending):
                return name
        if relative == pattern:
            return name
    return None


def installed_size(build, scratch):
    """Megabytes of the game binary and its assets but the fonts, as `cmake --install --strip` lays
    them out (a build tree keeps files no longer built), and the same by group."""
    prefix = os.path.join(scratch, "install")
    subprocess.run(["cmake", "--install", build, "--prefix", prefix, "--strip"], check=True,
                   stdout=subprocess.DEVNULL)
    groups = {name: 0 for name, _ in SIZE_GROUPS}
    for folder, _, files in os.walk(prefix):
        for name in files:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, prefix)
            if os.path.islink(path) or relative.startswith("share/tintaro/assets/Fonts/"):
                continue
            group = size_group(relative)
            if group:
                groups[group] += os.path.getsize(path)
    shutil.rmtree(prefix, ignore_errors=True)
    return sum(groups.values()) / 1.0e6, {name: value / 1.0e6 for name, value in groups.items()}


def game_command(build, data, *extra):
    return [os.path.join(build, "src", "tintaro"), "--data-dir", data, "--assets", os.path.join(build, "assets"), *extra]


def inside_x(build, runs):
    """Run under one Xvfb: the window start of the game and of the reference, side by side."""
    data = tempfile.mkdtemp(prefix="tintaro-speed-")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    game = median_run(game_command(build, data, "--scene", "SceneGame", "--frames", "1"), runs, env)
    reference = median_run([os.path.join(build, "bench", "speed", "speed_ReferenceWindow")], runs, env)
    shutil.rmtree(data, ignore_errors=True)
    print(json.dumps({"game": game, "reference": reference}))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--no-build", action="store_true", help="measure the build as it is")
    parser.add_argument("--runs", type=int, default=7, help="runs per start-up figure (median taken)")
    parser.add_argument("--size", action="store_true", help="print only the installed size, by group")
    parser.add_argument("--inside-x", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    build = os.path.abspath(args.build_dir)
    if args.inside_x:
        inside_x(build, args.runs)
        return 0

    if not args.no_build:
        subprocess.run(["cmake", "-S", ROOT, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                        "-DTINTARO_WERROR=OFF"], check=True, stdout=subprocess.DEVNULL)
        # Everything, not only the programs: the game reads every asset the build makes.
        subprocess.run(["cmake", "--build", build, "-j", str(os.cpu_count() or 4)], check=True,
                       stdout=subprocess.DEVNULL)

    if args.size:
        scratch = tempfile.mkdtemp(prefix="tintaro-size-")
        try:
            total, groups = installed_size(build, scratch)
        finally:
            shutil.rmtree(scratch, ignore_errors=True)
        print("| installed part | MB |")
        print("| --- | --- |")
        for name, value in groups.items():
            print(f"| {name} | {value:.3f} |")
        print(f"| total (goal <= 5 MB) | {total:.3f} |")
        return 0

    table = Table()
    print("| figure | value | reference | ratio | goal |")
    print("| --- | --- | --- | --- | --- |")
    data = tempfile.mkdtemp(prefix="tintaro-speed-")
    try:
        headless = median_run(game_command(build, data, "--headless", "--scene", "SceneGame", "--frames", "1"),
                              args.runs)
        reference = median_run([os.path.join(build, "bench", "speed", "speed_ReferenceHeadless")], args.runs)
        table.add("headless start to first frame, tutorial", headless[0], "ms",
                  "bare SDL: software renderer, 1080x1920, one frame", reference[0], "<= 3x")

        window = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable,
                                 os.path.abspath(__file__), "--inside-x", "--build-dir", build, "--runs",
                                 str(args.runs)], check=True, capture_output=True, text=True)
        window = json.loads(window.stdout.strip().splitlines()[-1])
        table.add("window start to first frame (Xvfb)", window["game"][0], "ms", "bare SDL window with a renderer",
                  window["reference"][0], "<= 2x")
        table.add("window start, peak memory", window["game"][1], "MB", "bare SDL window", window["reference"][1])

        # The long runs only measure memory and their own wall time, so they run side by side.
        long_runs = [("tutorial", ["--scene", "SceneGame"]), ("stage 0", ["--play", "0"]),
                     ("stage 3", ["--play", "3"])]
        started = []
        for name, extra in long_runs:
            folder = tempfile.mkdtemp(dir=data)
            command = game_command(build, folder, "--headless", "--frames", "600", *extra)
            started.append((name, subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)))
        for name, process in started:
            _, status, usage = os.wait4(process.pid, 0)
            cpu = (usage.ru_utime + usage.ru_stime) * 1000.0
            if os.waitstatus_to_exitcode(status) != 0:
                raise RuntimeError(f"the 600-frame run of {name} failed")
            table.add(f"peak memory, {name}, 600 headless frames", usage.ru_maxrss / 1024.0, "MB", "", None,
                      "<= 80 MB")
            table.add(f"CPU time, {name}, 600 headless frames", cpu, "ms", "", None, "")

        try:
            timed(game_command(build, data, "--headless", "--scene", "SceneGame", "--screen", "8192x8192",
                               "--frames", "2"))
            table.add("--screen 8192x8192 runs (1 = yes)", 1, "", "", None, "1")
        except RuntimeError:
            table.add("--screen 8192x8192 runs (1 = yes)", 0, "", "", None, "1")

        size, _ = installed_size(build, data)
        table.add("installed size, stripped binary + assets without fonts", size, "MB", "", None, "<= 5 MB")

        bench = subprocess.run([os.path.join(build, "bench", "speed", "speed_bench")], check=True,
                               capture_output=True, text=True)
        for line in bench.stdout.splitlines():
            row = json.loads(line)
            table.add(row["figure"], row["value"], row["unit"], row["reference"], row["ref"], row["goal"])
    finally:
        shutil.rmtree(data, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
