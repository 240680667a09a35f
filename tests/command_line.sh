#!/bin/sh
# A program's command line with no display: --help and --version print and
# give 0, a wrong option or argument prints the usage on stderr and gives 2.
# None may need a window system (none is there to be had).
#   command_line.sh <program file> <program name> <version>
set -u
program="$1"
name="$2"
version="$3"
out="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run <expected exit code> <arguments...>: the program without a display.
run() {
    want="$1"
    shift
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$out" 2>"$err"
    got=$?
    [ "$got" = "$want" ] || fail "$name $*: exit code $got, not $want; stderr: $(cat "$err")"
}

run 0 --version
[ "$(cat "$out")" = "$name (dscalc) $version" ] || fail "--version printed '$(cat "$out")'"
[ ! -s "$err" ] || fail "--version wrote to stderr: $(cat "$err")"

for option in --help -h; do
    run 0 "$option"
    head -n 1 "$out" | grep -q "^Usage: $name " || fail "$option printed no usage: $(cat "$out")"
    grep -q -- "--version" "$out" || fail "$option does not list --version"
    [ ! -s "$err" ] || fail "$option wrote to stderr: $(cat "$err")"
done

for wrong in --no-such-option -x notes.txt; do
    run 2 "$wrong"
    [ ! -s "$out" ] || fail "$wrong wrote to stdout: $(cat "$out")"
    grep -q "^Usage: $name " "$err" || fail "$wrong printed no usage on stderr: $(cat "$err")"
done

[ "$failures" = 0 ]
