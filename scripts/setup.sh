#!/usr/bin/env bash
# Installs, on Debian, what building and testing Rowlink needs, when it is
# missing, and any further packages named on the command line:
#   scripts/setup.sh                   the build, the tests and the window
#   scripts/setup.sh clang wine64 ...  those too
# A package for another architecture (name:i386) adds that architecture
# first. Safe to run again: it installs nothing twice. Every other script
# installs through this one.
set -euo pipefail

# bindfs: a FUSE file system without unnamed files, for the tests of the
# named unfinished network.
packages=(cmake g++ ninja-build libgtest-dev qt6-base-dev libgl-dev xvfb xauth
          fonts-dejavu-core fonts-liberation2 bindfs "$@")

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
((${#missing[@]} > 0)) || exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
for package in "${missing[@]}"; do
  if [[ $package == *:* ]]; then
    architecture=${package#*:}
    dpkg --print-foreign-architectures | grep -qx "$architecture" ||
      $sudo dpkg --add-architecture "$architecture"
  fi
done
echo "Installing ${missing[*]} ..."
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
