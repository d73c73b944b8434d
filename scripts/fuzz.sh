#!/usr/bin/env bash
# Builds the library with clang and libFuzzer instrumentation (AddressSanitizer and UBSan
# included) and fuzzes one reader of outside input, a target of fuzz/ named by what it reads:
#   window_image    ShowWindow/ExpandCells on arbitrary image bytes (tests/windows/image_fuzz_harness.h)
#   key_decoder     the terminal's key decoder, in one piece and cut into bytes
#   terminfo        compiled terminfo entries, and their key strings in the decoder
#   window_source   window sources: parse, write, parse again, the same window
#   key_script      key scripts
# Each target's harness (tests/.../*_fuzz_harness.h) says what it checks; its regression set is
# kept in the repository and replayed by the suite.
#   scripts/fuzz.sh TARGET [seconds]  fuzz for that long (default 60), starting from the target's
#                                     regression set and what earlier runs found
#                                     (build/fuzz/corpus-TARGET, where new inputs go); a crash or
#                                     a broken check is written to build/fuzz/crash-<hash>
#   scripts/fuzz.sh TARGET keep       add to the regression set the inputs of the earlier runs that
#                                     reach code the set does not, fewest first (libFuzzer's
#                                     merge), named found-<hash>; commit them
#   scripts/fuzz.sh list              the targets and their regression sets
#   scripts/fuzz.sh [seconds|keep]    the window images, as before there were several targets
# A crash, once fixed, belongs in the set as well: copy it there as found-<what it caught>.
set -euo pipefail
cd "$(dirname "$0")/.."

# target, regression set, longest input
targets=(
  "window_image tests/windows/fuzz_corpus 9000"
  "key_decoder tests/frontends/terminal/key_decoder_fuzz_corpus 4096"
  "terminfo tests/frontends/terminal/terminfo_fuzz_corpus 8192"
  "window_source tests/windows/window_source_fuzz_corpus 6000"
  "key_script tests/frontends/key_script_fuzz_corpus 2048"
)

usage() {
  echo "usage: scripts/fuzz.sh TARGET [seconds|keep] | list" >&2
  exit 2
}

if [ "${1:-}" = "list" ]; then
  printf '%s\n' "${targets[@]}" | awk '{ printf "%-14s %s\n", $1, $2 }'
  exit 0
fi
target=window_image
if [ $# -gt 0 ] && ! [[ "$1" =~ ^([0-9]+|keep)$ ]]; then
  target="$1"
  shift
fi
set_dir="" max_len=""
for t in "${targets[@]}"; do
  read -r name dir len <<<"$t"
  if [ "$name" = "$target" ]; then set_dir="$dir" max_len="$len"; fi
done
[ -n "$set_dir" ] || { echo "scripts/fuzz.sh: no target '$target' (scripts/fuzz.sh list)" >&2; usage; }
what="${1:-60}"
[[ "$what" =~ ^([0-9]+|keep)$ ]] || usage

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -g -O1"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DBUILD_TESTING=OFF -DQX_WERROR=OFF >/dev/null
cmake --build build/fuzz --target qx_toolkit qx_frontend_factory
binary="build/fuzz/${target}_fuzz"
# The layers' libraries in a group: the platform still links the headless front end back.
clang++ -std=c++20 $flags -fsanitize=fuzzer -Ibuild/fuzz/include/all -Ibuild/fuzz/include/configured -Itests -Ibuild/fuzz/generated \
  "fuzz/${target}_fuzz.cpp" -Wl,--start-group build/fuzz/libqx_*.a -Wl,--end-group \
  -lz $(pkg-config --libs sdl2 2>/dev/null) -o "$binary"
corpus="build/fuzz/corpus-$target"
mkdir -p "$corpus" "$set_dir"
if [ "$what" = "keep" ]; then
  # Judged by the code an input reaches, not by how often (-use_counters=0): a few inputs
  # rather than hundreds.
  "$binary" -merge=1 -use_counters=0 -max_len="$max_len" "$set_dir" "$corpus"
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
"$binary" -max_total_time="$what" -max_len="$max_len" -artifact_prefix=build/fuzz/ \
  -print_final_stats=1 "$corpus" "$set_dir"
