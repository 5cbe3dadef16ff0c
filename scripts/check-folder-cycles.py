#!/usr/bin/env python3
"""Fails when the source folders' libraries depend on each other in a cycle.

A folder is a game folder (src/util, src/data, ...) or an engine kit (src/platform/render, ...).
Two graphs are checked: which folders a folder's files include ("data/GameData.h" from
src/sound makes sound -> data), and which folder libraries a folder's CMakeLists.txt links
(DEPS and PRIVATE_DEPS of tintaro_folder_library). Usage: check-folder-cycles.py SOURCE_DIR
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
LIBRARY = re.compile(r'tintaro_folder_library\(\s*(\w+)(.*?)\)', re.S)


def folders(src):
    found = {}
    for cmake in sorted(src.glob('**/CMakeLists.txt')):
        match = LIBRARY.search(cmake.read_text())
        if match:
            found[cmake.parent.relative_to(src).as_posix()] = (match.group(1), match.group(2).split())
    return found


def include_graph(src, names):
    graph = {name: {} for name in names}
    for name in names:
        for path in sorted((src / name).glob('**/*')):
            if path.suffix not in ('.h', '.cpp'):
                continue
            for target in INCLUDE.findall(path.read_text(errors='replace')):
                # The longest folder name the include starts with: "platform/ui/X.h" -> platform/ui.
                owners = [other for other in names if target.startswith(other + '/')]
                if not owners:
                    continue
                owner = max(owners, key=len)
                if owner != name:
                    graph[name].setdefault(owner, path.relative_to(src.parent).as_posix())
    return graph


def link_graph(src, found):
    by_library = {library: name for name, (library, _) in found.items()}
    graph = {name: {} for name in found}
    for name, (_, words) in found.items():
        for word in words:
            if word in by_library and by_library[word] != name:
                graph[name].setdefault(by_library[word], f'src/{name}/CMakeLists.txt')
    return graph


def find_cycle(graph):
    state = {}
    stack = []

    def visit(node):
        state[node] = 'open'
        stack.append(node)
        for nxt in sorted(graph[node]):
            if state.get(nxt) == 'open':
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                cycle = visit(nxt)
                if cycle:
                    return cycle
        stack.pop()
        state[node] = 'done'
        return None

    for node in sorted(graph):
        if node not in state:
            cycle = visit(node)
            if cycle:
                return cycle
    return None


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else '.').resolve() / 'src'
    found = folders(src)
    if not found:
        print(f'check-folder-cycles: no folder libraries under {src}', file=sys.stderr)
        return 2
    failed = False
    for kind, graph in (('include', include_graph(src, list(found))), ('link', link_graph(src, found))):
        cycle = find_cycle(graph)
        if cycle:
            failed = True
            print(f'folder {kind} cycle: ' + ' -> '.join(cycle))
            for a, b in zip(cycle, cycle[1:]):
                print(f'  {a} -> {b}: {graph[a][b]}')
    if not failed:
        print(f'no folder cycles among {len(found)} folder libraries')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
