#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the launcher need,
# asking apt-get only for those that are missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  llvm                       # llvm-rc, the resource compiler
  clang libclang-rt-dev      # the fuzzing tree: clang with libFuzzer and the sanitizer runtimes
  libgtest-dev libgmock-dev libbenchmark-dev
  libpixman-1-dev            # the region benchmark's yardstick
  libcairo2-dev libpango1.0-dev
  fonts-dejavu-core fonts-wqy-microhei
  libtinyxml2-dev            # manifest checks in the resource tests
  libcpp-httplib-dev         # the demo operator site and the end-to-end tests' server
  libgtk-3-dev libwebkit2gtk-4.1-dev
  libsqlite3-dev             # checking the engine's cookie store before it opens it
  libegl-dev                 # the UI process loads its (empty) EGL vendor list itself
  xvfb xauth xdotool imagemagick
  openbox wmctrl x11-utils   # the end-to-end tests run under a window manager too (xprop reads its states)
  desktop-file-utils appstream  # validating the desktop entry and the AppStream metadata
  man-db                     # the packaging test renders the manual page with man -l
  clang-format               # tools/check-format.sh
  clang-tidy                 # tools/check-tidy.sh
  weston xwayland            # the end-to-end tests under a Wayland compositor (x11-utils: xwininfo)
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils  # the end-to-end case on two monitors (xrandr lays them out)
  # The Windows trees: the mingw-w64 cross compilers (their -posix variants),
  # GoogleTest's sources built for Windows, llvm-cvtres (in llvm), CPack's
  # NSIS installer, and Wine to run the Windows tests.
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix googletest nsis
  wine wine64
  pulseaudio pulseaudio-utils gstreamer1.0-plugins-good  # the game-sound case: a private sound server with a null sink (pactl, parec); the engine plays through pulsesink
  dbus-daemon                # the download notice as a desktop notification: a private session bus for a stand-in service
)

"$(dirname "$0")/apt-install-missing.sh" "${packages[@]}"

# The 32-bit Windows build runs under the 32-bit Wine, which comes from the
# i386 architecture: added (with a fresh package list) only when missing.
if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'; then
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
  fi
  "$(dirname "$0")/apt-install-missing.sh" wine32:i386
fi

# What Wine loads when it finds it (X extensions for its windows, fonts,
# TLS, sound, OpenGL): apt recommends these and the tests under Wine ran
# with them, but the line above installs without recommends.
wine_libraries=(libcups2 libdbus-1-3 libgl1 libgnutls30 libgssapi-krb5-2 libkrb5-3 libodbc2 libosmesa6 libsdl2-2.0-0
  libv4l-0 libvulkan1 libxcomposite1 libxcursor1 libxfixes3 libxi6 libxinerama1 libxrandr2 libxrender1 libxxf86vm1
  libgl1-mesa-dri libasound2-plugins gstreamer1.0-plugins-good)
"$(dirname "$0")/apt-install-missing.sh" fonts-liberation fonts-wine "${wine_libraries[@]}" "${wine_libraries[@]/%/:i386}"
