#!/usr/bin/env bash
# The Windows console back end under Wine in a real console (tmux): every
# byte's glyph and every attribute as the console holds them (bit 7 left
# out), the cursor, the keys as PC keys, the break key, the final screen
# left in view, and the request to enlarge a small window.
#   backend_test.sh PROGRAM CONSOLE_PROBE LINUX_BUILD WINDOWS_BUILD

here=$(cd "$(dirname "$0")" && pwd)
. "$here/wine_lib.sh" "$@"

probe=$(dirname "$WIN_CONSOLE_PROBE")/backend_probe.exe
[ -f "$probe" ] || fail "no backend_probe.exe beside the console probe"

glyph_rows=(' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼' '►◄↕‼¶§▬↨↑↓→←∟↔▲▼' ' !"#$%&'"'"'()*+,-./' '0123456789:;<=>?'
  '@ABCDEFGHIJKLMNO' 'PQRSTUVWXYZ[\]^_' '`abcdefghijklmno' 'pqrstuvwxyz{|}~⌂'
  'ÇüéâäàåçêëèïîìÄÅ' 'ÉæÆôöòûùÿÖÜ¢£¥₧ƒ' 'áíóúñÑªº¿⌐¬½¼¡«»' '░▒▓│┤╡╢╖╕╣║╗╝╜╛┐'
  '└┴┬├─┼╞╟╚╔╩╦╠═╬╧' '╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' 'αßΓπΣσµτΦΘΩδ∞φε∩' '≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ')

s=backend
win_start "$s" 80 25 "$probe"
term_wait_row "$s" 1 "BACKEND PROBE"
term_wait_cursor "$s" "9 19"
cells=$(win_cells "$s")
for row in $(seq 0 15); do
  want_attributes=""
  for column in $(seq 0 15); do want_attributes+=$(printf '%02x' $(((16 * row + column) & 127))); done
  line=$(printf '%s\n' "$cells" | sed -n "$((row + 2))p")
  [ "${line:0:32}" = "$want_attributes" ] ||
    fail "row $((row + 2)) holds the attributes ${line:0:32}, expected $want_attributes"
  text=${line#*$'\t'}
  # Bytes 0 and 255 show as blanks.
  [ "${text:0:16}" = "${glyph_rows[$row]}" ] || fail "row $((row + 2)) shows '${text:0:16}', expected '${glyph_rows[$row]}'"
  [ "$(term_row "$s" $((row + 2)))" = "${glyph_rows[$row]% }" ] || fail "tmux shows row $((row + 2)) as '$(term_row "$s" $((row + 2)))'"
done
[ "$(attribute_at "$cells" 25 80)" = 1e ] || fail "the bottom-right cell has attribute $(attribute_at "$cells" 25 80)"
[ "$(term_row "$s" 25)" = "$(padded '' 79)█" ] || fail "the bottom-right cell is not drawn"
pass "256 glyphs and 128 attributes as the console holds them, blink left out; the bottom-right cell"

# press KEY... -- CODES: sends the tmux keys and waits for the probe to show
# the next key with the decimal CODES.
count=0
press() {
  local keys=()
  while [ "$1" != -- ]; do keys+=("$1"); shift; done
  shift
  count=$((count + 1))
  term_send "$s" "${keys[@]}"
  term_wait_row "$s" 18 "KEYS $count: $*"
  term_wait_cursor "$s" "9 19"
}
press Up -- 0 72
press Down -- 0 80
press Left -- 0 75
press Right -- 0 77
press PPage -- 0 73
press NPage -- 0 81
# Wine gives tmux's Home and End (ESC [1~, ESC [4~) no key code; the xterm
# forms come through.
press -H 1b 5b 48 -- 0 71
press -H 1b 5b 46 -- 0 79
press IC -- 0 82
press DC -- 0 83
press F1 -- 0 59
press F10 -- 0 68
press F11 -- 0 133
press F12 -- 0 134
press S-F1 -- 0 84
press C-F2 -- 0 95
press M-F12 -- 0 140
press C-Up -- 0 141
press M-NPage -- 0 161
press Enter -- 13
press Escape -- 27
press BSpace -- 8
press Tab -- 9
press BTab -- 0 15
press v -- 118
press V -- 86
press C-a -- 1
# Alt+V: tmux sends Esc and V together, which Wine reads as Alt+V.
press M-v -- 0 47
press M-1 -- 0 120
press é -- 130
press ½ -- 171
pass "keys as PC keys: cursor and editing keys, F1-F12 with Shift/Ctrl/Alt, Enter, Esc, letters, Alt+letter, code page 437 characters"

term_send "$s" x
[ "$(term_wait_dead "$s")" = 0 ] || fail "the probe did not end with status 0"
# The prompt's row below the screen scrolls it up by one in a 25-row window.
history=$(term_history "$s")
[ "$(printf '%s\n' "$history" | grep -nxF "BACKEND PROBE" | cut -d: -f1)" = 1 ] &&
  [ "$(printf '%s\n' "$history" | grep -nxF "KEYS $((count + 1)): 120" | cut -d: -f1)" = 18 ] &&
  [ "$(printf '%s\n' "$history" | sed -n 26p)" = "" ] || fail "the final screen is not in view above the prompt's row"
pass "the final screen stays in view"

# The break key (Ctrl+C reaches the console's control handler under Wine).
s=break
win_start "$s" 80 25 "$probe"
term_wait_row "$s" 1 "BACKEND PROBE"
term_send "$s" C-c
status=$(term_wait_dead "$s")
[ "$status" = 130 ] || fail "status $status after Ctrl+C, expected 130"
pass "Ctrl+C is the break key"

# A window under 80x25 shows the request to enlarge it, and keys but the
# break key do nothing. (Wine's console does not follow a tmux resize, so
# the window is small from the start.)
s=small
win_start "$s" 70 20 "$probe"
term_wait_row "$s" 1 "80x25 needed (now 70x20): please enlarge the console window"
term_send "$s" x
term_send "$s" C-c
status=$(term_wait_dead "$s")
[ "$status" = 130 ] || fail "status $status in a small window, expected 130 (x must do nothing)"
pass "a small window shows the request to enlarge it; keys wait"
