#!/usr/bin/env bash
# Builds the game's .deb, checks its desktop entry and AppStream metainfo, unpacks the package into a
# scratch root (dpkg -x: no root needed, nothing touches the system) and starts the game from there,
# offscreen, to a screenshot. The game must find its content beside its own executable in the
# unpacked tree, not in this source tree.
#   bash tools/package_deb.sh [OUT_DIR]     (default OUT_DIR: build/package)
# Leaves OUT_DIR/quenfold_*.deb and OUT_DIR/installed_menu.png; look at the picture.
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/package}")"
build="$out/build"
root="$out/root"
mkdir -p "$out"

# A build of the game alone, for the prefix the package installs to (optimised as the default build;
# CPack strips it).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DQUENFOLD_BUILD_TESTS=OFF -DQUENFOLD_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target quenfold
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb="$(ls -t "$out"/quenfold_*.deb | head -n 1)"
echo "package: $deb"
dpkg-deb --field "$deb" Depends Recommends

# Only runtime packages: a build dependency in Depends would pull a compiler onto a child's tablet.
if dpkg-deb --field "$deb" Depends | grep -Eq -- '-dev\b'; then
  echo "package: a -dev package among the dependencies" >&2
  exit 1
fi

rm -rf "$root"
dpkg -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/org.quenfold.Quenfold.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.quenfold.Quenfold.metainfo.xml"
for size in 32 48 64 128 256 512; do
  test -f "$root/usr/share/icons/hicolor/${size}x${size}/apps/org.quenfold.Quenfold.png"
done
test -f "$root/usr/share/icons/hicolor/scalable/apps/org.quenfold.Quenfold.svg"

# The unpacked game, from a working folder of its own, so nothing is found by accident relative to
# this source tree.
shot="$out/installed_menu.png"
rm -f "$shot"
log="$out/installed_run.log"
(cd "$out" && "$root/usr/bin/quenfold" --screenshot "$shot" --after 1) >"$log" 2>&1 || {
  cat "$log" >&2
  exit 1
}
if ! grep -q "$root/usr/share/quenfold/content" "$log"; then
  echo "package: the unpacked game did not read its own content:" >&2
  cat "$log" >&2
  exit 1
fi
test -s "$shot"
echo "package: the unpacked game drew $shot"
