#!/usr/bin/env bash
# Installs the built game into a fresh prefix and starts the installed copy headless: it must find
# its data in the prefix (not in the source tree) and draw its first frames.
set -euo pipefail
build=$1
cmake=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
for f in bin/fourteen share/fourteen/scenes/1.json share/fourteen/En-en.json \
         share/applications/fourteen.desktop share/icons/hicolor/scalable/apps/fourteen.svg; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
grep -qx "Exec=fourteen" "$prefix/share/applications/fourteen.desktop"
grep -qx "Icon=fourteen" "$prefix/share/applications/fourteen.desktop"
"$prefix/bin/fourteen" --headless --frames 200 --seed 5 --save-dir "$prefix/save" --screenshot "$prefix/shot.png"
grep -q "data folder $prefix/share/fourteen\$" "$prefix/save/fourteen.log" ||
  { echo "the installed game did not use its installed data:" >&2; grep "data folder" "$prefix/save/fourteen.log" >&2; exit 1; }
[ -s "$prefix/shot.png" ] || { echo "no screenshot" >&2; exit 1; }
echo "installed and ran from $prefix"
