#!/usr/bin/env bash
# selling-loop.sh ORCHARD SCENE: pick apples, stock a stall, collect at the counter; the run ends
# with more cash than it started with, the stored "cash" equals the balance, and a restart with
# the same data folder keeps it.
set -euo pipefail
orchard=$1 scene=$2
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
run() { "$orchard" --headless --strict --scene "$scene" --data-dir "$data" --script - 2>/dev/null; }
cash_of() { sed -n 's/.*"cash":\([0-9]*\).*/\1/p' | head -n 1; }

out=$(printf 'state\nwalkto #tree0\nwait 6\nwalkto #appleStall0\nwait 6\nwait 90\nwalkto #counter\nwait 20\nstate\nprefs cash\n' | run)
start=$(head -n 1 <<<"$out" | cash_of)
end=$(grep '"counter"' <<<"$out" | tail -n 1 | cash_of)
stored=$(grep '"key":"cash"' <<<"$out" | sed -n 's/.*"value":\([0-9]*\).*/\1/p')
[ "$end" -gt "$start" ] || { echo "cash did not grow: $start -> $end"; exit 1; }
[ "$stored" = "$end" ] || { echo "stored cash $stored differs from the balance $end"; exit 1; }
again=$(printf 'state\n' | run | cash_of)
[ "$again" = "$end" ] || { echo "a restart shows $again instead of $end"; exit 1; }
echo "selling loop ok: $start -> $end, kept across a restart"
