#!/usr/bin/env python3
"""Puts the page together: the shell (HTML, CSS, JavaScript), the programs' JavaScript glue and
their WebAssembly (gzip-compressed, base64), the built-in catalogues and the demo files, all in
one HTML file that needs nothing else.

  assemble_page.py --source-root REPO --output meteor-tools.html [--depfile FILE] PROGRAM.js...

Every file the page embeds is named relative to the source root.  Each PROGRAM.js has its
PROGRAM.wasm beside it.  The dependency file (Makefile syntax) lists every file read, so that
the build puts the page together again when any of them changes.  The output is the same for
the same inputs."""

import argparse
import base64
import gzip
import html
import json
import pathlib
import re
import sys

SHELL = "web/shell"
# The page's scripts, in the order they run: each may use what the ones before it define.
SCRIPTS = ("embedded.js", "programs.js", "meteor-tools.js", "zip.js", "page.js")
# The script of every run's worker, after the program's glue.
WORKER_SCRIPT = "worker.js"
# Built-in files: the page's name for them and where they come from.
CATALOGUES = {
    "compact": ("examples/roje.tab", "examples/roje.kor"),
    "imo-working-list": ("examples/imo-working-list/roje.tab", "examples/imo-working-list/roje.kor"),
}
# The demo files: their names in the page's folder and where they come from.
DEMO_FILES = {
    "report.txt": "examples/report.txt",
    "magnitudes.txt": "examples/magnitudes.txt",
    "rate.csv": "examples/imo-excerpt/rate.csv",
    "session.csv": "examples/imo-excerpt/session.csv",
    "magnitude.csv": "examples/imo-excerpt/magnitude.csv",
}
# Constants of the programs that the page's forms check against, from the one place each
# program has them: (program, name in the page, source file, C++ name).
PROGRAM_CONSTANTS = (
    ("magdist", "lastShowerColumn", "magdist/column_settings.hpp", "lastShowerColumn"),
    ("magdist", "lastMagnitudeColumn", "magdist/column_settings.hpp", "lastMagnitudeColumn"),
)


class Sources:
    """Reads files below the source root and remembers every file read."""

    def __init__(self, root: pathlib.Path):
        self.root = root
        self.read = []

    def path(self, name) -> pathlib.Path:
        path = pathlib.Path(name) if pathlib.Path(name).is_absolute() else self.root / name
        self.read.append(path.resolve())
        return path

    def bytes(self, name) -> bytes:
        return self.path(name).read_bytes()

    def text(self, name) -> str:
        return self.path(name).read_text(encoding="utf-8")


def base64_text(data: bytes) -> str:
    text = base64.b64encode(data).decode("ascii")
    return "\n".join(text[i:i + 120] for i in range(0, len(text), 120))


def embedded(element_id: str, data: bytes, extra: str = "") -> str:
    return (f'<script type="application/octet-stream" id="{element_id}"{extra}>\n'
            f"{base64_text(data)}\n</script>\n")


def inline_script(source: str, origin: str, attributes: str = "") -> str:
    # A script element ends at the first "</script", and "<!--" changes how the rest of it is
    # read; no JavaScript here may contain either.
    for marker in ("</script", "<!--"):
        if marker in source.lower():
            sys.exit(f"{origin}: holds '{marker}', which would change where its script element ends")
    return f"<script{attributes}>\n{source}\n</script>\n"


def program_constants(sources: Sources) -> str:
    constants = {}
    for program, key, source, name in PROGRAM_CONSTANTS:
        found = re.findall(rf"\bconstexpr\s+[\w:]+\s+{name}\s*=\s*(-?\d+)\s*;", sources.text(source))
        if len(found) != 1:
            sys.exit(f"{source}: expected one integer constant {name}, found {len(found)}")
        constants.setdefault(program, {})[key] = int(found[0])
    return ('<script type="application/json" id="program-constants">\n'
            f"{json.dumps(constants, sort_keys=True)}\n</script>\n")


def dependency_line(output: pathlib.Path, files) -> str:
    escape = lambda path: str(path).replace("\\", "\\\\").replace(" ", "\\ ").replace("#", "\\#").replace("$", "$$")
    return f"{escape(output)}: " + " \\\n  ".join(escape(path) for path in sorted(set(files))) + "\n"


def main() -> None:
    parser = argparse.ArgumentParser()
    parser.add_argument("--source-root", required=True, type=pathlib.Path)
    parser.add_argument("--output", required=True, type=pathlib.Path)
    parser.add_argument("--depfile", type=pathlib.Path)
    parser.add_argument("--version", required=True, help="the tools' version, shown in the page")
    parser.add_argument("modules", nargs="+", type=pathlib.Path)
    options = parser.parse_args()
    sources = Sources(options.source_root)

    page = sources.text(f"{SHELL}/meteor-tools.html")
    style = sources.text(f"{SHELL}/page.css")

    programs = []
    # The order of the modules given does not change the page; the table of programs orders them.
    for module in sorted(options.modules, key=lambda module: module.stem):
        name = module.stem
        wasm = gzip.compress(sources.bytes(module.with_suffix(".wasm").resolve()), compresslevel=9, mtime=0)
        # The glue runs in the program's workers only, not in the page.
        programs.append(inline_script(sources.text(module.resolve()), str(module),
                                      f' type="text/plain" id="glue-{name}"'))
        programs.append(embedded(f"wasm-{name}", wasm))

    files = []
    for catalogue, paths in CATALOGUES.items():
        for path in paths:
            name = pathlib.PurePosixPath(path).name
            files.append(embedded(f"catalogue-{catalogue}-{name.replace('.', '-')}", sources.bytes(path),
                                  f' data-catalogue="{catalogue}" data-name="{name}"'))
    for name, path in DEMO_FILES.items():
        files.append(embedded(f"demo-{name.replace('.', '-').replace('/', '-')}", sources.bytes(path),
                              f' data-demo="{name}"'))

    scripts = [inline_script(sources.text(f"{SHELL}/{WORKER_SCRIPT}"), WORKER_SCRIPT,
                             ' type="text/plain" id="worker-runner"')]
    scripts += [inline_script(sources.text(f"{SHELL}/{name}"), name) for name in SCRIPTS]

    version = html.escape(options.version)
    for marker, content in (("<!-- version -->", version),
                            ("<!-- style -->", f"<style>\n{style}</style>"),
                            ("<!-- programs -->", "".join(programs)),
                            ("<!-- built-in files -->", "".join(files)),
                            ("<!-- program constants -->", program_constants(sources)),
                            ("<!-- scripts -->", "".join(scripts))):
        if page.count(marker) != 1:
            sys.exit(f"meteor-tools.html must hold {marker} once")
        page = page.replace(marker, content)

    options.output.parent.mkdir(parents=True, exist_ok=True)
    temporary = options.output.with_suffix(".html.tmp")
    temporary.write_text(page, encoding="utf-8")
    temporary.replace(options.output)
    if options.depfile:
        sources.path(pathlib.Path(__file__).resolve())
        options.depfile.write_text(dependency_line(options.output, sources.read), encoding="utf-8")


if __name__ == "__main__":
    main()
