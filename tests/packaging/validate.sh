#!/usr/bin/env bash
# validate.sh <validator> <arguments>...: runs the validator, which must
# accept the file without a warning; skips (77) when it is not installed.
set -uo pipefail
if ! command -v "$1" >/dev/null; then
  echo "SKIP: $1 is not installed (Debian package: desktop-file-utils or appstream)"
  exit 77
fi
output=$("$@" 2>&1)
status=$?
echo "$output"
[ "$status" -eq 0 ] || exit 1
# desktop-file-validate also passes files it only has hints for.
if grep -qiE '(^|: )(warning|error):' <<<"$output"; then
  exit 1
fi
