#!/usr/bin/env bash
# check-install.sh <cmake> <cpack> <build dir> <work dir> <version>
#
# Installs the build into a scratch prefix and packs it with CPack as a
# Debian package; both must hold exactly the launcher's files, the package
# must depend on the shared libraries the launcher links (as dpkg-shlibdeps
# found them) and on a font with Chinese glyphs, and only on packages this
# Debian knows, and the launcher
# unpacked from it must run (--version, without a display).
set -euo pipefail
cmake=$1 cpack=$2 build=$3 work=$4 version=$5

for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (Debian package dpkg-dev)"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

expected="bin/varnek
share/applications/varnek.desktop
share/icons/hicolor/16x16/apps/varnek.png
share/icons/hicolor/256x256/apps/varnek.png
share/icons/hicolor/32x32/apps/varnek.png
share/icons/hicolor/48x48/apps/varnek.png
share/metainfo/org.varnek.launcher.metainfo.xml"

check_version() {
  local out
  out=$(env -i "$1" --version) || fail "$1 --version ended with $?"
  [ "$out" = "varnek (Quorvane micro client) $version" ] || fail "$1 --version printed: $out"
}

# The install, as cmake --install does it, but with its manifest in the work
# folder: the test writes nothing into the build tree.
sed "s|\"$build/\${CMAKE_INSTALL_MANIFEST}\"|\"$work/\${CMAKE_INSTALL_MANIFEST}\"|" \
  "$build/cmake_install.cmake" >"$work/cmake_install.cmake"
grep -qF "\"$work/\${CMAKE_INSTALL_MANIFEST}\"" "$work/cmake_install.cmake" ||
  fail "the install script writes its manifest somewhere unexpected"
"$cmake" -DCMAKE_INSTALL_PREFIX="$work/stage" -P "$work/cmake_install.cmake" >/dev/null
installed=$(cd "$work/stage" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "the install tree holds:"$'\n'"$installed"
check_version "$work/stage/bin/varnek"

# Each icon has the size of its folder.
for size in 16 32 48 256; do
  header=$(od -An -tu1 -j16 -N8 "$work/stage/share/icons/hicolor/${size}x${size}/apps/varnek.png" | tr -s ' ')
  want=" 0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))"
  [ "$header" = "$want" ] || fail "the ${size}x${size} icon's PNG header says$header"
done

# The package, from that install tree: CPack's own install would build the
# tree's preinstall target first, beside whatever else runs in it.
"$cpack" --config "$build/CPackConfig.cmake" -B "$work/package" -D CPACK_INSTALL_CMAKE_PROJECTS= \
  -D "CPACK_INSTALLED_DIRECTORIES=$work/stage;/usr" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack ended with an error"; }
deb=$(ls "$work"/package/varnek_"$version"_*.deb)
packed=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | LC_ALL=C sort)
[ "$packed" = "$expected" ] || fail "the package holds:"$'\n'"$packed"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
names=$(sed 's/([^)]*)//g; s/[,|]/ /g' <<<"$depends" | tr -s ' ' '\n')
for lib in libc6 libgtk-3-0 libwebkit2gtk-4.1-0 libcairo2 libpango-1.0-0 libstdc++6 fonts-wqy-microhei; do
  grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib"
done
# Each dependency, or one of its alternatives, is a package this Debian has
# installed or can install.
known() {
  dpkg-query -W "$1" >/dev/null 2>&1 || apt-cache show --no-all-versions "$1" >/dev/null 2>&1
}
IFS=',' read -ra groups <<<"$depends"
for group in "${groups[@]}"; do
  found=
  for name in $(sed 's/([^)]*)//g; s/|/ /g' <<<"$group"); do
    if known "$name"; then found=$name; break; fi
  done
  [ -n "$found" ] || fail "no package of \"$group\" is known to this Debian"
done

dpkg-deb -x "$deb" "$work/root"
check_version "$work/root/usr/bin/varnek"
echo "OK: $deb"
