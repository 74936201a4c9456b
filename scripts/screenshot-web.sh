#!/usr/bin/env bash
# Takes docs/screenshot-web.png: the page's form as it opens in headless Chromium, the
# layout's 330 x 279 CSS pixels at a density of one. Dates and times show as in English
# (United States).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

cmake --preset web >/dev/null
cmake --build --preset web --target spanulo_page

/usr/bin/python3 - "$root" <<'PYTHON'
import pathlib, sys
root = pathlib.Path(sys.argv[1])
sys.path.insert(0, str(root / "tests" / "web"))
import browser

with browser.served(root / "build" / "web" / "page") as url, browser.Browser() as page:
    page.open(url)
    page.wait_for("!!document.getElementById('Button2')")
    page.wait_for("document.fonts.status === 'loaded'")
    page.screenshot(root / "docs" / "screenshot-web.png", "Form1")
PYTHON
file docs/screenshot-web.png
