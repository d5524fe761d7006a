#!/usr/bin/env python3
"""Regenerates the shipped content of the tax-risk assessment:
    data/DescLoad_orn.xml, DescLoad_usn.xml, DescLoad_envd.xml   the descriptors
    data/RiskGeneral.fods, RiskSimplified.fods, RiskImputed.fods   the templates
    data/samples/risk-*/NO_*.xml                                   sample taxpayers
    tests/content/risk-format-samples/NO_*.xml                     reports of variants the samples lack
The generated files are committed; the build does not run this script.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import risk_descriptor  # noqa: E402
import risk_regimes  # noqa: E402
import risk_samples  # noqa: E402
import risk_template  # noqa: E402

DATA = os.path.dirname(HERE)
ROOT = os.path.dirname(DATA)


def write(name, text):
    with open(os.path.join(DATA, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    for regime in risk_regimes.REGIMES:
        write(f"DescLoad{regime.suffix}.xml", risk_descriptor.build(regime))
        write(regime.template, risk_template.build(regime))
    risk_samples.write_all(os.path.join(DATA, "samples"),
                           os.path.join(ROOT, "tests", "content", "risk-format-samples"))


if __name__ == "__main__":
    main()
