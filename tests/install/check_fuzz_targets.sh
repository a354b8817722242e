#!/usr/bin/env bash
# The fuzz targets still build, and each passes its seed corpus: compiled alone with clang against the
# core library of the build under test (the second way of fuzz/CMakeLists.txt, a few files instead of
# the whole library again), then each run once on every file of fuzz/corpus/NAME. Fuzzing itself is
# `make fuzz`. Skips (77) when clang is not installed.
#
# usage: check_fuzz_targets.sh SOURCE_DIR BUILD_DIR   (the targets are built in BUILD_DIR/fuzz-check)
set -uo pipefail
source=$1
main_build=$2
build=$main_build/fuzz-check
cmake=${CMAKE:-cmake}

if ! command -v clang++ >/dev/null; then
    echo "SKIP: clang++ is not installed (scripts/install-deps installs it)"
    exit 77
fi
options=(-DCMAKE_CXX_COMPILER=clang++ -DKORVANE_CORE_TARGETS="$main_build/korvane-core-targets.cmake"
         -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS=-O1)
command -v ninja >/dev/null && options+=(-G Ninja)
command -v ccache >/dev/null && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
# A folder left by a check against another build starts afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "^KORVANE_CORE_TARGETS:.*=$main_build/korvane-core-targets.cmake$" "$build/CMakeCache.txt"; then
    rm -rf "$build"
fi
mkdir -p "$build"
if ! "$cmake" -S "$source/fuzz" -B "$build" "${options[@]}" >"$build/configure.log" 2>&1; then
    echo "FAIL: the fuzz targets do not configure:" >&2
    tail -20 "$build/configure.log" >&2
    exit 1
fi
if ! "$cmake" --build "$build" -j "${JOBS:-2}" >"$build/build.log" 2>&1; then
    echo "FAIL: the fuzz targets do not build:" >&2
    grep -m 20 -E 'error|undefined reference' "$build/build.log" >&2
    exit 1
fi

passed=0
failed=0
for src in "$source"/fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp)
    target=$build/$name
    corpus=$source/fuzz/corpus/${name#fuzz_}
    if [ ! -x "$target" ]; then
        echo "FAIL: $name was not built" >&2
        failed=$((failed + 1))
        continue
    fi
    seeds=()
    [ -d "$corpus" ] && for f in "$corpus"/*; do [ -f "$f" ] && seeds+=("$f"); done
    if [ ${#seeds[@]} -eq 0 ]; then
        echo "FAIL: $name has no seed in $corpus" >&2
        failed=$((failed + 1))
        continue
    fi
    # Each file is run once; a trap, a sanitizer report or a leak fails the run.
    if timeout 120 "$target" "${seeds[@]}" >"$build/$name.log" 2>&1; then
        passed=$((passed + 1))
    else
        echo "FAIL: $name on its ${#seeds[@]} seeds:" >&2
        tail -n 30 "$build/$name.log" >&2
        failed=$((failed + 1))
    fi
done
echo "fuzz targets: $passed built and passed their seeds, $failed failed"
test "$failed" = 0
