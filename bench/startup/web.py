#!/usr/bin/env python3
"""The page's start-up in headless Chromium: the time from navigation to the first complete
paint of every control (the "painted" mark both pages set once the frame that shows them
has been drawn), and the bytes the page transferred, for Spanulo's page beside a plain
hand-written page with the same sixteen elements. Each visit is a first visit: no cache, no
service worker. The two pages take turns within one run; medians and the median ratio.

usage: web.py [--runs N] <Spanulo's test page folder> <the plain page>
"""
import argparse
import gzip
import pathlib
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "web"))
import browser  # noqa: E402

MEASURE = """(async () => {
  while (!performance.getEntriesByName("painted").length)
    await new Promise(r => setTimeout(r, 5));
  const entries = [...performance.getEntriesByType("navigation"),
                   ...performance.getEntriesByType("resource")];
  return {painted: performance.getEntriesByName("painted")[0].startTime,
          bytes: entries.reduce((sum, e) => sum + e.transferSize, 0)};
})()"""


def sizes(folder):
    files = ["Spanulo.test.wasm", "Spanulo.test.js", "index.html"]
    print("Spanulo's page (the test build, as the shipped one but for its fault switch):")
    total = packed = 0
    for name in files:
        data = (folder / name).read_bytes()
        squeezed = len(gzip.compress(data, 9))
        total, packed = total + len(data), packed + squeezed
        print(f"  {name:<20} {len(data):8d} bytes, {squeezed:7d} compressed (gzip -9)")
    print(f"  {'together':<20} {total:8d} bytes, {packed:7d} compressed")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("page", type=pathlib.Path)
    parser.add_argument("plain", type=pathlib.Path)
    args = parser.parse_args()
    sizes(args.page)

    folder = pathlib.Path(tempfile.mkdtemp(prefix="spanulo-bench-"))
    shutil.copytree(args.page, folder, dirs_exist_ok=True)
    shutil.copy(args.plain, folder / "plain.html")
    pages = [("Spanulo", "index.html?faults=quit-after-paint"), ("plain", "plain.html")]
    figures = {name: {"painted": [], "bytes": []} for name, _ in pages}
    with browser.served(folder) as url, browser.Browser() as b:
        b.send("Network.enable")
        b.send("Network.setCacheDisabled", cacheDisabled=True)
        b.send("Network.setBypassServiceWorker", bypass=True)
        for round_number in range(args.warmup + args.runs):
            shift = round_number % len(pages)
            for name, path in pages[shift:] + pages[:shift]:
                b.send("Page.navigate", url=url + path)
                b.wait_for("document.readyState === 'complete'")
                run = b.evaluate(MEASURE)
                if round_number >= args.warmup:
                    figures[name]["painted"].append(run["painted"])
                    figures[name]["bytes"].append(run["bytes"])
    shutil.rmtree(folder, ignore_errors=True)

    median = statistics.median
    print(f"{args.runs} rounds in headless Chromium, each page once a round; medians")
    for name, _ in pages:
        f = figures[name]
        print(f"  {name:<8} first complete paint {median(f['painted']):7.1f} ms"
              f"   transferred {median(f['bytes']):8.0f} bytes")
    ours, plain = figures["Spanulo"], figures["plain"]
    paint = median(a / b for a, b in zip(ours["painted"], plain["painted"]))
    print(f"  Spanulo / plain: first paint {paint:.2f},"
          f" transferred {median(ours['bytes']) / median(plain['bytes']):.2f}")


if __name__ == "__main__":
    main()
