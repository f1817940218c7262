#!/usr/bin/env bash
# scripts/bench's verdicts over small bench logs: a figure without a goal never fails the run, a
# miss does, and so does a benchmark that failed inside a program that exited 0; a caller's
# locale with a decimal comma changes none of it.
#   bench_figures_test.sh SOURCE_DIR
set -uo pipefail
source "$1/scripts/bench_figures.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# expect NAME STATUS WANTED_RETURN LOG_LINES... : the verdicts' return and, per figure, "figure=verdict".
verdicts_of() {
  local name="$1" status="$2"
  shift 2
  printf '%s\n' "$@" >"$work/log"
  bench_verdicts "$name" "bench_$name" "$work/log" "$status" >"$work/out"
}

verdict_of() {
  grep -F "$1" "$work/out" | awk '{ print $NF }'
}

T=$'\t'
figure_only="@figure${T}book save${T}67.490${T}ms${T}its bytes written once and flushed${T}3.248${T}20.779${T}-"
ok_ratio="@figure${T}book save${T}67.490${T}ms${T}its files written by the batch writer${T}54.000${T}1.250${T}1.3"
missed_ratio="@figure${T}engine first frame${T}46.800${T}ms${T}bare window${T}19.100${T}2.450${T}2"
ok_goal="@figure${T}UI-thread time per book save${T}0.140${T}ms${T}-${T}-${T}-${T}4"
tens_ratio="@figure${T}collection${T}500.000${T}ms${T}one parse${T}47.600${T}10.504${T}-"

check_run() {
  local label="$1" wanted="$2"
  shift 2
  local got=0
  verdicts_of "$@" || got=$?
  [ "$got" = "$wanted" ] || fail "$label: returned $got, wanted $wanted: $(cat "$work/out")"
}

run_cases() {
  local locale="$1"
  check_run "$locale: figure only" 0 practice_store 0 "$figure_only" "$ok_ratio" "$ok_goal"
  [ "$(verdict_of "flushed")" = "-" ] || fail "$locale: a figure without a goal reads $(verdict_of flushed)"
  [ "$(verdict_of "batch writer")" = "ok" ] || fail "$locale: 1.25 against 1.3 reads $(verdict_of 'batch writer')"
  [ "$(verdict_of "UI-thread")" = "ok" ] || fail "$locale: 0.14 ms against 4 ms reads $(verdict_of UI-thread)"

  check_run "$locale: a miss" 1 startup 0 "$missed_ratio" "$figure_only"
  [ "$(verdict_of "engine first frame")" = "MISS" ] || fail "$locale: 2.45 against 2 reads $(verdict_of 'engine first frame')"
  grep -q "46.80 ms *2.450× *≤ 2× MISS" "$work/out" || fail "$locale: the line reads $(cat "$work/out")"

  # The goal the script holds for a figure whose bench has none.
  check_run "$locale: the script's goal" 1 wrong_words 0 "$tens_ratio"
  [ "$(verdict_of "collection")" = "MISS" ] || fail "$locale: 10.5 against 1.5 reads $(verdict_of collection)"

  check_run "$locale: a failed benchmark" 1 practice_store 0 "$figure_only" \
    "BM_BookSave/real_time    ERROR OCCURRED: 'made to fail'"
  grep -q "failed and left no figure" "$work/out" || fail "$locale: no line for the failed benchmark"

  check_run "$locale: a program that failed" 1 practice_store 134 "$ok_ratio"
  check_run "$locale: no figure" 1 practice_store 0 "BM_FieldSave 1.2 ms"
}

if [ "${2:-}" = "--in-this-locale" ]; then
  # Started below in a German locale: what a bench program started from here prints, as Qt's
  # setlocale(LC_ALL, "") gives it, and then the same cases.
  [ "$(printf '%.1f' 1,5 2>/dev/null)" = "1,5" ] || { echo "FAIL: the German locale did not take"; exit 1; }
  use_decimal_point
  [ "$(bash -c "printf '%.1f' 1.5")" = "1.5" ] || fail "a program started here does not print a decimal point"
  run_cases "$LC_CTYPE"
  exit "$failures"
fi

run_cases "C"

# A German locale made for this run; where localedef cannot make one, that half is skipped.
if localedef -i de_DE -f UTF-8 "$work/de_DE.UTF-8" >/dev/null 2>&1; then
  LOCPATH="$work" LC_ALL=de_DE.UTF-8 bash "${BASH_SOURCE[0]}" "$1" --in-this-locale ||
    failures=$((failures + 1))
else
  echo "no German locale could be made here; its cases skipped"
fi

for path in learning_plan learning_plan/ bench/learning_plan bench/learning_plan/; do
  [ "$(bench_folder_name "$path")" = "learning_plan" ] || fail "$path names $(bench_folder_name "$path")"
done

[ "$failures" -eq 0 ] && echo "all bench verdicts as expected"
exit "$failures"
