#!/usr/bin/env python3
"""Fills a copy of the analysis template with report files the way the program
does (descriptor lookup, one column per year and period key, heading in row 1
of every listed sheet, each `value` written as text), then lets LibreOffice
run the template's macro and export the analysis sheet and "Форма2" as CSV
(comma, windows-1251), the conclusion sheet as "conclusion.csv", and the
whole workbook as PDF (its printed pages: the printable report), .ods and .xlsm.

    lo_run.py <out-dir> <report.xml>...
    lo_run.py /c csv|xls <report.xml> <out-dir>   (the program's batch grammar and file names)

Used to check the template before the program exists and to render docs/.
LibreOffice runs headless with a private profile; the driver is an
application Basic macro placed in that profile.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.dirname(HERE)
# A profile of its own under the temporary folder (TMPDIR), so that runs with
# different temporary folders never share an office profile.
PROFILE = os.path.join(tempfile.gettempdir(), "atrevo-content-lo-profile")

DRIVER = r'''
Sub Run(docPath As String, cellsPath As String, outDir As String, asShown As String)
    Dim args(1) As New com.sun.star.beans.PropertyValue
    args(0).Name = "Hidden" : args(0).Value = True
    args(1).Name = "MacroExecutionMode" : args(1).Value = 4
    Dim oDoc As Object
    oDoc = StarDesktop.loadComponentFromURL(ConvertToURL(docPath), "_blank", 0, args())
    Dim sfa As Object, inp As Object, txt As Object, line As String, f As Variant
    sfa = createUnoService("com.sun.star.ucb.SimpleFileAccess")
    inp = sfa.openFileRead(ConvertToURL(cellsPath))
    txt = createUnoService("com.sun.star.io.TextInputStream")
    txt.setInputStream(inp)
    txt.setEncoding("UTF-8")
    Do While Not txt.isEOF()
        line = txt.readLine()
        line = Replace(Replace(line, Chr(13), ""), Chr(10), "")
        If Len(line) > 0 Then
            f = Split(line, Chr(9))
            oDoc.getSheets().getByName(f(0)).getCellByPosition(CLng(f(1)) - 1, CLng(f(2)) - 1).setString(f(3))
        End If
    Loop
    txt.closeInput()
    Dim script As Object
    script = oDoc.getScriptProvider().getScript("vnd.sun.star.script:Standard.Module1.Main?language=Basic&location=document")
    script.invoke(Array(), Array(), Array())
    Dim active As String
    active = oDoc.getCurrentController().getActiveSheet().getName()
    ExportCsv(oDoc, active, outDir & "/sheet_1.csv", asShown)
    ExportCsv(oDoc, "Форма2", outDir & "/sheet_2.csv", asShown)
    ExportCsv(oDoc, "Заключение", outDir & "/conclusion.csv", asShown)
    Dim p(0) As New com.sun.star.beans.PropertyValue
    p(0).Name = "FilterName" : p(0).Value = "calc_pdf_Export"
    oDoc.storeToURL(ConvertToURL(outDir & "/workbook.pdf"), p())
    p(0).Value = "calc8"
    oDoc.storeToURL(ConvertToURL(outDir & "/workbook.ods"), p())
    p(0).Value = "Calc MS Excel 2007 VBA XML"
    oDoc.storeToURL(ConvertToURL(outDir & "/workbook.xlsm"), p())
    Dim o As Integer
    o = FreeFile
    Open outDir & "/active_sheet.txt" For Output As #o
    Print #o, active
    Close #o
    oDoc.close(True)
End Sub

Sub ExportCsv(oDoc As Object, sheetName As String, target As String, asShown As String)
    Dim idx As Integer, i As Integer
    For i = 0 To oDoc.getSheets().getCount() - 1
        If oDoc.getSheets().getByIndex(i).getName() = sheetName Then idx = i + 1
    Next i
    Dim p(1) As New com.sun.star.beans.PropertyValue
    p(0).Name = "FilterName" : p(0).Value = "Text - txt - csv (StarCalc)"
    p(1).Name = "FilterOptions" : p(1).Value = "44,34,34,1,,0,false,true," & asShown & ",false,false," & idx
    oDoc.storeToURL(ConvertToURL(target), p())
End Sub
'''


def load_descriptor():
    return ET.parse(os.path.join(DATA, "DescLoad.xml")).getroot()


def select(doc_root, path):
    """The first element of a descriptor path ("Файл/Документ/...") in a report."""
    path = path.strip().rstrip("/")
    steps = path.split("/")
    if steps[0] != doc_root.tag:
        return None
    if len(steps) == 1:
        return doc_root
    return doc_root.find("/".join(steps[1:]))


def collect_cells(desc, reports):
    periods = {i.get("code"): (i.get("name"), int(i.get("key"))) for i in desc.find("periods")}
    sheets = desc.get("lists").split(";")
    column_begin = int(desc.get("column_begin"))
    docs = []
    for path in reports:
        root = ET.parse(path).getroot()
        d = root.find("Документ")
        fmt = next(f for f in desc.findall("format")
                   if f.get("knd") == d.get("КНД") and f.get("version") == root.get("ВерсФорм"))
        name, key = periods[d.get("Период")]
        docs.append((int(d.get("ОтчетГод")), key, name, root, fmt))
    slots = sorted({(y, k) for y, k, _, _, _ in docs})
    cells = []
    for year, key, name, root, fmt in docs:
        col = column_begin + slots.index((year, key))
        for sheet in sheets:
            cells.append((sheet, col, 1, f"{year}г. {name}"))
        for v in fmt.findall("value"):
            node = select(root, v.get("path"))
            if node is None:
                continue
            cells.append((sheets[int(v.get("list")) - 1], col, int(v.get("row")), node.get(v.get("attr").strip(), "")))
    return cells


def ensure_profile():
    module = os.path.join(PROFILE, "user", "basic", "Standard", "Module1.xba")
    if not os.path.exists(module):
        subprocess.run(["soffice", f"-env:UserInstallation=file://{PROFILE}", "--headless", "--terminate_after_init"],
                       check=False, capture_output=True, timeout=120)
    os.makedirs(os.path.dirname(module), exist_ok=True)
    with open(module, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<!DOCTYPE script:module PUBLIC "-//OpenOffice.org//DTD OfficeDocument 1.0//EN" "module.dtd">\n'
                '<script:module xmlns:script="http://openoffice.org/2000/script" script:name="Module1" '
                'script:language="StarBasic">' + escape(DRIVER) + "</script:module>\n")


def main():
    batch_kind = None
    if len(sys.argv) == 5 and sys.argv[1] == "/c":
        batch_kind, report, out = sys.argv[2], sys.argv[3], os.path.abspath(sys.argv[4])
        reports = [report]
        final_out, out = out, os.path.join(out, ".lo_run")
    else:
        out = os.path.abspath(sys.argv[1])
        reports = sys.argv[2:]
    os.makedirs(out, exist_ok=True)
    desc = load_descriptor()
    cells = collect_cells(desc, reports)
    cells_path = os.path.join(out, "cells.tsv")
    with open(cells_path, "w", encoding="utf-8") as f:
        for sheet, col, row, text in cells:
            f.write(f"{sheet}\t{col}\t{row}\t{text}\n")
    work_copy = os.path.join(out, "template-copy.fods")
    shutil.copy(os.path.join(DATA, desc.get("file_xls")), work_copy)
    ensure_profile()
    # LO_RUN_AS_SHOWN=1 writes the CSV cells as displayed instead of raw values.
    as_shown = "true" if os.environ.get("LO_RUN_AS_SHOWN") == "1" else "false"
    macro = f'macro:///Standard.Module1.Run("{work_copy}","{cells_path}","{out}","{as_shown}")'
    subprocess.run(["soffice", f"-env:UserInstallation=file://{PROFILE}", "--headless", "--norestore", macro],
                   check=True, timeout=300)
    # With a sheet chosen in the filter options LibreOffice appends "-<sheet name>".
    for stem in ("sheet_1", "sheet_2", "conclusion"):
        for name in os.listdir(out):
            if name.startswith(stem + "-") and name.endswith(".csv"):
                os.replace(os.path.join(out, name), os.path.join(out, stem + ".csv"))
    for name in ("sheet_1.csv", "sheet_2.csv", "workbook.pdf"):
        if not os.path.exists(os.path.join(out, name)):
            sys.exit(f"LibreOffice did not write {name}")
    if batch_kind:
        base = os.path.splitext(os.path.basename(reports[0]))[0]
        if batch_kind == "csv":
            shutil.copy(os.path.join(out, "sheet_1.csv"), os.path.join(final_out, base + "_1.csv"))
            shutil.copy(os.path.join(out, "sheet_2.csv"), os.path.join(final_out, base + "_2.csv"))
        else:
            shutil.copy(os.path.join(out, "workbook.xlsm"), os.path.join(final_out, base + ".xlsm"))
        shutil.rmtree(out)
        return
    print(f"active sheet: {open(os.path.join(out, 'active_sheet.txt'), encoding='utf-8', errors='replace').read().strip()}")


if __name__ == "__main__":
    main()
