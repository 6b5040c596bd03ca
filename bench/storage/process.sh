#!/bin/sh
# Whole-process times of two ftf commands on the large synthetic catalogue: the first answer of
# "ftf catalog tables" and a "ftf calc" of one position (calc-position.json), each from the start
# of the process to its exit. The in-process figures are run.sh's.
#
#   bench/storage/process.sh [RUNS] [FTF [OTHER_FTF]]
#
# Without FTF, ftf is built in Release in its own folder (build-bench-process) under the shared
# build lock. With OTHER_FTF (say, a build of an older commit) the two run in turn, A B A B ...,
# each on its own copy of the catalogue, and both medians are printed. The catalogue is the one
# run.sh writes (build-bench-storage/synthetic, or $FTF_BENCH_CATALOGUE); it is written when
# missing. Each copy is opened once before the timed runs: the first opening after an import
# reads and sorts every table.
set -e
cd "$(dirname "$0")/../.."
root=$(pwd)
runs=${1:-11}
a=${2:-}
b=${3:-}
if [ -z "$a" ]; then
    cmake -S . -B build-bench-process -G Ninja -DCMAKE_BUILD_TYPE=Release -DFTF_BUILD_TESTS=OFF >/dev/null
    flock /tmp/ftf-build.lock cmake --build build-bench-process -j2 --target ftf
    a=build-bench-process/ftf
fi
catalogue=${FTF_BENCH_CATALOGUE:-build-bench-storage/synthetic}
if [ ! -f "$catalogue/FrnItoI.DB" ]; then
    cmake -S bench/storage -B build-bench-storage -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    flock /tmp/ftf-build.lock cmake --build build-bench-storage -j2
    build-bench-storage/bench_storage --generate "$catalogue"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/ftf-bench-process.XXXXXX")
trap 'rm -rf "$work"' EXIT
# A private home: the commands neither read nor write the user's settings.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME"
position="$root/bench/storage/calc-position.json"

# prepare NAME FTF: a copy of the Paradox tables for one program, imported and opened once.
prepare() {
    mkdir -p "$work/$1"
    for f in "$catalogue"/*; do
        case "$f" in *.sqlite*) ;; *) cp -p "$f" "$work/$1/" ;; esac
    done
    "$2" catalog tables --catalog "$work/$1" >"$work/$1.tables" 2>/dev/null || true
    "$2" catalog tables --catalog "$work/$1" >/dev/null 2>&1 || true
    "$2" calc --catalog "$work/$1" "$position" >"$work/$1.calc" 2>/dev/null || true
}

# ms COMMAND...: the wall time of one run in milliseconds.
ms() {
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}

# median FILE: the median, minimum and maximum of the numbers in FILE.
median() {
    sort -n "$1" | awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                                          printf "median %6.1f ms   min %4d   max %4d   (%d runs)\n", m, v[1], v[NR], NR}'
}

prepare A "$a"
[ -n "$b" ] && prepare B "$b"
if [ -n "$b" ]; then
    cmp -s "$work/A.tables" "$work/B.tables" || echo "note: the two programs list the catalogue differently"
    cmp -s "$work/A.calc" "$work/B.calc" || echo "note: the two programs calculate the position differently"
fi

for what in tables calc; do
    i=0
    while [ "$i" -lt "$runs" ]; do
        for p in A B; do
            [ "$p" = B ] && [ -z "$b" ] && continue
            [ "$p" = A ] && prog=$a || prog=$b
            if [ "$what" = tables ]; then
                ms "$prog" catalog tables --catalog "$work/$p" >>"$work/$p.$what.ms"
            else
                ms "$prog" calc --catalog "$work/$p" "$position" >>"$work/$p.$what.ms"
            fi
        done
        i=$((i + 1))
    done
done
for p in A B; do
    [ "$p" = B ] && [ -z "$b" ] && continue
    [ "$p" = A ] && prog=$a || prog=$b
    echo "$p: $prog"
    for what in tables calc; do
        printf '  %-8s' "$what"
        median "$work/$p.$what.ms"
    done
done
