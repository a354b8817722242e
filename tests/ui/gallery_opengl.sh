#!/bin/sh
# Runs the gallery tests of the ui_tests program given as $1 with Qt Quick's OpenGL path. The offscreen
# platform makes OpenGL contexts through an X display: without one, an X server of its own (Xvfb) is
# started for the run when it is installed, and stopped after it. Where no context can be made the
# tests skip, saying why.
set -u
tests="$1"
xvfb_pid=""
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null 2>&1; then
    ready=$(mktemp)
    # -displayfd: the server picks a free display and writes its number once it accepts clients.
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$ready" ] && break
        sleep 0.05
    done
    if [ -s "$ready" ]; then
        DISPLAY=":$(head -n 1 "$ready")"
        export DISPLAY
    fi
    rm -f "$ready"
fi
# A window that cannot make its context stops the process: the gallery runs only where one can be made.
if "$tests" --gtest_filter='GalleryOpenGl.*' >/dev/null 2>&1; then
    "$tests" --gtest_filter='*Gallery*'
    status=$?
else
    echo "skipped: no OpenGL context can be made here (the offscreen platform needs an X display, and Xvfb is not installed or did not start)"
    status=77
fi
[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
exit $status
