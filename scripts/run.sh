#!/usr/bin/env bash
# Installs what is needed, builds NUBO and starts it. Unless a spooler is configured (NUBO_SPOOLER, or
# "Spooler" in the program's profile), it runs on the emulated printer: a local spooler file naming one
# printer of the family, whose memory starts with a few sample entries, kept in the work folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

work="${XDG_DATA_HOME:-$HOME/.local/share}/ZENKOR/NUBO"
profile="${XDG_CONFIG_HOME:-$HOME/.config}/ZENKOR/NUBO.conf"
if [ -z "${NUBO_SPOOLER:-}" ] && ! grep -qs '^Spooler=.' "$profile"; then
  emulated="$work/emulated"
  printer="ORBEL VX520"
  mkdir -p "$emulated/printers"
  chmod 700 "$work" "$emulated"
  # The spooler file is written each time, so that it names this checkout's printer library.
  cat >"$emulated/spooler.ini" <<INI
; The emulated printer that scripts/run.sh prepares.
[Spooler]
DriverDirectory=$PWD/build/driver
StateDirectory=$emulated/printers
[Printer1]
Name=$printer
Driver=ZENKOR ORBEL VX520
Signature=ZENKOR ORBEL SERIES DRIVER
INI
  # The printer's memory is kept between runs; only a new printer gets the sample entries.
  if [ ! -e "$emulated/printers/$printer.zvd" ]; then
    ./build/bin/nubo-tool sample "$emulated/printers/$printer.zvd"
  fi
  export NUBO_SPOOLER="ini:$emulated/spooler.ini"
fi
exec ./build/bin/nubo "$@"
