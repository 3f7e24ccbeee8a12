#!/usr/bin/env python3
"""Checks that every #include in src/ points down the layers, and that Dear ImGui stays in ui/.

    core <- platform <- formats <- app <- ui;   cli uses core, platform and formats

A file may include its own layer and the layers below it. The desktop services
(platform/desktop) are a library of their own that only the interface links, so only ui/
and the windowed program (src/main.cpp) include them; main.cpp may include anything but
the command-line tool. The web page's platform (platform/web) is for the web forms of the
services, the web desktop services and the page's entry point (src/main_web.cpp) only. Prints one line per wrong
include and exits 1 when there is any; run by ctest as layers_check.
"""
import pathlib
import re
import sys

BELOW = {
    "core": {"core"},
    "platform": {"core", "platform"},
    "platform/web": {"core", "platform", "platform/web"},
    "platform/desktop": {"core", "platform", "platform/desktop", "platform/web"},
    "formats": {"core", "platform", "formats"},
    "app": {"core", "platform", "formats", "app"},
    "ui": {"core", "platform", "platform/desktop", "formats", "app", "ui"},
    "cli": {"core", "platform", "formats", "cli"},
    "main.cpp": {"core", "platform", "platform/desktop", "formats", "app", "ui"},
    "main_web.cpp": {"core", "platform", "platform/desktop", "platform/web", "formats", "app", "ui"},
}
IMGUI = re.compile(r"^(imgui[a-z_]*\.h|backends/imgui_impl_\w+\.h)$")
def layer_of(path: str) -> str:
    for sublayer in ("platform/desktop", "platform/web"):
        if path.startswith(sublayer + "/"):
            return sublayer
    return path.split("/")[0]


INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def problems(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".cpp"}:
            continue
        relative = path.relative_to(src)
        layer = layer_of(relative.as_posix())
        allowed = BELOW.get(layer)
        if allowed is None:
            yield f"{relative}: in no known layer"
            continue
        text = path.read_text(encoding="utf-8")
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quote, target = match.groups()
            where = f"src/{relative}:{number}"
            if quote == "<":
                if IMGUI.match(target) and layer not in {"ui", "main.cpp", "main_web.cpp"}:
                    yield f"{where}: Dear ImGui outside ui/: {target}"
                continue
            target_layer = layer_of(target)
            if target_layer not in BELOW or target_layer in {"main.cpp", "main_web.cpp"}:
                yield f"{where}: not a path from src/: {target}"
            elif target_layer not in allowed:
                yield f"{where}: {layer} may not include {target}"


def main() -> int:
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    found = list(problems(root / "src"))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
