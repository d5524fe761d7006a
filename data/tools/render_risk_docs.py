#!/usr/bin/env python3
"""Renders the tax-risk assessment of each sample taxpayer into
docs/risk-assessment/: the workbook as PDF and a PNG picture of its summary
sheet. Needs LibreOffice (soffice) and poppler-utils (pdftoppm, pdftotext)."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import risk_lo_run  # noqa: E402
from render_docs import page_texts  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
DOCS = os.path.join(ROOT, "docs", "risk-assessment")

RUNS = [
    # name, regime, sample folder
    ("general-vat-deductions", "orn", "risk-orn-vat"),
    ("general-clean", "orn", "risk-orn-clean"),
    ("simplified-near-limit", "usn", "risk-usn"),
    ("imputed-income", "envd", "risk-envd"),
]
MARKER = "ОЦЕНКА НАЛОГОВЫХ РИСКОВ"


def main():
    os.makedirs(DOCS, exist_ok=True)
    for name, regime, folder in RUNS:
        reports = sorted(glob.glob(os.path.join(ROOT, "data", "samples", folder, "NO_*.xml")))
        with tempfile.TemporaryDirectory() as out:
            risk_lo_run.run(regime, out, reports)
            pdf = os.path.join(out, "workbook.pdf")
            shutil.copy(pdf, os.path.join(DOCS, f"{name}.pdf"))
            page = next(i + 1 for i, t in enumerate(page_texts(pdf)) if MARKER in t)
            stem = os.path.join(out, "summary")
            subprocess.run(["pdftoppm", "-r", "110", "-f", str(page), "-l", str(page), "-png", "-singlefile",
                            pdf, stem], check=True)
            shutil.copy(stem + ".png", os.path.join(DOCS, f"{name}-summary.png"))


if __name__ == "__main__":
    main()
