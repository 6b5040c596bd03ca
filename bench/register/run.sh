#!/bin/sh
# Builds and runs the register window benchmark in its own build folder, under the shared build
# lock. The register of 100,000 records is made once in the system's temporary folder.
set -e
cd "$(dirname "$0")/../.."
cmake -S bench/register -B build-bench-register -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
flock /tmp/ftf-build.lock cmake --build build-bench-register -j2
flock /tmp/ftf-build.lock build-bench-register/bench_register "$@"
