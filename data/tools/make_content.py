#!/usr/bin/env python3
"""Regenerates the shipped content of the financial analysis:
    data/DescLoad.xml                     the descriptor
    data/FinAnalysis.fods                 the template with its Basic macro
    data/samples/<company>/NO_*.xml       sample reports of the two fictional taxpayers
    tests/content/format-samples/NO_*.xml one statement per form version the samples lack
The generated files are committed; the build does not run this script.
"""
import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import descriptor  # noqa: E402
import layout  # noqa: E402
import reports  # noqa: E402
import template  # noqa: E402
from companies import PLANT, TRADER  # noqa: E402

DATA = os.path.dirname(HERE)
ROOT = os.path.dirname(DATA)
SAMPLES = os.path.join(DATA, "samples")
FORMAT_SAMPLES = os.path.join(ROOT, "tests", "content", "format-samples")

# Which form version each sample statement uses.
PLANT_STATEMENTS = {2019: "5.07", 2020: "5.08", 2021: "5.08"}
TRADER_STATEMENTS = {2020: "5.08", 2021: "5.08"}


def write_samples():
    for folder in (os.path.join(SAMPLES, PLANT.key), os.path.join(SAMPLES, TRADER.key), FORMAT_SAMPLES):
        shutil.rmtree(folder, ignore_errors=True)
    plant = os.path.join(SAMPLES, PLANT.key)
    for year, version in PLANT_STATEMENTS.items():
        reports.full_statement(PLANT, year, version, plant, f"25.03.{year + 1}")
    for year in (2019, 2020, 2021):
        vat_versions = ["5.06"] * 4 if year < 2021 else ["5.06", "5.06", "5.07", "5.07"]
        reports.declarations(PLANT, year, plant, "5.07" if year == 2019 else "5.08", vat_versions,
                             [0.84, 0.87, 0.85, 0.88])
    trader = os.path.join(SAMPLES, TRADER.key)
    for year, version in TRADER_STATEMENTS.items():
        reports.full_statement(TRADER, year, version, trader, f"30.03.{year + 1}")
    reports.declarations(TRADER, 2021, trader, "5.08", ["5.06", "5.06", "5.07", "5.07"],
                         [0.91, 0.93, 0.95, 0.92])

    # Versions the company samples do not use, so that every format of the
    # descriptor has a report to check its paths against.
    used = set(PLANT_STATEMENTS.values()) | set(TRADER_STATEMENTS.values())
    for version in reports.FULL_SET_VERSIONS:
        if version not in used:
            reports.full_statement(PLANT, 2021, version, FORMAT_SAMPLES, "25.03.2022")
    for version in reports.SIMPLIFIED_SET_VERSIONS:
        reports.simplified_statement(PLANT, 2021, version, FORMAT_SAMPLES, "25.03.2022")


def main():
    with open(os.path.join(DATA, "DescLoad.xml"), "w", encoding="utf-8", newline="\n") as f:
        f.write(descriptor.build())
    text, _ = template.build()
    with open(os.path.join(DATA, layout.TEMPLATE_FILE), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    write_samples()


if __name__ == "__main__":
    main()
