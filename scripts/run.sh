#!/usr/bin/env bash
# Installs what is missing, builds Hexlet and starts it on the demo program folder demo/, which holds an empty
# Engineering database made by hexlet-newdb. The program folder is the executable's folder, so the program is
# copied there.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh"
"$here/scripts/build.sh" "$here/build"
demo=$here/demo
mkdir -p "$demo"
cp -f "$here/build/src/hexlet" "$demo/hexlet"
[ -f "$demo/bwhex.mdb" ] || "$here/build/tools/hexlet-newdb" "$demo/bwhex.mdb"
exec "$demo/hexlet"
