#!/usr/bin/env python3
"""The data formats of the built program read back by standard parsers.

Runs kestrelmark on FOLDER with --report all in each of json, csv and text,
and --list in json and text, then checks, with Python's own json and csv
modules:
  - every field of the JSON and of the CSV files against the saved games'
    bytes, decoded here from the saved-game layout on their own;
  - the numbers and names of the text reports against the CSV rows (the
    spreadsheet round trip: the CSV gives what the text report shows);
  - the JSON listing against the text listing;
  - that the slots named by --bad are left out whole, with a stderr line.

usage: data_check.py KESTRELMARK FOLDER EDITION [--bad N,N...]
Prints one line per failure and exits 1 if there was any.
"""

import csv
import json
import os
import re
import subprocess
import sys

# The saved game's tables: (side 1 base, side 2 base, stride).
UNIT_NAME = (13515, 15015, 15)
ID_LETTER = (17101, 17201, 1)
ID_NUMBER = (17301, 17401, 1)
EXPERIENCE = (26501, 26601, 1)
MORALE = (26701, 26801, 1)
STATUS = (26901, 27001, 1)
DAMAGE = (27101, 27201, 1)
LEADER_NAME = (15, 3765, 15)
RANK = (8501, 8751, 1)
RAL = (9001, 9251, 1)
INF = (9503, 10253, 3)
ART = (9504, 10254, 3)
AMR = (9505, 10255, 3)
KILLS = (12502, 13002, 2)

STATUS_TEXT = {1: "----", 2: "----", 3: "----", 4: "----", 5: "----", 6: "retr", 7: "rout",
               8: "offm", 9: "-AB-", 10: "-KO-", 11: "----", 12: "psgr", 13: "offm"}
RANK_TEXT = ["PVT", "CPL", "SGT", "2LT", "1LT", "CPT", "MAJ", "LTC", "COL", "GEN"]
LETTER_BIAS = (0, 20)
REPORT_LETTER = {"savefile": "v", "scenario": "s", "email": "e"}

# The PC's glyphs for the control bytes 0..31 and 127, which Python's cp437
# codec leaves as control characters.
CONTROL_GLYPHS = (
    " \u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c"
    "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc")

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def pc_text(data):
    """Bytes as their code page 437 characters."""
    out = []
    for byte in data:
        if byte < 32:
            out.append(CONTROL_GLYPHS[byte])
        elif byte == 127:
            out.append("\u2302")
        else:
            out.append(bytes([byte]).decode("cp437"))
    return "".join(out)


def at(place, side, index):
    return place[side - 1] + place[2] * (index - 1)


def name_at(game, offset):
    field = game[offset:offset + 15]
    if not field or field[0] in (0, 32):
        return None
    field = field.split(b"\0")[0]
    return field if field != b" " else None


def expected_entries(game):
    """The listed units and leaders of both sides, as the report lists them."""
    units, leaders = [], []
    for side in (1, 2):
        for i in range(1, 101):
            name = name_at(game, at(UNIT_NAME, side, i))
            if name is not None and 1 <= game[at(STATUS, side, i)] <= 13:
                byte = lambda place: game[at(place, side, i)]
                letter = bytes([64 + byte(ID_LETTER) - LETTER_BIAS[side - 1]])
                units.append({
                    "side": side, "index": i,
                    "id": pc_text(letter) + str(byte(ID_NUMBER)),
                    "name": pc_text(name),
                    "experience": byte(EXPERIENCE), "morale": byte(MORALE),
                    "damage": byte(DAMAGE), "status": byte(STATUS),
                    "status_text": STATUS_TEXT[byte(STATUS)]})
            name = name_at(game, at(LEADER_NAME, side, i))
            if name is not None and 1 <= game[at(RANK, side, i)] <= 10:
                byte = lambda place: game[at(place, side, i)]
                leaders.append({
                    "side": side, "index": i, "name": pc_text(name),
                    "rank": byte(RANK), "rank_text": RANK_TEXT[byte(RANK) - 1],
                    "inf": byte(INF), "art": byte(ART), "amr": byte(AMR),
                    "ral": byte(RAL), "kills": byte(KILLS)})
    return units, leaders


def run(program, *arguments):
    env = dict(os.environ, LC_ALL="C.UTF-8")
    return subprocess.run([program, *arguments], capture_output=True, env=env, check=False)


def compare(what, got, want):
    if got != want:
        fail(f"{what}: got {got!r}, expected {want!r}")


def compare_rows(what, rows, entries):
    """CSV rows (strings) against the expected entries, field by field."""
    compare(f"{what}: rows", len(rows), len(entries))
    for row, entry in zip(rows, entries):
        for field, value in entry.items():
            shown = str(value) if isinstance(value, int) else value
            compare(f"{what} {entry['side']}-{entry['index']} {field}", row.get(field), shown)


def read_csv(path):
    with open(path, encoding="utf-8", newline="") as file:
        text = file.read()
    if text.startswith("\ufeff"):
        fail(f"{path}: starts with a byte order mark")
    if re.search(r"(?<!\r)\n", text):
        fail(f"{path}: a line ends without CR LF")
    with open(path, encoding="utf-8", newline="") as file:
        return list(csv.DictReader(file))


def text_lines(path, line_start):
    """The report's lines; a name holding CR LF continues its line on the next."""
    lines = []
    with open(path, "rb") as file:
        for line in file.read().split(b"\r\n"):
            if lines and re.match(line_start, lines[-1]) and not re.match(line_start, line) \
                    and not line.startswith(b"---") and line:
                lines[-1] += b"\r\n" + line
            else:
                lines.append(line)
    return lines


def text_report_units(path):
    """Numbers and names of a force report's unit lines."""
    units = []
    for line in text_lines(path, rb"^ \(\d+:\d+\)"):
        m = re.match(rb"^ \((\d+):(\d+)\) *-+(\d*)-+ (.{4})  (.+?): (.*)$", line, re.S)
        if m:
            units.append({"experience": m[1].decode(), "morale": m[2].decode(),
                          "damage": m[3].decode() or "0",
                          "status_text": m[4].decode("latin-1"),
                          "id": pc_text(m[5].rstrip(b" ")), "name": pc_text(m[6])})
    return units


def text_report_leaders(path):
    leaders = []
    for line in text_lines(path, rb"^ [-\d]{3} [-\d]{3} "):
        m = re.match(rb"^ ([-\d]{3}) ([-\d]{3}) ([-\d]{3}) ([-\d]{3}) ([-\d]{3})  (\w{3})\. (.*)$",
                     line, re.S)
        if m:
            tallies = [m[k].decode().lstrip("-") or "0" for k in range(1, 6)]
            leaders.append({"inf": tallies[0], "art": tallies[1], "amr": tallies[2],
                            "ral": tallies[3], "kills": tallies[4],
                            "rank_text": m[6].decode(), "name": pc_text(m[7])})
    return leaders


def main():
    if len(sys.argv) not in (4, 6) or (len(sys.argv) == 6 and sys.argv[4] != "--bad"):
        print(__doc__, file=sys.stderr)
        return 2
    program, folder, edition = sys.argv[1:4]
    bad = {int(n) for n in sys.argv[5].split(",")} if len(sys.argv) == 6 else set()
    letter = REPORT_LETTER[edition]
    common = ["--edition", edition, "--dir", folder]

    listing = run(program, "--list", *common)
    listing_json = json.loads(run(program, "--list", "--format", "json", *common).stdout)
    compare("--list json edition", listing_json["edition"], edition)
    lines = listing.stdout.decode("utf-8").splitlines()
    compare("--list json against --list",
            [f"{s['slot']}\t{s['title']}" for s in listing_json["slots"]], lines)

    result = run(program, "--report", "all", "--format", "json", *common)
    compare("--format json status", result.returncode, 1 if bad else 0)
    document = json.loads(result.stdout.decode("utf-8"))
    compare("json edition", document["edition"], edition)
    errors = result.stderr.decode("utf-8")
    for slot in bad:
        if f"slot {slot}: " not in errors:
            fail(f"no stderr line for the bad slot {slot}: {errors!r}")

    listed = [s["slot"] for s in listing_json["slots"]]
    reported = {s["slot"]: s for s in document["slots"]}
    compare("slots of --format json", sorted(reported),
            sorted(s for s in listed if s not in bad and saved_game_size(folder, edition, s) > 0))
    titles = {s["slot"]: s["title"] for s in listing_json["slots"]}

    result = run(program, "--report", "all", "--format", "csv", *common)
    compare("--format csv status", result.returncode, 1 if bad else 0)
    run(program, "--report", "all", *common)

    checked = 0
    for slot, entry in reported.items():
        with open(os.path.join(folder, entry["file"]), "rb") as file:
            game = file.read()
        units, leaders = expected_entries(game)
        compare(f"slot {slot} title", entry["title"], titles[slot])
        sides = entry["sides"]
        compare(f"slot {slot} sides", [s["side"] for s in sides], [1, 2])
        got_units = [dict(u, side=s["side"]) for s in sides for u in s["units"]]
        got_leaders = [dict(l, side=s["side"]) for s in sides for l in s["leaders"]]
        for got, want, kind in ((got_units, units, "unit"), (got_leaders, leaders, "leader")):
            compare(f"slot {slot} {kind}s", len(got), len(want))
            for g, w in zip(got, want):
                compare(f"slot {slot} json {kind} {w['side']}-{w['index']}", g, w)

        csv_units = read_csv(os.path.join(folder, f"frc_{letter}{slot}.csv"))
        csv_leaders = read_csv(os.path.join(folder, f"ros_{letter}{slot}.csv"))
        compare_rows(f"slot {slot} units csv", csv_units, units)
        compare_rows(f"slot {slot} leaders csv", csv_leaders, leaders)

        # The round trip: what the text report shows, the CSV gives back.
        shown_units = text_report_units(os.path.join(folder, f"frc_{letter}{slot}.txt"))
        shown_leaders = text_report_leaders(os.path.join(folder, f"ros_{letter}{slot}.txt"))
        compare(f"slot {slot} text units", len(shown_units), len(csv_units))
        for shown, row in zip(shown_units, csv_units):
            compare(f"slot {slot} text unit {row['side']}-{row['index']}",
                    shown, {k: row[k] for k in shown})
        compare(f"slot {slot} text leaders", len(shown_leaders), len(csv_leaders))
        for shown, row in zip(shown_leaders, csv_leaders):
            compare(f"slot {slot} text leader {row['side']}-{row['index']}",
                    shown, {k: row[k] for k in shown})
        checked += 1

    for slot in bad:
        for name in (f"frc_{letter}{slot}.csv", f"ros_{letter}{slot}.csv"):
            if os.path.exists(os.path.join(folder, name)):
                fail(f"{name} written for a bad slot")
    leftovers = [f for f in os.listdir(folder) if f.endswith(".tmp")]
    if leftovers:
        fail(f"temporary files left: {leftovers}")
    if checked == 0:
        fail("no slot was checked")
    print(f"{checked} slot(s) checked field by field, {len(failures)} failure(s)")
    return 1 if failures else 0


def saved_game_size(folder, edition, slot):
    """Bytes of the slot's saved game, found in any letter case; 0 when missing."""
    prefix = {"savefile": "save", "scenario": "scen", "email": "email"}[edition]
    stem = str(slot) if edition == "email" else f"{slot:03d}"
    for name in os.listdir(folder):
        if name.lower() == f"{prefix}{stem}.dat":
            return os.path.getsize(os.path.join(folder, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
