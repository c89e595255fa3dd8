#!/usr/bin/env bash
# Runs one of the page tests in a real browser: picks Debian's headless
# Chromium, poppler's tools for the printed pages and a Python with the
# websocket module, or says in one line what is missing and skips (status 77).
#   run.sh TEST.py KESTRELMARK TEST_BUILD_FOLDER
browser=$(command -v chromium-headless-shell || command -v chromium || true)
if [ -z "$browser" ]; then
  echo "skipped: the page tests need headless Chromium (Debian: chromium-headless-shell)"
  exit 77
fi
if ! command -v pdftotext >/dev/null || ! command -v pdftoppm >/dev/null; then
  echo "skipped: the page tests read printed pages with pdftotext and pdftoppm (Debian: poppler-utils)"
  exit 77
fi
python=
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import websocket' 2>/dev/null; then
    python=$candidate
    break
  fi
done
if [ -z "$python" ]; then
  echo "skipped: the page tests need Python's websocket module (Debian: python3-websocket)"
  exit 77
fi
exec "$python" "$@" "$browser"
