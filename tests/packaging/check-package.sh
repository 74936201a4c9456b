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
  contents=$(dpkg-deb -c "$package")
  for path in ./usr/bin/spanulo ./usr/share/applications/org.spanulo.Spanulo.desktop \
    ./usr/share/metainfo/org.spanulo.Spanulo.metainfo.xml \
    ./usr/share/icons/hicolor/32x32/apps/org.spanulo.Spanulo.png \
    ./usr/share/icons/hicolor/128x128/apps/org.spanulo.Spanulo.png; do
    grep -q " $path\$" <<<"$contents" || fail "$path is not in the package"
  done
  dpkg-deb -f "$package" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt Widgets"
  needed=$("$objdump" -p "$program" | awk '/NEEDED/ { print $2 }')
  echo "links: $(tr '\n' ' ' <<<"$needed")"
  allowed='^(libQt6(Widgets|Gui|Core)\.so\.6|libstdc\+\+\.so\.6|libgcc_s\.so\.1|libm\.so\.6|libc\.so\.6)$'
  while read -r library; do
    [[ $library =~ $allowed ]] || fail "the program links $library"
  done <<<"$needed"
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
