#!/usr/bin/env bash
# Regenerates docs/screens/: every screen of tools/screens/*.txt shot by the game itself (headless,
# through its own script), in both languages, a light and a dark theme, and a tall and a wide
# window, with the index page docs/screens/index.md.
#   tools/screens.sh            # builds the release game if needed, then shoots every screen
#   tools/screens.sh heart      # only the screens whose names start with "heart"
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${FOURTEEN:-}" ]; then
  tools/deps.sh
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
  cmake --build build/release -j"${JOBS:-4}" --target fourteen
  FOURTEEN=build/release/fourteen
fi
exec python3 tools/screens.py "$FOURTEEN" "$@"
