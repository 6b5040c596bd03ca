#!/bin/sh
# Times whole `ftf config list` processes (farm-bench) over two large per-user registry stores:
# 40,000 values in one key, and 10,000 configurations of four values each. Reading the store
# must stay linear in its size.
#
#   bench/registry.sh [FTF [BASELINE_FTF]]     FTF defaults to build/ftf; a baseline runs beside it
set -e
cd "$(dirname "$0")/.."
ftf=$(realpath "${1:-build/ftf}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root='\SoftWare\Gravik\Fentorn\Furniture380\DBConfig\Zove'
parents='[\SoftWare]
[\SoftWare\Gravik]
[\SoftWare\Gravik\Fentorn]
[\SoftWare\Gravik\Fentorn\Furniture380]
[\SoftWare\Gravik\Fentorn\Furniture380\DBConfig]'
mkdir -p "$work/values/fentorn" "$work/configs/fentorn"
{
    printf '%s\n[%s]\n' "$parents" "$root"
    awk 'BEGIN { for (i = 0; i < 40000; i++) printf "V%d=\"value %d\"\n", i, i }'
} >"$work/values/fentorn/registry.ini"
{
    printf '%s\n[%s]\n' "$parents" "$root"
    awk -v root="$root" 'BEGIN {
        for (i = 0; i < 10000; i++) {
            printf "[%s\\C%d]\n", root, i
            printf "FTFCatalogDir=\"/c/%d\"\nFTFServerName=\"/s/%d\"\nFTFReportDir=\"/r/%d\"\nFTFTempDir=\"\"\n", i, i, i
        }
    }'
} >"$work/configs/fentorn/registry.ini"
for store in values configs; do
    echo "== $store"
    if [ -n "$2" ]; then
        XDG_CONFIG_HOME="$work/$store" flock /tmp/ftf-build.lock farm-bench -n 5 --timeout 600 \
            --vs "$(realpath "$2") config list" -- "$ftf" config list
    else
        XDG_CONFIG_HOME="$work/$store" flock /tmp/ftf-build.lock farm-bench -n 5 -- "$ftf" config list
    fi
done
