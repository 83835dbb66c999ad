#!/usr/bin/env bash
# Builds the Debian package from the build that scripts/test.sh made (build/) and checks what it
# holds: the three programs, the desktop entry, metainfo, MIME type, icons, man pages, the shipped
# sound and help, and dependencies worked out from the libraries the programs link.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
rm -f "$build"/divaveviv_*.deb
(cd "$build" && cpack -G DEB >cpack.log 2>&1) || { cat "$build/cpack.log"; exit 1; }
deb=$(ls "$build"/divaveviv_*.deb)
listing=$(dpkg-deb -c "$deb")
app_id=org.divaveviv.Divaveviv
failures=0
for file in usr/bin/divaveviv usr/bin/divaveviv-cli usr/bin/vostrak usr/share/divaveviv/reminder.wav \
  usr/share/divaveviv/help/index.html usr/share/applications/$app_id.desktop \
  usr/share/metainfo/$app_id.metainfo.xml usr/share/mime/packages/$app_id.xml \
  usr/share/icons/hicolor/scalable/apps/$app_id.svg usr/share/icons/hicolor/48x48/apps/$app_id.png \
  usr/share/man/man1/divaveviv-cli.1 usr/share/man/man1/vostrak.1; do
  if ! grep -q "\./$file\$" <<<"$listing"; then
    echo "package-check: $deb lacks $file"
    failures=$((failures + 1))
  fi
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6core6 libssl3 libical3; do
  if ! grep -q "$lib" <<<"$depends"; then
    echo "package-check: Depends lacks $lib: $depends"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "package-check: $(basename "$deb") holds what it should; Depends: $depends"
