#!/bin/sh
# The committed pictures are exactly what the generator makes: regenerate into
# a scratch directory and compare byte for byte.
set -eu
generator=$1
committed=$2
scratch=$3
rm -rf "$scratch"
/usr/bin/python3 "$generator" "$scratch"
status=0
for f in "$scratch"/*; do
  name=$(basename "$f")
  if ! cmp -s "$f" "$committed/$name"; then
    echo "FAIL $name differs from the generator's output"
    status=1
  fi
done
[ $status -eq 0 ] && echo "all $(ls "$scratch" | wc -l) files match the generator"
exit $status
