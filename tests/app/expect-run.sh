#!/usr/bin/env bash
# expect-run.sh CODE REGEX COMMAND...: passes when COMMAND exits with CODE and its whole output
# (stdout and stderr together, newlines included) matches the extended regular expression REGEX.
# ^ and $ anchor at the start and end of the whole output, . also matches a newline, and \n in
# REGEX stands for a newline.
set -u
code=$1
regex=${2//\\n/$'\n'}
shift 2
# A data folder of its own: runs side by side never share (or lock) one store.
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
output=$("$@" 2>&1 </dev/null)
status=$?
printf '%s\n' "$output"
if [ "$status" -ne "$code" ]; then
  echo "expected exit code $code, got $status" >&2
  exit 1
fi
if ! [[ $output =~ $regex ]]; then
  echo "output does not match: $regex" >&2
  exit 1
fi
