# The figure lines of scripts/bench: sourced by it and by its test (tests/scripts).

# Goals the benches do not carry themselves (or carry looser), by "<bench>|<figure>"; a bench's
# own goal holds for every figure not named here. A ratio's goal is a multiple of its floor, a
# figure without a floor has its goal in its own unit.
declare -A BENCH_GOALS=(
  ["learning_plan|plan load"]=2
  ["learning_plan|progress refresh"]=2
  ["corpus_loader|group load without words"]=1.5
  ["wrong_words|collection"]=1.5
  ["wrong_words|filter"]=0.1
  ["dictation_answer|one focus submit"]=3
)

# The figures are written and read with a decimal point whatever the caller's locale: a Qt
# program prints in the system's (a comma in German), which neither printf nor awk here reads,
# and awk would compare such figures as text.
use_decimal_point() {
  if [ -n "${LC_ALL:-}" ]; then
    export LC_CTYPE="$LC_ALL"
    unset LC_ALL
  fi
  export LC_NUMERIC=C
}

# A bench named as the shell completes its folder: bench/learning_plan/ is learning_plan, whose
# goals above are looked up by that name.
bench_folder_name() {
  local name="${1%/}"
  printf '%s\n' "${name#bench/}"
}

# bench_verdicts BENCH PROGRAM LOG STATUS: one line per figure in LOG (the program's output,
# STATUS its exit status) with its verdict, and a MISS line for a program that failed, printed
# no figure or had a benchmark fail. Returns 1 when any line is a MISS.
bench_verdicts() {
  local name="$1" program="$2" log="$3" status="$4"
  local failed=0 figures=0 errors
  local mark figure value unit floor floor_value ratio goal
  local measured shown against goal_text verdict label
  while IFS=$'\t' read -r mark figure value unit floor floor_value ratio goal; do
    [ "$mark" = "@figure" ] || continue
    figures=$((figures + 1))
    goal="${BENCH_GOALS["$name|$figure"]:-$goal}"
    shown="$(printf '%.2f %s' "$value" "$unit")"
    if [ "$ratio" = "-" ]; then
      measured="$value"
      against="$(printf '%-10s' "")"
      goal_text="$([ "$goal" = "-" ] && echo "-" || echo "≤ $goal $unit")"
    else
      measured="$ratio"
      against="$(printf '%.3f×' "$ratio")"
      goal_text="$([ "$goal" = "-" ] && echo "-" || echo "≤ $goal×")"
    fi
    if [ "$goal" = "-" ]; then
      verdict="-"
    elif awk -v m="$measured" -v g="$goal" 'BEGIN { exit !(m + 0 <= g + 0) }'; then
      verdict="ok"
    else
      verdict="MISS"
      failed=1
    fi
    label="$figure"
    [ "$floor" != "-" ] && label="$figure (against $floor)"
    printf '%-18s %-78s %14s %10s %12s %s\n' "$name" "$label" "$shown" "$against" "$goal_text" \
      "$verdict"
  done <"$log"
  if [ "$status" -ne 0 ] || [ "$figures" -eq 0 ]; then
    printf '%-18s %-78s %s\n' "$name" "$program exited with $status after $figures figures (see $log)" "MISS"
    failed=1
  fi
  # A benchmark that failed prints no figure of its own while the program goes on and exits 0.
  errors="$(grep -c 'ERROR OCCURRED' "$log" || true)"
  if [ "$errors" -gt 0 ]; then
    printf '%-18s %-78s %s\n' "$name" "$program: $errors of its benchmarks failed and left no figure (see $log)" "MISS"
    failed=1
  fi
  return "$failed"
}
