#!/usr/bin/env python3
"""Renders the analysis of the sample companies into docs/financial-analysis/:
the printable report as PDF (title page, conclusion, analysis, charts), the
conclusion as Markdown, and PNG pictures of the conclusion, the analysis
sheet and the charts.
Needs LibreOffice (soffice) and poppler-utils (pdftoppm, pdftotext)."""
import csv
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
    ("plant-2019-2021", sorted(glob.glob(os.path.join(ROOT, "data/samples/plant/NO_*.xml")))),
    ("trader-2020-2021", sorted(glob.glob(os.path.join(ROOT, "data/samples/trader/NO_*.xml")))),
]
# Pages worth a picture: the first analysis page, the page with the bankruptcy
# models, and the charts.
MARKERS = [("conclusion", "ЗАКЛЮЧЕНИЕ"), ("analysis-1", "Показатель"), ("analysis-models", "ZA.оценка"),
           ("charts", "ГРАФИКИ")]


def page_texts(pdf):
    count = int(next(line.split()[1] for line in subprocess.run(
        ["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout.splitlines()
        if line.startswith("Pages:")))
    return [subprocess.run(["pdftotext", "-f", str(i), "-l", str(i), pdf, "-"], capture_output=True, text=True,
                           check=True).stdout for i in range(1, count + 1)]


def write_conclusion(csv_path, md_path):
    """The conclusion sheet as Markdown: short lines without a closing period are headings."""
    with open(csv_path, encoding="cp1251", newline="") as f:
        cells = [row[0].strip() for row in csv.reader(f) if row and row[0].strip()]
    lines = []
    for cell in cells:
        cell = cell.replace("\u00a0", " ")
        if cell in ("ФИНАНСОВЫЙ АНАЛИЗ", "ЗАКЛЮЧЕНИЕ"):
            lines.append(f"## {cell}\n")
        elif not cell.endswith(".") and len(cell) < 80 and not cell.startswith(("Налогоплательщик", "Анализируемые",
                                                                               "Дата анализа", "Допустимое")):
            lines.append(f"### {cell}\n")
        else:
            lines.append(cell + "\n")
    with open(md_path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    os.makedirs(DOCS, exist_ok=True)
    for name, reports in RUNS:
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, os.path.join(HERE, "lo_run.py"), out] + reports, check=True)
            pdf = os.path.join(out, "workbook.pdf")
            shutil.copy(pdf, os.path.join(DOCS, f"{name}.pdf"))
            write_conclusion(os.path.join(out, "conclusion.csv"), os.path.join(DOCS, f"{name}-conclusion.md"))
            texts = page_texts(pdf)
            for label, marker in MARKERS:
                page = next(i + 1 for i, t in enumerate(texts) if marker in t)
                stem = os.path.join(out, label)
                subprocess.run(["pdftoppm", "-r", "90", "-f", str(page), "-l", str(page), "-png", "-singlefile",
                                pdf, stem], check=True)
                shutil.copy(stem + ".png", os.path.join(DOCS, f"{name}-{label}.png"))


if __name__ == "__main__":
    main()
