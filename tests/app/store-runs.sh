#!/usr/bin/env bash
# store-runs.sh ORCHARD SCENE: a value set in one run is read in the next; a garbage store is
# moved aside with a warning that names it, and the run still succeeds with a valid store.
set -euo pipefail
orchard=$1 scene=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

printf 'prefs-set coins int 42\nprefs-set hello string two words\n' |
  "$orchard" --headless --strict --scene "$scene" --data-dir "$data" --script - >/dev/null
out=$(printf 'prefs coins\nprefs hello\nprefs nothing\n' |
  "$orchard" --headless --strict --scene "$scene" --data-dir "$data" --script -)
grep -q '"key":"coins","type":"int","value":42' <<<"$out" || { echo "lost int: $out"; exit 1; }
grep -q '"value":"two words"' <<<"$out" || { echo "lost string: $out"; exit 1; }
grep -q '"key":"nothing","type":null,"value":null' <<<"$out" || { echo "absent key: $out"; exit 1; }

rm -rf "$data"/*
head -c 4096 /dev/urandom > "$data/prefs.sqlite3"
err=$("$orchard" --headless --seconds 1 --scene "$scene" --data-dir "$data" 2>&1 >/dev/null)
moved=$(ls "$data" | grep corrupt | head -n 1)
[ -n "$moved" ] || { echo "garbage store was not moved aside: $err"; exit 1; }
grep -q "$moved" <<<"$err" || { echo "warning does not name $moved: $err"; exit 1; }
printf 'prefs-set k int 1\n' | "$orchard" --headless --strict --scene "$scene" --data-dir "$data" --script - >/dev/null
echo "store runs ok"
