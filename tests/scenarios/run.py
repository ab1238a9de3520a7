#!/usr/bin/env python3
"""Runs the headless scenario scripts and checks what they expect.

A scenario is a headless script (*.script) with checks in comments:
  #args --scene TesraGame        extra arguments for the next start of the app
  #expect PATH JSON              the last dump so far has JSON at PATH (a.b.0.c)
  #expect-log TEXT               some log line printed so far contains TEXT
  #restart                       the script so far is run; a new process starts on the same data
Every part of a scenario runs with --seed 1 and a fresh data folder shared by its parts.
"""
import json
import pathlib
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


def run_part(binary, data_dir, args, lines):
    script = "".join(line + "\n" for line in lines)
    proc = subprocess.run(
        [binary, "--headless", "--seed", "1", "--data-dir", data_dir] + args,
        input=script, capture_output=True, text=True, timeout=120)
    return proc


def run_scenario(binary, path):
    errors = []
    with tempfile.TemporaryDirectory() as data_dir:
        parts, current = [], {"args": [], "lines": [], "checks": []}
        for number, line in enumerate(path.read_text().splitlines(), 1):
            stripped = line.strip()
            if stripped.startswith("#args "):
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
        for part in parts:
            proc = run_part(binary, data_dir, part["args"], part["lines"])
            if proc.returncode != 0:
                errors.append(f"exit status {proc.returncode}: {proc.stderr.strip()[-500:]}")
                break
            out = proc.stdout.splitlines()
            dumps = [json.loads(l) for l in out if l.startswith("{")]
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
    return errors


def main():
    binary, folder = sys.argv[1], pathlib.Path(sys.argv[2])
    failed = 0
    for path in sorted(folder.glob("*.script")):
        errors = run_scenario(binary, path)
        print(("FAIL " if errors else "ok   ") + path.name)
        for e in errors:
            print("     " + e)
        failed += bool(errors)
    print(f"{failed} of {len(list(folder.glob('*.script')))} scenarios failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
