#!/bin/sh
# dscalc as a shell sees it: exit statuses, what goes to standard output and
# standard error, bad input of every kind, no Qt and no display needed.
#   command_line_test.sh <dscalc program> <version>
set -u
dscalc="$1"
version="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A data and settings folder of its own, which must stay empty: dscalc
# writes nowhere but to its standard output and error.
mkdir -p "$work/home"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
out="$work/out"
err="$work/err"
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# run <expected exit status> <input file> <arguments...>
run() {
    want="$1"
    input="$2"
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$dscalc" "$@" <"$input" >"$out" 2>"$err"
    got=$?
    [ "$got" = "$want" ] || fail "dscalc $*: exit status $got, not $want; stderr: $(head -c 500 "$err")"
}
# expect <file> <text>: the file holds exactly the text (and a final line feed).
expect() {
    [ "$(cat "$1")" = "$2" ] || fail "expected '$2', got '$(head -c 500 "$1")'"
}
lines() {
    printf "$1" >"$work/in"
    echo "$work/in"
}

# No Qt in the program at all.
if ldd "$dscalc" | grep -q 'libQt'; then fail "dscalc links Qt: $(ldd "$dscalc" | grep libQt)"; fi

run 0 /dev/null --version
expect "$out" "dscalc (dscalc) $version"
for help in "--help" "julian --help" "julian --to-date --help" "ephemeris -h" "log export --help"; do
    # shellcheck disable=SC2086
    run 0 /dev/null $help
    head -n 1 "$out" | grep -q '^Usage: dscalc ' || fail "$help printed no usage"
    [ ! -s "$err" ] || fail "$help wrote to stderr"
done
for wrong in "" "nosuch" "polar --frobnicate" "polar 1 2 3" "focal --wire" "log import"; do
    # shellcheck disable=SC2086
    run 2 /dev/null $wrong
    [ ! -s "$out" ] || fail "dscalc $wrong wrote to stdout"
    grep -q '^Usage: dscalc ' "$err" || fail "dscalc $wrong printed no usage on stderr"
done

# A civil date to its Julian date, as the window rounds it, and back.
run 0 "$(lines '1957 10 4 19 26 24\n')" julian --lat 0 --long 0 --zone 0 --dst 0
cut -f 11 "$out" >"$work/jd"
expect "$work/jd" "2436116.31000"
run 0 "$(lines '2436116.31\n')" julian --to-date
cut -f 2-7 "$out" >"$work/date"
expect "$work/date" "$(printf '1957\t10\t4\t19\t26\t24')"

# eta CrB from 1980 to 2020 every ten years.
run 0 /dev/null ephemeris --period 41.623 --axis 0.907 --inclination 59.025 --node 23.717 \
    --periastron 1934.008 --eccentricity 0.2763 --omega 219.907 --name "eta CrB" \
    --from 1980 --to 2020 --step 10
[ "$(wc -l <"$out")" = 5 ] || fail "the ephemeris has $(wc -l <"$out") lines, not 5"
head -n 1 "$out" >"$work/first"
expect "$work/first" "$(printf 'eta CrB\t1980.0000\t318.424\t0.411')"

# A refused case: the window's box after the line's number, and the next
# line worked out.
run 1 "$(lines '1 0 0 10 0 0 1 0 2 10 0 1\n24 00 00 10 0 0 1 0 2 10 0 1\n1 0 0 10 0 0 1 0 2 10 0 1\n')" polar
expect "$err" "line 2: The hour value should be less than 24."
[ "$(wc -l <"$out")" = 2 ] || fail "polar gave $(wc -l <"$out") lines, not 2"

# Bad input of every kind: a clear word naming the line, never a crash.
run 1 "$(lines '1 2 3\n')" triple
expect "$err" "line 1: expected 4 values, found 3"
run 1 "$(lines '12,5 1 1 1\n')" triple --input words
expect "$err" "line 1: '12,5' is not a valid number."
run 1 "$(lines 'NaN 1 1 1\n1e400 1 1 1\n')" triple
expect "$err" "$(printf "line 1: 'NaN' is not a valid number.\nline 2: Floating point overflow.")"
run 1 /dev/null focal
expect "$err" "dscalc focal: no case on standard input"
printf '\177ELF\002\001\001\000\000\000\n\000\001\002\n' >"$work/binary"
run 1 "$work/binary" focal
expect "$err" "$(printf 'line 1: not text (control characters)\nline 2: not text (a NUL byte)')"
run 1 "$work" focal
expect "$err" "dscalc: standard input is a folder"
run 1 /dev/null ephemeris --orbits "$work/missing.txt" --date 2000
expect "$err" "dscalc ephemeris: $work/missing.txt cannot be read: File not found."
run 1 /dev/null ephemeris --orbits "$work" --date 2000
expect "$err" "dscalc ephemeris: $work cannot be read: it is not a plain file of at most 16 MB."
# A file of one line of a gigabyte (sparse: no disk is used), read in
# bounded memory: refused by its length, not read whole.
truncate -s 1G "$work/huge"
printf '\n0.01\n' >>"$work/huge"
/usr/bin/time -f '%M' -o "$work/rss" "$dscalc" focal <"$work/huge" >"$out" 2>"$err"
status=$?
[ "$status" = 1 ] || fail "the gigabyte line: exit status $status"
expect "$err" "line 1: longer than 65536 bytes"
[ "$(wc -l <"$out")" = 1 ] || fail "the line after the gigabyte was not worked out"
rss="$(tail -n 1 "$work/rss")"
[ "$rss" -lt 204800 ] || fail "the gigabyte line took $rss KiB of memory"
rm -f "$work/huge"

# Numbers beyond a range, or beyond the double range, in any option: a usage
# error (status 2), never an abort, an overflow or a nonsense site's figures.
for wrong in "plan --long 1e308" "plan --zone 1e308" "plan --lat 95" "zenith --lat 1000" \
    "julian --long 1e308" "julian --dst 2" "frames --primary 1,1 --companion 2,2 --scale 1e400 --west 0 f.fits" \
    "frames --primary 2147483648,31 --companion 2,2 --scale 1 --west 0 f.fits" \
    "frames --primary 1,1 --companion 2,2 --scale 1e300 --west 0 f.fits" \
    "frames --primary 1,1 --companion 2,2 --known-pa 1 --known-sep 1 --save= f.fits"; do
    # shellcheck disable=SC2086
    run 2 "$(lines '2000 1 1 12 0 0\n')" $wrong
    [ ! -s "$out" ] || fail "dscalc $wrong wrote to stdout"
done
# Some of the site given and no location file for the rest: refused.
run 1 "$(lines '2000 1 1 12 0 0\n')" julian --zone 0
grep -q 'not given, and the location file cannot be read' "$err" || fail "julian --zone 0: $(cat "$err")"

[ -z "$(find "$work/home" -mindepth 1)" ] || fail "dscalc wrote into the data or settings folder"

[ "$failures" = 0 ]
