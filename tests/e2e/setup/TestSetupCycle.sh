#!/usr/bin/env bash
# The whole installation cycle, in a temporary prefix and product records folder:
# a medium is made from the build; SetUp's pass (driven with scripted answers, real records, real
# processes) installs NUBO through the medium's installer; the installed program runs; SetUp then takes
# the removal path and everything goes again. Also: an older version's uninstaller is run and SetUp ends,
# an installer that finds a file in its way changes nothing, a manifest naming a file outside the prefix
# is refused, and `cmake --install` lays out the same files as the installer.
#
#   TestSetupCycle.sh <cmake> <build dir> <source dir> <nubo-setup> <e2e_setup_driver>

set -euo pipefail
cmake=$1 build=$2 source=$3 setup_program=$4 driver=$5

work=$(mktemp -d "${TMPDIR:-/tmp}/nubo-setup-cycle.XXXXXX")
trap 'rm -rf "$work"' EXIT
medium=$work/medium
prefix="$work/pre fix"
records=$work/records
mkdir "$records"
export NUBO_PRODUCT_RECORDS=$records NUBO_PREFIX=$prefix
# The desktop reads the prefix's share folder, so the installer refreshes its caches there.
export XDG_DATA_DIRS="$prefix/share:/usr/share" XDG_DATA_HOME=$work/data-home
readonly desktop_id=io.github.nubo_project.nubo
readonly nubo_name='「ORBEL」PRO DATAメモリーシステム NUBO'

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

step() {
  echo "== $*"
}

# A text of SetUp's string table as the driver prints it (line breaks as "\n").
text() {
  awk -F'\t' -v id="$1" '$1 == id { print $3 }' "$source/resources/strings/setup.tsv"
}

# Runs SetUp's pass with the given answers; checks its exit code and the questions it asked.
run_setup() {
  local answers=$1 expected_code=$2 expected_questions=$3 output code=0
  output=$("$driver" --medium "$medium" --answers "$answers") || code=$?
  [ "$code" = "$expected_code" ] || fail "SetUp ended with $code, expected $expected_code; it asked:"$'\n'"$output"
  [ "$output" = "$expected_questions" ] ||
    fail "SetUp asked:"$'\n'"$output"$'\n'"expected:"$'\n'"$expected_questions"
}

# Files and links under a folder, relative, sorted.
listing() {
  (cd -- "$1" && find . \( -type f -o -type l \) -print | LC_ALL=C sort)
}

step "making the medium"
"$cmake" "-DNUBO_BUILD_DIR=$build" "-DNUBO_SOURCE_DIR=$source" "-DNUBO_SETUP_PROGRAM=$setup_program" \
  "-DNUBO_MEDIUM_DIR=$medium" "-DNUBO_DESKTOP_ID=$desktop_id" -P "$source/packaging/MakeMedium.cmake"
[ -x "$medium/SetUp" ] || fail "the medium lacks SetUp"
[ -x "$medium/Application/Setup" ] || fail "the medium lacks its installer"
"$medium/SetUp" --version | grep -q '^NUBO SetUp' || fail "SetUp on the medium does not run"

step "installing: dialog 133, agreement page, installer"
run_setup 32771,1 0 $'page 133\npage 145'
"$prefix/bin/nubo" --version | grep -q '^NUBO ' || fail "nubo --version from the prefix"
"$prefix/lib/nubo/nubo-tool" --version | grep -q '^nubo-tool ' || fail "nubo-tool --version from the prefix"
for f in lib/nubo/printers.ini lib/nubo/driver/3/libprnlink.so share/mime/packages/nubo.xml \
  share/icons/hicolor/48x48/apps/nubo.png share/applications/$desktop_id.desktop; do
  [ -f "$prefix/$f" ] || fail "$f was not installed"
done
grep -qFx "DisplayName=$nubo_name" "$records/ZENKOR_NUBO.ini" || fail "the product record's display name"
grep -qFx "UninstallString='$prefix/lib/nubo/Setup'" "$records/ZENKOR_NUBO.ini" || fail "the uninstall command"
grep -qFx "Exec=\"$prefix/bin/nubo\" %f" "$prefix/share/applications/$desktop_id.desktop" || fail "the desktop entry's Exec"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$desktop_id.desktop" || fail "the desktop entry is not valid"
fi
if command -v update-mime-database >/dev/null; then
  grep -q '^[0-9]*:application/x-nubo-zvd:\*\.zvd' "$prefix/share/mime/globs2" || fail "*.zvd is not registered"
fi

step "cmake --install lays out the same files"
"$cmake" --install "$build" --prefix "$work/cmake prefix" >/dev/null
diff <(listing "$work/cmake prefix") \
  <(listing "$prefix" | grep -v -e '^\./lib/nubo/Setup$' -e '^\./lib/nubo/install-manifest$' \
    -e '^\./share/applications/mimeinfo\.cache$' -e '^\./share/mime/[^p]' -e '^\./share/mime/packages$') ||
  fail "the installer and cmake --install lay out different files"
diff <(sed "s|$work/cmake prefix|PREFIX|" "$work/cmake prefix/share/applications/$desktop_id.desktop") \
  <(sed "s|$prefix|PREFIX|" "$prefix/share/applications/$desktop_id.desktop") || fail "the desktop entries differ"
rm -rf "$work/cmake prefix"

step "removing: SetUp again takes the removal path"
run_setup 32774 0 'page 134'
[ ! -e "$prefix" ] || fail "left behind: $(find "$prefix")"
[ -z "$(ls -A "$records")" ] || fail "the records folder still holds $(ls -A "$records")"

step "an older version is uninstalled first, and SetUp ends"
old="$work/old nubo"
mkdir "$old"
cat >"$old/uninstall" <<EOF
#!/bin/sh
printf '%s\n' "\$@" >"$work/old-arguments"
rm -f "$records/ZENKOR_NUBO_V420.ini"
EOF
chmod 755 "$old/uninstall"
write_old_record() {
  printf 'DisplayName=%s\nUninstallString=%s\n' "$nubo_name" "'$old/uninstall' --quiet" >"$records/ZENKOR_NUBO_V420.ini"
  chmod 644 "$records/ZENKOR_NUBO_V420.ini"
}
write_old_record
run_setup 2 0 "ask: $(text 1)"
[ ! -e "$work/old-arguments" ] || fail "cancelling the question still ran the uninstaller"
run_setup 1 0 "ask: $(text 1)"
[ "$(cat "$work/old-arguments")" = $'--quiet\n/@DELETE' ] || fail "the old uninstaller got: $(cat "$work/old-arguments")"
[ ! -e "$records/ZENKOR_NUBO_V420.ini" ] || fail "the old uninstaller did not run to its end"
[ ! -e "$prefix" ] || fail "SetUp went on installing after the old uninstaller"
run_setup 2 0 'page 133'

step "a file in the installer's way: nothing changes, SetUp reports it"
mkdir -p "$prefix/lib/nubo"
echo "the user's own" >"$prefix/lib/nubo/printers.ini"
output=$("$driver" --medium "$medium" --answers 32771,1,1) && fail "SetUp reported success"
case $output in
  $'page 133\npage 145\nask: '"$(text 5)"'\n\nSetup: '*) ;;
  *) fail "SetUp asked: $output" ;;
esac
[ "$(cat "$prefix/lib/nubo/printers.ini")" = "the user's own" ] || fail "the user's file was changed"
[ "$(listing "$prefix")" = ./lib/nubo/printers.ini ] || fail "files were left: $(listing "$prefix")"
[ -z "$(ls -A "$records")" ] || fail "a record was written"
rm -rf "$prefix"

step "a manifest naming a file outside the prefix is refused"
"$medium/Application/Setup" 2>/dev/null
echo "keep me" >"$work/outside"
echo "F $work/outside" >>"$prefix/lib/nubo/install-manifest"
"$medium/Application/Setup" /@DELETE 2>/dev/null && fail "the installer removed with a bad manifest"
for f in "$work/outside" "$prefix/lib/nubo/nubo" "$records/ZENKOR_NUBO.ini"; do
  [ -f "$f" ] || fail "$f was removed"
done
sed -i '$d' "$prefix/lib/nubo/install-manifest"
"$prefix/lib/nubo/Setup" /@DELETE 2>/dev/null || fail "the installed uninstaller"
[ ! -e "$prefix" ] || fail "the installed uninstaller left files"
[ -z "$(ls -A "$records")" ] || fail "the installed uninstaller left the record"
"$medium/Application/Setup" /@DELETE 2>/dev/null && fail "removing what is not installed succeeded"

step "an installer that cannot be started is reported"
mkdir "$work/no installer"
output=$("$driver" --medium "$work/no installer" --answers 32771,1,1) && fail "SetUp reported success"
[ "$output" = $'page 133\npage 145\nask: '"$(text 4)" ] || fail "SetUp asked: $output"

echo "the whole cycle passed"
