#!/usr/bin/env bash
# kestrelmark's report commands on a real terminal (tmux), under 256 and 8
# colours: Enter writes the two report files (CR LF lines) and says so; C and
# V page the leaders and the units of both sides with their pauses, the same
# lines the files hold; Esc, q and Q at a pause return to the list without
# quitting; the key that ends a pause is no command; slots without a saved
# game, or with an empty one, give nothing.
#   reports_test.sh PROGRAM TOOL_DIR   (TOOL_DIR holds make_fixture)

here=$(cd "$(dirname "$0")" && pwd)
. "$here/program_lib.sh"
km_setup "$@"

# Slot 1: 21 units and 20 leaders on side 1 (a page and one line more; a page
# exactly), no unit and one leader on side 2. Slot 2 has no saved game, slot
# 3 an empty one.
games=$(km_folder games)
km_comment "$games" 1 "Twenty-one units"
km_game "$games" 1 21 0 20 1
km_comment "$games" 2 "No saved game"
km_comment "$games" 3 "Empty saved game"
: > "$games/SAVE003.DAT"

rule=$(printf -- '-%.0s' {1..47})
side_end=$(printf -- '-%.0s' {1..48})
unit_header=" exp:mor   dmge stat  id   units"
leader_header=" Inf Art Amr Ral Kills     Leader"
pause_row="$(padded '' 25)$KM_PROMPT"
message="> frc_v1.txt & ros_v1.txt generated... "

# file_lines FILE FIRST LAST: lines FIRST..LAST of a report file, without CR.
file_lines() { tr -d '\r' < "$1" | sed -n "$2,$3p"; }

# expect_crlf_file FILE LINES: FILE has LINES lines, each ended by CR LF.
expect_crlf_file() {
  [ -f "$1" ] || fail "no $(basename "$1")"
  LC_ALL=C awk -v want="$2" 'BEGIN { RS = "\n" }
    { if (substr($0, length($0)) != "\r" || index(substr($0, 1, length($0) - 1), "\r")) bad++ }
    END { exit !(NR == want && bad == 0) }' "$1" ||
    fail "$(basename "$1") does not hold $2 lines ended by CR LF"
  [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' ')" = 0d0a ] || fail "$(basename "$1") does not end with CR LF"
}

# expect_header_blocks FILE HEADER LINE: rule, HEADER, rule on lines 1-3 and
# from LINE on.
expect_header_blocks() {
  local file=$1 block="$rule"$'\n'"$2"$'\n'"$rule" second=$3
  [ "$(file_lines "$file" 1 3)" = "$block" ] && [ "$(file_lines "$file" "$second" $((second + 2)))" = "$block" ] ||
    fail "$termname: $(basename "$file") lacks its header blocks on lines 1-3 and $second-$((second + 2))"
}

# expect_page SESSION HEADER FILE FIRST LAST: polls until the screen is a
# page under HEADER holding lines FIRST..LAST of FILE on rows 2.., with the
# pause prompt.
expect_page() {
  local s=$1 header=$2 file=$3 first=$4 last=$5 want deadline=$((SECONDS + TERM_WAIT_LIMIT))
  want=$(file_lines "$file" "$first" "$last")
  until [ "$(term_screen "$s" | sed -n "2,$((last - first + 2))p")" = "$want" ]; do
    [ "$SECONDS" -lt "$deadline" ] || fail "the page does not show lines $first to $last of $(basename "$file")"
    sleep 0.02
  done
  term_wait_row "$s" 1 "$header"
  term_wait_row "$s" 23 "$pause_row"
  term_wait_cursor "$s" "$KM_PAUSE_CURSOR"
}

# expect_side_end SESSION HEADER ROW: the side's closing rule on ROW, in light
# green, and the pause.
expect_side_end() {
  local s=$1 header=$2 row=$3
  term_wait_row "$s" 1 "$header"
  term_wait_row "$s" "$row" "$side_end"
  term_wait_row "$s" $((row + 1)) ""
  term_wait_row "$s" 23 "$pause_row"
  term_wait_cursor "$s" "$KM_PAUSE_CURSOR"
  expect_look "$(km_row_colours "$s" "$row")" "-" "$(km_look "$termname" 10)"
}

# back_at_list SESSION SLOT_ROW SLOT TITLE: the list is back with the cursor
# still on SLOT, and stays so once every key sent so far is handled: the help
# screen shown next proves that, and dismissing it brings the list again.
back_at_list() {
  local s=$1 row=$2 slot=$3 title=$4
  km_wait_list "$s"
  term_wait_row "$s" 22 ""
  term_wait_row "$s" 23 ""
  term_send "$s" F1
  term_wait_row "$s" 17 "$(padded '' 27)$KM_PROMPT"
  term_send "$s" Escape
  km_wait_list "$s"
  km_wait_look "$s" "$row" " $slot :" "fg=31 bg=47 bold=0 blink=0"
  term_wait_row "$s" "$row" "$(km_slot_row "$slot" "$title")"
  km_expect_running "$s"
}

frc=$games/frc_v1.txt
ros=$games/ros_v1.txt

for termname in tmux-256color screen; do
  s=reports-$termname
  rm -f "$frc" "$ros"
  km_start "$s" "$termname" "$games"
  km_wait_list "$s"

  # Enter: the files, the message in light red on row 22, the prompt on row
  # 23 from column 26; the list stays above them.
  term_send "$s" Enter
  term_wait_row "$s" 22 "${message% }"
  term_wait_row "$s" 23 "$pause_row"
  term_wait_cursor "$s" "$KM_PAUSE_CURSOR"
  expect_look "$(km_row_colours "$s" 22)" "> frc" "$(km_look "$termname" 12)"
  expect_look "$(km_row_colours "$s" 23)" "$KM_PROMPT" "$(km_look "$termname" 15)"
  term_wait_row "$s" 2 "$(km_slot_row 1 "Twenty-one units")"
  term_wait_row "$s" 25 "$KM_LEGEND_ROW"
  expect_crlf_file "$frc" 27
  expect_crlf_file "$ros" 27
  # Side 2's header block follows side 1's 21 units and 20 leaders.
  expect_header_blocks "$frc" "$unit_header" 25
  expect_header_blocks "$ros" "$leader_header" 24
  [ "$(file_lines "$frc" 4 4)" = " (51:41)   --1- ----  A0 : Unit 1-01" ] &&
    [ "$(file_lines "$frc" 23 23)" = " (70:60)   ---- rout  B9 : Unit 1-20" ] &&
    [ "$(file_lines "$ros" 4 4)" = " --1 --1 --2 --1 --3  PVT. Leader 1-01" ] &&
    [ "$(file_lines "$ros" 27 27)" = " --1 --1 --2 --1 --3  PVT. Leader 2-01" ] ||
    fail "$termname: the report lines are not as expected"
  # The key that ends the pause (Down) does not move the cursor.
  term_send "$s" Down
  back_at_list "$s" 2 1 "Twenty-one units"
  pass "$termname: Enter writes frc_v1.txt and ros_v1.txt with CR LF lines, message and pause"

  # V: 20 units, pause; the 21st and side 1's rule, pause (PgDn only goes
  # on); side 2 has no unit: its header and rule, pause; the end-of-run
  # prompt; then the list. Two keys after side 2's pause, not one.
  term_send "$s" V
  expect_page "$s" "$unit_header" "$frc" 4 23
  expect_look "$(km_row_colours "$s" 1)" "exp:mor" "$(km_look "$termname" 14 45)"
  km_one_look "$(km_row_colours "$s" 1)" || fail "$termname: the unit header row changes colour within its 80 columns"
  term_send "$s" NPage
  expect_page "$s" "$unit_header" "$frc" 24 24
  expect_side_end "$s" "$unit_header" 3
  term_send "$s" a
  expect_side_end "$s" "$unit_header" 2
  term_send "$s" Enter
  term_wait_row "$s" 23 "$pause_row"
  term_send "$s" Down
  back_at_list "$s" 2 1 "Twenty-one units"
  pass "$termname: V shows the units of both sides page by page"

  # C: exactly 20 leaders on side 1 fill one page; the next page holds only
  # the header and the rule; side 2's one leader, its rule; end prompt.
  term_send "$s" c
  expect_page "$s" "$leader_header" "$ros" 4 23
  expect_look "$(km_row_colours "$s" 1)" "Inf" "$(km_look "$termname" 14 45)"
  term_send "$s" F1
  expect_side_end "$s" "$leader_header" 2
  term_send "$s" Up
  expect_page "$s" "$leader_header" "$ros" 27 27
  expect_side_end "$s" "$leader_header" 3
  term_send "$s" x v
  back_at_list "$s" 2 1 "Twenty-one units"
  pass "$termname: C shows the leaders of both sides page by page"

  # Esc, q and Q at a pause stop the listing at once and return to the list:
  # at a full page, at side 1's end, at side 2's end.
  term_send "$s" C
  expect_page "$s" "$leader_header" "$ros" 4 23
  term_send "$s" q
  back_at_list "$s" 2 1 "Twenty-one units"
  term_send "$s" v NPage
  expect_side_end "$s" "$unit_header" 3
  term_send "$s" Escape
  back_at_list "$s" 2 1 "Twenty-one units"
  term_send "$s" C a a
  expect_page "$s" "$leader_header" "$ros" 27 27
  term_send "$s" Q
  back_at_list "$s" 2 1 "Twenty-one units"
  pass "$termname: q, Esc and Q at a pause return to the list without quitting"

  # Alt+Q and Alt+V (Esc and the letter at once) at a pause are keys like
  # any other: the listing goes on. A lone Esc still stops it.
  term_send "$s" V
  expect_page "$s" "$unit_header" "$frc" 4 23
  term_send "$s" M-q
  expect_side_end "$s" "$unit_header" 3
  term_send "$s" Escape v
  expect_side_end "$s" "$unit_header" 2
  term_send "$s" Escape
  back_at_list "$s" 2 1 "Twenty-one units"
  pass "$termname: Alt+Q and Alt+V at a pause go on; Esc stops"

  # No saved game (slot 2), an empty one (slot 3): Enter, C and V do nothing
  # and need no key; the empty saved game is deleted, no report is written.
  term_send "$s" Down
  km_wait_look "$s" 3 " 2 :" "fg=31 bg=47 bold=0 blink=0"
  term_send "$s" Enter C V
  back_at_list "$s" 3 2 "No saved game"
  term_send "$s" Down
  km_wait_look "$s" 4 " 3 :" "fg=31 bg=47 bold=0 blink=0"
  term_send "$s" Enter V c
  back_at_list "$s" 4 3 "Empty saved game"
  [ ! -e "$games/SAVE003.DAT" ] || fail "$termname: the empty saved game was not deleted"
  for name in frc_v2.txt ros_v2.txt frc_v3.txt ros_v3.txt SAVE002.DAT; do
    [ ! -e "$games/$name" ] || fail "$termname: $name was created"
  done
  : > "$games/SAVE003.DAT"
  pass "$termname: slots without a saved game or with an empty one give nothing"

  term_send "$s" q
  [ "$(term_wait_dead "$s")" = 0 ] || fail "$termname: status after q is not 0"
done

echo "PASS: reports"
