#!/usr/bin/env bash
# scripts/check-names on two planted files: one names a global, a function and a
# parameter against the rules and must fail with each named; the other follows them.
set -euo pipefail
check_names=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat > "$dir/Misnamed.cpp" << 'CODE'
int rowCount = 0;
int count_rows(int Limit) { return Limit + rowCount; }
CODE
cat > "$dir/WellNamed.cpp" << 'CODE'
int g_rowCount = 0;
constexpr int kRowLimit = 8;
struct RowInfo {
    int rows = 0;
};
int CountRows(int limit) { return limit + g_rowCount + kRowLimit; }
CODE
status=0
if out=$("$check_names" --build "$dir/none" "$dir/Misnamed.cpp" 2>&1); then
  echo "FAIL: a misnamed file passed"; echo "$out"; status=1
fi
for words in "global variable 'rowCount'" "function 'count_rows'" "parameter 'Limit'"; do
  grep -qF "$words" <<< "$out" || { echo "FAIL: no finding of $words"; echo "$out"; status=1; }
done
if ! out=$("$check_names" --build "$dir/none" "$dir/WellNamed.cpp" 2>&1); then
  echo "FAIL: a well-named file failed"; echo "$out"; status=1
fi
exit $status
