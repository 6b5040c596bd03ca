#!/bin/sh
# Builds and runs the order window benchmark in its own build folder, under the shared build lock.
set -e
cd "$(dirname "$0")/../.."
cmake -S bench/ui -B build-bench-ui -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
flock /tmp/ftf-build.lock cmake --build build-bench-ui -j2
QT_QPA_PLATFORM=offscreen flock /tmp/ftf-build.lock build-bench-ui/bench_ui "$@"
