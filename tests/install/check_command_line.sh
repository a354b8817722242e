#!/usr/bin/env bash
# The program's command line as a user meets it, each case a whole process: the exit code and a piece of
# what it writes. None of these cases may open a window or hang.
#
# usage: check_command_line.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkfifo "$work/tube.json"

passed=0
failed=0
# expect CODE TEXT ARGS...: runs the program without a display, checks its exit code and that TEXT is in
# its output or error output.
expect() {
    local code=$1 text=$2
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$work/data" \
        timeout 20 "$program" "$@" >"$work/out" 2>&1
    local status=$?
    if [ "$status" = "$code" ] && grep -qF -- "$text" "$work/out"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: korvane $* exited with $status (expected $code), output: $(head -c 300 "$work/out")" >&2
    fi
}

expect 0 "Usage : korvane" --help
expect 0 "Korvane " --version
expect 2 "Option inconnue : --banque=x.json" --banque=x.json
expect 2 "Option inconnue : ma_banque.json" ma_banque.json --audit
expect 2 "L’option --bank attend une valeur non vide." --audit --bank=
expect 2 "Une seule commande à la fois" --audit --run
expect 1 "pas un fichier ordinaire" --check --bank "$work/tube.json"
expect 1 "pas un fichier ordinaire" --audit --bank=/dev/zero
expect 2 "Option --save refusée" --save=./test_a/save.cfg
expect 2 "Option invalide : --today attend" --save=test_a.cfg --today=abc
expect 2 "pas « -3 »" --save=test_a.cfg --today=-3
expect 2 "pas « 1000000001 »" --save=test_a.cfg --today 1000000001
expect 1 "ne trouve aucun écran" --bank=/nulle/part.json

# A display that is named but cannot be reached: a message and the code 1, not Qt's abort.
env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:9999 XDG_DATA_HOME="$work/data" timeout 20 "$program" --bank=/nulle/part.json >"$work/out" 2>&1
status=$?
if [ "$status" = 1 ] && grep -qF "n’a pas pu ouvrir sa fenêtre" "$work/out"; then
    passed=$((passed + 1))
else
    failed=$((failed + 1))
    echo "FAIL: korvane with DISPLAY=:9999 exited with $status, output: $(head -c 300 "$work/out")" >&2
fi

echo "command line: $passed passed, $failed failed"
test "$failed" = 0
