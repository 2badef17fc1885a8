#!/usr/bin/env bash
# Checks the documents against the program, so that what they say keeps working:
#
#   links     every relative link and #anchor in README.md, CONTRIBUTING.md and docs/*.md
#             leads to a file that exists and a heading that is there;
#   examples  every fenced ```sh block marked to be run (an HTML comment `<!-- run -->` on the
#             line before it) runs without error, each in a fresh temporary folder that holds a
#             copy of examples/, with the plovera-cli given on PATH;
#   options   the options plovera-cli --help lists, those its manual page lists and those the
#             user guide's option table lists are the same; and the window's (plovera, beside
#             plovera-cli in a build, or PLOVERA_WINDOW) the same way, when it was built.
#
# Usage: scripts/check-docs.sh [--only links|examples|options] [PLOVERA_CLI]
#        (default PLOVERA_CLI: build-test/src/cli/plovera-cli)
# Exits 1 and names each fault when one is found.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
only=
if [ "${1:-}" = --only ]; then
    only=$2
    shift 2
fi
cli=$(realpath -m "${1:-$root/build-test/src/cli/plovera-cli}")
export LC_ALL=C.UTF-8

cd "$root"
documents=(README.md CONTRIBUTING.md docs/*.md)
faults=0
fault() {
    echo "FAIL: $*" >&2
    faults=$((faults + 1))
}

# The lines of FILE outside fenced code blocks, each as "NUMBER<TAB>TEXT".
prose() {
    awk '/^[ \t]*```/ { fenced = !fenced; next } !fenced { print NR "\t" $0 }' "$1"
}

# The anchors of FILE's headings, one a line, as GitHub makes them: lower case, punctuation
# but '-' and '_' dropped, spaces turned into '-', and a repeated anchor numbered (-1, -2 ...).
anchors() {
    prose "$1" | cut -f2- | sed -n 's/^#\{1,6\}[ \t]\{1,\}//p' |
        sed -e 's/[ \t]*#*[ \t]*$//' -e 's/\[\([^]]*\)\]([^)]*)/\1/g' |
        tr '[:upper:]' '[:lower:]' | sed -e 's/[^[:alnum:] _-]//g' -e 's/ /-/g' |
        awk '{ n = seen[$0]++; print (n ? $0 "-" n : $0) }'
}

check_links() {
    local doc number line target path anchor file
    for doc in "${documents[@]}"; do
        [ -f "$doc" ] || continue
        while IFS=$'\t' read -r number line; do
            # Inline code is not a link: `[x](y)` in backticks is left alone.
            line=$(sed 's/`[^`]*`//g' <<<"$line")
            while read -r target; do
                [ -n "$target" ] || continue
                target=${target%% *} # a link's "title" after the address
                case $target in
                http://* | https://* | mailto:*) continue ;;
                esac
                path=${target%%#*}
                anchor=
                [ "$path" = "$target" ] || anchor=${target#*#}
                if [ -z "$path" ]; then
                    file=$doc
                else
                    file=$(dirname "$doc")/$path
                    if [ ! -e "$file" ]; then
                        fault "$doc:$number: the link '$target' leads to no file ($file)"
                        continue
                    fi
                fi
                if [ -n "$anchor" ]; then
                    if [[ $file != *.md ]] || ! grep -qxF -- "$anchor" <(anchors "$file"); then
                        fault "$doc:$number: the link '$target' names no heading of $file"
                    fi
                fi
            done < <(grep -o '\](\([^)]*\))' <<<"$line" | sed 's/^](//; s/)$//')
        done < <(prose "$doc" | grep -F '](' || true)
    done
}

check_examples() {
    [ -x "$cli" ] || {
        fault "no plovera-cli at $cli: build it first"
        return
    }
    local bin doc start block=0 work log status
    bin=$(mktemp -d)
    ln -s "$cli" "$bin/plovera-cli"
    for doc in "${documents[@]}"; do
        [ -f "$doc" ] || continue
        # Each marked block as one record: its first line's number, then its lines.
        while IFS= read -r -d '' start; do
            block=$((block + 1))
            work=$(mktemp -d)
            cp -r examples "$work/examples"
            log=$work.log
            status=0
            printf '%s\n' "${start#*$'\n'}" >"$work.sh"
            (cd "$work" && PATH=$bin:$PATH bash -euo pipefail "$work.sh" </dev/null) >"$log" 2>&1 ||
                status=$?
            if [ "$status" -ne 0 ]; then
                fault "$doc:${start%%$'\n'*}: the block marked to be run ended with status $status:"
                sed 's/^/    /' "$log" >&2
            fi
            rm -rf "$work" "$work.sh" "$log"
        done < <(awk '
            marked && /^```sh[ \t]*$/ { inside = 1; marked = 0; printf "%d\n", NR + 1; next }
            inside && /^```[ \t]*$/ { inside = 0; printf "%c", 0; next }
            inside { print; next }
            { marked = ($0 ~ /^<!-- run -->[ \t]*$/) }' "$doc")
    done
    rm -rf "$bin"
    echo "examples: $block blocks run"
}

# The long options of each list, sorted, one a line.
help_options() { # PROGRAM
    # The lines that start with an option in the help's "Options:" section, up to its end.
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen "$1" --help |
        awk '/^Options:/ { inside = 1; next } inside && /^$/ { exit } inside' |
        grep -oE '^ +(-[A-Za-z], ?)?--[a-z0-9-]+' | grep -oE -- '--[a-z0-9-]+' | sort -u
}
man_options() { # PAGE
    # An option's entry is the line after .TP, which names it (a short form may come first).
    awk 'tp { print } { tp = ($0 == ".TP") }' "$1" | grep -E '^\.B[IR]? ' |
        grep -oE '\\-\\-[a-z0-9\\-]+' | sed 's/\\-/-/g' | sort -u
}
guide_options() { # HEADING
    # The option table under that heading of the user guide: its rows start with the option.
    awk -v heading="$1" '$0 == heading { inside = 1; next } inside && /^#/ { exit } inside' \
        docs/user-guide.md | grep -oE '^\| `--[a-z0-9-]+' | sed 's/^| `//' | sort -u
}

# compare_options NAME PROGRAM PAGE HEADING: the three lists of one program are the same.
compare_options() {
    local name=$1 program=$2 page=$3 heading=$4 help man guide
    if [ ! -x "$program" ]; then
        fault "no $name at $program: build it first"
        return
    fi
    help=$(help_options "$program")
    man=$(man_options "$page")
    guide=$(guide_options "$heading")
    [ -n "$help" ] || fault "$name --help lists no option"
    if [ "$help" != "$man" ]; then
        fault "$name --help and $page list different options:"
        diff <(echo "$help") <(echo "$man") |
            sed -n "s/^</    only in --help:/p; s/^>/    only in the manual page:/p" >&2
    fi
    if [ "$help" != "$guide" ]; then
        fault "$name --help and the user guide's \"$heading\" list different options:"
        diff <(echo "$help") <(echo "$guide") |
            sed -n "s/^</    only in --help:/p; s/^>/    only in the user guide:/p" >&2
    fi
    echo "options: $(wc -l <<<"$help") of $name in --help, its manual page and the user guide"
}

check_options() {
    compare_options plovera-cli "$cli" data/man/plovera-cli.1.in "### Options"
    # The window's, when it was built (PLOVERA_WINDOW, or beside the command line).
    local window=${PLOVERA_WINDOW:-$(dirname "$(dirname "$cli")")/app/plovera}
    if [ -n "${PLOVERA_WINDOW:-}" ] || [ -x "$window" ]; then
        compare_options plovera "$window" data/man/plovera.1.in "### Options of the window"
    fi
}

case $only in
"")
    check_links
    check_examples
    check_options
    ;;
links) check_links ;;
examples) check_examples ;;
options) check_options ;;
*)
    echo "usage: scripts/check-docs.sh [--only links|examples|options] [PLOVERA_CLI]" >&2
    exit 2
    ;;
esac
if [ "$faults" -gt 0 ]; then
    echo "check-docs: $faults faults" >&2
    exit 1
fi
echo "check-docs: no fault found"
