#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless; exits non-zero on
# any failure. The number model's tests run a second time under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh
export QT_QPA_PLATFORM=offscreen

cmake --preset default
cmake --build --preset default
ctest --preset default

cmake --preset sanitize
cmake --build --preset sanitize
ctest --preset sanitize
