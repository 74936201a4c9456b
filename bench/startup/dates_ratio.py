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
    ratio = exact["ns/call"] / naive["ns/call"]
    ratios.append(ratio)
    print(f"  {name:<28} {exact['ns/call']:6.2f} vs {naive['ns/call']:6.2f}  ratio {ratio:.2f}")
if ratios:
    print(f"  geometric mean ratio {math.exp(sum(map(math.log, ratios)) / len(ratios)):.2f}")
