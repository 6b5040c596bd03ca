#!/bin/sh
# Builds the program in Release with the register benchmark (in the desktop benchmarks' build
# folder) and runs it under the shared build lock. The register of 100,000 records is made in the
# system's temporary folder; a PostgreSQL server of Debian's postgresql package is started for the
# run in a folder under /tmp (its socket there, no TCP port) and stopped after it. Without the
# server programs the server's figures are skipped, saying so.
set -e
cd "$(dirname "$0")/../.."
cmake -S . -B build-bench-ui -G Ninja -DCMAKE_BUILD_TYPE=Release -DFTF_BUILD_TESTS=OFF -DFTF_BUILD_BENCH=ON \
    -DCMAKE_CXX_FLAGS=-Wno-restrict >/dev/null
flock /tmp/ftf-build.lock cmake --build build-bench-ui -j2 --target bench_register

dir=$(mktemp -d /tmp/ftfpgbench.XXXXXX)
if uri=$(scripts/pg-scratch-server start "$dir/pg"); then
    trap 'scripts/pg-scratch-server stop "$dir/pg"; rm -rf "$dir"' EXIT
    export FTF_BENCH_PG_URI="$uri"
else
    echo "run.sh: no PostgreSQL server: the server's figures are skipped" >&2
    rm -rf "$dir"
fi
flock /tmp/ftf-build.lock build-bench-ui/bench/register/bench_register "$@"
