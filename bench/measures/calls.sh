# The system calls of the batch report under strace: per report run and per
# catalogue slot, reads per saved game, writes per report file, opens; and
# what missing slot files cost (the catalogue lists the folder once; no slot
# file is opened, created or even looked up by name), in the batch report
# and --list (at start-up: the startup measure).
. "$(dirname "$0")/../lib.sh"
have strace strace || { row "system calls, reads and writes of the batch report; missing slot files" "needs strace"; exit 0; }
games=$(bench_games)
empty=$(bench_empty)
# count_calls LOG: the system calls in an strace log (one a line, no -f).
count_calls() { grep -cvE '^(\+\+\+|---)' "$1"; }
log=$work/report.log
strace -y -s 0 -o "$log" "$program" --report all --dir "$games" > /dev/null
report_lines=$(cat "$games"/frc_v*.txt "$games"/ros_v*.txt | wc -l)
report_files=$(ls "$games"/frc_v*.txt "$games"/ros_v*.txt | wc -l)
calls=$(count_calls "$log")
row "system calls per report run (\`--report all\`, 200 games)" \
  "$(awk -v c="$calls" 'BEGIN { printf "%.1f", c / 200 }')"
max_reads=$(awk 'match($0, /^read\([0-9]+<[^>]*\/SAVE[0-9]+\.DAT>/) { n[substr($0, RSTART, RLENGTH)]++ }
  END { m = 0; for (f in n) if (n[f] > m) m = n[f]; print m }' "$log")
row "reads of one saved game (most of any of the 200)" "$max_reads" "at most 1" "$(at_most "$max_reads" 1)"
report_writes=$(grep -cE '^write\([0-9]+<[^>]*/(frc|ros)_v[0-9]+\.txt>' "$log")
per_file=$(awk -v w="$report_writes" -v f="$report_files" 'BEGIN { printf "%.2f", w / f }')
row "write calls per report file ($report_writes for $report_files files of $report_lines lines)" "$per_file" \
  "at most 1" "$(at_most "$per_file" 1)"
opens=$(grep -cE '^(openat|open|creat)\(' "$log")
row "opens per report run (saved game, two report files; comment files at the catalogue)" \
  "$(awk -v o="$opens" 'BEGIN { printf "%.1f", o / 200 }')"

strace -y -s 256 -o "$work/missing-report.log" "$program" --report all --dir "$empty" > /dev/null
strace -y -s 256 -o "$work/missing-list.log" "$program" --list --dir "$empty" > /dev/null
touched=$(cat "$work/missing-report.log" "$work/missing-list.log" | grep -ciE '(save|frc_|ros_)[0-9a-z]*\.(dat|cmt|txt)')
row "system calls naming a slot or report file, 200 missing slots (batch, \`--list\`)" "$touched" \
  "no open or create: 0" "$([ "$touched" = 0 ] && echo 1 || echo 0)"
