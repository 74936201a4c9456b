#!/usr/bin/env python3
"""The page's start-up in headless Chromium, for Spanulo's page beside a plain hand-written
page with the same sixteen elements. Each visit is a first visit: no cache, no service
worker. The two pages take turns within one run; medians and the median ratio.

For each visit: the first paint (the browser's own first contentful paint: both pages show
every control in that frame), the time to the "painted" mark each page sets once the frame
that shows every control working has been drawn (Spanulo's once its module has taken the
form over), and the bytes the visit moved: as transferred (compressed where the server
compressed) and as decoded.

usage: web.py [--runs N] [--latency MS --throughput MBIT] <Spanulo's test page> <plain page>
  --latency/--throughput: the link as Chromium emulates it (Network.emulateNetworkConditions),
  e.g. --latency 150 --throughput 1.6 for a slow mobile link; loopback without them.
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
  const painted = () => performance.getEntriesByName("painted").length &&
                        performance.getEntriesByName("first-contentful-paint").length;
  for (const start = Date.now(); !painted(); await new Promise(r => setTimeout(r, 5)))
    if (Date.now() - start > 20000)
      throw new Error(location.href + " set no first contentful paint or no 'painted' mark");
  const entries = [...performance.getEntriesByType("navigation"),
                   ...performance.getEntriesByType("resource")];
  const sum = key => entries.reduce((total, e) => total + e[key], 0);
  return {first: performance.getEntriesByName("first-contentful-paint")[0].startTime,
          painted: performance.getEntriesByName("painted")[0].startTime,
          transferred: sum("transferSize"), decoded: sum("decodedBodySize")};
})()"""


def sizes(folder):
    print("Spanulo's page (the test build, as the shipped one but for its fault switch):")
    total = packed = 0
    for path in sorted(folder.rglob("*")):
        if path.suffix not in (".js", ".wasm", ".html") or not path.is_file():
            continue
        data = path.read_bytes()
        squeezed = len(gzip.compress(data, 9))
        total, packed = total + len(data), packed + squeezed
        print(f"  {str(path.relative_to(folder)):<36} {len(data):8d} bytes,"
              f" {squeezed:7d} compressed (gzip -9)")
    print(f"  {'together':<36} {total:8d} bytes, {packed:7d} compressed")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("--latency", type=float, help="round-trip latency, ms")
    parser.add_argument("--throughput", type=float, help="both ways, Mbit/s")
    parser.add_argument("page", type=pathlib.Path)
    parser.add_argument("plain", type=pathlib.Path)
    args = parser.parse_args()
    sizes(args.page)

    folder = pathlib.Path(tempfile.mkdtemp(prefix="spanulo-bench-"))
    shutil.copytree(args.page, folder, dirs_exist_ok=True)
    shutil.copy(args.plain, folder / "plain.html")
    pages = [("Spanulo", "index.html?faults=quit-after-paint"), ("plain", "plain.html")]
    keys = ("first", "painted", "transferred", "decoded")
    figures = {name: {key: [] for key in keys} for name, _ in pages}
    with browser.served(folder) as url, browser.Browser() as b:
        b.send("Network.enable")
        b.send("Network.setCacheDisabled", cacheDisabled=True)
        b.send("Network.setBypassServiceWorker", bypass=True)
        if args.latency is not None or args.throughput is not None:
            rate = (args.throughput or 0) * 1e6 / 8 or -1  # bytes a second; -1: no limit
            b.send("Network.emulateNetworkConditions", offline=False,
                   latency=args.latency or 0, downloadThroughput=rate, uploadThroughput=rate)
        for round_number in range(args.warmup + args.runs):
            shift = round_number % len(pages)
            for name, path in pages[shift:] + pages[:shift]:
                b.send("Page.navigate", url=url + path)
                b.wait_for("document.readyState === 'complete'", timeout=60)
                run = b.evaluate(MEASURE)
                if round_number >= args.warmup:
                    for key in keys:
                        figures[name][key].append(run[key])
    shutil.rmtree(folder, ignore_errors=True)

    median = statistics.median
    link = ("loopback" if args.latency is None and args.throughput is None else
            f"a link of {args.latency or 0:g} ms and {args.throughput or 0:g} Mbit/s")
    print(f"{args.runs} rounds in headless Chromium over {link}, each page once a round;"
          " medians")
    for name, _ in pages:
        f = figures[name]
        print(f"  {name:<8} first paint {median(f['first']):7.1f} ms,"
              f" painted mark {median(f['painted']):7.1f} ms,"
              f" transferred {median(f['transferred']):7.0f} bytes"
              f" ({median(f['decoded']):7.0f} decoded)")
    ours, plain = figures["Spanulo"], figures["plain"]

    def ratio(key):
        return median(a / b for a, b in zip(ours[key], plain[key]))

    print(f"  Spanulo / plain: first paint {ratio('first'):.2f},"
          f" painted mark {ratio('painted'):.2f},"
          f" transferred {median(ours['transferred']) / median(plain['transferred']):.2f}")


if __name__ == "__main__":
    main()
