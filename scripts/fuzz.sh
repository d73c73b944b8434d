#!/usr/bin/env bash
# Builds the library with clang and libFuzzer instrumentation (AddressSanitizer and UBSan
# included) and fuzzes ShowWindow/ExpandCells on arbitrary image bytes (laid out as
# tests/windows/image_fuzz_harness.h says).
#   scripts/fuzz.sh [seconds]   fuzz for that long (default 60), starting from the regression
#                               set tests/windows/fuzz_corpus/ and what earlier runs found
#                               (build/fuzz/corpus, where new inputs go); a crash is written
#                               to build/fuzz/crash-<hash>
#   scripts/fuzz.sh keep        add to the regression set the inputs of build/fuzz/corpus that
#                               reach code the set does not, fewest first (libFuzzer's merge),
#                               named found-<hash>; commit them, and the suite replays them
# A crash, once fixed, belongs in the set as well: copy it there as found-<what it caught>
# (or, hand-made, as shown-, bad-kind- or bad-image-<what it is>, for what the engine must
# make of it; see tests/windows/fuzz_corpus_test.cpp).
set -euo pipefail
cd "$(dirname "$0")/.."
set_dir=tests/windows/fuzz_corpus
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DBUILD_TESTING=OFF -DQX_WERROR=OFF >/dev/null
cmake --build build/fuzz --target qx_toolkit qx_frontend_factory
# The layers' libraries in a group: the platform still links the headless front end back.
clang++ -std=c++20 $flags -fsanitize=fuzzer -Ibuild/fuzz/include/all -Ibuild/fuzz/include/configured -Itests -Ibuild/fuzz/generated \
  fuzz/window_image_fuzz.cpp -Wl,--start-group build/fuzz/libqx_*.a -Wl,--end-group \
  -lz $(pkg-config --libs sdl2 2>/dev/null) -o build/fuzz/window_image_fuzz
mkdir -p build/fuzz/corpus
if [ "${1:-}" = "keep" ]; then
  # Judged by the code an input reaches, not by how often (-use_counters=0): a few inputs
  # rather than hundreds.
  build/fuzz/window_image_fuzz -merge=1 -use_counters=0 -max_len=9000 "$set_dir" build/fuzz/corpus
  # libFuzzer names what it adds by the SHA-1 of its bytes.
  for f in "$set_dir"/*; do
    name="$(basename "$f")"
    if [[ "$name" =~ ^[0-9a-f]{40}$ ]]; then
      mv "$f" "$set_dir/found-${name:0:12}"
      echo "added $set_dir/found-${name:0:12}"
    fi
  done
  exit 0
fi
seconds="${1:-60}"
build/fuzz/window_image_fuzz -max_total_time="$seconds" -max_len=9000 -artifact_prefix=build/fuzz/ \
  build/fuzz/corpus "$set_dir"
