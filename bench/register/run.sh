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

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ -n "$bin" ] && [ -x "$bin/initdb" ]; then
    dir=$(mktemp -d /tmp/ftfpgbench.XXXXXX)
    as=""
    user=$(id -un)
    # initdb and pg_ctl refuse to run as root.
    if [ "$(id -u)" = 0 ]; then
        chown postgres: "$dir"
        as="runuser -u postgres --"
        user=postgres
    fi
    $as "$bin/initdb" -D "$dir/data" -A trust -U "$user" -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1
    $as "$bin/pg_ctl" -D "$dir/data" -w -l "$dir/server.log" -o "-c listen_addresses='' -k $dir" start >/dev/null
    trap '$as "$bin/pg_ctl" -D "$dir/data" -m fast stop >/dev/null; rm -rf "$dir"' EXIT
    export FTF_BENCH_PG_URI="postgresql:///postgres?host=$dir&user=$user"
else
    echo "run.sh: no PostgreSQL server programs (package postgresql): the server's figures are skipped" >&2
fi
flock /tmp/ftf-build.lock build-bench-ui/bench/register/bench_register "$@"
