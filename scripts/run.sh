#!/usr/bin/env bash
# Installs what is missing, builds Hexlet and starts it on the demo program folder demo/, whose Engineering
# database holds the sample parts library. The program folder is the executable's folder, so the program is
# copied there. The stand-in Cadstar runs beside it on a copy of the sample PCB design, and stops with it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
# Only what runs here: the program, the demo database tool and the stand-in Cadstar (the test command builds the
# tests and the benchmarks).
"$here/scripts/build.sh" "$here/build" hexlet hexlet-demodb cadstar-standin
demo=$here/demo
mkdir -p "$demo"
cp -f "$here/build/src/hexlet" "$demo/hexlet"
# The demo database holds the sample parts library, imported as "Import new" does, each part priced in its
# band costs at the library's "Cost" value.
[ -f "$demo/bwhex.mdb" ] || "$here/build/tools/hexlet-demodb" "$demo/bwhex.mdb" "$here/samples/library/hexdemo.lib"
# The first run gives the demo a control file whose Libraries path is the sample library folder; the program
# fills in the rest. A control file already there is left as it is.
if [ ! -f "$demo/BWHEX.INI" ]; then
  printf '[DatabaseName]\r\nDBName=%s\r\n[LibrariesPath]\r\nLibrariesPath=%s\r\nEndOfFile\r\n' \
    "$demo/bwhex.mdb" "$here/samples/library" > "$demo/BWHEX.INI"
fi
# A newer sample replaces the copy; a copy the stand-in saved since is kept.
cp -u "$here/samples/designs/demo-board.json" "$demo/demo-board.json"
"$here/build/tools/cadstar-standin" "$demo/demo-board.json" >"$demo/cadstar-standin.log" 2>&1 &
standin=$!
trap 'kill "$standin" 2>/dev/null || true' EXIT
"$demo/hexlet"
