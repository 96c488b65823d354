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
# Every file the generator writes, in the design set's directory and in the
# larger sets' directories below it (2x/, 3x/ ...).
files=$(cd "$scratch" && find . -type f | sort)
for name in $files; do
  name=${name#./}
  if ! cmp -s "$scratch/$name" "$committed/$name"; then
    echo "FAIL $name differs from the generator's output"
    status=1
  fi
done
[ $status -eq 0 ] && echo "all $(echo "$files" | wc -l) files match the generator"
exit $status
