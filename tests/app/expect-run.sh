#!/usr/bin/env bash
# expect-run.sh CODE REGEX COMMAND...: passes when COMMAND exits with CODE and its output
# (stdout and stderr together) matches the extended regular expression REGEX.
set -u
code=$1 regex=$2
shift 2
output=$("$@" 2>&1 </dev/null)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne "$code" ]; then
  echo "expected exit code $code, got $status" >&2
  exit 1
fi
if ! grep -Eq -- "$regex" <<<"$output"; then
  echo "output does not match: $regex" >&2
  exit 1
fi
