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

"$(dirname "$0")/apt-install-missing.sh" "${packages[@]}"
