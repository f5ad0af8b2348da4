#!/usr/bin/env bash
# Steady instructions of one document, counted by callgrind, in two or more builds' benchmark
# programs in the same run, each against the first:
#
#   bench/instructions.sh [-j N] [-d DOCUMENT]... [-o FOLDER] REFERENCE/bench OTHER/bench [MORE/bench...]
#
# Each document is laid out by its benchmark as the benchmark does it; callgrind counts only inside
# the procedure that makes the document and writes a count after each call, and the last call's
# count is the document's (fonts, statements and caches made ready by the calls before it). Prints
# per document the instructions of each build and its ratio to the first build's, with the
# machine's core count. -j runs so many programs at once (3 unless given); -d runs the named
# documents only. Counts stay in a folder of the run, named at the end, or in the folder -o names,
# where a program whose counts are there already is not run again (the same folder, the same
# builds in the same order: a run that could not finish is taken up again).
set -euo pipefail

# document | program | benchmark (a filter) | procedure (the start of its name, up to
# its bracket: callgrind takes the whole name, which the program's symbols give) | arguments
documents=(
  "port order slip, 300 lines|bench_port|^BM_PortOrder300$|frmTM88II::TM_LPTorder(|--benchmark_repetitions=3 --benchmark_min_time=0.01"
  "kitchen tickets, 100 items|bench_port|^BM_PortKitchenTickets100$|frmTM88II::TM_LPTKPort(|--benchmark_repetitions=3 --benchmark_min_time=0.01"
  "port check, 200 items|bench_port|^BM_PortCheck200$|frmTM88II::TM_LPTCheck(|--benchmark_repetitions=3 --benchmark_min_time=0.01"
  "port check, 20 items|bench_port_checks|^BM_PortCheckItems/20$|frmTM88II::TM_LPTCheck(|--benchmark_repetitions=3 --benchmark_min_time=0.01"
  "port check, 2,000 items|bench_port_checks|^BM_PortCheckItems/2000$|frmTM88II::TM_LPTCheck(|--benchmark_repetitions=3 --benchmark_min_time=0.01"
  "grouped reprint, 300 lines|bench_receipt|^BM_RePrintOrderGrouped300$|frmTM88II::RePrintOrder(|--benchmark_repetitions=3 --benchmark_min_time=0.01"
  "framed check, 200 items|bench_checks|^BM_PrintCheck200$|frmTM88II::PrintCheck(|--benchmark_repetitions=3 --benchmark_min_time=0.01"
  "three-part month list, 10,000|bench_range_lists|^BM_Inv3Lmonth/|invoice_reports::LayOutOldFormatList(|"
  "tax-return list, 10,000|bench_range_lists|^BM_TaxReturnList/|invoice_reports::LayOutTaxReturnList(|"
  "detailed invoice list, 5,000|bench_invoice_lists|^BM_DetailListVsOneTable/5000/|invoice_reports::LayOutDailyList(|"
  "detailed invoice list, 300,000|bench_invoice_lists|^BM_DetailListScaling/|invoice_reports::LayOutDailyList(|"
)

jobs=3
only=()
out=
while getopts "j:d:o:" o; do
  case $o in
    j) jobs=$OPTARG ;;
    d) only+=("$OPTARG") ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ $# -lt 2 ]; then
  sed -n '2,12p' "$0" >&2
  exit 2
fi
builds=()
for b in "$@"; do builds+=("$(cd "$b" && pwd)"); done

if [ -n "$out" ]; then
  mkdir -p "$out"
  out=$(cd "$out" && pwd)
else
  out=$(mktemp -d "${TMPDIR:-/tmp}/instructions.XXXXXX")
fi
export QT_QPA_PLATFORM=offscreen
# Qt seeds its hashes anew each start, which moves a count by up to half a per cent: one seed for
# every program, so that a count repeats
export QT_HASH_SEED=0

selected=()
for d in "${documents[@]}"; do
  name=${d%%|*}
  if [ ${#only[@]} -gt 0 ]; then
    keep=0
    for o in "${only[@]}"; do [[ $name == *"$o"* ]] && keep=1; done
    [ $keep = 1 ] || continue
  fi
  selected+=("$d")
done

# One program under callgrind: the counts of each call of the procedure in $out/<doc>.<build>.N.
run() {
  local doc=$1 build=$2 program=$3 filter=$4 procedure=$5 args=$6
  local prefix="$out/$doc.$build"
  [ -s "$prefix" ] && return 0  # its counts are there, the last one written as it ended
  procedure=$(nm -C --defined-only "${builds[$build]}/$program" | sed -n "s/^[0-9a-f]* [Tt] //p" |
    awk -v p="$procedure" 'index($0, p) == 1 { print; exit }') || true
  [ -n "$procedure" ] || { echo "no $5 in ${builds[$build]}/$program" >&2; return 0; }
  # shellcheck disable=SC2086
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect="$procedure" \
    --dump-after="$procedure" --callgrind-out-file="$prefix" \
    "${builds[$build]}/$program" --benchmark_filter="$filter" $args \
    >"$prefix.log" 2>&1 || echo "failed: $program $filter (see $prefix.log)" >&2
}

i=0
for d in "${selected[@]}"; do
  IFS='|' read -r _ program filter procedure args <<<"$d"
  for b in "${!builds[@]}"; do
    run "$i" "$b" "$program" "$filter" "$procedure" "$args" &
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
  done
  i=$((i + 1))
done
wait

# The count of the last call: the dump of the highest number.
last() {
  local f n top=0
  for f in "$out/$1.$2".*; do
    n=${f##*.}
    [[ $n =~ ^[0-9]+$ ]] && [ "$n" -gt "$top" ] && top=$n
  done
  [ "$top" -gt 0 ] && awk '/^(summary|totals):/ { print $2; exit }' "$out/$1.$2.$top"
}

echo "nproc = $(nproc); reference: ${builds[0]}"
i=0
for d in "${selected[@]}"; do
  name=${d%%|*}
  ref=$(last "$i" 0 || true)
  line=$(printf '%-32s %14s' "$name" "${ref:-?}")
  for b in "${!builds[@]}"; do
    [ "$b" = 0 ] && continue
    n=$(last "$i" "$b" || true)
    if [ -n "$ref" ] && [ -n "$n" ]; then
      line+=$(printf ' %14s %7s' "$n" "$(awk -v a="$n" -v r="$ref" 'BEGIN { printf "%.3f", a / r }')")
    else
      line+=$(printf ' %14s %7s' "${n:-?}" "?")
    fi
  done
  echo "$line"
  i=$((i + 1))
done
echo "counts: $out"
