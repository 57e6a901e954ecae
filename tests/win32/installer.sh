#!/usr/bin/env bash
# The Windows installer under Wine, in a prefix of its own:
#
#   installer.sh <installer.exe> <program folder under drive_c> <prefix template>
#
# A silent install puts varnek.exe into the program folder, where it runs,
# with a Start-menu entry for it and an uninstaller listed among the
# installed programs; the silent uninstall removes the folder, the entry and
# the listing again.
set -euo pipefail
installer=$1
folder=$2
template=$3
deadline_seconds=${VARNEK_WINE_DEADLINE:-120}

[[ -f $installer ]] || { echo "FAIL: no installer $installer; build the tree's package target first" >&2; exit 1; }
work=$(mktemp -d)
cleanup() {
  WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
. "$(dirname "$0")/WinePrefixCopy.sh"
copy_wine_prefix "$template" "$work/prefix"
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all

wine "$installer" /S
program=$WINEPREFIX/drive_c/$folder
[[ -f $program/varnek.exe ]] || fail "no varnek.exe in $folder"
[[ -f $program/Uninstall.exe ]] || fail "no uninstaller in $folder"
version=$(wine "$program/varnek.exe" --version | tr -d '\r')
[[ $version == "varnek (Quorvane micro client) 1.0.0.1" ]] || fail "the installed launcher says '$version'"

# The entry sits in the Start menu of all users or of the installing one.
entries() { find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/Varnek/*' -name '*.lnk' -printf '%f\n' | sort; }
[[ $(entries) == *"Quorvane micro client.lnk"* ]] || fail "no Start-menu entry (found: $(entries | tr '\n' ' '))"

# Listed among the installed programs, with its uninstaller.
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnek'
listed() { wine reg query "$uninstall_key" /reg:32 2>/dev/null || wine reg query "$uninstall_key" /reg:64 2>/dev/null; }
listing=$(listed | tr -d '\r') || fail "not listed among the installed programs"
[[ $listing == *"DisplayName    REG_SZ    Varnek, the Quorvane micro client"* ]] || fail "listed as: $listing"
[[ $listing == *"UninstallString    REG_SZ    \"C:\\${folder//\//\\}\\Uninstall.exe\""* ]] ||
  fail "its uninstaller is listed as: $listing"

# The uninstaller copies itself away and returns at once; its work shows
# when the folder has gone.
wine "$program/Uninstall.exe" /S
end=$((SECONDS + deadline_seconds))
while [[ -e $program/varnek.exe || -n $(entries) ]] || listed >/dev/null; do
  ((SECONDS < end)) || fail "the uninstaller left $(ls "$program" 2>/dev/null | tr '\n' ' ') $(entries | tr '\n' ' ')"
  sleep 0.2
done
echo "PASS: installer"
