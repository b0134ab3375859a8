#!/usr/bin/env bash
# Builds and tests every build this machine can make, and shows that they
# all give the same network file bytes for the same input and parameters:
#   build/        the normal 64-bit Linux build (scripts/test.sh)
#   build-32/     32-bit Linux (-m32): the engine, the batch program, the window,
#                 all their tests, against Debian's i386 Qt
#   build-win64/  64-bit Windows (mingw-w64): the same with the Win32 window,
#                 tests under Wine on a virtual X display
#   build-win32/  32-bit Windows (mingw-w64): the same, under 32-bit Wine
# It installs what is missing: g++-multilib, Qt for i386, the mingw-w64
# compilers, and Wine for both widths (the i386 architecture is added for
# the 32-bit packages; they install beside the 64-bit ones). On a machine
# whose kernel runs no 32-bit code, the 32-bit programs (the Linux ones and
# 32-bit Wine) run under qemu-i386, which it installs too.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/test.sh

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
bash scripts/setup.sh g++-multilib qt6-base-dev:i386 libgl-dev:i386 g++-mingw-w64-x86-64-posix \
  g++-mingw-w64-i686-posix wine wine64 wine32:i386

# Some machines (virtual ones, mostly) run no 32-bit x86 code at all: their
# kernel refuses i386 programs. There the kernel is told to start every i386
# program under qemu-i386 (binfmt_misc; the registration lasts until the
# machine restarts), so that the 32-bit tests, and the programs they start,
# run as they would natively, only slower.
mkdir -p build-32
printf 'int main(void) { return 0; }\n' >build-32/i386-probe.c
gcc -m32 build-32/i386-probe.c -o build-32/i386-probe
if ! build-32/i386-probe 2>/dev/null; then
  echo "This machine's kernel runs no 32-bit code; the 32-bit programs run under qemu-i386."
  bash scripts/setup.sh qemu-user
  binfmt=/proc/sys/fs/binfmt_misc
  [ -e "$binfmt/register" ] || $sudo mount -t binfmt_misc binfmt_misc "$binfmt"
  if [ -e "$binfmt/rowlink-i386" ]; then
    echo 1 | $sudo tee "$binfmt/rowlink-i386" >/dev/null
  else
    # The ELF header of an i386 program; F: qemu is opened now, once.
    magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    printf ':rowlink-i386:M::%s:%s:/usr/bin/qemu-i386:F' "$magic" "$mask" | $sudo tee "$binfmt/register" >/dev/null
  fi
  build-32/i386-probe || { echo "32-bit programs cannot be run on this machine"; exit 1; }
fi

# A Wine of our own for both widths (scripts/wine/setup.sh), made once.
wine_dir="$PWD/build-wine/wine"
bash scripts/wine/setup.sh "$wine_dir"
# One Wine server for the whole script, so that no start of a test waits for
# one; its output goes nowhere, or a reader of this script's output would
# wait for the server to end.
"$wine_dir/wineserver" -p >/dev/null 2>&1 </dev/null || true
trap '"$wine_dir/wineserver" -k >/dev/null 2>&1 || true' EXIT
# When two programs are the first that a fresh Wine server starts (two test
# listings in the build, two tests at once), one of them can hang in Wine's
# own start-up; a program of each width started alone first avoids that.
timeout 300 "$wine_dir/wine64" cmd /c exit >/dev/null 2>&1 </dev/null
timeout 300 "$wine_dir/wine32" 'C:\windows\syswow64\cmd.exe' /c exit >/dev/null 2>&1 </dev/null
# The window tests at other densities set the prefix's density for their
# run and set it back; one killed on its time-out could not, so every run
# starts at the default density.
timeout 300 "$wine_dir/wine64" reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f \
  >/dev/null 2>&1 </dev/null || true

# Each build as its preset (CMakePresets.json) describes it: GoogleTest
# built from Debian's sources, as its installed library is 64-bit Linux
# only; the 32-bit Linux build against the i386 libraries; the Windows
# builds with the window too (its Win32 view), as the programs users get,
# and their tests under our Wine.
cmake --preset linux32 >/dev/null
cmake --preset win64 -DROWLINK_WINE="$wine_dir/wine64" >/dev/null
cmake --preset win32 -DROWLINK_WINE="$wine_dir/wine32" >/dev/null
for dir in build-32 build-win64 build-win32; do
  echo "== $dir"
  cmake --build "$dir"
  # Should a test under Wine still run out of time, it gets one more try.
  # Where 32-bit Wine runs under qemu-i386, a test that fails gets one more
  # try too: that Wine is a moving part of its own (its output above shows
  # the first failure), and a fault of Rowlink's fails both tries.
  repeat=after-timeout:2
  if [ "$dir" = build-win32 ] && grep -qx enabled /proc/sys/fs/binfmt_misc/rowlink-i386 2>/dev/null; then
    repeat=until-pass:2
  fi
  # The Windows windows' tests, and the program tests that open the window,
  # need a desktop: Wine draws on an X display of its own. (The 32-bit Linux
  # window's tests draw offscreen.)
  display=()
  case $dir in build-win*) display=(xvfb-run -a -s "-screen 0 1280x800x24 -dpi 96") ;; esac
  "${display[@]}" ctest --test-dir "$dir" --output-on-failure --timeout 300 --repeat "$repeat" \
    -j "$(nproc)"
done

# The Windows programs stand alone: they load no DLL but the system's own
# (this list of system DLLs is what is allowed: the kernel, the C run-time,
# the windows and their drawing, the common controls and dialogs, the shell
# for the user guide's address and the user's documents folder, and COM's
# memory, in which the shell hands out that folder's name).
for exe in build-win64/shell/rowlink.exe build-win32/shell/rowlink.exe; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)
  extra=$(grep -vxE 'kernel32.dll|msvcrt.dll|user32.dll|gdi32.dll|comctl32.dll|comdlg32.dll|shell32.dll|ole32.dll|advapi32.dll|api-ms-win-.*' <<<"$dlls" || true)
  if [ -n "$extra" ]; then
    echo "$exe needs DLLs beside it: $extra"
    exit 1
  fi
  echo "$exe loads only: $(echo $dlls)"
done

# The same inputs and parameters through all four programs, byte for byte.
work=build-wine/compare
rm -rf "$work"
mkdir -p "$work"
cp samples/clubs.txt samples/compare/* "$work"/
build/bench/rowlink-generate --rows 200000 --names 20000 "$work/many.csv" 2>/dev/null
build/bench/rowlink-generate --rows 100000 --names 5000 --tab --two-mode --info "$work/tabs.csv" 2>/dev/null
build/bench/rowlink-generate --rows 50000 --names 30000 --length 40 "$work/long.csv" 2>/dev/null
# Excel's "Unicode Text": UTF-16, low byte first, behind its mark, tab-separated.
printf '\xff\xfe' >"$work/unicode.txt"
printf 'name\tclub\tvalue\r\nJos\xc3\xa9\tchess\t2,5\r\n\xe5\xbc\xa0\tgo\t1\r\n' |
  iconv -f UTF-8 -t UTF-16LE >>"$work/unicode.txt"
programs=(
  "linux-64 $PWD/build/shell/rowlink"
  "linux-32 $PWD/build-32/shell/rowlink"
  "win64 $wine_dir/wine64 $PWD/build-win64/shell/rowlink.exe"
  "win32 $wine_dir/wine32 $PWD/build-win32/shell/rowlink.exe"
)
cases=(
  "clubs.txt semicolon 1 2 3 1 2 1"
  "clubs.txt semicolon 2 1 0 0 1 0"
  "many.csv comma 1 2 3 1 1 1"
  "many.csv comma 2 1 -1 5 2 2"
  "tabs.csv tab 1 2 3 1 2 1"
  "tabs.csv tab 4 5 0 1 1 0"
  "long.csv comma 1 2 3 1 1 0"
  "bytes.txt blank 1 2 3 0 1 1"
  "bytes.txt semicolon 1 3 2 0 2 1"
  "spreadsheet.csv comma 1 2 3 1 2 1 --csv --trim --merge=sum --partition --info1=4"
  "spreadsheet.csv comma 2 1 0 1 1 0 --csv --merge=count --plain-header --partition"
  "unicode.txt tab 1 2 3 1 2 1 --csv"
  "many.csv comma 1 2 3 1 1 1 --merge=max --partition"
  "many.csv comma 2 1 3 1 2 1 --merge=mean --loops=drop"
  "tabs.csv tab 1 2 3 1 2 1 --merge=first --trim"
)
status=0
cd "$work"
for case in "${cases[@]}"; do
  read -r input rest <<<"$case"
  for program in "${programs[@]}"; do
    read -r name command <<<"$program"
    # shellcheck disable=SC2086
    if ! timeout 300 $command "$input" "$name.net" $rest 2>"$name.err"; then
      echo "FAILED: $name $case: $(cat "$name.err")"
      status=1
    fi
  done
  same=yes
  for program in "${programs[@]:1}"; do
    read -r name _ <<<"$program"
    cmp -s linux-64.net "$name.net" || { same=no; echo "DIFFERENT: $name, $case"; }
    # The partition file, where the case asks for one.
    if [ -e linux-64.clu ] && ! cmp -s linux-64.clu "$name.clu"; then
      same=no
      echo "DIFFERENT partition: $name, $case"
    fi
  done
  if [ $same = yes ]; then
    echo "same bytes in all four builds: $case ($(wc -c <linux-64.net) bytes)"
  else
    status=1
  fi
  rm -f ./*.net ./*.clu ./*.err
done
exit $status
