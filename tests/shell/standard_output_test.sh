#!/bin/bash
# The built program's standard output: on a full disk (/dev/full) every path that writes there
# ends with status 2 and says why; test-port --simulate leaves nothing in the working directory.
# portfind's report, help and version the same.
# Usage: standard_output_test.sh VARNHOLT MAKE_DEMO_FILES PORTFIND
set -u
varnholt=$1
make_demo_files=$2
portfind=$3
failed=0
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
"$make_demo_files" . || exit 1
files=(*.vhx)
[ ${#files[@]} -ge 2 ] || { echo "no sample files"; exit 1; }
a=${files[0]}
b=${files[1]}

expected="varnholt: cannot write the output: No space left on device"
while IFS= read -r words; do
  # shellcheck disable=SC2086  # the words are split on purpose
  "$varnholt" $words > /dev/full 2> err.txt < /dev/null
  status=$?
  said=$(cat err.txt)
  if [ "$status" != 2 ] || [ "$said" != "$expected" ]; then
    echo "varnholt $words > /dev/full: status $status, said: $said"
    failed=1
  fi
done <<WORDS
--help
-h
--version
export --help
import -h
compare --help
check --help
report --help
test-port --help
test-port --simulate
test-port --simulate --model m
export $a
check $a --model P
check $a $b --model S
compare $a $b
compare $a $a $b
report $a
report --text $a $b
WORDS

for words in "" --help --version; do
  # shellcheck disable=SC2086
  "$portfind" $words > /dev/full 2> err.txt
  status=$?
  said=$(cat err.txt)
  if [ "$status" != 2 ] || [ "$said" != "portfind: cannot write the output: No space left on device" ]; then
    echo "portfind $words > /dev/full: status $status, said: $said"
    failed=1
  fi
done

# The ordinary run writes and says nothing else.
if [ "$("$varnholt" --version 2>&1)" != "$("$varnholt" --version 2>/dev/null)" ] ||
   ! "$varnholt" --version > /dev/null; then
  echo "varnholt --version fails on a writable output"
  failed=1
fi

rm -f err.txt
before=$(ls -A)
for model in M p S sw; do
  if ! "$varnholt" test-port --simulate --model "$model" > /dev/null 2>&1 < /dev/null; then
    echo "test-port --simulate --model $model fails"
    failed=1
  fi
done
after=$(ls -A)
if [ "$before" != "$after" ]; then
  echo "test-port --simulate left files: $(comm -13 <(echo "$before") <(echo "$after") | tr '\n' ' ')"
  failed=1
fi
exit $failed
