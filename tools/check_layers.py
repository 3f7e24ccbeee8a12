#!/usr/bin/env python3
"""Checks that every #include in src/ points down the layers, that Dear ImGui stays in ui/,
and that the record tree keeps its one door.

    core <- platform <- formats <- app <- ui;   cli uses core, platform and formats

A file may include its own layer and the layers below it. The desktop services
(platform/desktop) are a library of their own that only the interface links, so only ui/
and the windowed program (src/main.cpp) include them; main.cpp may include anything but
the command-line tool. A kind of file is asked what it does through its row of the kinds
table (formats/file_kinds.h), never told apart by name elsewhere: each such branch is a
place a new kind would have to find. A room's state that only its own files may touch
(OWN_STATE) is touched nowhere else, and a room of the application's state is written only
by its own files (ROOM_FILES). The web page's platform (platform/web) is for the web
forms of the services, the web desktop services and the page's entry point
(src/main_web.cpp) only.

A record tree is made by a RecordTreeBuilder, which hands the arena to whoever makes the
tree: only the core and the readers name it. A finished tree changes only by a TreeChange,
and the open one only through the document (app/document.cpp): no other file of the
program's state or interface applies a change, merges at once, marks a branch on the
arena, stores a verdict past the document, or replaces the document's tree.

Tests and fuzz targets include nothing from bench/: what they share with the benchmarks
lives in tests/support.

Prints one line per problem and exits 1 when there is any; run by ctest as layers_check.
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

# The files besides the core that may name the builder: the readers and their indexer.
BUILDER_USERS = {"formats/lib_reader.cpp", "formats/db_reader.cpp", "formats/position_indexer.h",
                 "formats/position_indexer.cpp"}
BUILDER = re.compile(r"\bRecordTreeBuilder\b")
# What changes a tree in place, and the one file of app/ and ui/ that may use it.
TREE_CHANGERS = re.compile(r"\b(apply_tree_change|merge_tree|merge_library|import_games|BranchMarks)\b")
LIVE_TREE_DOOR = "app/document.cpp"
REPLACED_DOCUMENT = re.compile(r"\bdocument(\.tree)?\s*=(?!=)|std::(move|swap|exchange)\(\s*[\w.>-]*\bdocument\b")
VERDICT_STORE = re.compile(r"\bstore_verdict\s*\(")
COMMENT = re.compile(r"//[^\n]*")


def call_arguments(text: str, start: int) -> str:
    """The text between the parenthesis at `start` and the one that closes it."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return text[start + 1:i]
    return text[start + 1:]


def tree_door_problems(relative: str, text: str):
    code = COMMENT.sub("", text)
    layer = layer_of(relative)
    if BUILDER.search(code) and layer != "core" and relative not in BUILDER_USERS:
        yield f"src/{relative}: names RecordTreeBuilder, which only the core and the readers may"
    if layer not in {"app", "ui", "main.cpp"} or relative == LIVE_TREE_DOOR:
        return
    for match in TREE_CHANGERS.finditer(code):
        yield f"src/{relative}: {match.group(1)} changes a tree past the document's change_tree"
    if REPLACED_DOCUMENT.search(code):
        yield f"src/{relative}: replaces the document (or its tree) past its installs"
    for match in VERDICT_STORE.finditer(code):
        if "change_tree" not in call_arguments(code, match.end() - 1):
            yield f"src/{relative}: store_verdict without change_tree changes the tree past the document"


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
        yield from tree_door_problems(relative.as_posix(), text)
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


# Each room of ViewerApp (app/viewer_app.h) and the files that may write it: its own state
# and commands in app/, its window in ui/. Any other file changes it through its commands.
# The settings and options are the user's: the settings window and the commands that
# follow a choice write them.
ROOM_FILES = {
    "document": ("app/document.",),
    "nav": ("app/navigation.",),
    "line_fields": ("app/line_fields.",),
    "text_edit": ("app/text_edit.", "ui/text_edit_window."),
    "open_flow": ("app/open_flow.",),
    "exports": ("app/export_", "ui/export_"),
    "windows": ("app/window_flags.", "ui/about_window.", "ui/settings_window."),
    "status": ("app/status_line.",),
    "analysis": ("app/analysis.",),
    "journal": ("app/journal.",),
    "search": ("app/search", "ui/search_window."),
    "questions": ("app/questions.",),
    "file_work": ("app/file_work.", "ui/file_work_window."),
}
ROOM_WRITE = re.compile(
    r"\bapp\.(\w+)\.[\w.]+(?:\[[^\]]*\])?\s*(?:=(?!=)|\+=|-=|\+\+|--|"
    r"\.(?:reset|clear|push_back|emplace_back|emplace|insert|erase|pop_back|swap|assign)\()")


def room_writes(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in {".h", ".cpp"}:
            continue
        relative = path.relative_to(src).as_posix()
        code = COMMENT.sub("", path.read_text(encoding="utf-8"))
        for number, line in enumerate(code.splitlines(), 1):
            for match in ROOM_WRITE.finditer(line):
                owners = ROOM_FILES.get(match.group(1))
                if owners and not relative.startswith(owners):
                    yield f"src/{relative}:{number}: writes the {match.group(1)} room past its commands"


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


def shared_code_problems(root: pathlib.Path):
    """Tests and fuzz targets share code through tests/support, never through bench/."""
    for folder in ("tests", "fuzz"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in {".h", ".cpp"}:
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                match = INCLUDE.match(line)
                if match and match.group(2).startswith("bench/"):
                    yield f"{path.relative_to(root)}:{number}: includes {match.group(2)}; share it in tests/support"


def main() -> int:
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent
    found = (list(problems(root / "src")) + list(kind_branches(root / "src")) + list(foreign_state(root / "src")) +
             list(room_writes(root / "src")) +
             list(shared_code_problems(root)))
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
