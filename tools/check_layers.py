#!/usr/bin/env python3
"""Checks that every #include in src/ points down the layers, and that Dear ImGui stays in ui/.

    core <- platform <- formats <- app <- ui;   cli uses core, platform and formats

A file may include its own layer and the layers below it. The desktop services
(platform/desktop) are a library of their own that only the interface links, so only ui/
and the windowed program (src/main.cpp) include them; main.cpp may include anything but
the command-line tool. A kind of file is asked what it does through its row of the kinds
table (formats/file_kinds.h), never told apart by name elsewhere: each such branch is a
place a new kind would have to find. A room's state that only its own files may touch
(OWN_STATE) is touched nowhere else. Prints one line per wrong include, branch or touch
and exits 1 when there is any; run by ctest as layers_check.
"""
import pathlib
import re
import sys

BELOW = {
    "core": {"core"},
    "platform": {"core", "platform"},
    "platform/desktop": {"core", "platform", "platform/desktop"},
    "formats": {"core", "platform", "formats"},
    "app": {"core", "platform", "formats", "app"},
    "ui": {"core", "platform", "platform/desktop", "formats", "app", "ui"},
    "cli": {"core", "platform", "formats", "cli"},
    "main.cpp": {"core", "platform", "platform/desktop", "formats", "app", "ui"},
}
IMGUI = re.compile(r"^(imgui[a-z_]*\.h|backends/imgui_impl_\w+\.h)$")
def layer_of(path: str) -> str:
    return "platform/desktop" if path.startswith("platform/desktop/") else path.split("/")[0]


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
                if IMGUI.match(target) and layer not in {"ui", "main.cpp"}:
                    yield f"{where}: Dear ImGui outside ui/: {target}"
                continue
            target_layer = layer_of(target)
            if target_layer not in BELOW or target_layer == "main.cpp":
                yield f"{where}: not a path from src/: {target}"
            elif target_layer not in allowed:
                yield f"{where}: {layer} may not include {target}"


KIND_BRANCH = re.compile(r"[=!]=\s*FileKind::|FileKind::\w+\s*[=!]=|case\s+FileKind::")


def kind_branches(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        relative = path.relative_to(src).as_posix()
        if path.suffix not in {".h", ".cpp"} or relative.startswith("formats/file_kinds."):
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if KIND_BRANCH.search(line):
                yield f"src/{relative}:{number}: a branch on a file kind: ask its row (formats/file_kinds.h)"


# State that only its own room's files may touch: the others go through its commands.
OWN_STATE = {
    # The line of questions: asked, answered and forgotten through app/questions.h alone.
    re.compile(r"\bquestions\.waiting\b"): {"app/questions.h", "app/questions.cpp"},
}


def foreign_state(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".cpp"}:
            continue
        relative = path.relative_to(src).as_posix()
        text = path.read_text(encoding="utf-8")
        for pattern, owners in OWN_STATE.items():
            if relative in owners:
                continue
            for number, line in enumerate(text.splitlines(), 1):
                if pattern.search(line):
                    yield f"src/{relative}:{number}: another room's state, not through its commands: {pattern.pattern}"


def main() -> int:
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    found = list(problems(root / "src")) + list(kind_branches(root / "src")) + list(foreign_state(root / "src"))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
