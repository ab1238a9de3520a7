#!/usr/bin/env python3
"""Lists every include edge between the layers of the tree and fails on one the house map does
not allow (DESIGN.md, section 2: nothing points upward, a game never includes the other game,
the shell never includes the services, platform libraries only in their backend folders).

  check_layers.py [--matrix]

--matrix prints how many includes run from each layer to each other one.
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PLATFORM_BACKENDS = ["platform/sdl", "platform/headless", "platform/desktop", "platform/web"]
GAMES = ["blockpuzzle", "game2048"]

# What each layer may include besides itself.
ALLOWED = {
    "platform": set(),
    **{backend: {"platform"} for backend in PLATFORM_BACKENDS},
    # The browser backend draws, reads input and plays sound with the window backend's SDL code,
    # and reuses the desktop's services that only need a web loader or a file.
    "platform/web": {"platform", "platform/sdl", "platform/desktop"},
    "shell": {"platform"},
    "services": {"shell", "platform"},
    "blockpuzzle": {"shell", "platform"},
    "blockpuzzle/tools": {"blockpuzzle", "platform"},
    "game2048": {"shell", "platform"},
    "app": {"blockpuzzle", "game2048", "shell", "services", "platform", *PLATFORM_BACKENDS},
    # Benchmarks time the same small worlds the tests build, so they share the test fixtures.
    "bench": {"blockpuzzle", "game2048", "shell", "services", "platform", "app", "tests/support",
              *PLATFORM_BACKENDS},
}
# Tests of a layer see what the layer sees, the layer itself, the test doubles, and the test
# fixtures of the layers beneath it.
for layer in list(ALLOWED):
    if layer != "bench":
        ALLOWED["tests/" + layer] = (ALLOWED[layer] | {layer, "tests/support"}
                                     | {"tests/" + below for below in ALLOWED[layer]})
ALLOWED["tests/support"] = {"platform", "shell", "services", *PLATFORM_BACKENDS}
# A backend's tests may assemble it with another backend, as the app does.
for backend in PLATFORM_BACKENDS:
    ALLOWED["tests/" + backend] |= set(PLATFORM_BACKENDS)
ALLOWED["tests/scenarios"] = set()

# Outside libraries and the only layers that may include them.
LIBRARIES = [
    # The desktop benchmarks hold a bare SDL program beside ours.
    (re.compile(r"^(SDL2?/|SDL[_.]|SDL\.h)"), {"platform/sdl", "platform/web", "bench"}),
    (re.compile(r"^fontconfig/"), {"platform/sdl"}),
    (re.compile(r"^curl/"), {"platform/desktop"}),
    (re.compile(r"^emscripten"), {"platform/web"}),
]
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    parts = pathlib.PurePosixPath(path).parts
    if parts[0] == "tests" and len(parts) > 2:
        inner = layer_of(pathlib.PurePosixPath(*parts[1:]))
        return "tests/" + inner if inner else "tests/" + parts[1]
    if parts[0] in ("platform", "blockpuzzle") and len(parts) > 2:
        sub = parts[0] + "/" + parts[1]
        if sub in ALLOWED:
            return sub
    return parts[0] if parts[0] in ALLOWED or parts[0] == "tests" else None


def sources():
    out = subprocess.run(["git", "ls-files", "*.cpp", "*.h"], cwd=ROOT, capture_output=True,
                         text=True, check=True).stdout
    return [line for line in out.splitlines() if line]


def main():
    edges, faults = {}, []
    for path in sources():
        source = layer_of(path)
        if source is None:
            continue
        for number, line in enumerate((ROOT / path).read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, name = m.groups()
            if kind == "<":
                for pattern, owners in LIBRARIES:
                    if pattern.match(name) and source not in owners and not any(
                            source == "tests/" + o for o in owners):
                        faults.append(f"{path}:{number}: {source} includes <{name}>")
                continue
            target = layer_of(name)
            if target is None or target == source:
                continue
            edges[(source, target)] = edges.get((source, target), 0) + 1
            if target not in ALLOWED.get(source, set()):
                faults.append(f"{path}:{number}: {source} includes {name} ({target})")
    if "--matrix" in sys.argv:
        for (source, target), count in sorted(edges.items()):
            print(f"{source:24} -> {target:24} {count}")
    for fault in faults:
        print(fault)
    print(f"{len(edges)} include edges between layers, {len(faults)} not allowed")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
