#!/usr/bin/env bash
# nubo's command line without a display: --help and --version answer on standard output and exit 0, a
# wrong option prints the usage on standard error and exits 2, and a word starting with "-" is never
# opened as a document. None of these may need a display, so every display variable is removed.
#
#   TestCommandLine.sh <nubo> <project version>

set -uo pipefail
nubo=$1 version=$2
source "$(dirname "$0")/CliTestSupport.sh" nubo-cli

# run EXPECTED-STATUS ARGS…: runs nubo without a display; its output is in $work/out and $work/err.
run() {
  local expected=$1
  shift
  run_in_work "$expected" env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XAUTHORITY HOME="$work/home" \
    XDG_DATA_HOME="$work/share" XDG_CONFIG_HOME="$work/config" "$nubo" "$@"
}

for option in --help -h; do
  run 0 "$option"
  head -n 1 "$work/out" | grep -q '^usage: nubo ' || fail "nubo $option printed no usage on standard output"
  grep -q -- '--emulated' "$work/out" || fail "nubo $option does not name --emulated"
  [ ! -s "$work/err" ] || fail "nubo $option wrote to standard error: $(cat "$work/err")"
done

for option in --version -v; do
  run 0 "$option"
  [ "$(cat "$work/out")" = "NUBO $version" ] || fail "nubo $option printed '$(cat "$work/out")'"
done

# A word after the options is not a document when it starts with "-": -h still prints the help.
run 0 -h letters.zvd
head -n 1 "$work/out" | grep -q '^usage: nubo ' || fail "nubo -h letters.zvd printed no usage"

for option in --frobnicate -x -help; do
  run 2 "$option"
  [ ! -s "$work/out" ] || fail "nubo $option wrote to standard output"
  grep -qF -- "unknown option: $option" "$work/err" || fail "nubo $option does not name the option"
  grep -q '^usage: nubo ' "$work/err" || fail "nubo $option printed no usage on standard error"
done

run 2 one.zvd two.zvd
grep -q '^usage: nubo ' "$work/err" || fail "two documents print no usage"

[ -e "$work/share" ] && fail "a command line that ends at once made the work folder"

[ "$failures" -eq 0 ] || exit 1
echo "the command line answers without a display"
