#!/usr/bin/env bash
# What --output names, when it is no plain file: a character device or a
# named pipe is written into and stays what it is, a symbolic link keeps
# pointing at its target, which gets the document, and a folder or a link
# loop is an error that touches nothing; and a report that reported nothing
# leaves an old file as it was.
. "$(dirname "$0")/lib.sh"

demo=$CLI_WORK/demo
make_demo_folder "$demo"
"$kestrelmark" --list --dir "$demo" >"$CLI_WORK/listing"
out=$CLI_WORK/out
mkdir "$out"
cd "$out" || exit 1

# A device: /dev/null itself when the test runs as root (where the fault
# turned it into a file), and a node of the same device made here.
if [ "$(id -u)" = 0 ]; then
  run "$kestrelmark" --list --dir "$demo" -o /dev/null
  expect_status "--output /dev/null" 0
  [ -c /dev/null ] || fail "--output /dev/null: it is no longer a character device"
  mknod null c 1 3
  run "$kestrelmark" --list --dir "$demo" -o null
  expect_status "--output onto a device node" 0
  [ -c null ] || fail "--output onto a device node: it is no longer a character device"
  rm null
else
  run "$kestrelmark" --list --dir "$demo" -o /dev/null
  expect_status "--output /dev/null" 0
  echo "skipped: --output onto a device node (mknod needs root)"
fi

# A named pipe: its reader gets the document; the pipe stays.
mkfifo pipe
timeout 10 cat pipe >"$CLI_WORK/from-pipe" &
reader=$!
run timeout 10 "$kestrelmark" --list --dir "$demo" -o pipe
expect_status "--output onto a named pipe" 0
wait "$reader"
[ -p pipe ] || fail "--output onto a named pipe: it is no longer a pipe"
cmp -s "$CLI_WORK/listing" "$CLI_WORK/from-pipe" || fail "--output onto a named pipe: the reader did not get the listing"
rm pipe

# Links: the target is replaced, the link stays; a dangling link's target
# is made; nothing is left beside either.
mkdir targets
echo "an older listing" >targets/listing.txt
ln -s targets/listing.txt link
ln -s targets/new.txt dangling
for name in link dangling; do
  run "$kestrelmark" --list --dir "$demo" -o $name
  expect_status "--output onto a link ($name)" 0
  [ -L $name ] || fail "--output onto a link ($name): the link is gone"
  cmp -s "$CLI_WORK/listing" $name || fail "--output onto a link ($name): the target does not hold the listing"
done
expect_equal "--output onto links: the files there" "$(ls -A . targets | tr '\n' ' ')" \
  ".: dangling link targets  targets: listing.txt new.txt "

# What cannot take a document: an error naming it, and it stays as it was.
mkdir folder
ln -s loop-b loop-a
ln -s loop-a loop-b
while IFS='|' read -r name what; do
  run "$kestrelmark" --list --dir "$demo" -o $name
  expect_status "--output onto $what" 1
  expect_equal "--output onto $what" "$ERR" "kestrelmark: $name: cannot create: it is $what
"
done <<'CASES'
folder|a directory
loop-a|a link loop
CASES
[ -d folder ] && [ -z "$(ls -A folder)" ] || fail "--output onto a folder: the folder changed"
[ "$(readlink loop-a)" = loop-b ] || fail "--output onto a link loop: the link changed"

# A report that reported nothing (an empty slot named) leaves the old file;
# one that reported a slot replaces it even with another slot empty.
for format in json html; do
  echo "yesterday's report" >report
  run "$kestrelmark" --report 12 --format $format --dir "$demo" -o report
  expect_status "--report of an empty slot, $format, -o" 1
  expect_contains "--report of an empty slot, $format, -o" "$ERR" "slot 12 is empty"
  expect_equal "--report of an empty slot, $format, -o: the old file" "$(cat report)" "yesterday's report"
  run "$kestrelmark" --report 1,12 --format $format --dir "$demo" -o report
  expect_status "--report of a slot and an empty one, $format, -o" 1
  grep -q '"slot":1,' report || fail "--report of a slot and an empty one, $format, -o: slot 1 missing"
done

cd / && cli_finish
