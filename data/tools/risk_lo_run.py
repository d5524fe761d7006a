#!/usr/bin/env python3
"""Fills a copy of a tax-risk template with report files the way the program
does in the risk mode (format lookup by form, period and year; one column per
year; single values as text, the summation recipes as numbers; 2-НДФЛ files
of one year summed together as the merge makes them), runs the template's
macro in a headless LibreOffice and exports the summary sheet and "Форма2" as
CSV plus the whole workbook as PDF and .ods (see lo_run.py).

    risk_lo_run.py orn|usn|envd <out-dir> <report.xml>...

Used to check the templates by hand and to render docs/risk-assessment/.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import lo_run  # noqa: E402

DATA = os.path.dirname(HERE)
# An office profile of its own under the temporary folder (TMPDIR): a run of
# lo_run.py elsewhere on the machine with the shared profile would take the
# documents over.
lo_run.PROFILE = os.path.join(tempfile.gettempdir(), "atrevo-risk-lo-profile")


def identify(root):
    d = root.find("Документ")
    file_id = root.get("ИдФайл", "")
    period = d.get("Период") or ("34" if file_id.startswith(("NO_SRCHIS", "NO_NDFL2")) else "")
    knd = d.get("КНД") or (d.find("ОписПерСвед").get("КНД") if file_id.startswith("NO_SRCHIS") else "")
    year = d.get("ОтчетГод")
    if not year and file_id.startswith("NO_SRCHIS"):
        year = str(int(d.find("СодПерСвед").get("ДатаСредСпЧисл")[6:10]) - 1)
    return knd, period, int(year)


def find_format(desc, knd, period, year):
    for f in desc.findall("format"):
        if f.get("knd") == knd and period in f.get("periods", "").split(",") and \
                any(2019 + 3 - int(y) == year for y in f.get("years", "").split(",") if y):
            return f
    return None


def nodes(roots, path):
    steps = path.strip().strip("/").split("/")
    out = []
    for root in roots:
        if steps[0] == root.tag:
            out += [root] if len(steps) == 1 else root.findall("/".join(steps[1:]))
    return out


def recipe_value(v, found):
    path, attr, flt = v.get("path").strip().rstrip("/"), v.get("attr").strip(), v.get("sum")
    if flt:
        code = flt.split("'")[1]
        return sum(float(n.get("СумДоход")) for n in found if n.get("КодДоход") == code)
    if path == "/Файл/Документ/ЗемНалНД/СумПУ":
        return sum(float(n.get("НалИсчисл")) for n in found)
    if path.startswith("/Файл/Документ/ИмущНД/СумНалПУ"):
        name = {"СумНалИсчисл": "СумНалИсчисл", "НалИсчислПер": "НалИсчислПер"}.get(attr, "СумЛгУмен")
        return sum(float(n.get(name, 0)) for n in found)
    return sum(float(n.get("НалПУ")) for n in found)


def collect_cells(desc, reports):
    periods = {i.get("code"): (i.get("name"), int(i.get("key"))) for i in desc.find("periods")}
    sheets = desc.get("lists").split(";")
    docs = {}
    for path in reports:
        root = ET.parse(path).getroot()
        knd, period, year = identify(root)
        fmt = find_format(desc, knd, period, year)
        if fmt is None:
            sys.exit(f"no format for {path}")
        name, key = periods[period]
        docs.setdefault((knd, year, period), [year, key, name, [], fmt])[3].append(root)
    slots = sorted({(y, k) for y, k, _, _, _ in docs.values()})
    cells = []
    for year, key, name, roots, fmt in docs.values():
        col = int(desc.get("column_begin")) + slots.index((year, key))
        for sheet in sheets:
            cells.append((sheet, col, 1, f"{year}г. {name}"))
        for v in fmt.findall("value"):
            found = nodes(roots, v.get("path"))
            sheet = sheets[int(v.get("list")) - 1]
            if v.get("sum") is not None:
                cells.append((sheet, col, int(v.get("row")), repr(recipe_value(v, found))))
            elif found:
                cells.append((sheet, col, int(v.get("row")), found[0].get(v.get("attr").strip(), "")))
    return cells


def run(regime, out, reports):
    os.makedirs(out, exist_ok=True)
    desc = ET.parse(os.path.join(DATA, f"DescLoad_{regime}.xml")).getroot()
    cells_path = os.path.join(out, "cells.tsv")
    with open(cells_path, "w", encoding="utf-8") as f:
        for sheet, col, row, text in collect_cells(desc, reports):
            f.write(f"{sheet}\t{col}\t{row}\t{text}\n")
    work_copy = os.path.join(out, "template-copy.fods")
    shutil.copy(os.path.join(DATA, desc.get("file_xls")), work_copy)
    lo_run.ensure_profile()
    macro = f'macro:///Standard.Module1.Run("{work_copy}","{cells_path}","{out}","false")'
    subprocess.run(["soffice", f"-env:UserInstallation=file://{lo_run.PROFILE}", "--headless", "--norestore", macro],
                   check=True, timeout=300)
    for stem in ("sheet_1", "sheet_2"):
        for name in os.listdir(out):
            if name.startswith(stem + "-") and name.endswith(".csv"):
                os.replace(os.path.join(out, name), os.path.join(out, stem + ".csv"))


if __name__ == "__main__":
    run(sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:])
