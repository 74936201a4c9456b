#!/usr/bin/env bash
# Builds the package of one build with CPack and checks it as a distribution's reviewer and a
# user's desktop would: for the .deb, lintian, the files the desktop needs, installed into a
# scratch root, and the installed program started on its own X server, with nothing loaded
# that the package's dependencies (without recommends) do not bring; for the .zip, what
# Spanulo.exe imports; for the page's .zip, the folder a browser is served. Packing twice gives
# the same bytes.
# usage: check-package.sh <build dir> <program> (deb|zip|web) <objdump>
set -euo pipefail
build=$1 program=$2 kind=$3 objdump=$4
extension=$kind
[ "$kind" = web ] && extension=zip
here=$(cd "$(dirname "$0")" && pwd)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

pack() {
  rm -rf "$1"
  cpack --config "$build/CPackConfig.cmake" -B "$1" >/dev/null
  find "$1" -maxdepth 1 -name "*.$extension" | head -n 1
}

package=$(pack "$build/packages")
[ -n "$package" ] || fail "no .$extension package was made"
echo "package $(basename "$package"): $(stat -c %s "$package") bytes"
echo "program $(basename "$program"): $(stat -c %s "$program") bytes"
again=$(pack "$build/packages-again")
cmp "$package" "$again" || fail "packing the same build twice gave different bytes"
rm -rf "$build/packages-again"

check_lintian() {
  local output status=0
  output=$(lintian --display-info --fail-on error,warning,info "$package" 2>&1) || status=$?
  output=$(grep -vx 'running with root privileges is not recommended!' <<<"$output" || true)
  [ "$status" -eq 0 ] && [ -z "$output" ] || fail "lintian (exit code $status):"$'\n'"$output"
  echo "lintian: nothing to report at the error, warning and info levels"
}

field() { dpkg-deb -f "$package" "$1"; }
entry_value() { sed -n "s/^$1=//p" "$entry"; }

# The files the desktop finds the program by, where it looks for them.
check_installed_files() {
  local id=org.spanulo.Spanulo icon size metainfo=$root/usr/share/metainfo/org.spanulo.Spanulo.metainfo.xml
  desktop-file-validate "$entry" || fail "the installed desktop entry is not valid"
  appstreamcli validate --no-net "$metainfo" >/dev/null || fail "the installed metainfo is not valid"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
  [ -x "$root/usr/bin/$(entry_value Exec)" ] || fail "the entry's Exec= is not an installed program"
  icon=$(entry_value Icon)
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable $icon icon"
  for size in 16 24 32 48 64 128 256; do
    file "$root/usr/share/icons/hicolor/${size}x$size/apps/$icon.png" |
      grep -q "PNG image data, $size x $size" || fail "no $size x $size $icon icon"
  done
  for path in usr/share/man/man1/spanulo.1.gz usr/share/doc/spanulo/copyright; do
    [ -f "$root/$path" ] || fail "$path is not in the package"
  done
  local version
  version=$(field Version)
  [ "$(zcat "$root/usr/share/doc/spanulo/changelog.gz" | dpkg-parsechangelog -l - -SVersion)" = "$version" ] ||
    fail "the changelog's newest entry is not version $version"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo lists no release $version"
  echo "installed into $root: the entry, metainfo, icons, manual page, copyright and changelog"
}

# The packages the program's dependencies bring, recommends left out, as a list of names.
dependency_closure() {
  local names
  names=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/[ (|].*//' | grep .)
  # shellcheck disable=SC2086 # one argument per package name
  apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
    --no-breaks --no-replaces --no-enhances $names 2>/dev/null | grep -v '^ ' | sed 's/:.*//' |
    sort -u
}

# The package that installed a file. With /usr merged, dpkg may know it under /lib or under
# /usr/lib.
owner() {
  local path
  for path in "$1" "/usr${1#/usr}" "${1#/usr}"; do
    dpkg -S "$path" 2>/dev/null && return
  done
  true
}

# What the program cannot start without: the libraries it links, and the platform plugin it
# loaded with the libraries that plugin links. (Qt loads more where it finds it installed, the
# X cursor library for one, and does without where not.)
needed_libraries() {
  local plugins
  plugins=$(awk '$6 ~ /\/qt6\/plugins\/platforms\// { print $6 }' "/proc/$program_pid/maps" | sort -u)
  [ -n "$plugins" ] || fail "the program loaded no platform plugin"
  {
    ldd "$root/usr/bin/spanulo"
    echo "$plugins"
    # shellcheck disable=SC2086 # one argument per plugin
    ldd $plugins
  } | awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^\//) print $i }' | sort -u
}

# The installed program on its own X server: it shows its window, under the class its desktop
# entry names, and all it needs comes from the dependencies.
check_installed_program_starts() {
  # shellcheck source=../../scripts/display.sh
  . "$here/../../scripts/display.sh"
  spanulo_start_xvfb
  # Its output goes to a file: should this script fail, no pipe of the caller's stays open.
  env -i PATH="$PATH" HOME="$root" DISPLAY="$DISPLAY" LANG=C.UTF-8 QT_QPA_PLATFORM=xcb \
    "$root/usr/bin/spanulo" >"$root/output.txt" 2>&1 &
  program_pid=$!
  trap 'kill "$program_pid" 2>/dev/null || true; kill "$SPANULO_XVFB_PID" 2>/dev/null || true' EXIT
  local window libraries closure library source missing=""
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Spanulo$' | head -n 1) ||
    fail "the installed program showed no window:"$'\n'"$(cat "$root/output.txt")"
  [ "$(xprop -id "$window" WM_CLASS | sed 's/.*", "//; s/"$//')" = "$(entry_value StartupWMClass)" ] ||
    fail "the window's class is not the StartupWMClass of the desktop entry"
  libraries=$(needed_libraries)
  closure=$(dependency_closure)
  while read -r library; do
    source=$(owner "$library" | sed 's/:.*//')
    grep -qx "$source" <<<"$closure" || missing+=$'\n'"$library (${source:-no package})"
  done <<<"$libraries"
  [ -z "$missing" ] || fail "the program needs what its dependencies do not bring:$missing"
  echo "the installed program started; the $(wc -l <<<"$libraries") libraries it needs all come" \
    "from its dependencies, recommends left out"
}

if [ "$kind" = deb ]; then
  check_lintian
  root="$build/packages/root"
  dpkg -x "$package" "$root"
  entry="$root/usr/share/applications/org.spanulo.Spanulo.desktop"
  check_installed_files
  field Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt Widgets"
  field Recommends | grep -q qt6-wayland || fail "the package does not recommend qt6-wayland"
  needed=$("$objdump" -p "$program" | awk '/NEEDED/ { print $2 }')
  echo "links: $(tr '\n' ' ' <<<"$needed")"
  allowed='^(libQt6(Widgets|Gui|Core)\.so\.6|libstdc\+\+\.so\.6|libgcc_s\.so\.1|libm\.so\.6|libc\.so\.6)$'
  while read -r library; do
    [[ $library =~ $allowed ]] || fail "the program links $library"
  done <<<"$needed"
  check_installed_program_starts
elif [ "$kind" = web ]; then
  [[ $(basename "$package") =~ ^spanulo-[0-9.]+-web\.zip$ ]] || fail "the package is not spanulo-<version>-web.zip"
  listed=$(unzip -Z1 "$package" | grep -v '/$' | LC_ALL=C sort | tr '\n' ' ')
  # The program in a folder named by its build; every text file with its gzip and brotli forms.
  build_id=$(unzip -Z1 "$package" | sed -n 's|^assets/\([0-9a-f]\{16\}\)/Spanulo\.wasm$|\1|p')
  [ -n "$build_id" ] || fail "the package holds no assets/<build>/Spanulo.wasm"
  wanted=""
  for file in assets/$build_id/Spanulo.js assets/$build_id/Spanulo.wasm index.html \
              manifest.webmanifest spanulo.svg sw.js; do
    wanted+="$file $file.br $file.gz "
  done
  wanted=$(tr ' ' '\n' <<<"$wanted spanulo-192.png spanulo-512.png" | grep . | LC_ALL=C sort |
           tr '\n' ' ')
  [ "$listed" = "$wanted" ] || fail "the package holds $listed, not $wanted"
  unzip -p "$package" "assets/$build_id/Spanulo.wasm" | cmp - "${program%.js}.wasm" ||
    fail "the packed module is not the built one"
  unzip -p "$package" index.html | grep -q "assets/$build_id/Spanulo.js" ||
    fail "the packed page does not load the packed program"
  for file in index.html "assets/$build_id/Spanulo.wasm"; do
    unzip -p "$package" "$file.gz" | gzip -dc | cmp - <(unzip -p "$package" "$file") ||
      fail "$file.gz is not $file compressed"
  done
  echo "the page's files, as served: $listed"
else
  shipped=$(unzip -l "$package" | awk '$4 == "Spanulo.exe" { print $1 }')
  [ -n "$shipped" ] || fail "Spanulo.exe is not in the package"
  echo "Spanulo.exe as shipped (stripped): $shipped bytes"
  imports=$("$objdump" -p "$program" | awk '/DLL Name:/ { print $3 }')
  echo "imports: $(tr '\n' ' ' <<<"$imports")"
  allowed='^(KERNEL32|USER32|GDI32|COMCTL32|msvcrt|ADVAPI32|SHELL32|UxTheme|api-ms-win-[a-z0-9-]+)\.dll$'
  shopt -s nocasematch # the import table spells names as the linker found them
  while read -r dll; do
    [[ $dll =~ $allowed ]] || fail "Spanulo.exe imports $dll, which is not a Windows system DLL"
  done <<<"$imports"
fi
