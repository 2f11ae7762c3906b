#!/usr/bin/env bash
# cmake --install into a staging folder: every file a desktop needs is there,
# the desktop entries and metainfo pass their validators, and the installed
# programs run from the prefix.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix=$stage/usr
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
check_file() { [ -f "$prefix/$1" ] || fail "not installed: $1"; }
check_line() { grep -qxF -- "$2" "$prefix/$1" || fail "$1 lacks the line: $2"; }

for row in "pagelark org.pagelark.Pagelark" "quillbeck org.pagelark.Quillbeck"; do
  read -r program id <<<"$row"
  [ -x "$prefix/bin/$program" ] || fail "no program bin/$program"
  desktop=share/applications/$id.desktop
  metainfo=share/metainfo/$id.metainfo.xml
  check_file "$desktop"
  check_file "$metainfo"
  check_file "share/icons/hicolor/scalable/apps/$program.svg"
  for size in 16 24 32 48 64 128 256; do
    icon=share/icons/hicolor/${size}x${size}/apps/$program.png
    check_file "$icon"
    file "$prefix/$icon" | grep -q "PNG image data, $size x $size" || fail "$icon is no ${size}px PNG"
  done
  for key in Name Name\\[ja\\] Comment\\[ja\\] GenericName\\[ja\\]; do
    grep -q "^$key=." "$prefix/$desktop" || fail "$desktop has no $key"
  done
  check_line "$desktop" "Exec=$program %f"
  check_line "$desktop" "Icon=$program"
  echo "desktop-file-validate $desktop"
  desktop-file-validate "$prefix/$desktop"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/$metainfo" ||
    fail "$metainfo launches no $id.desktop"
  grep -q "<binary>$program</binary>" "$prefix/$metainfo" || fail "$metainfo provides no $program"
  grep -q '<p xml:lang="ja">' "$prefix/$metainfo" || fail "$metainfo has no Japanese description"
  echo "appstreamcli validate --no-net $metainfo"
  appstreamcli validate --no-net "$prefix/$metainfo"
done

d=share/applications/org.pagelark.Pagelark.desktop
check_line "$d" "Categories=Development;WebDevelopment;TextEditor;"
check_line "$d" "MimeType=text/html;application/xhtml+xml;"
d=share/applications/org.pagelark.Quillbeck.desktop
check_line "$d" "Categories=Development;TextEditor;"
check_line "$d" "MimeType=text/javascript;application/javascript;application/x-javascript;"

# The installed programs answer from the prefix, with no display.
[ "$(env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/pagelark" --version)" = "Pagelark 2.3" ] ||
  fail "installed pagelark --version"
[ "$(env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/quillbeck" --version)" = "Quillbeck 2.3" ] ||
  fail "installed quillbeck --version"
echo "installed and valid"
