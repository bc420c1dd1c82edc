#!/usr/bin/env python3
"""scripts/check-layers on small trees: each case plants one file in a tree whose
includes and links all run down, and the check must fail with the case's words (or
pass, for uses that are allowed). The symbol cases compile the tree's two client
libraries into archives and plant a definition or a call in them."""
import contextlib
import importlib.machinery
import importlib.util
import io
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-layers")

LAYERS = """# layers
```layers
platform   platform              the OS layer
KWc        radedoziraze          the engine
tarvofl    renderer              the renderer
rhm_low    RHMClientK/low        a low client library
rhm_high   RHMClientK/high       a high client library
```
```beside
KWc tarvofl
```
```upward
```
```standard
vector string string.h cstdint *intrin.h
```
"""

# A tree where everything runs down: each library includes the one below it.
BASE = {
    "docs/layers.md": LAYERS,
    "platform/include/platform/Os.h": "#pragma once\n",
    "platform/src/Os.cpp": '#include <unistd.h>\n#include <SDL.h>\n#include "platform/Os.h"\n',
    "radedoziraze/include/radedoziraze/Engine.h": '#pragma once\n#include "platform/Os.h"\n',
    "renderer/include/tarvofl/Draw.h": "#pragma once\n#include <platform/Os.h>\n#include <immintrin.h>\n",
    "RHMClientK/low/include/low/Low.h": '#pragma once\n#include "radedoziraze/Engine.h"\n#include <vector>\n',
    "RHMClientK/high/include/high/High.h": '#pragma once\n#include "low/Low.h"\n#include "tarvofl/Draw.h"\n'
                                           "class HighWidget {\npublic:\n    int Size();\n};\n",
    "RHMClientK/low/CMakeLists.txt": "add_library(rhm_low STATIC a.cpp)\ntarget_link_libraries(rhm_low PUBLIC KWc)\n",
    "RHMClientK/high/CMakeLists.txt": "add_library(rhm_high STATIC a.cpp)\ntarget_link_libraries(rhm_high PUBLIC rhm_low tarvofl)\n",
    "platform/CMakeLists.txt": "add_library(platform STATIC a.cpp)\n",
    "platform/font/CMakeLists.txt": "add_library(platform_font STATIC a.cpp)\ntarget_link_libraries(platform_font PUBLIC platform)\n",
    "radedoziraze/CMakeLists.txt": "add_library(KWc SHARED a.cpp)\ntarget_link_libraries(KWc PUBLIC platform)\n",
    "renderer/CMakeLists.txt": "add_library(tarvofl SHARED a.cpp)\ntarget_link_libraries(tarvofl PUBLIC platform platform_font)\n",
}

# (what is planted, file, its text, words the check must print; None: it passes)
CASES = [
    ("nothing", None, None, None),
    ("the OS layer includes the renderer", "platform/src/Up.cpp", "#include <tarvofl/Draw.h>\n",
     "platform includes tarvofl/Draw.h of tarvofl, a higher layer"),
    ("the OS layer includes a client header", "platform/src/Up.cpp", '#include "high/High.h"\n',
     "platform includes high/High.h of rhm_high, a higher layer"),
    ("the engine includes the renderer beside it", "radedoziraze/src/Side.cpp", '#include "tarvofl/Draw.h"\n',
     "KWc includes tarvofl/Draw.h of tarvofl, which stands beside it"),
    ("the renderer includes the engine beside it", "renderer/src/Side.cpp", '#include "radedoziraze/Engine.h"\n',
     "tarvofl includes radedoziraze/Engine.h of KWc, which stands beside it"),
    ("a low client library includes a higher one", "RHMClientK/low/src/Up.cpp", '#include "high/High.h"\n',
     "rhm_low includes high/High.h of rhm_high, a higher layer"),
    ("the engine calls the system", "radedoziraze/src/Sys.cpp", "#include <sys/file.h>\n",
     "KWc includes the system header <sys/file.h>"),
    ("a public engine header names the system's sockets", "radedoziraze/include/radedoziraze/Net.h",
     "#include <netinet/in.h>\n", "KWc includes the system header <netinet/in.h>"),
    ("a client library calls the system", "RHMClientK/low/src/Dir.cpp", "#include <unistd.h>\n",
     "rhm_low includes the system header <unistd.h>"),
    ("the renderer opens a window", "renderer/src/Win.cpp", '#include "SDL.h"\n',
     "tarvofl includes the system header <SDL.h>"),
    ("a client library compares names by the system's call", "RHMClientK/high/src/Names.cpp", "#include <strings.h>\n",
     "rhm_high includes the system header <strings.h>"),
    ("the renderer draws through the system's OpenGL", "renderer/src/Gl.cpp", "#include <GL/gl.h>\n",
     "tarvofl includes the system header <GL/gl.h>"),
    ("a standard header that looks like a system one", "RHMClientK/low/src/Text.cpp", "#include <string.h>\n", None),
    ("a client library includes a library nobody allowed", "RHMClientK/low/src/Zip.cpp", "#include <zlib.h>\n",
     "rhm_low includes the system header <zlib.h>"),
    ("the OS layer includes what it wraps", "platform/src/Zip.cpp", "#include <zlib.h>\n", None),
    ("a low client library declares a higher class ahead", "RHMClientK/low/include/low/Fwd.h",
     "#pragma once\nclass HighWidget;\nstruct Other;\n", "rhm_low declares class HighWidget ahead of rhm_high, a higher layer"),
    ("a library declares its own and lower classes ahead", "RHMClientK/high/src/Fwd.cpp",
     "class HighWidget;\nclass Unknown;\n", None),
    ("a client file outside every library", "RHMClientK/loose/Loose.cpp", "\n",
     "RHMClientK/loose/Loose.cpp: in no library of docs/layers.md"),
    ("the OS layer links the renderer", "platform/video/CMakeLists.txt",
     "add_library(platform_video STATIC a.cpp)\ntarget_link_libraries(platform_video PUBLIC tarvofl)\n",
     "platform/video/CMakeLists.txt: platform links tarvofl of tarvofl, a higher layer"),
    ("the engine links the renderer beside it", "radedoziraze/extra/CMakeLists.txt",
     "target_link_libraries(KWc PRIVATE tarvofl)\n", "KWc links tarvofl of tarvofl, which stands beside it"),
    ("a low client library links a higher one", "RHMClientK/low/more.cmake",
     "target_link_libraries(rhm_low PRIVATE rhm_high)\n", "rhm_low links rhm_high of rhm_high, a higher layer"),
]


def load_check():
    loader = importlib.machinery.SourceFileLoader("check_layers", CHECK)
    spec = importlib.util.spec_from_loader("check_layers", loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def run_check(root, *args):
    """The check's exit status and what it printed, for the tree at root."""
    out = io.StringIO()
    argv = sys.argv
    sys.argv = [CHECK, root, *args]
    try:
        module = load_check()
        with contextlib.redirect_stdout(out):
            status = module.main()
    finally:
        sys.argv = argv
    return status, out.getvalue()


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def plant_base(root):
    for rel, text in BASE.items():
        write(root, rel, text)


class CheckLayers(unittest.TestCase):
    def test_planted_uses(self):
        for name, rel, text, words in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                plant_base(root)
                if rel:
                    write(root, rel, text)
                status, out = run_check(root)
                if words is None:
                    self.assertEqual(status, 0, out)
                else:
                    self.assertEqual(status, 1, out)
                    self.assertIn(words, out)

    def test_upward_line_no_longer_needed(self):
        with tempfile.TemporaryDirectory() as root:
            plant_base(root)
            write(root, "docs/layers.md", LAYERS.replace("```upward\n", "```upward\nrhm_low -> rhm_high  for a while\n"))
            status, out = run_check(root)
            self.assertEqual(status, 1, out)
            self.assertIn("rhm_low -> rhm_high no longer reaches up", out)


    def test_outside_headers_come_from_the_table(self):
        with tempfile.TemporaryDirectory() as root:
            plant_base(root)
            write(root, "renderer/src/Vk.cpp", "#include <vulkan/vulkan.h>\n")
            status, out = run_check(root)
            self.assertEqual(status, 1, out)
            self.assertIn("tarvofl includes the system header <vulkan/vulkan.h>", out)
            write(root, "docs/layers.md", LAYERS.replace("vector string", "vector vulkan/* string"))
            status, out = run_check(root)
            self.assertEqual(status, 0, out)


# The client libraries' sources for the symbol cases: (what is planted, low library's
# source, high library's source, words the check must print; None: it passes).
LOW_HOLDER = "class Holder {\npublic:\n    int Count();\n};\n"
HIGH = '#include "high/High.h"\nint HighWidget::Size() { return 2; }\nint HighThing() { return 3; }\n'
SYMBOL_CASES = [
    ("every definition and call runs down", '#include "low/Holder.h"\nint Holder::Count() { return 1; }\n',
     HIGH + '#include "low/Holder.h"\nint Uses(Holder& h) { return h.Count(); }\n', None),
    ("a low library calls a higher function it declared by hand",
     '#include "low/Holder.h"\nint Holder::Count() { return 1; }\nint HighThing();\nint Calls() { return HighThing(); }\n',
     HIGH, "rhm_low's symbols: rhm_low references HighThing() of rhm_high, a higher layer"),
    ("a higher library defines a lower library's method", "int LowThing() { return 1; }\n",
     HIGH + '#include "low/Holder.h"\nint Holder::Count() { return 4; }\n',
     "rhm_high's symbols: rhm_high defines Holder::Count() of class Holder, which rhm_low declares"),
]


class CheckSymbols(unittest.TestCase):
    def build(self, root, build, lib, folder, source):
        """Compiles one source into the archive a static library's build leaves."""
        obj = os.path.join(build, folder, "CMakeFiles", f"{lib}.dir", "a.cpp.o")
        os.makedirs(os.path.dirname(obj), exist_ok=True)
        write(root, f"{folder}/a.cpp", source)
        includes = [f"-I{os.path.join(root, f, 'include')}" for f in ("RHMClientK/low", "RHMClientK/high", "radedoziraze",
                                                                        "platform", "renderer")]
        subprocess.run(["c++", "-std=c++20", "-c", *includes, os.path.join(root, folder, "a.cpp"), "-o", obj], check=True)
        subprocess.run(["ar", "rcs", os.path.join(build, folder, f"lib{lib}.a"), obj], check=True)

    def test_planted_symbols(self):
        for name, low, high, words in SYMBOL_CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                plant_base(root)
                write(root, "RHMClientK/low/include/low/Holder.h", "#pragma once\n" + LOW_HOLDER)
                build = os.path.join(root, "build")
                self.build(root, build, "rhm_low", "RHMClientK/low", low)
                self.build(root, build, "rhm_high", "RHMClientK/high", high)
                status, out = run_check(root, "--symbols", build)
                if words is None:
                    self.assertEqual(status, 0, out)
                else:
                    self.assertEqual(status, 1, out)
                    self.assertIn(words, out)

    def test_an_empty_build_folder_fails(self):
        with tempfile.TemporaryDirectory() as root:
            plant_base(root)
            with self.assertRaises(SystemExit) as failed:
                run_check(root, "--symbols", os.path.join(root, "build"))
            self.assertIn("holds none of the libraries' built files", str(failed.exception))


if __name__ == "__main__":
    unittest.main()
