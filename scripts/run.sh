#!/usr/bin/env bash
# Installs what is missing, builds Vorlex and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
if [ -x build/vorlex ]; then
  exec build/vorlex
else
  exec build/vorlex-dump samples/wdb.t9
fi
