#!/usr/bin/env bash
# Prints include cycles between our source files, and includes that go up the
# display's layers, and exits 1 when there is one.
#
# The graph has one node per concept: X.h and X.cpp in the same folder are the
# node X, so two files that include each other's headers through their .cpp
# files form a cycle just as two headers that include each other do.  Quoted
# includes are resolved the way the compiler does: the including file's own
# folder first, then every folder a CMakeLists.txt names in
# target_include_directories.  Includes that resolve to nothing of ours
# (system and third-party headers, generated files) are left out.
#
# The display's folders are layers, top first (see docs/developing.md): a
# file may include from its own layer and the ones below it, never from one
# above.
#
#   scripts/include-cycles.sh [ROOT]     (default: the repository)
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)

python3 - "$root" <<'EOF'
import os
import re
import sys

root = sys.argv[1]
skipped_dirs = {".git", "build", "out", "node_modules"}
source_ext = (".h", ".hpp", ".cpp", ".cc")

sources = []
cmake_files = []
for folder, dirs, files in os.walk(root):
    dirs[:] = sorted(d for d in dirs if d not in skipped_dirs and not d.startswith("."))
    for name in sorted(files):
        path = os.path.join(folder, name)
        if name.endswith(source_ext):
            sources.append(path)
        elif name == "CMakeLists.txt":
            cmake_files.append(path)

include_dirs = []
call = re.compile(r"target_include_directories\s*\(([^)]*)\)", re.S)
for cmake in cmake_files:
    here = os.path.dirname(cmake)
    with open(cmake, encoding="utf-8", errors="replace") as f:
        text = re.sub(r"#[^\n]*", "", f.read())
    for args in call.findall(text):
        for word in args.split():
            word = word.replace("${CMAKE_CURRENT_SOURCE_DIR}", here)
            word = word.replace("${PROJECT_SOURCE_DIR}", root)
            word = word.replace("${CMAKE_SOURCE_DIR}", root)
            if "$" in word or not os.path.isabs(word):
                continue
            word = os.path.normpath(word)
            if os.path.isdir(word) and word not in include_dirs:
                include_dirs.append(word)


def node_of(path):
    return os.path.relpath(os.path.splitext(path)[0], root)


quoted = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
edges = {}
for path in sources:
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    source = node_of(path)
    targets = edges.setdefault(source, set())
    for name in quoted.findall(text):
        for folder in [os.path.dirname(path)] + include_dirs:
            candidate = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(candidate):
                target = node_of(candidate)
                if target != source:
                    targets.add(target)
                break

# The display's layers, top first.  A file belongs to the longest folder of
# the list its path starts with; files outside them are not checked.
layers = [
    "display/sim",         # MarluneDisplayController-sim
    "display/controller",  # application object, entry, the product program
    "display/screens",     # the pages
    "display/app",         # state, status link, protocols, navigation, editors
    "display/ui/widgets",  # widget library
    "display/ui",          # widget framework
    "display/gfx",         # graphics layer
    "bus",                 # bus, platform services, chip access
]


def layer_of(node):
    best = None
    for rank, folder in enumerate(layers):
        if node.startswith(folder + "/") and (best is None or len(folder) > len(layers[best])):
            best = rank
    return best


upward = []
for source in sorted(edges):
    source_rank = layer_of(source)
    if source_rank is None:
        continue
    for target in sorted(edges[source]):
        target_rank = layer_of(target)
        if target_rank is not None and target_rank < source_rank:
            upward.append((source, target, layers[source_rank], layers[target_rank]))
for source, target, low, high in upward:
    print("upward include: %s -> %s (%s is below %s)" % (source, target, low, high))

# Strongly connected components (iterative Tarjan); each one with more than
# one node holds at least one cycle.
index = {}
low = {}
on_stack = set()
stack = []
components = []
counter = 0
for start in sorted(edges):
    if start in index:
        continue
    work = [(start, iter(sorted(edges.get(start, ()))))]
    index[start] = low[start] = counter
    counter += 1
    stack.append(start)
    on_stack.add(start)
    while work:
        node, children = work[-1]
        advanced = False
        for child in children:
            if child not in index:
                index[child] = low[child] = counter
                counter += 1
                stack.append(child)
                on_stack.add(child)
                work.append((child, iter(sorted(edges.get(child, ())))))
                advanced = True
                break
            if child in on_stack:
                low[node] = min(low[node], index[child])
        if advanced:
            continue
        work.pop()
        if work:
            parent = work[-1][0]
            low[parent] = min(low[parent], low[node])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                components.append(sorted(component))


def one_cycle(component):
    # Shortest way back to the first node, through the component only.
    members = set(component)
    first = component[0]
    previous = {first: None}
    queue = [first]
    while queue:
        node = queue.pop(0)
        for child in sorted(edges.get(node, ())):
            if child == first:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [first]
            if child in members and child not in previous:
                previous[child] = node
                queue.append(child)
    return component


for component in sorted(components):
    print("include cycle: " + " -> ".join(one_cycle(component)))
    if len(component) > 2:
        print("  all files of this knot: " + ", ".join(component))
if components:
    print("%d include cycle(s)" % len(components))
if upward:
    print("%d upward include(s) between the display's layers" % len(upward))
if components or upward:
    sys.exit(1)
print("no include cycles, no upward includes between the display's layers")
EOF
