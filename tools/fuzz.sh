#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer and UBSan) and runs each
# over its corpus in tests/fuzz/corpus/<target> for SECONDS (default 10). A crash, a sanitizer
# report or a fault a target checks fails the run; the input is kept in build/fuzz/crashes/.
#
#   tools/fuzz.sh            a short run, 10 s a target (./test only replays the corpus)
#   tools/fuzz.sh 900 keep   a longer run that adds the new inputs it finds to the corpus
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
seconds=${1:-10}
keep=${2:-}
cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFOURTEEN_FUZZ=ON \
  -DBUILD_TESTING=OFF >/dev/null
cmake --build build/fuzz -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target fuzz_targets
mkdir -p build/fuzz/crashes
passed=0 failed=0
for exe in build/fuzz/fuzz_*; do
  [ -x "$exe" ] || continue
  name=${exe##*/fuzz_}
  corpus=tests/fuzz/corpus/$name
  mkdir -p "$corpus"
  # New inputs go to a scratch folder unless asked to keep them; the corpus is read either way.
  if [ "$keep" = keep ]; then found=$corpus; else found=$(mktemp -d); fi
  if "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=0 \
      -artifact_prefix="build/fuzz/crashes/$name-" "$found" "$corpus" >"build/fuzz/$name.log" 2>&1; then
    passed=$((passed + 1)); echo "fuzz $name: ok (${seconds}s)"
  else
    failed=$((failed + 1)); echo "fuzz $name: FAILED, see build/fuzz/$name.log"; tail -n 30 "build/fuzz/$name.log"
  fi
  [ "$keep" = keep ] || rm -rf "$found"
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
