#!/usr/bin/env bash
# Makes a Wine of Rowlink's own in FOLDER, in which the tests run the Windows
# programs of both widths, and prints nothing else but its result:
#   scripts/wine/setup.sh FOLDER
# FOLDER/wine64 PROGRAM.exe ... and FOLDER/wine32 PROGRAM.exe ... run a
# program; FOLDER/wineserver is their server. All share one prefix,
# FOLDER/prefix (a 64-bit one that runs 32-bit programs too).
#
# Debian's Wine runs 32-bit programs with its 32-bit loader, an i386 Linux
# program. Where the kernel runs i386 code, that loader is used as it is.
# Where it does not (some virtual machines), the loader runs under
# qemu-i386, with qemu-wine-shim.so preloaded, which mends the three ways in
# which qemu-user differs from a real i386 kernel for Wine (see its source).
# Nothing outside FOLDER is changed; the loaders are copies, because Wine
# looks for its other loader in the folder of the one that runs.
# Needs: wine wine64 wine32:i386, and where i386 code does not run, qemu-user
# and gcc-multilib (scripts/test-builds.sh installs them).
set -euo pipefail
here=$(dirname "$(realpath "$0")")
dir=$(realpath -m "${1:?usage: $0 FOLDER}")
u64=/usr/lib/x86_64-linux-gnu/wine
u32=/usr/lib/i386-linux-gnu/wine

# A folder made before is used again when it was made for this machine.
# (scripts/test-builds.sh may have told the kernel to start i386 programs
# under qemu: then they start, but not natively.)
native=yes
if grep -qx enabled /proc/sys/fs/binfmt_misc/rowlink-i386 2>/dev/null ||
   ! /usr/lib/wine/wine --version >/dev/null 2>&1; then
  native=no
fi
if [ -f "$dir/.made" ] && [ "$(cat "$dir/.made")" = "native=$native" ] &&
   [ -d "$dir/prefix/drive_c/windows/syswow64" ]; then
  echo "Wine in $dir (native i386: $native)"
  exit 0
fi
if [ -e "$dir" ]; then
  [ -f "$dir/.made" ] || { echo "$dir was not made by $0; not touching it" >&2; exit 1; }
  "$dir/wineserver" -k 2>/dev/null || true
  rm -rf "$dir"
fi
mkdir -p "$dir/lib/wine" "$dir/lib/x86_64-linux-gnu/wine" "$dir/lib/i386-linux-gnu/wine" "$dir/share"
cp /usr/lib/wine/wine64 /usr/lib/wine/wineserver64 "$dir/lib/wine/"
cp -a "$u64/x86_64-unix" "$dir/lib/x86_64-linux-gnu/wine/"
cp -a "$u32/i386-unix" "$dir/lib/i386-linux-gnu/wine/"
ln -s "$u64/x86_64-windows" "$dir/lib/x86_64-linux-gnu/wine/x86_64-windows"
ln -s "$u32/i386-windows" "$dir/lib/x86_64-linux-gnu/wine/i386-windows"
ln -s "$u32/i386-windows" "$dir/lib/i386-linux-gnu/wine/i386-windows"
ln -s /usr/share/wine "$dir/share/wine"

debugger=""
if [ $native = yes ]; then
  cp /usr/lib/wine/wine "$dir/lib/wine/wine"
else
  cp /usr/lib/wine/wine "$dir/lib/wine/wine32"
  gcc -m32 -O2 -Wall -shared -fPIC -o "$dir/lib/wine/qemu-wine-shim.so" \
    "$here/qemu-wine-shim.c" -ldl -lpthread
  # What Wine starts for a 32-bit program. -0 hands the loader this script's
  # name, so that the 32-bit side starts its own children through it too.
  cat >"$dir/lib/wine/wine" <<EOS
#!/bin/sh
export WINELOADERNOEXEC=1
exec /usr/bin/qemu-i386 -0 "$dir/lib/wine/wine" -E LD_PRELOAD="$dir/lib/wine/qemu-wine-shim.so" "$dir/lib/wine/wine32" "\$@"
EOS
  chmod +x "$dir/lib/wine/wine"
  # Wine's debugger hangs under qemu when a 32-bit program crashes; without
  # it the crash just ends the program.
  debugger=";winedbg.exe=d"
fi

for width in 32 64; do
  loader=wine
  extra=$debugger
  [ $width = 64 ] && loader=wine64 && extra=""
  cat >"$dir/wine$width" <<EOS
#!/bin/sh
export WINEPREFIX="$dir/prefix"
export WINESERVER="$dir/lib/wine/wineserver64"
export WINEDEBUG="\${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="\${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d$extra}"
exec "$dir/lib/wine/$loader" "\$@"
EOS
  chmod +x "$dir/wine$width"
done
cat >"$dir/wineserver" <<EOS
#!/bin/sh
export WINEPREFIX="$dir/prefix"
exec "$dir/lib/wine/wineserver64" "\$@"
EOS
chmod +x "$dir/wineserver"

# wineboot fills syswow64 by starting the 32-bit rundll32.
if ! timeout 600 "$dir/wine64" wineboot --init >"$dir/wineboot.log" 2>&1 </dev/null; then
  cat "$dir/wineboot.log" >&2
  echo "Wine could not set up its prefix in $dir" >&2
  exit 1
fi
"$dir/wineserver" -w
count=$(find "$dir/prefix/drive_c/windows/syswow64" -maxdepth 1 | wc -l)
if [ "$count" -lt 100 ]; then
  echo "Wine's 32-bit half is missing in $dir ($count files in syswow64); see $dir/wineboot.log" >&2
  exit 1
fi
echo "native=$native" >"$dir/.made"
echo "Wine in $dir (native i386: $native)"
