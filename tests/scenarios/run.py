#!/usr/bin/env python3
"""Runs the headless scenario scripts and checks what they expect.

A scenario is a headless script (*.script) with checks in comments:
  #args --scene TesraGame        extra arguments for the next start of the app
  #expect PATH JSON              the last dump so far has JSON at PATH (a.b.0.c)
  #expect-log TEXT               some log line printed so far contains TEXT
  #same-end-as OTHER.script      the last dump equals OTHER's last dump (numbers to 1e-3), but
                                 for the focus ring, which only keys move
  #restart                       the script so far is run; a new process starts on the same data
Every part of a scenario runs with --seed 1 and a fresh data folder shared by its parts.
A scenario NAME.script with a NAME.dump.json beside it (a session recorded in a window with
--record) must end on that very state: its last dump has every recorded key with the recorded
value (keys added to dumps since the recording are not compared).

  run.py BINARY FOLDER [--runner PREFIX] [--same-as REFERENCE]

--runner runs BINARY through a command prefix (the WebAssembly driver: --runner node);
--same-as also runs every part with the REFERENCE driver (the native build) on its own data
folder, and fails a scenario whose output or exit status differ from it in any byte.
"""
import argparse
import json
import pathlib
import shlex
import subprocess
import sys
import tempfile


def lookup(state, path):
    for key in path.split("."):
        if isinstance(state, list):
            state = state[int(key)]
        else:
            state = state[key]
    return state


def run_part(command, data_dir, args, lines):
    script = "".join(line + "\n" for line in lines)
    proc = subprocess.run(
        command + ["--headless", "--seed", "1", "--data-dir", data_dir] + args,
        input=script, capture_output=True, text=True, timeout=120)
    return proc


def differences(got, want, at=""):
    """Paths where `got` differs from `want`, the first few; keys only in `got` do not count."""
    if isinstance(got, dict) and isinstance(want, dict):
        out = []
        for key in sorted(want):
            out += differences(got.get(key), want.get(key), f"{at}.{key}" if at else key)
        return out[:5]
    if isinstance(got, list) and isinstance(want, list) and len(got) == len(want):
        out = []
        for i, (g, w) in enumerate(zip(got, want)):
            out += differences(g, w, f"{at}.{i}")
        return out[:5]
    return [] if got == want else [f"{at} is {json.dumps(got)}, recorded {json.dumps(want)}"]


def same_state(got, want, at=""):
    """Paths where two dumps differ, the first few; numbers match to 1e-3."""
    if isinstance(got, dict) and isinstance(want, dict):
        out = []
        for key in sorted(set(got) | set(want)):
            if not at and key == "focus":
                continue
            out += same_state(got.get(key), want.get(key), f"{at}.{key}" if at else key)
        return out[:5]
    if isinstance(got, list) and isinstance(want, list) and len(got) == len(want):
        out = []
        for i, (g, w) in enumerate(zip(got, want)):
            out += same_state(g, w, f"{at}.{i}")
        return out[:5]
    numbers = all(isinstance(v, (int, float)) and not isinstance(v, bool) for v in (got, want))
    if numbers and abs(got - want) <= 1e-3:
        return []
    return [] if got == want else [f"{at} is {json.dumps(got)}, there {json.dumps(want)}"]


def last_dump_of(command, path):
    with tempfile.TemporaryDirectory() as data_dir:
        lines = [l for l in path.read_text().splitlines() if not l.strip().startswith("#")]
        proc = run_part(command, data_dir, [], lines)
    dumps = [json.loads(l) for l in proc.stdout.splitlines() if l.startswith("{")]
    return dumps[-1] if dumps else None


def first_difference(got, want):
    got_lines, want_lines = got.splitlines(), want.splitlines()
    for i, (g, w) in enumerate(zip(got_lines, want_lines), 1):
        if g != w:
            return f"line {i} is {g[:200]!r}, reference {w[:200]!r}"
    return f"{len(got_lines)} lines, reference {len(want_lines)}"


def run_scenario(command, path, reference=None):
    errors = []
    twin = None
    recorded = path.with_suffix(".dump.json")
    last_dump = None
    with tempfile.TemporaryDirectory() as data_dir, tempfile.TemporaryDirectory() as ref_dir:
        parts, current = [], {"args": [], "lines": [], "checks": []}
        for number, line in enumerate(path.read_text().splitlines(), 1):
            stripped = line.strip()
            if stripped.startswith("#same-end-as "):
                twin = path.parent / stripped.split()[1]
            elif stripped.startswith("#args "):
                current["args"] += stripped.split()[1:]
            elif stripped == "#restart":
                parts.append(current)
                current = {"args": [], "lines": [], "checks": []}
            elif stripped.startswith("#expect-log "):
                current["checks"].append((number, "log", None, stripped[12:], len(current["lines"])))
            elif stripped.startswith("#expect "):
                _, dotted, value = stripped.split(" ", 2)
                current["checks"].append((number, "dump", dotted, value, len(current["lines"])))
            else:
                current["lines"].append(line)
        parts.append(current)
        for number, part in enumerate(parts, 1):
            try:
                proc = run_part(command, data_dir, part["args"], part["lines"])
                if reference:
                    ref = run_part(reference, ref_dir, part["args"], part["lines"])
            except subprocess.TimeoutExpired:
                errors.append("no end within 120 s")
                break
            if reference:
                for what, got, want in (("exit status", proc.returncode, ref.returncode),
                                        ("output", proc.stdout, ref.stdout),
                                        ("error output", proc.stderr, ref.stderr)):
                    if got != want:
                        errors.append(f"part {number}: {what} differs from the reference: "
                                      + first_difference(str(got), str(want)))
            if proc.returncode != 0:
                errors.append(f"exit status {proc.returncode}: {proc.stderr.strip()[-500:]}")
                break
            out = proc.stdout.splitlines()
            dumps = [json.loads(l) for l in out if l.startswith("{")]
            last_dump = dumps[-1] if dumps else last_dump
            logs = [l[5:] for l in out if l.startswith("log: ")]
            for number, kind, dotted, value, at in part["checks"]:
                dumps_before = sum(1 for l in part["lines"][:at] if l.split("#")[0].strip() == "dump")
                if kind == "log":
                    if not any(value in l for l in logs):
                        errors.append(f"line {number}: no log line contains {value!r}")
                    continue
                if dumps_before == 0:
                    errors.append(f"line {number}: no dump before this check")
                    continue
                try:
                    got = lookup(dumps[dumps_before - 1], dotted)
                except (KeyError, IndexError, ValueError, TypeError):
                    errors.append(f"line {number}: {dotted} is not in the dump")
                    continue
                want = json.loads(value)
                if got != want:
                    errors.append(f"line {number}: {dotted} is {json.dumps(got)}, expected {value}")
        if twin and not errors:
            other = last_dump_of(command, twin)
            if last_dump is None or other is None:
                errors.append(f"no dump to compare with {twin.name}'s")
            else:
                errors += [f"{e} in {twin.name}" for e in same_state(last_dump, other)]
        if recorded.exists() and not errors:
            if last_dump is None:
                errors.append(f"no dump to compare with {recorded.name}")
            else:
                errors += differences(last_dump, json.loads(recorded.read_text()))
    return errors


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("folder", type=pathlib.Path)
    parser.add_argument("--runner", default="", help="command prefix for the binary")
    parser.add_argument("--same-as", help="a driver whose output must be the same")
    options = parser.parse_args()
    command = shlex.split(options.runner) + [options.binary]
    reference = [options.same_as] if options.same_as else None
    folder = options.folder
    failed = 0
    for path in sorted(folder.glob("*.script")):
        errors = run_scenario(command, path, reference)
        print(("FAIL " if errors else "ok   ") + path.name)
        for e in errors:
            print("     " + e)
        failed += bool(errors)
    print(f"{failed} of {len(list(folder.glob('*.script')))} scenarios failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
