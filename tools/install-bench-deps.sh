#!/usr/bin/env bash
# Installs the peers the whole-process benchmark runs beside the launcher
# (bench_desktop_startup --peers): Chromium for its app mode and WebKitGTK's
# MiniBrowser, asking apt-get only for what is missing. Not part of the
# test command; the benchmark skips a peer that is not installed.
set -euo pipefail

packages=(
  chromium                   # chromium --app=URL
  libwebkit2gtk-4.1-0        # its libexec holds MiniBrowser
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
