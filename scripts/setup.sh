#!/usr/bin/env bash
# Installs, on Debian, the packages that building and testing Rowlink needs,
# when they are missing. Safe to run again: it installs nothing twice.
set -euo pipefail

packages=(cmake g++ ninja-build libgtest-dev qt6-base-dev libgl-dev xvfb xauth fonts-dejavu-core fonts-liberation2)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing ${missing[*]} ..."
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
