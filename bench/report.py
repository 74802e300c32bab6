"""Runs the given Google Benchmark programs and prints their results as one Markdown table.

A benchmark named "<case>/ours" is set against each "<case>/<rival>" of the same program.
"""

import json
import subprocess
import sys

SECONDS_PER_UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

# What the benchmark library reports by itself; any other field is one of our counters.
STANDARD_FIELDS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type", "repetitions",
    "repetition_index", "threads", "iterations", "real_time", "cpu_time", "time_unit", "label",
    "bytes_per_second", "items_per_second",
}  # fmt: skip


def run(program):
    """Returns the program's results as {case: {contender: result}}."""
    print(f"Running {program}", file=sys.stderr)
    output = subprocess.run([program, "--benchmark_format=json"], check=True, stdout=subprocess.PIPE)
    cases = {}
    for result in json.loads(output.stdout)["benchmarks"]:
        if result.get("error_occurred"):
            sys.exit(f"{result['name']}: {result['error_message']}")
        case, contender, *_ = result["name"].split("/")
        cases.setdefault(case, {})[contender] = result
    return cases


def seconds(result):
    by_the_clock = result["name"].endswith(("/manual_time", "/real_time"))
    return result["real_time" if by_the_clock else "cpu_time"] * SECONDS_PER_UNIT[result["time_unit"]]


def duration(result):
    time = seconds(result)
    return f"{time * 1e6:.1f} µs" if time < 1e-3 else f"{time * 1e3:.2f} ms"


def row(case, rivals):
    ours = rivals.pop("ours")
    ratios = [f"{seconds(rival) / seconds(ours):.2f} × {name}" for name, rival in rivals.items()]
    counters = [f"{name}: {value:.4g}" for name, value in ours.items() if name not in STANDARD_FIELDS]
    return f"| {case} | {duration(ours)} | {', '.join(ratios)} | {', '.join(counters)} |"


def main():
    rows = [row(*case) for program in sys.argv[1:] for case in run(program).items()]
    print("| Case | Time | Speed | Other figures |", "| --- | ---: | --- | --- |", *rows, sep="\n")


if __name__ == "__main__":
    main()
