#!/usr/bin/env bash
# Builds the package of one build with CPack and checks what it holds, and what the
# program links against: only Windows system DLLs for Spanulo.exe, only Qt and the C++
# run-time (with the C library beneath them) for the Linux program.
# usage: check-package.sh <build dir> <program> (deb|zip) <objdump>
set -euo pipefail
build=$1 program=$2 kind=$3 objdump=$4

rm -rf "$build/packages"
cpack --config "$build/CPackConfig.cmake" -B "$build/packages" >/dev/null
package=$(find "$build/packages" -maxdepth 1 -name "*.$kind" | head -n 1)
[ -n "$package" ] || { echo "no .$kind package was made" >&2; exit 1; }
echo "package $(basename "$package"): $(stat -c %s "$package") bytes"
echo "program $(basename "$program"): $(stat -c %s "$program") bytes"

fail() { echo "FAIL: $*" >&2; exit 1; }

if [ "$kind" = deb ]; then
  # What a distribution's reviewer runs first: nothing at any level, pedantic ones included.
  # (Its note that it runs as root goes to the standard error stream, where it stays.)
  findings=$(lintian --info --display-info --display-experimental --pedantic "$package") ||
    fail "lintian could not check the package, or found errors: $findings"
  [ -z "$findings" ] || fail "lintian finds: $findings"
  echo "lintian: nothing to say"

  depends=$(dpkg-deb -f "$package" Depends)
  for needed in libqt6widgets6 qt6-qpa-plugins; do
    grep -q "$needed" <<<"$depends" || fail "the package does not depend on $needed"
  done
  dpkg-deb -f "$package" Recommends | grep -q qt6-wayland || fail "qt6-wayland is not recommended"

  # Installed as dpkg installs it, into a root of its own: what the desktop looks for is there.
  root=$(mktemp -d)
  trap 'rm -rf "$root"; [ -z "${running:-}" ] || kill "$running" 2>/dev/null || true' EXIT
  dpkg-deb -x "$package" "$root"
  for path in usr/bin/spanulo usr/share/applications/org.spanulo.Spanulo.desktop \
    usr/share/metainfo/org.spanulo.Spanulo.metainfo.xml usr/share/man/man1/spanulo.1.gz \
    usr/share/doc/spanulo/copyright usr/share/doc/spanulo/changelog.gz \
    usr/share/icons/hicolor/32x32/apps/org.spanulo.Spanulo.png \
    usr/share/icons/hicolor/128x128/apps/org.spanulo.Spanulo.png; do
    [ -f "$root/$path" ] || fail "/$path is not in the package"
  done
  desktop-file-validate "$root/usr/share/applications/org.spanulo.Spanulo.desktop" ||
    fail "the installed desktop entry is not valid"
  appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.spanulo.Spanulo.metainfo.xml" \
    >/dev/null || fail "the installed metainfo is not valid"

  needed=$("$objdump" -p "$program" | awk '/NEEDED/ { print $2 }')
  echo "links: $(tr '\n' ' ' <<<"$needed")"
  allowed='^(libQt6(Widgets|Gui|Core)\.so\.6|libstdc\+\+\.so\.6|libgcc_s\.so\.1|libm\.so\.6|libc\.so\.6)$'
  while read -r library; do
    [[ $library =~ $allowed ]] || fail "the program links $library"
  done <<<"$needed"

  # The installed program starts and shows its window (on the test's own X screen); the
  # shipped program takes no test hooks, so it is ended from outside once it is up.
  if [ -n "${DISPLAY:-}" ]; then
    runtime=$(mktemp -d)
    XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb "$root/usr/bin/spanulo" 2>/dev/null &
    running=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$running" --name '^Spanulo$' |
      head -n 1) || fail "the installed program showed no window"
    kill -0 "$running" 2>/dev/null || fail "the installed program ended by itself"
    echo "the installed program shows its window ($(xwininfo -id "$window" |
      awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'))"
    kill "$running"
    wait "$running" 2>/dev/null || true
    running=
    rm -rf "$runtime"
  fi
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
