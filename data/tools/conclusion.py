"""The sheet "Заключение": a title page (taxpayer, periods, analysis date, the
tolerance of the declarations check) and, from the next page on, the
analyst's conclusion in plain Russian. The text is written by the Basic
module "Conclusion" of the template, which the macro Main calls once the
analysis has been computed; it reads the numbers of the sheet "Анализ" (and
its methodology table), never recomputes them, so the text cannot contradict
the sheet it summarises.

Numbers are written the Russian way: decimal comma, thousands separated by a
no-break space, a minus as "-"; dates as dd.mm.yyyy.
"""
import layout as L

SHEET = "Заключение"

# Rows of the title page (1-based).
ROW_TITLE, ROW_SUBTITLE, ROW_TAXPAYER, ROW_PERIODS, ROW_DATE, ROW_CONTENTS = 1, 2, 3, 4, 5, 6
ROW_TOLERANCE = 8             # A: caption, B: the tolerance in % (an analyst may change it)
ROW_NOTE = 10
ROW_HEADING = 12              # starts the second page
FIRST_TEXT_ROW = 13           # the macro writes from here on
LAST_TEXT_ROW = 300
DEFAULT_TOLERANCE = 5

# Grades of the overall assessment and the rule that gives them; the rule is
# also printed in the methodology table of "Анализ" (code "Итог").
GRADES = ["устойчивое", "удовлетворительное", "неустойчивое", "кризисное"]
GRADE_SIGNALS = ["Кал", "Кбл", "Ктл", "Ка", "Ксос", "Рпр", "ЧП", "ZA", "ZT"]
GRADE_RULE = ("Итоговая оценка по последнему отчетному периоду. Неблагоприятные признаки: коэффициенты "
              "абсолютной, быстрой, текущей ликвидности, автономии, обеспеченности СОС ниже нормы; "
              "убыток от продаж; чистый убыток; Z'-счет Альтмана и Z-счет Таффлера в зоне высокой "
              "вероятности банкротства (всего 9). 0 признаков — устойчивое; 1–2 — удовлетворительное; "
              "3–5 — неустойчивое; 6 и более или отрицательный собственный капитал — кризисное.")
GRADE_NAME = "Итоговая оценка финансового состояния (заключение)"

# Units of the conclusion: decimals and the word after the number.
UNITS = {"money": (0, " тыс. руб."), "ratio": (2, ""), "pct": (1, " %"), "days": (1, " дн."),
         "times": (2, " раза"), "months": (2, " мес."), "pp": (1, " п. п.")}

# (code, name in a sentence, verb, unit, flow) — flow: an amount of the period
# ("за 2021 г."), otherwise a value at the reporting date ("на 31.12.2021").
SUMMARY = [
    ("Выр", "Выручка", "составила", "money", True),
    ("ЧП", "Чистая прибыль (убыток)", "составила", "money", True),
    ("ВБ", "Валюта баланса", "составила", "money", False),
    ("СК", "Собственный капитал", "составил", "money", False),
]
SECTIONS = [
    ("Ликвидность", [
        ("Кал", "Коэффициент абсолютной ликвидности", "составил", "ratio", False),
        ("Кбл", "Коэффициент быстрой ликвидности", "составил", "ratio", False),
        ("Ктл", "Коэффициент текущей ликвидности", "составил", "ratio", False),
    ]),
    ("Финансовая устойчивость", [
        ("Ка", "Коэффициент автономии", "составил", "ratio", False),
        ("Кфр", "Коэффициент финансового рычага", "составил", "ratio", False),
        ("СОС", "Собственные оборотные средства", "составили", "money", False),
        ("Ксос", "Коэффициент обеспеченности собственными оборотными средствами", "составил", "ratio", False),
    ]),
    ("Деловая активность", [
        ("Ооа", "Оборачиваемость активов", "составила", "times", True),
        ("Тдз", "Период оборота дебиторской задолженности", "составил", "days", True),
        ("Тз", "Период оборота запасов", "составил", "days", True),
        ("Ткз", "Период оборота кредиторской задолженности", "составил", "days", True),
    ]),
    ("Рентабельность", [
        ("Рпр", "Рентабельность продаж", "составила", "pct", True),
        ("Ра", "Рентабельность активов", "составила", "pct", True),
        ("Рск", "Рентабельность собственного капитала", "составила", "pct", True),
        ("Нчп", "Норма чистой прибыли", "составила", "pct", True),
    ]),
]
DECREE_367 = [
    ("367-1", "коэффициент абсолютной ликвидности", "ratio"),
    ("367-2", "коэффициент текущей ликвидности", "ratio"),
    ("367-3", "показатель обеспеченности обязательств активами", "ratio"),
    ("367-4", "степень платежеспособности по текущим обязательствам", "months"),
    ("367-5", "коэффициент автономии", "ratio"),
    ("367-6", "коэффициент обеспеченности собственными оборотными средствами", "ratio"),
    ("367-7", "отношение дебиторской задолженности к активам", "ratio"),
    ("367-8", "рентабельность активов", "pct"),
    ("367-9", "норма чистой прибыли", "pct"),
]
# Names of the grade signals inside a list ("ниже нормы" follows).
SIGNAL_NAMES = {"Кал": "коэффициент абсолютной ликвидности", "Кбл": "коэффициент быстрой ликвидности",
                "Ктл": "коэффициент текущей ликвидности", "Ка": "коэффициент автономии",
                "Ксос": "коэффициент обеспеченности собственными оборотными средствами"}


# Styles of the sheet, added to the financial-analysis template only.
AUTOMATIC_STYLES = """ <style:style style:name="co_ctext" style:family="table-column"><style:table-column-properties style:column-width="15.5cm"/></style:style>
 <style:style style:name="co_cvalue" style:family="table-column"><style:table-column-properties style:column-width="2.4cm"/></style:style>
 <style:style style:name="ro_pagebreak" style:family="table-row"><style:table-row-properties fo:break-before="page" style:use-optimal-row-height="true"/></style:style>
 <style:style style:name="ta_Conclusion" style:family="table" style:master-page-name="Conclusion"><style:table-properties table:display="true"/></style:style>
 <style:style style:name="ctitle" style:family="table-cell" style:parent-style-name="Default"><style:text-properties fo:font-size="14pt" fo:font-weight="bold" fo:color="#1f4e79"/></style:style>
 <style:style style:name="csubtitle" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:wrap-option="wrap"/><style:text-properties fo:font-size="12pt" fo:font-weight="bold"/></style:style>
 <style:style style:name="cpara" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:wrap-option="wrap" style:vertical-align="top"/><style:text-properties fo:font-size="10pt"/></style:style>
 <style:style style:name="cparam" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1"><style:table-cell-properties fo:background-color="#fff2cc" fo:border="0.5pt solid #bf9000"/><style:text-properties fo:font-size="10pt" fo:font-weight="bold"/></style:style>
 <style:style style:name="cnote" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:wrap-option="wrap"/><style:text-properties fo:font-size="8pt" fo:font-style="italic" fo:color="#595959"/></style:style>
 <style:page-layout style:name="pmConclusion"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" style:print-orientation="portrait" fo:margin-top="1.5cm" fo:margin-bottom="1.5cm" fo:margin-left="2cm" fo:margin-right="1.5cm" style:scale-to-X="1" style:scale-to-Y="0"/></style:page-layout>
"""
MASTER_PAGES = """ <style:master-page style:name="Conclusion" style:page-layout-name="pmConclusion"><style:header style:display="false"/><style:footer style:display="false"/></style:master-page>
"""


def sheet(Sheet, c_text, c_number, c_empty):
    s = Sheet(SHEET, ["co_ctext", "co_cvalue"], "Conclusion")
    s.put(ROW_TITLE, 1, c_text("ФИНАНСОВЫЙ АНАЛИЗ", "ctitle"))
    s.put(ROW_SUBTITLE, 1, c_text("Заключение о финансовом состоянии налогоплательщика", "csubtitle"))
    for r in (ROW_TAXPAYER, ROW_PERIODS, ROW_DATE):
        s.put(r, 1, c_empty("cpara"))
    s.put(ROW_CONTENTS, 1, c_text("Состав отчета: заключение; аналитические таблицы (лист «Анализ»); графики.",
                                  "cpara"))
    s.put(ROW_TOLERANCE, 1, c_text("Допустимое расхождение данных налоговых деклараций и бухгалтерской "
                                   "отчетности, %", "cpara"))
    s.put(ROW_TOLERANCE, 2, c_number(DEFAULT_TOLERANCE, "cparam"))
    s.put(ROW_NOTE, 1, c_text("Текст заключения составлен по данным листа «Анализ» и его таблицы нормативов. "
                              "После изменения данных или допустимого расхождения запустите макрос "
                              "Module1.Main, чтобы составить текст заново.", "cnote"))
    s.put(ROW_HEADING, 1, c_text("ЗАКЛЮЧЕНИЕ", "ctitle"))
    s.row_styles[ROW_HEADING] = "ro_pagebreak"
    for r in range(FIRST_TEXT_ROW, FIRST_TEXT_ROW + 2):
        s.put(r, 1, c_empty("cpara"))
    return s


def _basic_string(text):
    return '"' + text.replace('"', '""') + '"'


def _table(name, rows):
    """A Basic function returning an array of arrays (the generator's tables)."""
    def lit(v):
        if isinstance(v, bool):
            return "True" if v else "False"
        return _basic_string(str(v))
    lines = [f"Function {name}() As Variant", f"    Dim t({len(rows) - 1}) As Variant"]
    lines += [f"    t({i}) = Array(" + ", ".join(lit(v) for v in row) + ")" for i, row in enumerate(rows)]
    lines += [f"    {name} = t", "End Function", ""]
    return "\n".join(lines)


def macro_source():
    tables = [_table("SummaryTable", [(c, n, v, u, f) for c, n, v, u, f in SUMMARY])]
    section_rows = []
    for title, ratios in SECTIONS:
        for c, n, v, u, f in ratios:
            section_rows.append((title, c, n, v, u, f))
    tables.append(_table("SectionTable", section_rows))
    tables.append(_table("DecreeTable", DECREE_367))
    tables.append(_table("UnitTable", [(k, d, w) for k, (d, w) in UNITS.items()]))
    tables.append(_table("SignalTable", list(SIGNAL_NAMES.items())))
    tables.append(_table("GradeTable", [(g,) for g in GRADES]))
    norm_col0 = L.FIRST_PERIOD_COL - 1 + L.PERIOD_COLS + 1   # 0-based column of the norm table's codes
    subst = {
        "@ANALYSIS@": L.SHEET_ANALYSIS, "@BALANCE@": L.SHEET_BALANCE, "@INCOME@": L.SHEET_INCOME,
        "@SHEET@": SHEET, "@FIRST_COL@": str(L.FIRST_PERIOD_COL - 1), "@PERIOD_COLS@": str(L.PERIOD_COLS),
        "@NORM_COL@": str(norm_col0), "@FIRST_TEXT_ROW@": str(FIRST_TEXT_ROW - 1),
        "@LAST_TEXT_ROW@": str(LAST_TEXT_ROW), "@TOLERANCE_CELL@": f"B{ROW_TOLERANCE}",
        "@ROW_TAXPAYER@": str(ROW_TAXPAYER - 1), "@ROW_PERIODS@": str(ROW_PERIODS - 1),
        "@ROW_DATE@": str(ROW_DATE - 1),
        "@EQ_END@": str(L.balance_row("1300", "СумОтч") - 1),
        "@EQ_PREV@": str(L.balance_row("1300", "СумПрдщ") - 1),
        "@EQ_PREV2@": str(L.balance_row("1300", "СумПрдшв") - 1),
        "@PBT_ROW@": str(L.income_row("2300", "СумОтч") - 1),
    }
    text = MACRO
    for k, v in subst.items():
        text = text.replace(k, v)
    # The tables go right after the module's declarations.
    marker = "Sub BuildConclusion"
    at = text.index(marker)
    return text[:at] + "\n".join(tables) + "\n" + text[at:]


MACRO = r'''REM The analyst's conclusion on the sheet "@SHEET@", written as plain line
REM from the numbers of the sheet "@ANALYSIS@" once they are computed. Called by
REM Main; running it again rewrites the text.
Option Explicit

Const C_FIRST_COL = @FIRST_COL@
Const C_PERIOD_COLS = @PERIOD_COLS@
Const C_NORM_COL = @NORM_COL@
Const C_FIRST_TEXT_ROW = @FIRST_TEXT_ROW@
Const NBSP = 160

Private gA As Variant          ' the analysis sheet's vals, rows of columns A..W
Private gOut As Object         ' the conclusion sheet
Private gRow As Long           ' next row of the conclusion to write
Private gBalance As Object
Private gIncome As Object
Private gLatest As Integer     ' the latest period column holding a statement, -1 nothing
Private gSignals As String     ' distress signals of the latest period, "; " separated
Private gSignalCount As Integer
Private gNegativeEquity As Boolean
Private gWhere As String        ' what was being written, for the error line

Sub BuildConclusion(oDoc As Object)
    Dim oSheets As Object
    oSheets = oDoc.getSheets()
    If Not oSheets.hasByName("@SHEET@") Then Exit Sub
    gOut = oSheets.getByName("@SHEET@")
    gOut.getCellRangeByName("A" & (C_FIRST_TEXT_ROW + 1) & ":B@LAST_TEXT_ROW@").clearContents(1 + 4 + 16 + 32)
    gRow = C_FIRST_TEXT_ROW
    On Error GoTo Failed
    Dim oAnalysis As Object
    oAnalysis = oSheets.getByName("@ANALYSIS@")
    gA = oAnalysis.getCellRangeByPosition(0, 0, C_NORM_COL + 7, 399).getDataArray()
    gBalance = oSheets.getByName("@BALANCE@")
    gIncome = oSheets.getByName("@INCOME@")
    WriteTitle(oAnalysis)
    gLatest = LatestStatementColumn()
    gSignals = "" : gSignalCount = 0 : gNegativeEquity = False
    If gLatest < 0 Then
        Heading("Общие сведения")
        Para("Бухгалтерская отчетность не загружена: показатели финансового состояния не рассчитываются.")
    Else
        WriteSummary()
        WriteSections()
        WriteModels()
        WriteDecree367()
    End If
    WriteDeclarations()
    WriteAssessment()
    Exit Sub
Failed:
    Para("Заключение не составлено: ошибка " & Err & " (" & Error(Err) & ") в строке " & Erl & " макроса, показатель " & gWhere & ".")
End Sub

REM ---- output ---------------------------------------------------------------

Sub PutLine(line As String, bold As Boolean)
    Dim oCell As Object
    oCell = gOut.getCellByPosition(0, gRow)
    oCell.setString(line)
    oCell.IsTextWrapped = True
    If bold Then oCell.CharWeight = com.sun.star.awt.FontWeight.BOLD
    gRow = gRow + 1
End Sub

Sub Heading(line As String)
    If gRow > C_FIRST_TEXT_ROW Then gRow = gRow + 1
    PutLine(line, True)
End Sub

Sub Para(line As String)
    PutLine(line, False)
End Sub

Sub WriteTitle(oAnalysis As Object)
    gOut.getCellByPosition(0, @ROW_TAXPAYER@).setString("Налогоплательщик: " & oAnalysis.getCellRangeByName("A2").getString())
    Dim c As Integer, list As String
    list = ""
    For c = 0 To C_PERIOD_COLS - 1
        If Heading0(c) <> "" Then list = Joined(list, Heading0(c), ", ")
    Next c
    If list = "" Then list = "нет загруженных документов"
    gOut.getCellByPosition(0, @ROW_PERIODS@).setString("Анализируемые периоды: " & list)
    gOut.getCellByPosition(0, @ROW_DATE@).setString("Дата анализа: " & DateText(Now()))
End Sub

REM ---- the analysis sheet ---------------------------------------------------

Function Heading0(c As Integer) As String
    Heading0 = Trim(CStr(gA(0)(C_FIRST_COL + c)))
End Function

Function CodeRow(code As String) As Long
    Dim r As Long
    For r = 0 To UBound(gA)
        If CStr(gA(r)(1)) = code Then
            CodeRow = r
            Exit Function
        End If
    Next r
    CodeRow = -1
End Function

REM The value of a row code in a period column: a number, or Empty when the cell is empty.
Function V(code As String, c As Integer) As Variant
    Dim r As Long, x As Variant, nothing As Variant
    V = nothing
    r = CodeRow(code)
    If r < 0 Then Exit Function
    x = gA(r)(C_FIRST_COL + c)
    If VarType(x) = 5 Then V = x
End Function

Function Has(x As Variant) As Boolean
    Has = (VarType(x) = 5)
End Function

Function NormRow(code As String) As Long
    Dim r As Long
    For r = 0 To UBound(gA)
        If CStr(gA(r)(C_NORM_COL)) = code Then
            NormRow = r
            Exit Function
        End If
    Next r
    NormRow = -1
End Function

Function NormBound(code As String, k As Integer) As Variant
    Dim r As Long, nothing As Variant
    NormBound = nothing
    r = NormRow(code)
    If r >= 0 Then
        If Has(gA(r)(C_NORM_COL + k)) Then NormBound = gA(r)(C_NORM_COL + k)
    End If
End Function

REM "below", "within", "above" against the norm of the methodology table; "" without a norm or value.
Function NormStatus(code As String, x As Variant) As String
    Dim lo As Variant, hi As Variant
    NormStatus = ""
    If Not Has(x) Then Exit Function
    lo = NormBound(code, 3)
    hi = NormBound(code, 4)
    If Not Has(lo) And Not Has(hi) Then Exit Function
    NormStatus = "within"
    If Has(lo) Then
        If x < lo Then NormStatus = "below"
    End If
    If Has(hi) And NormStatus = "within" Then
        If x > hi Then NormStatus = "above"
    End If
End Function

REM The evaluation line of the methodology table for a status.
Function EvalText(code As String, st As String) As String
    Dim r As Long, k As Integer
    EvalText = ""
    r = NormRow(code)
    If r < 0 Or st = "" Then Exit Function
    k = 5
    If st = "within" Then k = 6
    If st = "above" Then k = 7
    EvalText = CStr(gA(r)(C_NORM_COL + k))
End Function

Function NormText(code As String) As String
    Dim lo As Variant, hi As Variant
    lo = NormBound(code, 3)
    hi = NormBound(code, 4)
    If Has(lo) And Has(hi) Then
        NormText = "от " & ShortNum(lo) & " до " & ShortNum(hi)
    ElseIf Has(lo) Then
        NormText = "не менее " & ShortNum(lo)
    ElseIf Has(hi) Then
        NormText = "не более " & ShortNum(hi)
    Else
        NormText = ""
    End If
End Function

REM ---- periods ----------------------------------------------------------------

Function ColYear(c As Integer) As Integer
    ColYear = CInt(Left(Heading0(c), 4))
End Function

Function ColQuarter(c As Integer) As String
    Dim h As String, k As Integer
    h = Heading0(c)
    k = InStr(h, "г. ")
    If k > 0 Then ColQuarter = Mid(h, k + 3) Else ColQuarter = "IV кв"
End Function

Function IsAnnual(c As Integer) As Boolean
    IsAnnual = (ColQuarter(c) = "IV кв")
End Function

Function EndOfPeriod(c As Integer) As String
    Select Case ColQuarter(c)
        Case "I кв" : EndOfPeriod = "31.03." & ColYear(c)
        Case "II кв" : EndOfPeriod = "30.06." & ColYear(c)
        Case "III кв" : EndOfPeriod = "30.09." & ColYear(c)
        Case Else : EndOfPeriod = "31.12." & ColYear(c)
    End Select
End Function

REM "на 31.12.2021" or, a year back, "на 31.12.2020" (the statement's previous date).
Function DateLabel(c As Integer, previous As Boolean) As String
    If previous Then DateLabel = "на 31.12." & (ColYear(c) - 1) Else DateLabel = "на " & EndOfPeriod(c)
End Function

REM "за 2021 г.", "за I квартал 2021 г."; a year back the same period of the year before.
Function PeriodLabel(c As Integer, previous As Boolean) As String
    Dim y As Integer
    y = ColYear(c)
    If previous Then y = y - 1
    Select Case ColQuarter(c)
        Case "I кв" : PeriodLabel = "за I квартал " & y & " г."
        Case "II кв" : PeriodLabel = "за I полугодие " & y & " г."
        Case "III кв" : PeriodLabel = "за 9 месяцев " & y & " г."
        Case Else : PeriodLabel = "за " & y & " г."
    End Select
End Function

Function PeriodOrDate(c As Integer, previous As Boolean, flow As Boolean) As String
    If flow Then PeriodOrDate = PeriodLabel(c, previous) Else PeriodOrDate = DateLabel(c, previous)
End Function

Function LatestStatementColumn() As Integer
    Dim c As Integer
    LatestStatementColumn = -1
    For c = 0 To C_PERIOD_COLS - 1
        If Heading0(c) <> "" And Has(V("ВБ", c)) Then LatestStatementColumn = c
    Next c
End Function

REM ---- numbers ----------------------------------------------------------------

REM x rounded half away from zero to the decimals, decimal comma, thousands
REM separated by a no-break space.
Function Num(ByVal x As Double, decimals As Integer) As String
    Dim factor As Double, r As Double, whole As Double, frac As Double, digits As String, out As String, k As Integer
    factor = 10 ^ decimals
    r = Int(Abs(x) * factor + 0.5 + 1E-9)
    whole = Int(r / factor + 1E-12)
    frac = r - whole * factor
    digits = Format(whole, "0")
    out = ""
    For k = Len(digits) To 1 Step -1
        out = Mid(digits, k, 1) & out
        If (Len(digits) - k) Mod 3 = 2 And k > 1 Then out = Chr(NBSP) & out
    Next k
    If decimals > 0 Then out = out & "," & Right(String(decimals, "0") & Format(frac, "0"), decimals)
    If x < 0 And r > 0 Then out = "-" & out
    Num = out
End Function

REM A norm bound without trailing zeros: 1,5; 0,2; 89.
Function ShortNum(ByVal x As Double) As String
    Dim s As String
    s = Num(x, 2)
    If Right(s, 3) = ",00" Then
        s = Left(s, Len(s) - 3)
    ElseIf Right(s, 1) = "0" Then
        s = Left(s, Len(s) - 1)
    End If
    ShortNum = s
End Function

Function UnitDecimals(unit As String) As Integer
    Dim t As Variant, i As Integer
    t = UnitTable()
    For i = 0 To UBound(t)
        If t(i)(0) = unit Then UnitDecimals = CInt(t(i)(1))
    Next i
End Function

Function WithUnit(ByVal x As Double, unit As String) As String
    Dim t As Variant, i As Integer
    t = UnitTable()
    For i = 0 To UBound(t)
        If t(i)(0) = unit Then WithUnit = Num(x, CInt(t(i)(1))) & t(i)(2)
    Next i
End Function

Function DateText(d As Date) As String
    DateText = Right("0" & Day(d), 2) & "." & Right("0" & Month(d), 2) & "." & Year(d)
End Function

Function Joined(a As String, b As String, sep As String) As String
    If a = "" Then Joined = b Else Joined = a & sep & b
End Function

REM The sentence closed with a period, unless it already ends with one ("г.", "руб.").
Function Closed(s As String) As String
    If Right(s, 1) = "." Then Closed = s Else Closed = s & "."
End Function

Function LowerFirst(s As String) As String
    LowerFirst = LCase(Left(s, 1)) & Mid(s, 2)
End Function

REM ---- sentences ---------------------------------------------------------------

REM Why a value is not computable.
Function Reason(code As String, c As Integer, previous As Boolean) As String
    Dim guard As String, avg As Double
    guard = "ВБ"
    If previous Then guard = "ВБ.пред"
    If Not Has(V(guard, c)) Then
        Reason = "нет данных бухгалтерской отчетности"
        Exit Function
    End If
    If code = "Рск" Then
        avg = AverageEquity(c, previous)
        If avg < 0 Then
            Reason = "средняя величина собственного капитала отрицательна (" & WithUnit(avg, "money") & ")"
            Exit Function
        ElseIf avg = 0 Then
            Reason = "средняя величина собственного капитала равна нулю"
            Exit Function
        End If
    End If
    Reason = "знаменатель формулы равен нулю"
End Function

Function AverageEquity(c As Integer, previous As Boolean) As Double
    Dim a As Double, b As Double
    If previous Then
        a = gBalance.getCellByPosition(C_FIRST_COL + c, @EQ_PREV@).getValue()
        b = gBalance.getCellByPosition(C_FIRST_COL + c, @EQ_PREV2@).getValue()
    Else
        a = gBalance.getCellByPosition(C_FIRST_COL + c, @EQ_END@).getValue()
        b = gBalance.getCellByPosition(C_FIRST_COL + c, @EQ_PREV@).getValue()
    End If
    AverageEquity = (a + b) / 2
End Function

Function ChangePart(ByVal cur As Double, ByVal prev As Double, unit As String) As String
    Dim d As Double, s As String
    d = cur - prev
    Dim changeUnit As String
    changeUnit = unit
    If unit = "pct" Then changeUnit = "pp"
    If Num(Abs(d), UnitDecimals(unit)) = Num(0, UnitDecimals(unit)) Then
        If d = 0 Then
            ChangePart = "(без изменений)"
        Else
            ChangePart = "(изменение менее " & WithUnit(10 ^ -UnitDecimals(unit), changeUnit) & ")"
        End If
        Exit Function
    End If
    If d > 0 Then s = "рост" Else s = "снижение"
    s = s & " на " & WithUnit(Abs(d), changeUnit)
    If prev <> 0 Then s = s & ", или на " & Num(Abs(d) / Abs(prev) * 100, 1) & " %"
    ChangePart = "(" & s & ")"
End Function

Function NormPart(code As String, x As Variant) As String
    Dim st As String, ev As String
    NormPart = ""
    st = NormStatus(code, x)
    If st = "" Then Exit Function
    ev = EvalText(code, st)
    Select Case st
        Case "within" : NormPart = "находится в пределах нормы (" & NormText(code) & ")"
        Case "below"
            NormPart = "находится ниже нормы (" & NormText(code) & ")"
            If ev <> "ниже нормы" And ev <> "" Then NormPart = NormPart & ": " & ev
        Case "above"
            NormPart = "находится выше нормы (" & NormText(code) & ")"
    End Select
End Function

REM "<caption> на 31.12.2021 составил 2,16 против 1,98 годом ранее (рост на 0,18, или на 9,1 %) и находится в пределах нормы (не менее 1,5)."
Function ValueSentence(code As String, caption As String, verb As String, unit As String, flow As Boolean, c As Integer) As String
    Dim cur As Variant, prev As Variant, s As String, np As String, back As String
    gWhere = code
    cur = V(code, c)
    prev = V(code & ".пред", c)
    If flow Or IsAnnual(c) Then back = "годом ранее" Else back = DateLabel(c, True)
    If Not Has(cur) Then
        s = caption & " " & PeriodOrDate(c, False, flow) & " не рассчитывается: " & Reason(code, c, False)
        If Has(prev) Then s = s & "; " & PeriodOrDate(c, True, flow) & " — " & WithUnit(prev, unit)
        ValueSentence = Closed(s)
        Exit Function
    End If
    s = caption & " " & PeriodOrDate(c, False, flow) & " " & verb & " " & WithUnit(cur, unit)
    If Has(prev) Then s = s & " против " & WithUnit(prev, unit) & " " & back & " " & ChangePart(cur, prev, unit)
    np = NormPart(code, cur)
    If np <> "" And verb = "составили" Then np = Replace(np, "находится", "находятся")
    If np <> "" Then s = s & " и " & np
    If Not Has(prev) Then s = s & "; значение " & PeriodOrDate(c, True, flow) & " не рассчитывается: " & Reason(code, c, True)
    ValueSentence = Closed(s)
End Function

REM Every change of a ratio's place against its norm between consecutive
REM periods of the same kind (year-end to year-end), named with the period in
REM which it happened.
Function CrossingSentences(code As String, caption As String, unit As String, flow As Boolean) As String
    Dim names(2 * C_PERIOD_COLS) As String, vals(2 * C_PERIOD_COLS) As Variant, n As Integer
    Dim c As Integer, k As Integer, found As Boolean, s As String, a As String, b As String, verb As String
    n = 0
    For c = 0 To C_PERIOD_COLS - 1
        If Heading0(c) <> "" And Has(V("ВБ", c)) And ColQuarter(c) = ColQuarter(gLatest) Then
            found = False
            For k = 0 To n - 1
                If names(k) = PeriodOrDate(c, True, flow) Then found = True
            Next k
            If Not found Then
                names(n) = PeriodOrDate(c, True, flow) : vals(n) = V(code & ".пред", c) : n = n + 1
            End If
            names(n) = PeriodOrDate(c, False, flow) : vals(n) = V(code, c) : n = n + 1
        End If
    Next c
    s = ""
    For k = 1 To n - 1
        a = NormStatus(code, vals(k - 1))
        b = NormStatus(code, vals(k))
        If a <> "" And b <> "" And a <> b Then
            If b = "within" Then
                verb = "вернулось в пределы нормы"
            ElseIf b = "below" Then
                verb = "опустилось ниже нормы"
            Else
                verb = "превысило норму"
            End If
            s = Joined(s, Closed(caption & ": " & names(k) & " значение " & verb & " (" & NormText(code) & ") — " & _
                WithUnit(vals(k), unit) & " против " & WithUnit(vals(k - 1), unit) & " " & names(k - 1)), " ")
        End If
    Next k
    CrossingSentences = s
End Function

REM A reason of the overall assessment; counted: one of the nine graded signs.
Sub AddSignal(line As String, counted As Boolean)
    gSignals = Joined(gSignals, line, "; ")
    If counted Then gSignalCount = gSignalCount + 1
End Sub

REM ---- parts of the conclusion -------------------------------------------------

Sub WriteSummary()
    Dim t As Variant, i As Integer, s As String
    Heading("Общие сведения")
    t = SummaryTable()
    s = ""
    For i = 0 To UBound(t)
        s = Joined(s, ValueSentence(t(i)(0), t(i)(1), t(i)(2), t(i)(3), CBool(t(i)(4)), gLatest), " ")
    Next i
    Para(s)
    If Has(V("СК", gLatest)) Then
        If V("СК", gLatest) < 0 Then gNegativeEquity = True
    End If
End Sub

Sub WriteSections()
    Dim t As Variant, i As Integer, title As String, cross As String
    t = SectionTable()
    title = ""
    For i = 0 To UBound(t)
        If t(i)(0) <> title Then
            title = t(i)(0)
            Heading(title)
        End If
        Para(ValueSentence(t(i)(1), t(i)(2), t(i)(3), t(i)(4), CBool(t(i)(5)), gLatest))
        cross = CrossingSentences(t(i)(1), t(i)(2), t(i)(4), CBool(t(i)(5)))
        If cross <> "" Then Para(cross)
    Next i
End Sub

Function Zone(code As String, x As Variant) As String
    Zone = EvalText(code, NormStatus(code, x))
End Function

Sub WriteModels()
    Dim za As Variant, zt As Variant, lab As String, zoneA As String, zoneT As String, pointers As String
    Dim t As Variant, i As Integer, code As String, models As String
    Heading("Оценка вероятности банкротства")
    za = V("ZA", gLatest)
    zt = V("ZT", gLatest)
    lab = DateLabel(gLatest, False)
    If Has(za) Then
        zoneA = Zone("ZA", za)
        Para("Z'-счет Альтмана " & lab & " составил " & Num(za, 2) & ModelBefore("ZA") & ": " & zoneA & _
             " (граница высокого риска " & ShortNum(NormBound("ZA", 3)) & ", низкого — " & ShortNum(NormBound("ZA", 4)) & ").")
    Else
        Para("Z'-счет Альтмана " & lab & " не рассчитывается: " & Reason("ZA", gLatest, False) & ".")
    End If
    If Has(zt) Then
        zoneT = Zone("ZT", zt)
        Para("Z-счет Таффлера " & lab & " составил " & Num(zt, 2) & ModelBefore("ZT") & ": " & zoneT & _
             " (граница высокого риска " & ShortNum(NormBound("ZT", 3)) & ", низкого — " & ShortNum(NormBound("ZT", 4)) & ").")
    Else
        Para("Z-счет Таффлера " & lab & " не рассчитывается: " & Reason("ZT", gLatest, False) & ".")
    End If
    ' Distress signals of the latest period; they also feed the overall assessment.
    If gNegativeEquity Then AddSignal("отрицательный собственный капитал (" & WithUnit(V("СК", gLatest), "money") & ")", False)
    t = SignalTable()
    For i = 0 To UBound(t)
        code = t(i)(0)
        If NormStatus(code, V(code, gLatest)) = "below" Then AddSignal(t(i)(1) & " ниже нормы (" & _
            Num(V(code, gLatest), 2) & " при норме " & NormText(code) & ")", True)
    Next i
    If Has(V("Рпр", gLatest)) Then
        If V("Рпр", gLatest) < 0 Then AddSignal("убыток от продаж (рентабельность продаж " & WithUnit(V("Рпр", gLatest), "pct") & ")", True)
    End If
    If Has(V("ЧП", gLatest)) Then
        If V("ЧП", gLatest) < 0 Then AddSignal("чистый убыток (" & WithUnit(-V("ЧП", gLatest), "money") & ")", True)
    End If
    pointers = gSignals
    If Has(za) Then
        If NormStatus("ZA", za) = "below" Then AddSignal("Z'-счет Альтмана в зоне высокой вероятности банкротства", True)
    End If
    If Has(zt) Then
        If NormStatus("ZT", zt) = "below" Then AddSignal("Z-счет Таффлера в зоне высокой вероятности банкротства", True)
    End If
    If Has(za) And Has(zt) Then
        If NormStatus("ZA", za) <> NormStatus("ZT", zt) Then
            models = ""
            If NormStatus("ZA", za) <> "above" Then models = "модель Альтмана (" & zoneA & ")"
            If NormStatus("ZT", zt) <> "above" Then models = Joined(models, "модель Таффлера (" & zoneT & ")", "; ")
            pointers = Joined(models, pointers, "; ")
            If pointers = "" Then pointers = "других признаков неблагополучия среди показателей ликвидности, устойчивости и рентабельности нет"
            Para("Модели расходятся: по модели Альтмана — " & zoneA & ", по модели Таффлера — " & zoneT & _
                 ". На неблагополучие указывают: " & pointers & ".")
        Else
            Para("Оценки обеих моделей совпадают: " & zoneA & ".")
        End If
    End If
End Sub

Function ModelBefore(code As String) As String
    ModelBefore = ""
    If Has(V(code & ".пред", gLatest)) Then ModelBefore = " против " & Num(V(code & ".пред", gLatest), 2) & " годом ранее"
End Function

Sub WriteDecree367()
    Dim t As Variant, i As Integer, code As String, x As Variant, below As String, normed As Integer, missing As String
    Dim nBelow As Integer
    Heading("Коэффициенты по постановлению Правительства РФ № 367")
    t = DecreeTable()
    below = "" : missing = "" : normed = 0 : nBelow = 0
    For i = 0 To UBound(t)
        code = t(i)(0)
        x = V(code, gLatest)
        If Not Has(x) Then
            missing = Joined(missing, t(i)(1), ", ")
        ElseIf NormStatus(code, x) <> "" Then
            normed = normed + 1
            If NormStatus(code, x) = "below" Then
                below = Joined(below, t(i)(1) & " — " & WithUnit(x, t(i)(2)) & " (норма " & NormText(code) & ")", "; ")
                nBelow = nBelow + 1
            End If
        End If
    Next i
    If below = "" Then
        Para("Из девяти рассчитываемых коэффициентов " & DateLabel(gLatest, False) & " ни один из " & normed & _
             ", для которых установлена норма, не находится ниже нормы.")
    Else
        Para("Из девяти рассчитываемых коэффициентов " & DateLabel(gLatest, False) & " ниже нормы " & nBelow & " из " & normed & _
             " нормируемых: " & below & ".")
    End If
    If missing <> "" Then Para("Не рассчитываются: " & missing & ".")
End Sub

REM Sum of a declaration row exceeded the period columns of a year; nFound gets the columns that hold it.
Function YearSum(code As String, y As Integer, nFound As Integer) As Double
    Dim c As Integer, s As Double
    s = 0 : nFound = 0
    For c = 0 To C_PERIOD_COLS - 1
        If Heading0(c) <> "" Then
            If ColYear(c) = y And Has(V(code, c)) Then
                s = s + V(code, c)
                nFound = nFound + 1
            End If
        End If
    Next c
    YearSum = s
End Function

REM "<what> (A) соответствуют <to what> (B): ..." within the tolerance, otherwise
REM "<what> (A) расходятся с <with what> (B): ... на D тыс. руб. больше (меньше) ...".
Function CompareAmounts(what As String, ByVal a As Double, toWhat As String, withWhat As String, ByVal b As Double, ByVal tolerance As Double, plural As Boolean) As String
    Dim d As Double, rel As Double, s As String
    d = a - b
    s = what & " (" & WithUnit(a, "money") & ") "
    If b <> 0 Then rel = Abs(d) / Abs(b) * 100 Else rel = 0
    If b = 0 And d <> 0 Then rel = 100
    If rel <= tolerance Then
        s = s & IIf(plural, "соответствуют ", "соответствует ") & toWhat & " (" & WithUnit(b, "money") & "): расхождение " & _
            Num(rel, 1) & " % в пределах допустимых " & ShortNum(tolerance) & " %."
    Else
        s = s & IIf(plural, "расходятся с ", "расходится с ") & withWhat & " (" & WithUnit(b, "money") & "): по декларации на " & _
            WithUnit(Abs(d), "money") & IIf(d > 0, " больше", " меньше") & ", расхождение " & Num(rel, 1) & _
            " % превышает допустимые " & ShortNum(tolerance) & " %."
    End If
    CompareAmounts = s
End Function

Sub WriteDeclarations()
    Dim tolerance As Double, y As Integer, c As Integer, found As Boolean, profitCol As Integer
    Dim vatBase As Double, charged As Double, deducted As Double, nBase As Integer, nCharged As Integer, nDeducted As Integer
    Dim vatShare As Double, shareLimit As Variant, exceeded As String, q As String
    Heading("Налоговые декларации и бухгалтерская отчетность")
    tolerance = gOut.getCellRangeByName("@TOLERANCE_CELL@").getValue()
    If gLatest >= 0 Then
        y = ColYear(gLatest)
    Else
        y = 0
        For c = 0 To C_PERIOD_COLS - 1
            If Heading0(c) <> "" Then y = ColYear(c)
        Next c
        If y = 0 Then
            Para("Налоговые декларации не загружены.")
            Exit Sub
        End If
    End If
    ' Profit tax: the return of the statement's own period shares its column.
    found = False
    If gLatest >= 0 Then
        If Has(V("ДП.Дох", gLatest)) Then
            found = True
            Para(CompareAmounts("Доходы от реализации по декларации по налогу на прибыль " & PeriodLabel(gLatest, False), _
                 V("ДП.Дох", gLatest), "выручке по строке 2110", "выручкой по строке 2110", V("Выр", gLatest), tolerance, True))
            Para(CompareAmounts("Прибыль по декларации по налогу на прибыль", V("ДП.Приб", gLatest), _
                 "прибыли до налогообложения по строке 2300", "прибылью до налогообложения по строке 2300", gIncome.getCellByPosition(C_FIRST_COL + gLatest, @PBT_ROW@).getValue(), tolerance, False))
        End If
    End If
    If Not found Then Para("Декларация по налогу на прибыль за период последней бухгалтерской отчетности не загружена; доходы и прибыль с отчетностью не сопоставляются.")
    ' VAT: quarterly returns of the year.
    vatBase = YearSum("НДС.База", y, nBase)
    charged = YearSum("НДС.Исч", y, nCharged)
    deducted = YearSum("НДС.Выч", y, nDeducted)
    If nCharged = 0 Then
        Para("Декларации по НДС за " & y & " г. не загружены.")
    Else
        If gLatest >= 0 Then
            If nBase = 4 And IsAnnual(gLatest) Then
                Para(CompareAmounts("Налоговая база НДС по ставке 20 % за четыре квартала " & y & " г.", vatBase, "выручке по строке 2110", "выручкой по строке 2110", V("Выр", gLatest), tolerance, False))
            Else
                If IsAnnual(gLatest) Then
                    Para("Налоговая база НДС с годовой выручкой не сопоставляется: декларации по НДС за " & y & " г. представлены не за все кварталы (" & nBase & " из 4).")
                Else
                    Para("Налоговая база НДС с выручкой не сопоставляется: последняя бухгалтерская отчетность — промежуточная (" & PeriodLabel(gLatest, False) & ").")
                End If
            End If
        End If
        shareLimit = NormBound("НДС.Доля", 4)
        exceeded = ""
        For c = 0 To C_PERIOD_COLS - 1
            If Heading0(c) <> "" Then
                If ColYear(c) = y And Has(V("НДС.Доля", c)) Then
                    If V("НДС.Доля", c) > shareLimit Then exceeded = Joined(exceeded, ColQuarter(c) & ". " & y & " г. — " & Num(V("НДС.Доля", c), 1) & " %", "; ")
                End If
            End If
        Next c
        If charged <> 0 Then vatShare = deducted / charged * 100 Else vatShare = 0
        If exceeded = "" Then
            Para("Доля вычетов НДС в исчисленном налоге за " & y & " г. составила " & Num(vatShare, 1) & " % и ни в одном из " & nCharged & " кварталов не превышает безопасный уровень " & ShortNum(shareLimit) & " %.")
        Else
            Para("Доля вычетов НДС в исчисленном налоге за " & y & " г. составила " & Num(vatShare, 1) & " %; безопасный уровень " & ShortNum(shareLimit) & " % превышен: " & exceeded & ".")
        End If
    End If
End Sub

Sub WriteAssessment()
    Dim grades As Variant, grade As String, reasons As String
    Heading("Итоговая оценка")
    If gLatest < 0 Then
        Para("Итоговая оценка финансового состояния не определяется: нет данных бухгалтерской отчетности.")
        Exit Sub
    End If
    grades = GradeTable()
    If gNegativeEquity Or gSignalCount >= 6 Then
        grade = grades(3)(0)
    ElseIf gSignalCount >= 3 Then
        grade = grades(2)(0)
    ElseIf gSignalCount >= 1 Then
        grade = grades(1)(0)
    Else
        grade = grades(0)(0)
    End If
    If gSignals = "" Then reasons = "неблагоприятных признаков нет" Else reasons = gSignals
    Para("Итоговая оценка финансового состояния " & DateLabel(gLatest, False) & ": " & grade & ". Неблагоприятных признаков: " & _
         gSignalCount & " из 9" & IIf(gNegativeEquity, ", собственный капитал отрицателен", "") & ". Основания: " & reasons & _
         ". Правило оценки приведено в таблице нормативов листа «@ANALYSIS@» (код «Итог»).")
End Sub
'''
