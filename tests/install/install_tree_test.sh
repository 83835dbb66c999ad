#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop and a packager see there:
# the files, the desktop entry, the metainfo, the MIME type, the man pages, and that the programs
# started from the prefix find the files they ship.
# Usage: install_tree_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
skip() { echo "SKIP: $*"; }

if ! cmake --install "$build" --prefix "$prefix" > "$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi

app_id=org.divaveviv.Divaveviv
expected=(
  bin/divaveviv bin/divaveviv-cli bin/vostrak
  share/divaveviv/reminder.wav
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/mime/packages/$app_id.xml
  share/icons/hicolor/scalable/apps/$app_id.svg
  share/man/man1/divaveviv-cli.1 share/man/man1/vostrak.1
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
if [ -d "$source/help" ]; then
  expected+=(share/divaveviv/help/index.html)
fi
for file in "${expected[@]}"; do
  [ -s "$prefix/$file" ] || fail "missing or empty: $file"
done
for program in divaveviv divaveviv-cli vostrak; do
  [ -x "$prefix/bin/$program" ] || fail "not executable: bin/$program"
done
# Nothing of the tests or the build's own helpers goes into a package.
unexpected=$(cd "$prefix" && find . -type f | grep -E 'test_|gtest|gmock|\.a$|\.h$' || true)
[ -z "$unexpected" ] || fail "files that do not belong in an installation: $unexpected"

for size in 16 48 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  if command -v identify > /dev/null; then
    [ "$(identify -format '%wx%h' "$png" 2>/dev/null)" = "${size}x${size}" ] || fail "$png is not ${size}x${size}"
  fi
done

if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
else
  skip "desktop-file-validate is not installed (scripts/install-deps.sh brings it)"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" > "$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log"; fail "appstreamcli validate"; }
else
  skip "appstreamcli is not installed (scripts/install-deps.sh brings it)"
fi
if command -v update-mime-database > /dev/null; then
  # The database is built in the temporary prefix; a broken package file leaves no glob behind.
  update-mime-database "$prefix/share/mime" > "$work/mime.log" 2>&1 || { cat "$work/mime.log"; fail "update-mime-database"; }
  grep -q '^[0-9]*:application/x-divaveviv-organizer:\*\.organizer' "$prefix/share/mime/globs2" ||
    fail "the MIME database does not map *.organizer"
else
  skip "update-mime-database is not installed (scripts/install-deps.sh brings it)"
fi
if command -v groff > /dev/null; then
  for page in divaveviv-cli vostrak; do
    warnings=$(groff -man -ww -z "$prefix/share/man/man1/$page.1" 2>&1)
    [ -z "$warnings" ] || fail "$page.1: $warnings"
  done
fi
grep -q '^Exec=divaveviv %f$' "$prefix/share/applications/$app_id.desktop" || fail "the desktop entry does not pass the file"
grep -q "application/x-divaveviv-organizer" "$prefix/share/applications/$app_id.desktop" ||
  fail "the desktop entry does not open the program's files"

# A home of the test's own, and no session bus: nothing reaches the desktop the test runs on.
home=$work/home
mkdir -p "$home/Documents"
run_env=(env -u DBUS_SESSION_BUS_ADDRESS HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/state"
  XDG_DATA_HOME="$home/.local/share" XDG_DOCUMENTS_DIR="$home/Documents" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8)
shipped=$prefix/share/divaveviv
"${run_env[@]}" "$prefix/bin/divaveviv-cli" paths > "$work/paths.txt" 2>&1 || fail "divaveviv-cli paths"
grep -qxF "shipped data folder: $shipped" "$work/paths.txt" || fail "the companion looks elsewhere: $(cat "$work/paths.txt")"
grep -qxF "reminder sound: $shipped/reminder.wav" "$work/paths.txt" || fail "the companion does not find the sound"
if [ -d "$source/help" ]; then
  grep -qxF "help pages: $shipped/help/index.html" "$work/paths.txt" || fail "the companion does not find the help"
fi

# The desktop program from the prefix: still running after a few seconds means it started; its
# trace tells where it found the shipped files.
"${run_env[@]}" timeout 8 "$prefix/bin/divaveviv" > "$work/desktop.log" 2>&1
status=$?
[ $status -eq 124 ] || { cat "$work/desktop.log"; fail "the desktop program ended with $status instead of running"; }
trace=$(cat "$home/state/divaveviv/LOGS/"*.log 2>/dev/null)
grep -qF "shipped data folder: $shipped" <<< "$trace" || fail "the desktop program's trace names no shipped data folder"
grep -qF "reminder sound: $shipped/reminder.wav" <<< "$trace" || fail "the desktop program does not find its sound"
if [ -d "$source/help" ]; then
  grep -qF "help pages: $shipped/help/index.html" <<< "$trace" || fail "the desktop program does not find its help"
fi

# A portable copy keeps its shipped files beside itself, even taken out of a prefix.
portable=$work/carried/bin
mkdir -p "$portable" "$work/carried/share/divaveviv"
cp "$prefix/bin/divaveviv-cli" "$portable/"
echo portable > "$portable/portable_on.txt"
"${run_env[@]}" "$portable/divaveviv-cli" paths > "$work/portable.txt" 2>&1
grep -qxF "shipped data folder: $portable" "$work/portable.txt" || fail "a portable copy looks elsewhere: $(cat "$work/portable.txt")"

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed tree is complete"
