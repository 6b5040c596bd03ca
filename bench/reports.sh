#!/bin/sh
# Times `ftf report run` of the order's item list with sketches (data/reports/order_items_sketch.xml) over an
# order of 100 positions made from the demo order's positions, written to PDF; goal: under 2 s
# for the whole process (catalogue opened, order read, every position's sketch drawn, PDF written).
#
#   bench/reports.sh [FTF]     FTF defaults to build/ftf
set -e
cd "$(dirname "$0")/.."
ftf=$(realpath "${1:-build/ftf}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_CACHE_HOME="$work/home/cache"
mkdir -p "$work/Catalog" "$work/Server/Orders" "$work/home"
"$ftf" catalog load-sql data/demo/catalogue.sql --into "$work/Catalog" >/dev/null
cp data/demo/FTFurniture.ini "$work/Catalog/"
python3 - "$work/order.json" <<'PY'
import json, sys
order = json.load(open("data/demo/orders/1001.json", encoding="utf-8"))
base = order["positions"]
order["positions"] = []
for i in range(100):
    p = dict(base[i % len(base)])
    p["PosNo"] = "%03d" % (i + 1)
    order["positions"].append(p)
json.dump(order, open(sys.argv[1], "w", encoding="utf-8"), ensure_ascii=False)
PY
session="--catalog $work/Catalog --server $work/Server"
"$ftf" order build "$work/order.json" -o "$work/big.ffo370" $session >/dev/null
best=""
for run in 1 2 3; do
    start=$(date +%s.%N)
    "$ftf" report run data/reports/order_items_sketch.xml "$work/big.ffo370" -o "$work/big.pdf" $session >"$work/out.txt"
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }')
    echo "run $run: ${t} s ($(cat "$work/out.txt"))"
    best=$(awk -v t="$t" -v b="$best" 'BEGIN { print (b == "" || t < b) ? t : b }')
done
echo "best: ${best} s (goal: under 2 s)"
