#!/usr/bin/env bash
# Installs what is missing, builds Vorlex and makes its Debian package with CPack:
# build/vorlex_<version>_<architecture>.deb, ready for `apt install ./build/vorlex_….deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
cd build
cpack -G DEB
