#!/usr/bin/env bash
# Installs what is missing, builds Tallisk and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tallisk
exec ./build/default/app/tallisk
