#!/usr/bin/env bash
# Installs the build into a temporary prefix, as a package would, and checks the installed
# tree the way a desktop and a shell use it.
# Usage: install-test.sh BUILD_DIR VERSION APP_ID
set -uo pipefail
build=$1 version=$2 app_id=$3

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
pass() { echo "ok: $*"; }

if ! cmake --install "$build" --prefix "$prefix" >"$root/install.log" 2>&1; then
    cat "$root/install.log"
    echo "FAIL: cmake --install"
    exit 1
fi
export LC_ALL=C.UTF-8

# Both programs answer --version with their name and the project's version, and the window
# does so without a display.
for program in plovera plovera-cli; do
    got=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/$program" --version 2>&1)
    if [ "$got" = "$program $version" ]; then
        pass "$program --version: $got"
    else
        fail "$program --version printed '$got', expected '$program $version'"
    fi
done
if env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$prefix/bin/plovera" --help |
    grep -q -- '--version'; then
    pass "plovera --help"
else
    fail "plovera --help does not list --version"
fi

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
if out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then
    pass "desktop-file-validate"
else
    fail "desktop-file-validate: $out"
fi
if out=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1); then
    pass "appstreamcli validate"
else
    fail "appstreamcli validate: $out"
fi
# The metainfo, the desktop entry and the icons together, as a software centre reads them.
if out=$(appstreamcli validate-tree --no-net "$root" 2>&1); then
    pass "appstreamcli validate-tree"
else
    fail "appstreamcli validate-tree: $out"
fi

# The entry starts an installed program and shows an installed icon.
entry() { sed -n "s/^$1=//p" "$desktop"; }
exec_program=$(entry Exec | cut -d' ' -f1)
[ -x "$prefix/bin/$exec_program" ] || fail "Exec=$(entry Exec) is not an installed program"
# A .plovera file is the project type the entry opens.
mime=$prefix/share/mime/packages/$app_id.xml
if [ -f "$mime" ] && entry MimeType | grep -q 'application/x-plovera-project;' &&
    mkdir -p "$root/mime/packages" && cp "$mime" "$root/mime/packages/" &&
    update-mime-database "$root/mime" >/dev/null 2>&1 &&
    grep -q '^application/x-plovera-project:\*\.plovera$' "$root/mime/globs"; then
    pass "project file type"
else
    fail "project file type: $mime not installed, not named by the entry, or not read"
fi
[ "$(entry Icon)" = "$app_id" ] || fail "Icon=$(entry Icon), expected $app_id"
[ -f "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
    if ! file "$icon" 2>/dev/null | grep -q "PNG image data, $size x $size,"; then
        fail "$icon is not a ${size}x$size PNG"
    fi
done

# The window's X11 class is what the menu matches StartupWMClass against. Xvfb picks a free
# display itself (-displayfd), so tests running side by side cannot race for one.
wm_class=$(entry StartupWMClass)
if command -v Xvfb >/dev/null && command -v xprop >/dev/null; then
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$root/display" 2>"$root/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do
        [ -s "$root/display" ] && break
        sleep 0.1
    done
    export DISPLAY=:$(head -n1 "$root/display")
    QT_QPA_PLATFORM=xcb "$prefix/bin/plovera" 2>"$root/window.log" &
    window=$!
    classes=
    for _ in $(seq 100); do
        for w in $(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
            xprop -id "$w" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS(STRING) = //p'
        done >"$root/classes"
        classes=$(cat "$root/classes")
        [ -n "$classes" ] && break
        sleep 0.1
    done
    kill "$window" "$xvfb" 2>/dev/null
    wait "$window" "$xvfb" 2>/dev/null
    unset DISPLAY
    if grep -q "\"$wm_class\"" <<<"$classes"; then
        pass "StartupWMClass=$wm_class matches the window's WM_CLASS $classes"
    else
        fail "StartupWMClass=$wm_class, the window's WM_CLASS is '$classes'" \
            "$(cat "$root/xvfb.log" "$root/window.log")"
    fi
else
    fail "Xvfb or xprop missing: cannot check StartupWMClass"
fi

# The manual pages render without a warning.
for page in plovera plovera-cli; do
    file=$prefix/share/man/man1/$page.1.gz
    if [ ! -f "$file" ]; then
        fail "$file missing"
        continue
    fi
    warnings=$(MANWIDTH=80 man --warnings -l "$file" 2>&1 >/dev/null)
    lines=$(MANWIDTH=80 man -l "$file" 2>/dev/null | wc -l)
    if [ -z "$warnings" ] && [ "$lines" -gt 20 ]; then
        pass "man -l $page.1.gz ($lines lines)"
    else
        fail "man -l $page.1.gz: $lines lines, warnings: $warnings"
    fi
done

# The completion loads in a plain bash and completes options, their values and files.
completion=$prefix/share/bash-completion/completions/plovera-cli
mkdir -p "$root/work/lists"
touch "$root/work/keywords.txt"
complete_words() {
    (cd "$root/work" && bash --norc --noprofile -c '
        source "$1" || exit 1
        function=$(complete -p plovera-cli | sed -n "s/.*-F \([^ ]*\) .*/\1/p")
        shift
        COMP_WORDS=(plovera-cli "$@")
        COMP_CWORD=$#
        COMP_LINE="plovera-cli $*"
        COMP_POINT=${#COMP_LINE}
        "$function" plovera-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort | paste -sd " "' _ "$completion" "$@")
}
while IFS='|' read -r words expected; do
    read -r -a args <<<"$words"
    [ "${words: -1}" = " " ] && args+=("")
    got=$(complete_words "${args[@]}")
    if [ "$got" = "$expected" ]; then
        pass "completion of '$words': $got"
    else
        fail "completion of '$words': '$got', expected '$expected'"
    fi
done <<'CASES'
--ma|--match --max-cpc
--k|--keep-duplicates --keywords-per-ad-group
--w|--without-ads
--output-d|--output-dir
--format m|marked-keywords microsoft-advertising
--format = g|google-ads-editor
--list ad|adgroups adtexts
--ad-group-names |campaign keyword
--match broad,e|broad,exact
--output-dir l|lists
--ads key|keywords.txt
--campaign |
key|keywords.txt
CASES

if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "installed tree in order"
