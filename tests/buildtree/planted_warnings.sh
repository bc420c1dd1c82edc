#!/usr/bin/env bash
# planted_warnings.sh COMPILER FLAGS...: the warning flags every target compiles with
# (RHM_WARNING_FLAGS of cmake/Project.cmake) stop the compile of a small file with one
# planted fault, and let the same file without it through, so it is the fault that
# stops the build and not the file.
set -uo pipefail
compiler=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

flags=("$@")

# compiles NAME EXPECTED SOURCE: EXPECTED is "passes" or "fails".
compiles() {
  local name=$1 expected=$2 got
  printf '%s\n' "$3" > "$work/$name.cpp"
  if "$compiler" -std=c++20 "${flags[@]}" -c "$work/$name.cpp" -o "$work/$name.o" > "$work/$name.log" 2>&1; then
    got=passes
  else
    got=fails
  fi
  if [ "$got" != "$expected" ]; then
    echo "FAIL: $name $got, expected it to be $expected"
    cat "$work/$name.log"
    status=1
  else
    echo "ok: $name $got"
  fi
}

compiles clean passes '
struct Box {
    int size = 0;
    void Resize(int newSize) { size = newSize; }
};
int Twice(int n) { return 2 * n; }'
compiles unused_variable fails '
int Twice(int n)
{
    int unused = 0;
    return 2 * n;
}'
compiles parameter_named_like_a_member fails '
struct Box {
    int size = 0;
    void Resize(int size) { this->size = size; }
};'
compiles local_named_like_an_outer_one fails '
int Sum(const int* v, int n)
{
    int total = 0;
    for (int i = 0; i < n; ++i) {
        int total = v[i];
        (void)total;
    }
    return total;
}'
exit $status
