#!/usr/bin/env bash
# nubo-tool set-entry as scripts use it: one field of an address corrected, a name made on an empty
# slot, and every broken rule, bad slot and bad group refused with the program's message, exit 1 and
# no file written. The input document changes only when --out names it.
#
#   TestSetEntry.sh <nubo-tool>

set -uo pipefail
tool=$1
source "$(dirname "$0")/CliTestSupport.sh" nubo-set-entry

# run EXPECTED-STATUS ARGS…: runs nubo-tool; its output is in $work/out and $work/err.
run() {
  local expected=$1
  shift
  run_in_work "$expected" "$tool" "$@"
}

# list KIND DOC: the document's entries of a kind as a UTF-8 list, in $work/list.csv (no byte-order mark).
list() {
  run 0 export-list --kind "$1" --encoding utf-8 "$2" "$work/list.csv"
  sed -i '1s/^\xEF\xBB\xBF//' "$work/list.csv"
}

# The sample stores its texts as they are: full-width, as the printer keeps them.
printf 'address\t1\t１００－０００１\t東京都\t\t会社\nname\t2\t山田\t太郎\n' >"$work/entries.txt"
run 0 sample --entries "$work/entries.txt" "$work/in.zvd"
cp "$work/in.zvd" "$work/before.zvd"

# One field of an address corrected: half-width input becomes full-width, the other fields stay.
run 0 set-entry "$work/in.zvd" --kind address --slot 1 --field 'address2=2-3 ｶﾞｰﾃﾞﾝ' --out "$work/a.zvd"
cmp -s "$work/in.zvd" "$work/before.zvd" || fail "set-entry changed its input"
list address "$work/a.zvd"
[ "$(cat "$work/list.csv")" = $'１００－０００１,東京都,２－３ ガーデン,会社,,,\r' ] ||
  fail "the corrected address reads $(cat "$work/list.csv")"

# A name on an empty slot, with a group; the existing name stays.
run 0 set-entry "$work/a.zvd" --kind name --slot 5 --field surname=佐藤 --field given-name=花子 \
  --field surname-reading=さとう --group 3 --out "$work/b.zvd"
list name "$work/b.zvd"
[ "$(cat "$work/list.csv")" = $'山田,太郎,,\r\n佐藤,花子,さとう,\r' ] || fail "the names read $(cat "$work/list.csv")"
run 0 dump "$work/b.zvd"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); s=[e for e in d["tables"]["name"] if e["slot"]==5]; sys.exit(0 if s and s[0]["group"]==3 else 1)' \
  "$work/out" || fail "the new name is not in group 3"

# --out may name the input itself.
cp "$work/in.zvd" "$work/self.zvd"
run 0 set-entry "$work/self.zvd" --kind address --slot 1 --field barcode=A-1 --out "$work/self.zvd"
list address "$work/self.zvd"
[ "$(cat "$work/list.csv")" = $'１００－０００１,東京都,,会社,,,A-1\r' ] || fail "the barcode reads $(cat "$work/list.csv")"

# Broken rules, a bad slot and a bad group: the program's message, exit 1, nothing written.
while IFS='|' read -r kind slot field message; do
  rm -f "$work/bad.zvd"
  run 1 set-entry "$work/in.zvd" --kind "$kind" --slot "$slot" --field "$field" --out "$work/bad.zvd"
  grep -qxF -- "$message" "$work/err" || fail "$kind $slot $field printed '$(cat "$work/err")', not '$message'"
  [ ! -e "$work/bad.zvd" ] || fail "$kind $slot $field wrote a document"
done <<'EOF'
address|1|postal=〒100-0001|〒番号: 数字と「－」だけが使えます。
address|1|postal=100-00012|〒番号: 数字は7けたまでです。
address|1|barcode=a1|カスタマバーコード: 数字、英大文字と「－」だけが使えます。
address|1|address1=東京都千代田区丸の内一丁目二番三号ビル本館|住所1: 長すぎます。全角20文字までです。
name|2|given-name=太郎左衛門之助様|名（漢字）: 長すぎます。全角7文字までです。
name|2|surname=𠮷田|氏（漢字）: 「𠮷」はプリンタで使えない文字のため入力できません。
address|101|postal=1|番号は1から100までです。
address|0|postal=1|番号は1から100までです。
name|41|surname=a|番号は1から40までです。
EOF
rm -f "$work/bad.zvd"
run 1 set-entry "$work/in.zvd" --kind name --slot 1 --group 10 --out "$work/bad.zvd"
grep -qxF 'グループ番号は0から9までです。' "$work/err" || fail "group 10 printed '$(cat "$work/err")'"
[ ! -e "$work/bad.zvd" ] || fail "group 10 wrote a document"
cmp -s "$work/in.zvd" "$work/before.zvd" || fail "a refused set-entry changed its input"

# A write that fails prints what the window's save says; no folder is made for --out.
run 1 set-entry "$work/in.zvd" --kind address --slot 1 --field address1=x --out "$work/none/bad.zvd"
[ ! -e "$work/none" ] || fail "set-entry made the folder of --out"
grep -qxF 'ファイルアクセス時に何らかのエラーが発生しました。' "$work/err" || fail "a missing folder printed '$(cat "$work/err")'"
cp "$work/in.zvd" "$work/locked.zvd"
chmod a-w "$work/locked.zvd"
run 1 set-entry "$work/in.zvd" --kind address --slot 1 --field address1=x --out "$work/locked.zvd"
grep -qxF '書き込み禁止のファイルです。' "$work/err" || fail "a read-only --out printed '$(cat "$work/err")'"
cmp -s "$work/in.zvd" "$work/locked.zvd" || fail "a read-only --out was written"

# A wrong command line: the usage, exit 2.
run 2 set-entry "$work/in.zvd" --kind address --slot 1 --field street=x --out "$work/bad.zvd"
grep -q 'postal, address1, address2, company, department, name, barcode' "$work/err" ||
  fail "an unknown field does not list the field names"
run 2 set-entry "$work/in.zvd" --kind glyph --slot 1 --field postal=1 --out "$work/bad.zvd"
run 2 set-entry "$work/in.zvd" --kind address --slot 1 --field postal=1
run 2 set-entry "$work/in.zvd" --kind address --slot 1 --out "$work/bad.zvd"
run 2 set-entry "$work/in.zvd" --kind address --slot 1 --field barcode=a-1 --field barcode=A-1 --out "$work/bad.zvd"
grep -q -- '--field barcode is given twice' "$work/err" || fail "a field named twice printed '$(cat "$work/err")'"
[ ! -e "$work/bad.zvd" ] || fail "a wrong command line wrote a document"

# The command's help names the fields.
run 0 set-entry --help
grep -q 'given-name-reading' "$work/out" && grep -q 'department' "$work/out" || fail "set-entry --help does not name the fields"

[ "$failures" -eq 0 ] || exit 1
echo "set-entry sets one entry by the list rules and refuses what breaks them"
