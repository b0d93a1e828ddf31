#!/usr/bin/env python3
"""Fails when a source folder includes a header of a folder it must not depend on."""
import pathlib
import re
import sys

ALLOWED = {
    "platform": set(),
    "report": {"platform"},
    "config": {"platform", "report"},
    "sim": {"platform", "report", "config"},
    "motion": {"platform", "report", "config"},
    "gcode": {"platform", "report", "config", "motion"},
    "run": {"platform", "report", "config", "motion", "gcode"},
    "tui": {"platform"},
    "ui": {"platform", "report", "config", "motion", "gcode", "run", "tui"},
    "app": {"platform", "report", "config", "motion", "gcode", "run", "tui", "ui", "sim"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')

def main(root: str) -> int:
    bad = []
    for path in sorted(pathlib.Path(root).rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        layer = path.relative_to(root).parts[0]
        allowed = ALLOWED.get(layer, set()) | {layer}
        for n, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            m = INCLUDE.match(line)
            if m and m.group(1) in ALLOWED and m.group(1) not in allowed:
                bad.append(f"{path}:{n}: {layer} must not include {m.group(1)}/")
    for line in bad:
        print(line)
    print(f"layering: {len(bad)} wrong-way includes")
    return 1 if bad else 0

if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
