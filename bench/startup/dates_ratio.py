"""Reads Google Benchmark's JSON for the date routines and prints each exact routine's time
per call beside its naive baseline, with the ratio."""
import json
import math
import sys

results = {b["name"]: b for b in json.load(sys.stdin)["benchmarks"]}
ratios = []
print("Date arithmetic, ns per call: exact vs naive llround baseline")
for name, exact in results.items():
    naive = results.get(name + " (naive)")
    if naive is None:
        continue
    # The counter is an inverted rate: seconds per call.
    exact_ns, naive_ns = exact["ns/call"] * 1e9, naive["ns/call"] * 1e9
    ratio = exact_ns / naive_ns
    ratios.append(ratio)
    print(f"  {name:<28} {exact_ns:6.2f} vs {naive_ns:6.2f}  ratio {ratio:.2f}")
if ratios:
    print(f"  geometric mean ratio {math.exp(sum(map(math.log, ratios)) / len(ratios)):.2f}")
