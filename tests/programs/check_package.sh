#!/usr/bin/env bash
# make package: one Debian package per program, holding the program, its
# desktop entry, icons and metainfo, with the libraries it links as dependencies.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
for row in "pagelark org.pagelark.Pagelark libqt6webenginewidgets6" \
           "quillbeck org.pagelark.Quillbeck libqt6widgets6"; do
  read -r program id library <<<"$row"
  deb=$(ls "$out"/${program}_*.deb 2>/dev/null | head -1)
  [ -n "$deb" ] || fail "no ${program}_*.deb"
  echo "dpkg-deb -c $(basename "$deb")"
  contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
  echo "$contents"
  for path in ./usr/bin/$program ./usr/share/applications/$id.desktop \
              ./usr/share/metainfo/$id.metainfo.xml \
              ./usr/share/icons/hicolor/scalable/apps/$program.svg \
              ./usr/share/icons/hicolor/48x48/apps/$program.png \
              ./usr/share/icons/hicolor/256x256/apps/$program.png; do
    grep -qxF "$path" <<<"$contents" || fail "$(basename "$deb") lacks $path"
  done
  # The long description as apt shows it: its own lines, nothing before them.
  description=$(dpkg-deb -f "$deb" Description)
  echo "Description: $description"
  [ "$(sed -n 2p <<<"$description")" != "" ] || fail "$(basename "$deb") has no long description"
  ! grep -q '^ *;' <<<"$description" || fail "$(basename "$deb"): a description line starts with ;"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  grep -q "$library" <<<"$depends" || fail "$(basename "$deb") does not depend on $library"
  grep -q "qt6-translations-l10n" <<<"$depends" || fail "$(basename "$deb") lacks the translations"
done
# Pagelark's HTML checker is libtidy's; Quillbeck has none.
dpkg-deb -f "$out"/pagelark_*.deb Depends | grep -q libtidy || fail "pagelark does not depend on libtidy"
! dpkg-deb -f "$out"/quillbeck_*.deb Depends | grep -q libtidy || fail "quillbeck depends on libtidy"
# Quillbeck stays free of the browser engine.
! dpkg-deb -f "$out"/quillbeck_*.deb Depends | grep -q webengine ||
  fail "quillbeck depends on the browser engine"
# Neither package holds the other's program.
! dpkg-deb -c "$out"/pagelark_*.deb | grep -qE 'bin/quillbeck|apps/quillbeck|\.Quillbeck\.' || fail "pagelark holds quillbeck"
! dpkg-deb -c "$out"/quillbeck_*.deb | grep -qE 'bin/pagelark|apps/pagelark|\.Pagelark\.' || fail "quillbeck holds pagelark"
echo "packages complete"
