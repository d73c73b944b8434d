#!/usr/bin/env bash
# Builds the library with clang and libFuzzer instrumentation (AddressSanitizer and UBSan
# included) and fuzzes ShowWindow/ExpandCells on arbitrary image bytes.
#   scripts/fuzz.sh [seconds]      (default 60; the corpus is kept in build/fuzz/corpus)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DBUILD_TESTING=OFF -DQX_WERROR=OFF >/dev/null
cmake --build build/fuzz --target qx_toolkit qx_frontend_factory
# The layers' libraries in a group: the platform still links the headless front end back.
clang++ -std=c++20 $flags -fsanitize=fuzzer -Isrc -Itests -Ibuild/fuzz/generated \
  fuzz/window_image_fuzz.cpp -Wl,--start-group build/fuzz/libqx_*.a -Wl,--end-group \
  -lz $(pkg-config --libs sdl2 2>/dev/null) -o build/fuzz/window_image_fuzz
mkdir -p build/fuzz/corpus
build/fuzz/window_image_fuzz -max_total_time="$seconds" -max_len=9000 build/fuzz/corpus
