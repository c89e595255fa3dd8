#!/usr/bin/env bash
# Every command's text, on stdout and stderr, in a locale that is not UTF-8
# (no LANG at all, as under cron or env -i, and LANG=C) and in one that is
# (LANG=C.UTF-8). Without UTF-8 each character beyond ASCII, in a title, a
# path or a message, is the ASCII look-alike --list gives it ("Saint-Lo",
# "Cafe Units ?"), and not one byte beyond ASCII is written; with UTF-8 they
# are as they are. The data formats are UTF-8 in any locale.
. "$(dirname "$0")/lib.sh"

folder="$CLI_WORK/Café Ünits 戦"
make_demo_folder "$folder"
run "$kestrelmark" --record --dir "$folder"  # slot 2's snapshot, for its history
expect_status "--record" 0
snapshot=$(cd "$folder/kestrelmark-journal" && ls -d -- *_SAVE002 | head -n 1)

# in_locale LANG COMMAND...: the command with only that LANG ("" for none).
in_locale() {
  local lang=$1
  shift
  if [ -n "$lang" ]; then
    env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES LANG="$lang" "$@"
  else
    env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANG "$@"
  fi
}

# Each command by what it is called: its arguments (before --dir).
commands=("--help" "--version" "--list" "--list -o" "--report" "--compare of slots" "--compare of a file"
  "--history" "--history of a campaign" "--record" "--verify" "--restore" "--history of an empty slot"
  "-o into a missing folder" "the program without a terminal")
arguments_of() {
  case $1 in
    "--help") words=(--help) ;;
    "--version") words=(--version) ;;
    "--list") words=(--list) ;;
    "--list -o") words=(--list -o "$folder/listing.txt") ;;
    "--report") words=(--report 2) ;;
    "--compare of slots") words=(--compare 2 1) ;;
    "--compare of a file") words=(--compare 2 "$folder/SAVE001.DAT") ;;
    "--history") words=(--history 2) ;;
    "--history of a campaign") words=(--history 3-5) ;;
    "--record") words=(--record) ;;
    "--verify") words=(--verify) ;;
    "--restore") words=(--restore "$snapshot" --to 30) ;;
    "--history of an empty slot") words=(--history 9) ;;
    "-o into a missing folder") words=(--list -o "$folder/missing/listing.txt") ;;
    *) words=() ;;
  esac
}

for lang in "" C C.UTF-8; do
  said=""
  for what in "${commands[@]}"; do
    arguments_of "$what"
    run in_locale "$lang" "$kestrelmark" "${words[@]}" --dir "$folder"
    text="$OUT$ERR"
    [ "$what" = "--list -o" ] && text+=$(cat "$folder/listing.txt")
    said+="$text"
    if [ "$lang" != C.UTF-8 ] && LC_ALL=C grep -q '[^[:print:][:space:]]' <<<"$text"; then
      fail "LANG=$lang: $what writes bytes beyond ASCII: $text"
    fi
  done
  # --watch says where it watches (ended as a kill ends it: a job in the
  # background of a script ignores SIGINT).
  in_locale "$lang" "$kestrelmark" --watch --dir "$folder" >"$CLI_WORK/watch.out" 2>"$CLI_WORK/watch.err" &
  watcher=$!
  deadline=$((SECONDS + 20))
  until grep -q watching "$CLI_WORK/watch.err" || [ "$SECONDS" -ge "$deadline" ]; do sleep 0.05; done
  kill -TERM "$watcher"
  wait "$watcher"
  said+=$(cat "$CLI_WORK/watch.err")
  if [ "$lang" = C.UTF-8 ]; then
    expected=("Hedgerows before Saint-Lô" "$folder")
  else
    expected=("Hedgerows before Saint-Lo" "$CLI_WORK/Cafe Units ?")
    LC_ALL=C grep -q '[^[:print:][:space:]]' "$CLI_WORK/watch.err" && fail "LANG=$lang: --watch writes bytes beyond ASCII"
  fi
  # The title in the listing, both comparisons and the history; the folder
  # in the file compared and in each message that names it.
  [ "$(grep -cF -- "${expected[0]}" <<<"$said")" -ge 5 ] ||
    fail "LANG=$lang: '${expected[0]}' is not in the listing, the listing written, the comparisons and the history"
  for place in "file ${expected[1]}/SAVE001.DAT" "${expected[1]}/kestrelmark-journal holds no snapshot of slot 9" \
    "${expected[1]}/missing/listing.txt: cannot create" "watching ${expected[1]}"; do
    grep -qF -- "$place" <<<"$said" || fail "LANG=$lang: no '$place'"
  done

  # JSON is UTF-8 whatever the locale.
  run in_locale "$lang" "$kestrelmark" --list --format json --dir "$folder"
  expect_contains "LANG=$lang: --list --format json" "$OUT" '"Hedgerows before Saint-Lô"'
done

cli_finish
