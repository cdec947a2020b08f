#!/usr/bin/env bash
# tq370ctl's tuning commands on preset files: import-eq, preset diff, response --preset and
# check, with their outputs and exit codes.
# Usage: tuning_commands.sh PATH_TO_TQ370CTL FIXTURES_FOLDER
set -euo pipefail
ctl="$1" fixtures="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
status_of() { local s=0; "$@" >"$work/out" 2>"$work/err" || s=$?; echo "$s"; }

"$ctl" preset make -o "$work/a" </dev/null >/dev/null
# Three registers changed: CH1's phase, CH3's speaker position, a gain of CH2's band 1.
printf '181 80\n219 0\n512 520\n' | "$ctl" preset make -o "$work/b" --from "$work/a" >/dev/null

# diff: one line per register in order, describe's words on both sides, then the count.
[ "$(status_of "$ctl" preset diff "$work/a" "$work/b")" = 1 ] || fail "diff of different presets: $(cat "$work/err")"
[ "$(wc -l <"$work/out")" -eq 4 ] || fail "diff lines: $(cat "$work/out")"
mapfile -t lines <"$work/out"
[[ "${lines[0]}" == "181 "*" 80 CH1 volume "*" -> CH1 volume "* ]] || fail "first line: ${lines[0]}"
[[ "${lines[1]}" == "219 3 0 "* ]] || fail "second line: ${lines[1]}"
[[ "${lines[2]}" == "512 "*" 520 "*" -> "* ]] || fail "third line: ${lines[2]}"
[ "${lines[3]}" = "3 registers differ" ] || fail "count: ${lines[3]}"
for l in "${lines[@]:0:3}"; do
    reg="${l%% *}" rest="${l#* }"
    a="${rest%% *}" rest="${rest#* }" b="${rest%% *}" words="${rest#* }"
    want="$("$ctl" describe "$reg=$a")"
    [[ "$words" == "${want#* } -> "* ]] || fail "register $reg: '$words' does not start with '${want#* }'"
done
"$ctl" preset diff --json "$work/a" "$work/b" >"$work/json" || true
grep -q '"count":3' "$work/json" || fail "json: $(cat "$work/json")"
grep -q '{"register":181,' "$work/json" || fail "json register: $(cat "$work/json")"
[ "$(status_of "$ctl" preset diff "$work/a" "$work/a")" = 0 ] || fail "diff of one preset with itself"
[ "$(cat "$work/out")" = "0 registers differ" ] || fail "equal: $(cat "$work/out")"
[ "$(status_of "$ctl" preset diff "$work/a" "$work/missing")" = 3 ] || fail "missing B"
grep -q "missing" "$work/err" || fail "missing B named: $(cat "$work/err")"
[ "$(status_of "$ctl" preset diff "$work/a")" = 2 ] || fail "diff with one preset and no --device"

# import-eq into a copy of a preset: only channel 2's registers change.
[ "$(status_of "$ctl" import-eq "$fixtures/autoeq_parametric.txt" --channel 2 --into "$work/a" -o "$work/c")" = 0 ] ||
    fail "import: $(cat "$work/err")"
grep -q '^band 1: ' "$work/out" || fail "import bands: $(cat "$work/out")"
grep -qE '^worst deviation 0\.[0-4][0-9] dB at [0-9.]+ Hz$' "$work/out" || fail "import deviation: $(cat "$work/out")"
grep -q '^preamp -6.4 dB not applied' "$work/out" || fail "preamp: $(cat "$work/out")"
grep -qx "$work/c.mxb" "$work/out" || fail "written path: $(cat "$work/out")"
"$ctl" preset diff "$work/a" "$work/c" >"$work/changed" || true
while read -r reg rest; do
    [[ "$rest" == "registers differ" ]] && continue
    (( (reg >= 511 && reg < 635) )) || fail "import changed register $reg outside CH2's bands"
done <"$work/changed"
# An existing output is never replaced.
before="$(md5sum <"$work/c.mxb")"
[ "$(status_of "$ctl" import-eq "$fixtures/autoeq_peaking_only.txt" --channel 2 --into "$work/a" -o "$work/c")" = 3 ] ||
    fail "import over an existing file"
[ "$(md5sum <"$work/c.mxb")" = "$before" ] || fail "the existing output changed"
# --preamp sets the volume; --dry-run sets nothing and names the unused lines.
"$ctl" import-eq "$fixtures/autoeq_parametric.txt" --channel 1 --preamp --into "$work/a" -o "$work/d" >"$work/out"
grep -q '^volume: -6 dB from the preamp -6.4 dB' "$work/out" || fail "preamp volume: $(cat "$work/out")"
"$ctl" import-eq "$fixtures/rew_generic_v5.txt" --channel 3 --crossovers --dry-run >"$work/out"
grep -q '^high-pass: 45.* dB/oct Butterworth' "$work/out" || fail "crossover: $(cat "$work/out")"
grep -q '^line 17 unused: an all-pass filter' "$work/out" || fail "unused line: $(cat "$work/out")"
"$ctl" import-eq "$fixtures/apo_config.txt" --channel 1 --dry-run --json >"$work/json"
grep -q '"worst_deviation_db":' "$work/json" || fail "import json: $(cat "$work/json")"
[ "$(status_of "$ctl" import-eq "$fixtures/apo_config.txt" --channel 1)" = 2 ] || fail "import without a target"
[ "$(status_of "$ctl" import-eq "$fixtures/apo_config.txt" --channel 13 --dry-run)" = 2 ] || fail "channel 13"
[ "$(status_of "$ctl" import-eq "$work/nothing.txt" --channel 1 --dry-run)" = 3 ] || fail "a missing list"
printf 'hello\n' >"$work/empty.txt"
[ "$(status_of "$ctl" import-eq "$work/empty.txt" --channel 1 --dry-run)" = 3 ] || fail "a list without filters"
grep -q 'no filter to import' "$work/err" || fail "empty list named: $(cat "$work/err")"

# response of the imported channel: a header and N points from 20 Hz to 20 kHz.
"$ctl" response --preset "$work/c" --channel 2 --csv --points 5 >"$work/out"
[ "$(head -1 "$work/out")" = "frequency_hz,gain_db" ] || fail "csv header: $(head -1 "$work/out")"
[ "$(wc -l <"$work/out")" -eq 6 ] || fail "csv points: $(cat "$work/out")"
[[ "$(sed -n 2p "$work/out")" == 20.000,* ]] || fail "first point: $(sed -n 2p "$work/out")"
[[ "$(tail -1 "$work/out")" == 20000.000,* ]] || fail "last point: $(tail -1 "$work/out")"
# A factory channel: flat but for its high-pass at 19.7 Hz.
"$ctl" response --preset "$work/a" --channel 2 --points 3 >"$work/out"
[ "$(cut -d' ' -f2 "$work/out" | tr '\n' ' ')" = "-8.6430 0.0000 0.0000 " ] || fail "a factory channel: $(cat "$work/out")"
[ "$(status_of "$ctl" response --preset "$work/a")" = 2 ] || fail "--preset without --channel"
[ "$(status_of "$ctl" response --preset "$work/a" --channel 1 --peq 1000,7.6,3)" = 2 ] || fail "--preset with --peq"
[ "$(status_of "$ctl" response --preset "$work/missing" --channel 1)" = 3 ] || fail "missing preset"

# check: the factory preset leaves tweeters and subwoofers unprotected.
[ "$(status_of "$ctl" check "$work/a")" = 1 ] || fail "check of the factory preset"
grep -qx 'CH1 FrontLeftTweeter: high-pass at 19.7 Hz, below the safe 2000 Hz' "$work/out" || fail "check: $(cat "$work/out")"
grep -qx 'CH12 R-Subwoofer: low-pass off' "$work/out" || fail "check sub: $(cat "$work/out")"
grep -qx '7 warnings' "$work/out" || fail "check count: $(cat "$work/out")"
# Every tweeter crossed at 3 kHz (code 14: 24 dB/oct Butterworth high-pass), each
# subwoofer at 80 Hz: nothing to warn of.
edits=""
for slot in 0 1 4 5 8; do edits+="$((291 + 4 * slot)) 14"$'\n'"$((292 + 4 * slot)) 3000"$'\n'; done
for slot in 10 11; do edits+="$((339 + 4 * slot)) 15"$'\n'"$((340 + 4 * slot)) 33568"$'\n'; done
printf '%s' "$edits" | "$ctl" preset make -o "$work/safe" --from "$work/a" >/dev/null
[ "$(status_of "$ctl" check "$work/safe")" = 0 ] || fail "check of a safe preset: $(cat "$work/out")"
[ "$(cat "$work/out")" = "0 warnings" ] || fail "safe: $(cat "$work/out")"
[ "$(status_of "$ctl" check "$work/missing")" = 3 ] || fail "check of a missing preset"
[ "$(status_of "$ctl" check)" = 2 ] || fail "check without a preset or link"
echo "tuning commands: all checks passed"
