#!/usr/bin/env bash
# Builds every package of Rowlink into dist/, installing what it needs:
#   scripts/package.sh             its own Release builds, in build-package/
#   scripts/package.sh --reuse     the Windows packages from build-win64/ and
#                                  build-win32/ as scripts/test-builds.sh made
#                                  them (rebuilding only what changed)
#   scripts/package.sh --windows   only the Windows packages (with or
#                                  without --reuse)
# In the environment, ROWLINK_DIST names another folder for the packages,
# and ROWLINK_WIN64_BUILD and ROWLINK_WIN32_BUILD other folders for the
# Windows builds (with --reuse, builds that their presets configured there,
# as cmake --preset win64 -B FOLDER does); relative ones are in the project.
# dist/ then holds:
#   rowlink_VERSION_amd64.deb          the Debian package (64-bit Linux)
#   rowlink-VERSION-win64-setup.exe    the installer for 64-bit Windows
#   rowlink-VERSION-win32-setup.exe    the installer for 32-bit Windows
#   rowlink-VERSION-win64.zip          the portable program for 64-bit Windows
#   rowlink-VERSION-win32.zip          the same for 32-bit Windows
#   sizes.md                           each package's size, measured, as a table
# The version is the one project() sets in CMakeLists.txt.
set -euo pipefail
cd "$(dirname "$0")/.."

reuse=no
debian=yes
for option in "$@"; do
  case $option in
    --reuse) reuse=yes ;;
    --windows) debian=no ;;
    *) echo "usage: $0 [--reuse] [--windows]" >&2; exit 2 ;;
  esac
done
dist=${ROWLINK_DIST:-dist}

# dpkg-dev: the compiler flags of Debian packages and the library
# dependencies (dpkg-shlibdeps, which needs file); nsis: the Windows installers.
bash scripts/setup.sh dpkg-dev file nsis g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix

rm -rf "$dist"
mkdir -p "$dist"

# The Debian package, hardened as Debian builds its own, for /usr. Only the
# program and what it installs is built.
if [ $debian = yes ]; then
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cmake --preset linux64 -B build-package/linux -DROWLINK_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
  # The program builds its window module with it.
  cmake --build build-package/linux --target rowlink compressed_documents
  (cd build-package/linux && cpack -G DEB >/dev/null)
  cp build-package/linux/rowlink_*.deb "$dist"/
fi

# For each Windows width the zip and the installer, from one build.
for width in 64 32; do
  folder=ROWLINK_WIN${width}_BUILD
  if [ $reuse = yes ]; then
    dir=${!folder:-build-win$width}
    cmake --build "$dir"
  else
    dir=${!folder:-build-package/win$width}
    # The preset's build (CMakePresets.json) without its tests.
    cmake --preset win$width -B "$dir" -DROWLINK_BUILD_TESTS=OFF \
      -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
    cmake --build "$dir" --target rowlink
  fi
  (cd "$dir" && cpack >/dev/null)
  cp "$dir"/rowlink-*-win$width.zip "$dir"/rowlink-*-win$width-setup.exe "$dist"/
done

# The table of sizes that the README's table of packages would give, as
# measured here: each package in kB (1000 bytes, rounded), and the Debian
# package's installed size as dpkg states it.
{
  echo "| package | size |"
  echo "|---|---|"
  for package in "$dist"/*; do
    [ "$package" != "$dist/sizes.md" ] || continue
    kb=$(( ($(stat -c %s "$package") + 500) / 1000 ))
    installed=""
    if [[ $package == *.deb ]]; then
      installed=" ($(dpkg-deb -f "$package" Installed-Size) kB installed)"
    fi
    echo "| \`$(basename "$package")\` | $kb kB$installed |"
  done
} >"$dist/sizes.md"
echo "Packages in $dist/:"
ls -l "$dist"/
cat "$dist/sizes.md"
