"""Builds the lasload module with the project's CMake build; the metadata is in pyproject.toml."""

import os
import pathlib
import re
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text()
    return re.search(r"project\(lasload VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    """Configures a Release build of the module alone and puts it where setuptools wants it."""

    def build_extension(self, ext):
        out = pathlib.Path(self.get_ext_fullpath(ext.name)).resolve().parent
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL") or str(os.cpu_count() or 1)
        subprocess.run(
            [
                "cmake", "-S", str(ROOT), "-B", str(build),
                "-DCMAKE_BUILD_TYPE=Release",
                "-DLASLOAD_BUILD_PYTHON=ON",
                "-DLASLOAD_BUILD_TESTS=OFF",
                f"-DPython3_EXECUTABLE={sys.executable}",
                f"-DLASLOAD_PYTHON_OUTPUT_DIR={out}",
            ],
            check=True,
        )
        subprocess.run(
            ["cmake", "--build", str(build), "--target", "_lasload", "-j", jobs], check=True
        )


setup(
    version=project_version(),
    ext_modules=[Extension("lasload._lasload", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    # Beside the CMake build folders (build/ is the project's own), not in them.
    options={"build": {"build_base": "build-python"}},
)
