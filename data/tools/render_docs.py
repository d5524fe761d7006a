#!/usr/bin/env python3
"""Renders the analysis of the sample companies into docs/financial-analysis/:
the workbook as PDF and PNG pictures of the analysis sheet and the charts.
Needs LibreOffice (soffice) and poppler-utils (pdftoppm, pdftotext)."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DOCS = os.path.join(ROOT, "docs", "financial-analysis")

RUNS = [
    # name, reports
    ("plant-2019-2021", sorted(glob.glob(os.path.join(ROOT, "data/samples/plant/NO_BUHOTCH_*.xml")))),
    ("trader-2020-2021", sorted(glob.glob(os.path.join(ROOT, "data/samples/trader/NO_BUHOTCH_*.xml")))),
]
# Pages worth a picture: the first analysis page, the page with the bankruptcy
# models, and the charts.
MARKERS = [("analysis-1", "ФИНАНСОВЫЙ АНАЛИЗ"), ("analysis-models", "ZA.оценка"), ("charts", "ГРАФИКИ")]


def page_texts(pdf):
    count = int(next(line.split()[1] for line in subprocess.run(
        ["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout.splitlines()
        if line.startswith("Pages:")))
    return [subprocess.run(["pdftotext", "-f", str(i), "-l", str(i), pdf, "-"], capture_output=True, text=True,
                           check=True).stdout for i in range(1, count + 1)]


def main():
    os.makedirs(DOCS, exist_ok=True)
    for name, reports in RUNS:
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, os.path.join(HERE, "lo_run.py"), out] + reports, check=True)
            pdf = os.path.join(out, "workbook.pdf")
            shutil.copy(pdf, os.path.join(DOCS, f"{name}.pdf"))
            texts = page_texts(pdf)
            for label, marker in MARKERS:
                page = next(i + 1 for i, t in enumerate(texts) if marker in t)
                stem = os.path.join(out, label)
                subprocess.run(["pdftoppm", "-r", "90", "-f", str(page), "-l", str(page), "-png", "-singlefile",
                                pdf, stem], check=True)
                shutil.copy(stem + ".png", os.path.join(DOCS, f"{name}-{label}.png"))


if __name__ == "__main__":
    main()
