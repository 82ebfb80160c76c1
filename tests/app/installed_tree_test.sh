#!/usr/bin/env bash
# `cmake --install` lays the game out as a desktop expects (bin/, share/quenfold/ with the content and
# its manifest, the menu entry, the icons and the metainfo); the installed tree, moved somewhere else
# as an unpacked package would be, still finds its own content beside its executable (not the source
# tree's) and draws the menu offscreen.
#   installed_tree_test.sh BUILD_DIR
set -euo pipefail

build=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAILED: $*"
  cat "$work/log" 2>/dev/null || true
  exit 1
}

cmake --install "$build" --prefix "$work/prefix" >"$work/log" 2>&1 || fail "cmake --install"
for f in bin/quenfold share/quenfold/content/build.json share/quenfold/content_manifest.json \
  share/applications/org.quenfold.Quenfold.desktop share/metainfo/org.quenfold.Quenfold.metainfo.xml \
  share/icons/hicolor/scalable/apps/org.quenfold.Quenfold.svg \
  share/icons/hicolor/48x48/apps/org.quenfold.Quenfold.png share/icons/hicolor/256x256/apps/org.quenfold.Quenfold.png; do
  [ -e "$work/prefix/$f" ] || fail "not installed: $f"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$work/prefix/share/applications/org.quenfold.Quenfold.desktop" >"$work/log" 2>&1 ||
    fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$work/prefix/share/metainfo/org.quenfold.Quenfold.metainfo.xml" >"$work/log" 2>&1 ||
    fail "appstreamcli validate"
fi

mv "$work/prefix" "$work/moved"
mkdir "$work/cwd"
cd "$work/cwd"
env -u DISPLAY -u QUENFOLD_DATA_DIR "$work/moved/bin/quenfold" --screenshot shot.png --after 0.5 >"$work/log" 2>&1 ||
  fail "the installed game ended with status $?"
grep -q "content: $work/moved/share/quenfold/content" "$work/log" || fail "the moved tree's content was not used"
grep -q "error" "$work/log" && fail "the installed game logged an error"
[ -s shot.png ] || fail "no screenshot"
echo "PASSED: the installed tree runs from wherever it is"
