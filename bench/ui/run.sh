#!/bin/sh
# Builds the program in Release with the order window benchmark in its own build folder and runs
# it under the shared build lock. FTF_BENCH_CATALOGUE names the large synthetic catalogue (Paradox
# tables, see bench/storage) for the fittings set dialog's figure; without it that one is skipped.
set -e
cd "$(dirname "$0")/../.."
cmake -S . -B build-bench-ui -G Ninja -DCMAKE_BUILD_TYPE=Release -DFTF_BUILD_TESTS=OFF -DFTF_BUILD_BENCH=ON \
    -DCMAKE_CXX_FLAGS=-Wno-restrict >/dev/null
flock /tmp/ftf-build.lock cmake --build build-bench-ui -j2 --target bench_ui
QT_QPA_PLATFORM=offscreen flock /tmp/ftf-build.lock build-bench-ui/bench/ui/bench_ui "$@"
