"""Writes a generated scene, or with --check compares it to the committed file and fails when
they differ, so a hand edit of the JSON or a generator change left unapplied is caught."""
import json
import pathlib
import sys


def write_or_check(out: pathlib.Path, scene: dict) -> None:
    text = json.dumps(scene, indent=1) + "\n"
    if "--check" in sys.argv[1:]:
        if not out.exists() or out.read_text() != text:
            print(f"{out} is not what {pathlib.Path(sys.argv[0]).name} makes; run it again",
                  file=sys.stderr)
            sys.exit(1)
        return
    out.write_text(text)
    print(f"wrote {out}")
