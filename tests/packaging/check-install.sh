#!/usr/bin/env bash
# check-install.sh <cmake> <cpack> <build dir> <work dir> <version>
#
# Installs the build into a scratch prefix and packs it with CPack as a
# Debian package; both must hold exactly the launcher's files, the package
# must depend on the shared libraries the launcher links (as dpkg-shlibdeps
# found them) and on a font with Chinese glyphs, and only on packages this
# Debian knows, and the launcher
# unpacked from it must run (--version, without a display). The manual page
# must render without a warning and say what --help says: each option, the
# setting with the build's default, each exit status.
set -euo pipefail
cmake=$1 cpack=$2 build=$3 work=$4 version=$5

for tool in dpkg-deb dpkg-shlibdeps man; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (Debian package dpkg-dev or man-db)"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

expected="bin/varnek
lib/varnek/varnek-webkit.so
share/applications/varnek.desktop
share/icons/hicolor/16x16/apps/varnek.png
share/icons/hicolor/256x256/apps/varnek.png
share/icons/hicolor/32x32/apps/varnek.png
share/icons/hicolor/48x48/apps/varnek.png
share/man/man1/varnek.1.gz
share/metainfo/org.varnek.launcher.metainfo.xml"

check_version() {
  local out
  out=$(env -i "$1" --version) || fail "$1 --version ended with $?"
  [ "$out" = "varnek (Quorvane micro client) $version" ] || fail "$1 --version printed: $out"
}

# One section of the rendered page: from its heading to the next one.
man_section() {
  awk -v name="$2" '/^[A-Z]/ { on = ($0 == name); next } on' <<<"$1"
}

check_man_page() {
  local page=$1 launcher=$2 rendered warnings help
  warnings=$(MANWIDTH=100 LC_ALL=C.UTF-8 man --warnings --nh --nj -l "$page" 2>&1 >/dev/null) ||
    fail "man -l $page ended with $?"
  [ -z "$warnings" ] || fail "man -l $page warns:"$'\n'"$warnings"
  rendered=$(MANWIDTH=100 LC_ALL=C.UTF-8 man --nh --nj -l "$page")
  help=$(env -i "$launcher" --help)
  grep -qxF "varnek - the Quorvane micro client" <<<"$(man_section "$rendered" NAME | sed 's/^ *//')" ||
    fail "the manual page's NAME line is not the launcher's"
  grep -qF "varnek $version" <<<"$rendered" || fail "the manual page does not give version $version"
  local options statuses default
  options=$(grep -oE '^  --[a-z-]+' <<<"$help" | tr -d ' ')
  [ -n "$options" ] || fail "--help lists no options:"$'\n'"$help"
  for option in $options; do
    grep -qE "^ +$option( |$)" <<<"$(man_section "$rendered" OPTIONS)" ||
      fail "the manual page's OPTIONS lack $option"
  done
  default=$(sed -n 's/.*Unset or empty: \(.*\)\.$/\1/p' <<<"$help")
  [ -n "$default" ] || fail "--help gives no default host:"$'\n'"$help"
  grep -qF "$default" <<<"$(man_section "$rendered" ENVIRONMENT)" ||
    fail "the manual page's ENVIRONMENT does not give the default host $default"
  statuses=$(sed -n '/^Exit status:/,$p' <<<"$help" | grep -oE '\b[0-9]+\b')
  [ -n "$statuses" ] || fail "--help gives no exit statuses:"$'\n'"$help"
  for status in $statuses; do
    grep -qE "^ +$status( |$)" <<<"$(man_section "$rendered" "EXIT STATUS")" ||
      fail "the manual page's EXIT STATUS lacks $status"
  done
  for path in '$XDG_DATA_HOME/varnek/cookies.sqlite' '$XDG_CACHE_HOME/varnek/'; do
    grep -qF "$path" <<<"$(man_section "$rendered" FILES)" || fail "the manual page's FILES lack $path"
  done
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
check_man_page "$work/stage/share/man/man1/varnek.1.gz" "$work/stage/bin/varnek"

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
check_man_page "$work/root/usr/share/man/man1/varnek.1.gz" "$work/root/usr/bin/varnek"
echo "OK: $deb"
