#!/usr/bin/env bash
# Tests the packages that scripts/package.sh wrote into dist/ as their users
# meet them:
#   the Debian package   lintian; its desktop entry and metadata validated;
#                        installed for real (dpkg -i, apt-get -f install),
#                        then the installed program converts the sample, its
#                        manual page renders, its desktop entry names it and
#                        its icon, its window opens headless and its guide
#                        link leads to the installed guide; then dpkg -r
#                        removes every file it installed
#   each installer       run silently (/S) under the project's Wine: the
#                        installed program converts the sample to the same
#                        bytes as the Linux program, the Start-menu shortcut
#                        and the uninstall entry exist; the uninstaller, run
#                        silently, takes away everything the installer made
#   each zip             unpacked into a folder whose path holds a blank and
#                        a non-ASCII letter: the program runs from there
# It installs and removes the Debian package, so it needs root (or sudo)
# and apt; the Wine is scripts/wine/setup.sh's (scripts/test-builds.sh makes
# it ready where 32-bit code needs qemu).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
bash scripts/setup.sh lintian desktop-file-utils appstream man-db unzip python3

version=$(sed -n 's/^project(rowlink VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=dist/rowlink_${version}_amd64.deb
work=$root/build-package/test
rm -rf "$work"
mkdir -p "$work"

passed=0
failed=0
# check WHAT COMMAND...: runs the command; its failure is a failed test,
# shown with what it printed. (Its output goes to a file, not a pipe, which
# Wine's background processes would hold open.)
check() {
  local what=$1
  shift
  if ("$@") >"$work/check-output.txt" 2>&1 </dev/null; then
    passed=$((passed + 1))
    echo "ok: $what"
  else
    failed=$((failed + 1))
    echo "FAILED: $what"
    sed 's/^/  /' "$work/check-output.txt"
  fi
}

for name in "$deb" dist/rowlink-$version-win{64,32}-setup.exe dist/rowlink-$version-win{64,32}.zip; do
  check "dist/ holds $(basename "$name")" test -s "$name"
done

# The sample's network, as the user guide shows it, every line ending in CR LF.
printf '*Vertices 4 2\r\n1 "ann"\r\n2 "bob"\r\n3 "chess"\r\n4 "golf"\r\n*Edges\r\n1 3 3\r\n2 3 5\r\n1 4 2\r\n' \
  >"$work/expected.net"
sample_parameters=(semicolon 1 2 3 1 2 1)

check "the desktop icons are the Windows icon's design, and the same pictures at 16 and 32 pixels" \
  python3 packaging/icons/make_icons.py --check packaging/icons

# --- The Debian package -----------------------------------------------------

lintian_clean() {
  # Errors fail; warnings are shown (the README lists those that stay).
  lintian --fail-on error --display-info "$deb" | tee "$work/lintian.txt"
}
check "lintian finds no error in $(basename "$deb")" lintian_clean
cat "$work/lintian.txt"
dpkg-deb -x "$deb" "$work/unpacked"
check "desktop-file-validate accepts the desktop entry" \
  desktop-file-validate "$work"/unpacked/usr/share/applications/*.desktop
check "appstreamcli validate accepts the metadata" \
  appstreamcli validate --no-net "$work"/unpacked/usr/share/metainfo/*.metainfo.xml

install_deb() {
  $sudo dpkg -i "$deb" || { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get -f install -y -qq; }
  dpkg-query -W -f='${Status} ${Version}' rowlink | grep -qx "install ok installed $version"
}
check "the Debian package installs, with what it depends on" install_deb
dpkg -L rowlink >"$work/installed-files.txt" 2>/dev/null || true

converts_sample() {
  mkdir -p "$work/linux" && cd "$work/linux"
  cp /usr/share/doc/rowlink/samples/clubs.txt .
  rowlink clubs.txt clubs.net "${sample_parameters[@]}"
  cmp clubs.net "$work/expected.net"
}
check "the installed rowlink converts the sample to the expected bytes" converts_sample
check "the installed rowlink --version shows $version" \
  bash -c "[ \"\$(rowlink --version)\" = 'rowlink $version' ]"

man_renders() {
  local page errors
  page=$(MANWIDTH=80 man --warnings -P cat rowlink 2>"$work/man-warnings.txt")
  errors=$(cat "$work/man-warnings.txt")
  [ -z "$errors" ] || { echo "$errors"; return 1; }
  grep -q 'rowlink - turn a delimited text file into a Kelvo network file' <<<"$page" &&
    grep -q 'EXIT STATUS' <<<"$page" && grep -q 'semicolon 1 2 3 1 2 1' <<<"$page"
}
check "man rowlink renders without warnings" man_renders

desktop_entry_names_program_and_icon() {
  local entry program icon size width
  entry=$(ls /usr/share/applications/*.desktop | xargs grep -l '^Exec=rowlink')
  program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [ "$(command -v "$program")" = /usr/bin/rowlink ] || { echo "Exec=$program is not the program"; return 1; }
  [ -f "/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || { echo "no scalable icon $icon"; return 1; }
  for size in 16 22 24 32 48 64 128 256; do
    # A PNG's width is the big-endian number at byte 16.
    width=$(od -An -tu1 -j16 -N4 "/usr/share/icons/hicolor/${size}x$size/apps/$icon.png" |
            awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
    [ "$width" = "$size" ] || { echo "the ${size}x$size icon is $width pixels wide"; return 1; }
  done
}
check "the desktop entry names the installed program and an existing icon" desktop_entry_names_program_and_icon

window_opens_and_links_to_the_guide() {
  local multiarch qt address path
  multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)
  qt=/usr/include/$multiarch/qt6
  g++ -std=c++17 -shared -fPIC -O1 -o "$work/open_info_window.so" packaging/tests/open_info_window.cpp \
    -I"$qt" -I"$qt/QtCore" -I"$qt/QtGui" -I"$qt/QtWidgets" -lQt6Widgets -lQt6Gui -lQt6Core
  cd "$work"
  address=$(QT_QPA_PLATFORM=offscreen LD_PRELOAD="$work/open_info_window.so" timeout 60 rowlink)
  [ "$address" = file:///usr/share/doc/rowlink/user-guide.html ] || { echo "the link leads to '$address'"; return 1; }
  path=${address#file://}
  [ -f "$path" ] && grep -q '<h2 id="example">' "$path" && [ -f "$(dirname "$path")/images/linux-main.png" ]
}
check "the installed window opens headless and its link leads to the installed user guide" \
  window_opens_and_links_to_the_guide

removes_every_file() {
  local path left=0
  $sudo dpkg -r rowlink >/dev/null
  while read -r path; do
    if [ -e "$path" ] && [ ! -d "$path" ]; then echo "left behind: $path"; left=1; fi
  done <"$work/installed-files.txt"
  [ ! -e /usr/share/doc/rowlink ] || { echo "left behind: /usr/share/doc/rowlink"; left=1; }
  return $left
}
check "dpkg -r removes every file the package installed" removes_every_file

# --- The Windows packages, under the project's Wine -------------------------

wine_dir=$root/build-wine/wine
bash scripts/wine/setup.sh "$wine_dir"
prefix=$wine_dir/prefix
"$wine_dir/wineserver" -p >/dev/null 2>&1 </dev/null || true
trap '"$wine_dir/wineserver" -k >/dev/null 2>&1 || true' EXIT
# Wine's own background programs start with the first program of each
# width; started here, they hold none of the tests' output open.
timeout 300 "$wine_dir/wine64" cmd /c exit >/dev/null 2>&1 </dev/null
timeout 300 "$wine_dir/wine32" 'C:\windows\syswow64\cmd.exe' /c exit >/dev/null 2>&1 </dev/null
# What an uninstall must restore: every file of the prefix but Wine's own
# folder and temporary files; the keys of programs and their uninstall
# entries in the registry, in both views; and the user's settings. (The
# registry is asked through Wine: its files lag behind.)
prefix_state() {
  local key
  (cd "$prefix/drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print | sort)
  for key in 'HKLM\Software' 'HKLM\Software\Wow6432Node' \
    'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
    'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'; do
    "$wine_dir/wine64" reg query "$key" 2>/dev/null | tr -d '\r' | grep '^HKEY' || true
  done
  "$wine_dir/wine64" reg query 'HKCU\Software' /s 2>/dev/null | tr -d '\r' | grep -ic rowlink || true
}

for width in 64 32; do
  setup=dist/rowlink-$version-win$width-setup.exe
  wine=$wine_dir/wine$width
  if [ $width = 64 ]; then
    program_files="Program Files"
    key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Rowlink'
  else
    program_files="Program Files (x86)"
    key='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Rowlink'
  fi
  folder="$prefix/drive_c/$program_files/Rowlink"
  shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Rowlink.lnk"
  # An installation that an interrupted run of these tests left goes first.
  if [ -f "$folder/uninstall.exe" ]; then
    timeout 300 "$wine_dir/wine32" "C:\\$program_files\\Rowlink\\uninstall.exe" /S >/dev/null 2>&1 || true
    for _ in $(seq 300); do [ -e "$folder" ] || break; sleep 1; done
  fi
  prefix_state >"$work/before-$width.txt"

  # The installer itself is a 32-bit program for both widths.
  installs() {
    timeout 600 "$wine_dir/wine32" "$root/$setup" /S
    [ -f "$folder/rowlink.exe" ] && [ -f "$folder/user-guide.html" ] && [ -f "$folder/LICENSE.txt" ]
  }
  check "win$width: the installer, run with /S, installs into C:\\$program_files\\Rowlink" installs
  shortcut_starts_the_program() {
    # The program's path, in the shortcut's 8-bit or 16-bit text.
    python3 - "$shortcut" "C:\\$program_files\\Rowlink\\rowlink.exe" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read().lower()
target = sys.argv[2].lower()
sys.exit(0 if target.encode() in data or target.encode('utf-16-le') in data else 'no ' + target)
PY
  }
  check "win$width: the Start-menu shortcut starts the installed program" shortcut_starts_the_program
  listed_with_version_and_uninstaller() {
    local entry
    entry=$("$wine_dir/wine64" reg query "$key" | tr -d '\r')
    grep -q "DisplayName    REG_SZ    Rowlink ($width-bit)$" <<<"$entry" &&
      grep -q "DisplayVersion    REG_SZ    $version$" <<<"$entry" &&
      grep -qF "UninstallString    REG_SZ    \"C:\\$program_files\\Rowlink\\uninstall.exe\"" <<<"$entry" ||
      { echo "$entry"; return 1; }
  }
  check "win$width: the list of installed programs has Rowlink $version with its uninstaller" \
    listed_with_version_and_uninstaller
  installed_converts() {
    mkdir -p "$work/win$width" && cd "$work/win$width"
    cp "$root/samples/clubs.txt" .
    timeout 300 "$wine" "C:\\$program_files\\Rowlink\\rowlink.exe" clubs.txt clubs.net "${sample_parameters[@]}"
    cmp clubs.net "$work/linux/clubs.net"
  }
  check "win$width: the installed program converts the sample to the Linux program's bytes" installed_converts
  product_version() {
    python3 - "$folder/rowlink.exe" "$version" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
key = 'ProductVersion'.encode('utf-16-le')
at = data.find(key)
value = data[at + len(key):at + len(key) + 64].decode('utf-16-le', 'replace').strip('\0').split('\0')[0]
sys.exit(0 if at >= 0 and value == sys.argv[2] else 'ProductVersion is %r' % value)
PY
  }
  check "win$width: the program's version information says $version" product_version
  uninstalls() {
    # The uninstaller runs a copy of itself from the temporary folder and
    # ends at once; that copy removes the program folder last.
    timeout 300 "$wine_dir/wine32" "C:\\$program_files\\Rowlink\\uninstall.exe" /S
    local waited=0
    while [ -e "$folder" ] && [ $waited -lt 300 ]; do sleep 1; waited=$((waited + 1)); done
    sleep 2
    prefix_state >"$work/after-$width.txt"
    diff "$work/before-$width.txt" "$work/after-$width.txt"
  }
  check "win$width: the uninstaller, run with /S, removes everything the installer made" uninstalls

  zip=dist/rowlink-$version-win$width.zip
  # A blank and a non-ASCII letter in the path.
  unpacked="$work/zip $width/Netzwerk-Übung"
  mkdir -p "$unpacked"
  unzip -q "$zip" -d "$unpacked"
  runs_from_zip() {
    cd "$unpacked/rowlink-$version-win$width"
    timeout 300 "$wine" rowlink.exe 'samples\clubs.txt' clubs.net "${sample_parameters[@]}"
    cmp clubs.net "$work/expected.net"
  }
  check "win$width: the zip's program runs from a folder named with a blank and 'Ü'" runs_from_zip
  readme_has_crlf() {
    local readme="$unpacked/rowlink-$version-win$width/README.txt"
    [ -s "$readme" ] && [ "$(grep -c $'\r$' "$readme")" = "$(wc -l <"$readme")" ] &&
      [ -f "$unpacked/rowlink-$version-win$width/LICENSE.txt" ] &&
      [ -f "$unpacked/rowlink-$version-win$width/images/windows-main.png" ]
  }
  check "win$width: the zip holds the guide, the license and a read-me with CR LF" readme_has_crlf
done

echo "packages: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
