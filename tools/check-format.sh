#!/usr/bin/env bash
# Checks every tracked C++ file against the top-level .clang-format: prints
# what would change and fails when anything would. Changes nothing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
  echo "check-format: $clang_format not found (tools/install-deps.sh installs it)" >&2
  exit 2
fi
if ! git ls-files -z -- '*.cpp' '*.h' | xargs -0 -r "$clang_format" --style=file --dry-run --Werror; then
  echo "check-format: the files above differ from .clang-format" >&2
  exit 1
fi
