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
#   the installers       under the project's Wine, both widths installed side
#                        by side (/S), the 64-bit one over what an
#                        installation of Rowlink 0.1.0 leaves behind: each
#                        installed program converts the sample to the
#                        expected bytes and has its version; each width's
#                        Start-menu shortcut starts its program in the
#                        sample's folder, C:\Users\Public\Documents\Rowlink,
#                        where the window, started through the shortcut,
#                        converts the sample as the user guide's example
#                        does; each width has its own uninstall entry. Then
#                        each is uninstalled silently in turn, in both
#                        orders: the first leaves the other width's
#                        installation and the sample, the last takes the
#                        sample and the guide's network too, and together
#                        they leave nothing the installers made, and
#                        everything a user made (a file beside the sample, a
#                        changed sample)
#   each zip             unpacked into a folder whose path holds a blank and
#                        a non-ASCII letter: the program runs from there
# With --windows, only the Windows packages are tested.
# It installs and removes the Debian package, so it needs root (or sudo)
# and apt; the Wine is scripts/wine/setup.sh's in build-wine/wine
# (scripts/test-builds.sh makes it ready where 32-bit code needs qemu), or
# in the folder ROWLINK_WINE_DIR names. ROWLINK_DIST names another folder of
# packages than dist/, ROWLINK_PACKAGE_TESTS another folder for the tests'
# files than build-package/test.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
debian=yes
case ${1:-} in
  "") ;;
  --windows) debian=no ;;
  *) echo "usage: $0 [--windows]" >&2; exit 2 ;;
esac
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# The Windows shortcuts' helper is built with the 64-bit mingw-w64 compiler.
bash scripts/setup.sh lintian desktop-file-utils appstream man-db unzip python3 \
  g++-mingw-w64-x86-64-posix

version=$(sed -n 's/^project(rowlink VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
dist=$(realpath -m "${ROWLINK_DIST:-dist}")
deb=$dist/rowlink_${version}_amd64.deb
work=$(realpath -m "${ROWLINK_PACKAGE_TESTS:-build-package/test}")
rm -rf "$work"
mkdir -p "$work"

passed=0
failed=0
# check WHAT COMMAND...: runs the command; its failure is a failed test,
# shown with what it printed. (Its output goes to a file, not a pipe, which
# Wine's background processes would hold open.) The command runs as the
# condition of an if, where set -e does not stop it: a function of several
# steps must return each step's failure itself.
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

packages=("$dist"/rowlink-$version-win{64,32}-setup.exe "$dist"/rowlink-$version-win{64,32}.zip)
[ $debian = no ] || packages=("$deb" "${packages[@]}")
for name in "${packages[@]}"; do
  check "$(basename "$dist")/ holds $(basename "$name")" test -s "$name"
done

# The sample's network, as the user guide shows it, every line ending in CR LF.
printf '*Vertices 4 2\r\n1 "ann"\r\n2 "bob"\r\n3 "chess"\r\n4 "golf"\r\n*Edges\r\n1 3 3\r\n2 3 5\r\n1 4 2\r\n' \
  >"$work/expected.net"
sample_parameters=(semicolon 1 2 3 1 2 1)

check "the desktop icons are the Windows icon's design, and the same pictures at 16 and 32 pixels" \
  python3 packaging/icons/make_icons.py --check packaging/icons

# --- The Debian package -----------------------------------------------------

if [ $debian = yes ]; then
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
fi

# --- The Windows packages, under the project's Wine -------------------------

wine_dir=$(realpath -m "${ROWLINK_WINE_DIR:-$root/build-wine/wine}")
bash scripts/wine/setup.sh "$wine_dir"
prefix=$wine_dir/prefix
wine64=$wine_dir/wine64
# Every installer and uninstaller is a 32-bit program, for both widths.
wine32=$wine_dir/wine32
# One virtual display for all the Windows programs: Wine's desktop, which
# the first program with a window starts (an installer), serves every later
# one on the display it started on, also the window that the tests drive.
Xvfb -displayfd 3 -screen 0 1280x800x24 -dpi 96 -nolisten tcp 3>"$work/display.txt" \
  >"$work/xvfb.log" 2>&1 </dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display.txt" ] && break; sleep 0.1; done
[ -s "$work/display.txt" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(cat "$work/display.txt")
"$wine_dir/wineserver" -p >/dev/null 2>&1 </dev/null || true
trap '"$wine_dir/wineserver" -k >/dev/null 2>&1 || true; kill $xvfb 2>/dev/null || true' EXIT
# Wine's own background programs start with the first program of each
# width; started here, they hold none of the tests' output open.
timeout 300 "$wine64" cmd /c exit >/dev/null 2>&1 </dev/null
timeout 300 "$wine32" 'C:\windows\syswow64\cmd.exe' /c exit >/dev/null 2>&1 </dev/null
# The helper that reads shortcuts as the shell does and drives the window.
x86_64-w64-mingw32-g++-posix -std=c++17 -O1 -municode -static -o "$work/shortcut_tool.exe" \
  packaging/tests/shortcut_tool.cpp -lole32 -luuid

drive_c=$prefix/drive_c
menu="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
menu_windows='C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
# The public documents folder's Rowlink, where the sample goes.
samples=$drive_c/users/Public/Documents/Rowlink
samples_windows='C:\users\Public\Documents\Rowlink'

# Sets what belongs to width $1's installation: its program folder (as
# Windows and as Linux name it), its uninstall entry's key, its shortcut.
width_names() {
  width=$1
  if [ "$width" = 64 ]; then
    program_files="Program Files"
    software='HKLM\Software'
  else
    program_files="Program Files (x86)"
    software='HKLM\Software\Wow6432Node'
  fi
  product="Rowlink ($width-bit)"
  folder_windows="C:\\$program_files\\Rowlink"
  folder="$drive_c/$program_files/Rowlink"
  key="$software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
  link="$menu/$product.lnk"
  link_windows="$menu_windows\\$product.lnk"
}

# What the uninstalls must restore: every file of the prefix but Wine's own
# folder and temporary files; the keys of programs and their uninstall
# entries in the registry, in both views; and the user's settings. (The
# registry is asked through Wine: its files lag behind.)
prefix_state() {
  local key
  (cd "$drive_c" && find . -path ./windows -prune -o -path '*/Temp' -prune -o -print | sort)
  for key in 'HKLM\Software' 'HKLM\Software\Wow6432Node' \
    'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
    'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'; do
    "$wine64" reg query "$key" 2>/dev/null | tr -d '\r' | grep '^HKEY' || true
  done
  "$wine64" reg query 'HKCU\Software' /s 2>/dev/null | tr -d '\r' | grep -ic rowlink || true
}

install_width() {
  timeout 600 "$wine32" "$dist/rowlink-$version-win$1-setup.exe" /S
}

# Whether a copy of an uninstaller runs in the prefix: the uninstaller starts
# one from the temporary folder, with _?=FOLDER, and ends at once; the copy
# does the work.
uninstaller_runs() {
  local process
  for process in $(pgrep -f -- '_[?]='); do
    grep -qzx "WINEPREFIX=$prefix" "/proc/$process/environ" 2>/dev/null && return 0
  done
  return 1
}

# Runs width $1's uninstaller silently, as its entry's QuietUninstallString
# does, and waits for its copy to end.
uninstall_width() {
  width_names "$1"
  timeout 300 "$wine32" "$folder_windows\\uninstall.exe" /S || return 1
  local waited=0
  while { [ -e "$folder/uninstall.exe" ] || uninstaller_runs; } && [ $waited -lt 300 ]; do
    sleep 1
    waited=$((waited + 1))
  done
  [ $waited -lt 300 ] || { echo "the uninstaller of $product did not end"; return 1; }
}

# Whether width $1 is installed whole (yes) or not at all (no): its folder
# with the program, the guide and its pictures, the license and the
# uninstaller, and neither a read-me nor a sample (the zip's own); its
# shortcut; its uninstall entry.
installed() {
  width_names "$1"
  local file
  if [ "$2" = yes ]; then
    for file in rowlink.exe user-guide.html images/windows-main.png LICENSE.txt uninstall.exe; do
      [ -f "$folder/$file" ] || { echo "no $folder_windows\\$file"; return 1; }
    done
    [ ! -e "$folder/README.txt" ] && [ ! -e "$folder/samples" ] ||
      { echo "a read-me or samples in $folder_windows"; return 1; }
    [ -f "$link" ] || { echo "no shortcut $link_windows"; return 1; }
    "$wine64" reg query "$key" >/dev/null 2>&1 || { echo "no entry $key"; return 1; }
  else
    [ ! -e "$folder" ] || { echo "left behind: $folder_windows"; ls -R "$folder"; return 1; }
    [ ! -e "$link" ] || { echo "left behind: $link_windows"; return 1; }
    ! "$wine64" reg query "$key" >/dev/null 2>&1 || { echo "left behind: $key"; return 1; }
  fi
}

# Whether the sample's folder holds exactly the files $@ (names; none: the
# folder is gone).
samples_hold() {
  local held
  if [ $# -eq 0 ]; then
    [ ! -e "$samples" ] || { echo "left behind: $samples_windows:"; ls -A "$samples"; return 1; }
    return 0
  fi
  held=$(cd "$samples" 2>/dev/null && LC_ALL=C ls -A || true)
  [ "$held" = "$(printf '%s\n' "$@" | LC_ALL=C sort)" ] ||
    { echo "$samples_windows holds: ${held:-nothing}; expected: $*"; return 1; }
}

# 0.1.0's entry for 64-bit Windows (named "Rowlink"), which round one fakes.
earlier_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Rowlink'
# An interrupted run of these tests may have left installations, what round
# one fakes and the sample's folder; they go first, then the prefix is as
# the tests expect it.
for width in 64 32; do
  width_names $width
  if [ -f "$folder/uninstall.exe" ]; then uninstall_width $width >/dev/null 2>&1 || true; fi
  rm -rf "$folder" "$link"
  "$wine64" reg delete "$key" /f >/dev/null 2>&1 || true
done
"$wine64" reg delete "$earlier_key" /f >/dev/null 2>&1 || true
rm -rf "$menu/Rowlink.lnk" "$samples" "$drive_c/users/Public/Documents/clubs.net"
prefix_state >"$work/before.txt"

# Round one: 64-bit, then 32-bit beside it; both tried; removed in that
# order, with files of the user's beside the sample and above it.

# What an installation by Rowlink 0.1.0 leaves that this version does not
# install: its entry, in its width's view of the registry; the shortcut for
# both widths (whose bytes do not matter: the update does not read it); a
# read-me and the sample in the program's folder.
width_names 64
"$wine64" reg add "$earlier_key" /v Publisher /d "The Rowlink developers" /f >/dev/null 2>&1
"$wine64" reg add "$earlier_key" /v InstallLocation /d "$folder_windows" /f >/dev/null 2>&1
mkdir -p "$folder/samples"
cp samples/clubs.txt "$folder/samples/"
printf 'Rowlink 0.1.0 for 64-bit Windows\r\n' >"$folder/README.txt"
cp "$work/expected.net" "$menu/Rowlink.lnk"
installs_over_earlier() {
  install_width 64 && installed 64 yes || return 1
  ! "$wine64" reg query "$earlier_key" >/dev/null 2>&1 || { echo "left behind: $earlier_key"; return 1; }
  [ ! -e "$menu/Rowlink.lnk" ] || { echo "left behind: Rowlink.lnk"; return 1; }
}
check "win64: the installer, run with /S, installs into C:\\Program Files\\Rowlink, and takes away what 0.1.0's installation there has that this version does not install" \
  installs_over_earlier
refuses_the_other_folder() {
  width_names 64
  # /D= only counts unquoted, as the last parameter: cmd passes it so.
  cd "$dist" || return 1
  if timeout 600 "$wine32" 'C:\windows\syswow64\cmd.exe' /c \
    "rowlink-$version-win32-setup.exe /S /D=$folder_windows"; then
    echo "the 32-bit installer went into $folder_windows"
    return 1
  fi
  installed 64 yes && installed 32 no
}
check "win32: the installer refuses the 64-bit installation's folder (/D=C:\\Program Files\\Rowlink), which stays whole" \
  refuses_the_other_folder
installs_beside() {
  install_width 32 && installed 32 yes && installed 64 yes
}
check "win32: the installer, run with /S, installs into C:\\Program Files (x86)\\Rowlink beside the 64-bit installation" \
  installs_beside
check "the sample is in the public documents folder, $samples_windows" \
  cmp "$samples/clubs.txt" samples/clubs.txt

for width in 64 32; do
  width_names $width
  shortcut_starts_in_sample_folder() {
    local shown expected
    shown=$(timeout 300 "$wine64" "$work/shortcut_tool.exe" show "$link_windows" | tr -d '\r') || return 1
    expected=$(printf '%s\n%s\n' "$folder_windows\\rowlink.exe" "$samples_windows")
    # Windows's paths are the same in any case of their letters.
    [ "${shown,,}" = "${expected,,}" ] || { echo "the shortcut starts:"; echo "$shown"; return 1; }
  }
  check "win$width: the Start-menu shortcut \"$product\" starts the installed program in $samples_windows" \
    shortcut_starts_in_sample_folder
  listed_with_version_and_uninstaller() {
    local entry
    entry=$("$wine64" reg query "$key" | tr -d '\r') || return 1
    grep -q "DisplayName    REG_SZ    $product$" <<<"$entry" &&
      grep -q "DisplayVersion    REG_SZ    $version$" <<<"$entry" &&
      grep -qF "InstallLocation    REG_SZ    $folder_windows" <<<"$entry" &&
      grep -qF "UninstallString    REG_SZ    \"$folder_windows\\uninstall.exe\"" <<<"$entry" ||
      { echo "$entry"; return 1; }
  }
  check "win$width: the list of installed programs has $product $version with its uninstaller" \
    listed_with_version_and_uninstaller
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
  installed_converts() {
    mkdir -p "$work/win$width" && cd "$work/win$width" && cp "$root/samples/clubs.txt" . &&
      timeout 300 "$wine_dir/wine$width" "$folder_windows\\rowlink.exe" clubs.txt clubs.net \
        "${sample_parameters[@]}" &&
      cmp clubs.net "$work/expected.net"
  }
  check "win$width: the installed program converts the sample to the expected bytes" installed_converts
  window_converts_sample() {
    local said
    rm -f "$samples/clubs.net"
    said=$(timeout 600 "$wine64" "$work/shortcut_tool.exe" convert "$link_windows" \
      "$samples_windows\\clubs.txt" | tr -d '\r') || { echo "$said"; return 1; }
    [ "$said" = "$(printf 'input: %s\nmessage: Finished!' "$samples_windows\\clubs.txt")" ] ||
      { echo "$said"; return 1; }
    cmp "$samples/clubs.net" "$work/expected.net"
  }
  check "win$width: started by its shortcut, the window converts the installed sample as the user guide does, into $samples_windows\\clubs.net" \
    window_converts_sample
done

# The guide's network beside the sample, as the window wrote it (written
# here, so that the uninstalls' tests do not depend on the window's), and the
# user's own: a network beside the sample, and one of the guide's name in
# the folder above.
mkdir -p "$samples"
cp "$work/expected.net" "$samples/clubs.net"
printf '*Vertices 1\r\n1 "me"\r\n' >"$samples/mine.net"
cp "$work/expected.net" "$drive_c/users/Public/Documents/clubs.net"
first_uninstall_leaves_the_other() {
  uninstall_width 64 && installed 64 no && installed 32 yes && samples_hold clubs.txt clubs.net mine.net
}
check "win64: its uninstaller, run with /S, removes its folder, shortcut and entry, and leaves the 32-bit installation, the sample and its network" \
  first_uninstall_leaves_the_other
last_uninstall_takes_the_sample() {
  uninstall_width 32 && installed 32 no && samples_hold mine.net || return 1
  [ -f "$drive_c/users/Public/Documents/clubs.net" ] || { echo "the user's clubs.net above is gone"; return 1; }
}
check "win32: the last uninstaller removes its folder, shortcut and entry, the sample and the guide's network, and no file of the user's" \
  last_uninstall_takes_the_sample
leaves_the_prefix_as_before() {
  rm -f "$samples/mine.net" "$drive_c/users/Public/Documents/clubs.net" && rmdir "$samples" &&
    prefix_state >"$work/after.txt" && diff "$work/before.txt" "$work/after.txt"
}
check "the two uninstalls leave the prefix's files and registry as they were before the installs, but for the user's files" \
  leaves_the_prefix_as_before

# Round two: the other order; then the user changes the sample.
installs_in_the_other_order() {
  install_width 32 && install_width 64 && installed 32 yes && installed 64 yes &&
    cmp "$samples/clubs.txt" samples/clubs.txt
}
check "win32, then win64: both install, the other way round" installs_in_the_other_order
first_uninstall_leaves_the_64_bit() {
  uninstall_width 32 && installed 32 no && installed 64 yes && samples_hold clubs.txt
}
check "win32: its uninstaller removes its own and leaves the 64-bit installation and the sample" \
  first_uninstall_leaves_the_64_bit
mkdir -p "$samples"
printf 'cid;golf;4\r\n' >>"$samples/clubs.txt"
cp "$samples/clubs.txt" "$work/changed.txt"
cp "$work/expected.net" "$samples/clubs.net"
last_uninstall_leaves_changed_sample() {
  uninstall_width 64 && installed 64 no && samples_hold clubs.txt clubs.net &&
    cmp "$samples/clubs.txt" "$work/changed.txt" && rm -rf "$samples" &&
    prefix_state >"$work/after-other-order.txt" &&
    diff "$work/before.txt" "$work/after-other-order.txt"
}
check "win64: the last uninstaller leaves a sample the user changed and the network beside it, and nothing of its own" \
  last_uninstall_leaves_changed_sample
rm -rf "$samples"

for width in 64 32; do
  wine=$wine_dir/wine$width
  zip=$dist/rowlink-$version-win$width.zip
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
