#!/usr/bin/env python3
"""Puts the page together: the shell (HTML, CSS, JavaScript), the programs' JavaScript glue and
their WebAssembly (gzip-compressed, base64), the built-in catalogues and the demo files, all in
one HTML file that needs nothing else.

  assemble_page.py --shell web/shell --examples examples --output meteor-tools.html PROGRAM.js...

Each PROGRAM.js has its PROGRAM.wasm beside it.  The output is the same for the same inputs."""

import argparse
import base64
import gzip
import pathlib
import re
import sys

# Built-in files: the page's name for them and where they come from in examples/.
CATALOGUES = {
    "compact": ("examples/roje.tab", "examples/roje.kor"),
    "imo-working-list": ("examples/imo-working-list/roje.tab", "examples/imo-working-list/roje.kor"),
}
DEMO_FILES = ("report.txt", "magnitudes.txt")


def base64_text(data: bytes) -> str:
    text = base64.b64encode(data).decode("ascii")
    return "\n".join(text[i:i + 120] for i in range(0, len(text), 120))


def embedded(element_id: str, data: bytes, extra: str = "") -> str:
    return (f'<script type="application/octet-stream" id="{element_id}"{extra}>\n'
            f"{base64_text(data)}\n</script>\n")


def inline_script(source: str, origin: str) -> str:
    # A script element ends at the first "</script"; no JavaScript here may contain one.
    if re.search(r"</script", source, re.IGNORECASE):
        sys.exit(f"{origin}: holds '</script', which would end its script element")
    return f"<script>\n{source}\n</script>\n"


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--shell", required=True, type=pathlib.Path)
    parser.add_argument("--examples", required=True, type=pathlib.Path)
    parser.add_argument("--output", required=True, type=pathlib.Path)
    parser.add_argument("modules", nargs="+", type=pathlib.Path)
    options = parser.parse_args()

    page = (options.shell / "meteor-tools.html").read_text(encoding="utf-8")
    style = (options.shell / "page.css").read_text(encoding="utf-8")

    programs = []
    for module in options.modules:
        name = module.stem
        wasm = gzip.compress(module.with_suffix(".wasm").read_bytes(), compresslevel=9, mtime=0)
        programs.append(inline_script(module.read_text(encoding="utf-8"), str(module)))
        programs.append(embedded(f"wasm-{name}", wasm))

    files = []
    examples_root = options.examples.parent
    for catalogue, paths in CATALOGUES.items():
        for path in paths:
            name = pathlib.PurePosixPath(path).name
            files.append(embedded(f"catalogue-{catalogue}-{name.replace('.', '-')}",
                                  (examples_root / path).read_bytes(),
                                  f' data-catalogue="{catalogue}" data-name="{name}"'))
    for name in DEMO_FILES:
        files.append(embedded(f"demo-{name.replace('.', '-')}", (options.examples / name).read_bytes(),
                              f' data-demo="{name}"'))

    scripts = [inline_script((options.shell / name).read_text(encoding="utf-8"), name)
               for name in ("meteor_tools.js", "page.js")]

    for marker, content in (("<!-- style -->", f"<style>\n{style}</style>"),
                            ("<!-- programs -->", "".join(programs)),
                            ("<!-- built-in files -->", "".join(files)),
                            ("<!-- scripts -->", "".join(scripts))):
        if page.count(marker) != 1:
            sys.exit(f"meteor-tools.html must hold {marker} once")
        page = page.replace(marker, content)

    options.output.parent.mkdir(parents=True, exist_ok=True)
    temporary = options.output.with_suffix(".html.tmp")
    temporary.write_text(page, encoding="utf-8")
    temporary.replace(options.output)


if __name__ == "__main__":
    main()
