# What the command-line tests share, sourced with the name of their work folder:
#   source CliTestSupport.sh NAME
# $work is a fresh folder, removed when the test ends; fail MESSAGE… reports a failure and counts it;
# run_in_work EXPECTED-STATUS COMMAND… runs a command with its output in $work/out and $work/err and
# fails when it exits with another status.

work=$(mktemp -d "${TMPDIR:-/tmp}/$1.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

run_in_work() {
  local expected=$1 status
  shift
  timeout 20 "$@" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  [ "$status" -eq "$expected" ] || fail "$* exited $status, not $expected: $(head -c 300 "$work/err")"
}
