#!/usr/bin/env python3
"""scripts/check-layout on small trees: each arrow that points the wrong way is found, a clean tree passes."""
import pathlib
import subprocess
import sys
import tempfile
import unittest

check = pathlib.Path(__file__).resolve().parent.parent / "check-layout"

# A tree with one module in each place the check reads.
base = {
    "engine/foundation/include/foundation/Clock.h": "#pragma once\n",
    "engine/render/include/render/Gl.h": '#include "foundation/Clock.h"\n',
    "engine/device/include/device/Hal.h": '#include "render/Gl.h"\n',
    "engine/core/include/core/Core.h": '#include "device/Hal.h"\n',
    "engine/device/CMakeLists.txt": "qp_add_module(engine_device STATIC PUBLIC engine_render engine_foundation)\n",
    "engine/device/tests/HalTest.cpp": '#include "core/Core.h"\n',
    "libs/veneer/include/veneer/Codes.h": "#pragma once\n",
    "libs/veneer/CMakeLists.txt": "qp_add_module(veneer SHARED PUBLIC Qt5::Core)\n",
    "app/shell/include/shell/Window.h": '#include "core/Core.h"\n',
    "app/shell/CMakeLists.txt": "qp_add_module(app_shell STATIC PUBLIC engine_core veneer TEST_DEPS scanner_sim)\n",
    "plugins/mail/include/mail/Mail.h": '#include "veneer/Codes.h"\n',
    "tools/scanner-sim/include/scannersim/Sim.h": '#include "device/Hal.h"\n',
    "tools/scanner-sim/CMakeLists.txt": "target_link_libraries(scanner_sim PUBLIC engine_device)\n",
    "bench/road/main.cpp": '#include "scannersim/Sim.h"\n',
    "bench/road/CMakeLists.txt": "target_link_libraries(bench_road PRIVATE engine_core scanner_sim)\n",
}


def run(extra):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for name, text in {**base, **extra}.items():
            path = root / name
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text)
        result = subprocess.run([sys.executable, str(check), str(root)], capture_output=True, text=True)
        return result.returncode, result.stdout


class CheckLayout(unittest.TestCase):
    def test_a_clean_tree_passes(self):
        code, out = run({})
        self.assertEqual(code, 0, out)

    def test_each_upward_arrow_is_found(self):
        cases = [
            ("engine include above its rank", {"engine/render/src/Draw.cpp": '#include "device/Hal.h"\n'},
                "engine/render reaches engine/device above it"),
            ("engine link above its rank",
                {"engine/render/CMakeLists.txt": "qp_add_module(engine_render STATIC PUBLIC engine_core)\n"},
                "engine/render links a module above it"),
            ("libs linking the engine",
                {"libs/veneer/CMakeLists.txt": "qp_add_module(veneer SHARED PUBLIC engine_core)\n"},
                "links engine_core (libs reaches engine)"),
            ("app linking a plug-in",
                {"app/shell/CMakeLists.txt": "target_link_libraries(app_shell PRIVATE plugin_sharebase)\n"},
                "links plugin_sharebase (app reaches plugins)"),
            ("plug-in linking the engine",
                {"plugins/mail/CMakeLists.txt": "qp_add_module(plugin_mail STATIC PUBLIC engine_device)\n"},
                "links engine_device (plugins reaches engine)"),
            ("tool including the program", {"tools/scanner-sim/src/Sim.cpp": '#include "shell/Window.h"\n'},
                "(tools reaches app)"),
            ("bench linking a plug-in",
                {"bench/road/CMakeLists.txt": "target_link_libraries(bench_road PRIVATE ext_mail)\n"},
                "links ext_mail (bench reaches plugins)"),
        ]
        for name, extra, message in cases:
            with self.subTest(name):
                code, out = run(extra)
                self.assertEqual(code, 1, out)
                self.assertIn(message, out)


if __name__ == "__main__":
    unittest.main()
