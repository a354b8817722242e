#!/usr/bin/env bash
# Installs a build into a temporary prefix, then checks what a player's system would receive: exactly the
# expected files, the launcher and its icon, the metainfo, and a program that finds its own bank from
# wherever the prefix lies, with no display.
#
# usage: check_install.sh BUILD_DIR SOURCE_DIR [CONFIG]
set -uo pipefail

build=$1
source=$2
config=${3:-}
id=org.korvane.Korvane
icon_sizes=(16 22 24 32 48 64 128 256 512)  # KORVANE_ICON_SIZES of cmake/install.cmake

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
work=$(cd "$work" && pwd -P)  # the program reports its paths resolved, so compare with resolved ones
prefix=$work/prefix

passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAIL: $what" >&2
    fi
}

# --- install ---------------------------------------------------------------------------------------
# DESTDIR from the caller would send the files elsewhere than the prefix checked below.
if ! env -u DESTDIR "${CMAKE:-cmake}" --install "$build" --prefix "$prefix" ${config:+--config "$config"} >"$work/install.log" 2>&1; then
    cat "$work/install.log" >&2
    echo "FAIL: cmake --install $build --prefix $prefix" >&2
    exit 1
fi

# --- the files: every expected one, and nothing else (no library, header or test binary) ----------
{
    echo bin/korvane
    echo share/korvane/data/bank.json
    for f in "$source"/assets/fonts/*; do echo "share/korvane/assets/fonts/${f##*/}"; done
    echo "share/applications/$id.desktop"
    echo "share/icons/hicolor/scalable/apps/$id.svg"
    for size in "${icon_sizes[@]}"; do echo "share/icons/hicolor/${size}x${size}/apps/$id.png"; done
    echo "share/metainfo/$id.metainfo.xml"
    echo share/doc/korvane/LICENSE
} | LC_ALL=C sort >"$work/expected"
(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) >"$work/installed"
missing=$(LC_ALL=C comm -23 "$work/expected" "$work/installed")
extra=$(LC_ALL=C comm -13 "$work/expected" "$work/installed")
check "missing from the prefix: $missing" test -z "$missing"
check "not expected in the prefix: $extra" test -z "$extra"

check "bin/korvane is executable" test -x "$prefix/bin/korvane"
# The read-only data is installed as shipped.
while read -r installed shipped; do
    check "$installed differs from $shipped" cmp -s "$prefix/$installed" "$source/$shipped"
done <<EOF
share/korvane/data/bank.json data/bank.json
$(for f in "$source"/assets/fonts/*; do echo "share/korvane/assets/fonts/${f##*/} assets/fonts/${f##*/}"; done)
share/doc/korvane/LICENSE LICENSE
EOF

# --- the launcher --------------------------------------------------------------------------------
desktop=$prefix/share/applications/$id.desktop
entry() {  # the value of KEY in the [Desktop Entry] group
    awk -v key="$1" '
        /^\[/ { in_group = ($0 == "[Desktop Entry]") }
        in_group && index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }
    ' "$desktop"
}
matches() { [[ $(entry "$1") =~ $2 ]]; }
# key | what its value must match. One main category, Game, and only its own subcategories: a second main
# category (Education) would list the game twice in menus.
while IFS='|' read -r key pattern; do
    check "desktop entry: $key='$(entry "$key")' does not match /$pattern/" matches "$key" "$pattern"
done <<'EOF'
Type|^Application$
Name|.
Name[fr]|.
Comment|.
Comment[fr]|.
Exec|^korvane( |$)
Icon|^org\.korvane\.Korvane$
Terminal|^false$
Categories|^Game;([A-Za-z]+Game;)*$
StartupWMClass|^Korvane$
EOF
exec_name=$(entry Exec)
exec_name=${exec_name%% *}
check "desktop entry: Exec '$exec_name' is not an installed program" test -x "$prefix/bin/$exec_name"
icon=$(entry Icon)
for f in "scalable/apps/$icon.svg" "48x48/apps/$icon.png" "256x256/apps/$icon.png"; do
    check "desktop entry: no icon $f for Icon=$icon" test -f "$prefix/share/icons/hicolor/$f"
done
if command -v desktop-file-validate >/dev/null; then
    check "desktop-file-validate $desktop" desktop-file-validate "$desktop"
fi

# Each PNG must be the size of the folder it sits in: its IHDR chunk holds width and height.
png_header() { od -An -tx1 -j0 -N24 "$1" | tr -d ' \n'; }
for size in "${icon_sizes[@]}"; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    printf -v want '89504e470d0a1a0a,%08x%08x' "$size" "$size"
    check "$png is not a ${size}x${size} PNG" \
        test "$(png_header "$png" | cut -c1-16),$(png_header "$png" | cut -c33-48)" = "$want"
done

# --- the metainfo --------------------------------------------------------------------------------
metainfo=$prefix/share/metainfo/$id.metainfo.xml
check "metainfo: <id> is not $id" grep -q "<id>$id</id>" "$metainfo"
check "metainfo: does not launch $id.desktop" \
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
# Every way the game can be played, so that software centres do not hide it from a gamepad or a tablet.
for control in pointing keyboard gamepad touch; do
    check "metainfo: control $control not listed" grep -q "<control>$control</control>" "$metainfo"
done
check "metainfo: no default screenshot with an image" \
    grep -Pzq '(?s)<screenshot type="default">((?!</screenshot>).)*<image[^>]*>https://[^<]+\.png</image>' "$metainfo"
if command -v appstreamcli >/dev/null; then
    check "appstreamcli validate --no-net $metainfo" appstreamcli validate --no-net --no-color "$metainfo"
fi

# --- the run-time packages -------------------------------------------------------------------------
# What a package of the game must depend on is what a checkout installs: a font named for packagers but
# missing from scripts/install-deps would draw differently on the two.
depends=$source/packaging/debian-depends
check "packaging: $depends lists no colour emoji font" grep -qx 'fonts-noto-color-emoji' "$depends"
while read -r package; do
    check "packaging: $package is not installed by scripts/install-deps" \
        grep -Eq "^[[:space:]]+([a-z0-9.+-]+ )*$package( |\$)" "$source/scripts/install-deps"
done < <(grep -Ev '^(#|$)' "$depends")

# --- the installed program finds its own bank, with no display ------------------------------------
audit() {  # audit PREFIX: runs the windowless content tool, output in $work/out and $work/err
    env -u KORVANE_DATA_DIR -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        timeout 30 "$1/bin/korvane" --audit >"$work/out" 2>"$work/err"
}
summary_ok() { tail -n 1 "$work/out" | grep -Eq '^\{"rounds":[1-9][0-9]*,"types":\{.*\}\}$'; }

audit "$prefix"
status=$?
check "korvane --audit in $prefix exits with $status: $(head -c 300 "$work/err")" test "$status" = 0
check "korvane --audit ends with no summary line in $prefix" summary_ok

# A prefix moved as a whole still runs (no library path points back to where it was installed) and reads
# the moved copy of the bank, as the spoilt bank below shows.
moved=$work/moved
mv "$prefix" "$moved"
audit "$moved"
status=$?
check "korvane --audit in the moved prefix exits with $status: $(head -c 300 "$work/err")" test "$status" = 0
check "korvane --audit ends with no summary line once the prefix is moved" summary_ok

# The bank read is the prefix's own, not the checkout's: spoil it, and the program must refuse it by name.
echo '{}' >"$moved/share/korvane/data/bank.json"
audit "$moved"
status=$?
check "korvane --audit accepted a spoilt installed bank (exit $status)" test "$status" = 1
check "korvane --audit did not name the installed bank: $(head -c 300 "$work/err")" \
    grep -qF "$moved/share/korvane/data/bank.json" "$work/err"

# A program copied out of its build tree, without its share/ folder, finds no data: it must not fall back on
# the checkout it was built from, and says where it looked.
mkdir -p "$work/lonely/bin"
cp "$moved/bin/korvane" "$work/lonely/bin/korvane"
audit "$work/lonely"
status=$?
check "a lone copy of korvane exits with $status instead of 1" test "$status" = 1
check "a lone copy of korvane does not say where it looked: $(head -c 300 "$work/err")" \
    grep -qF "cherchées dans : $work/lonely/share/korvane" "$work/err"

echo "install: $passed passed, $failed failed"
test "$failed" = 0
