"""Writes the analysis template, a flat ODF spreadsheet with its Basic macro."""
from xml.sax.saxutils import escape, quoteattr

import layout as L
from analysis_rows import SECTIONS, TAX_SECTION, TAX_INDICATORS
import conclusion

PERIOD_LETTERS = [L.col_letter(L.FIRST_PERIOD_COL + i) for i in range(L.PERIOD_COLS)]
LAST_PERIOD_COL = L.FIRST_PERIOD_COL + L.PERIOD_COLS - 1
# Methodology and norms table, right of the period columns (after one spacer column).
NORM_FIRST_COL = LAST_PERIOD_COL + 2
NORM_COLS = ["code", "name", "text", "low", "high", "below", "within", "above"]
NORM_LETTER = {k: L.col_letter(NORM_FIRST_COL + i) for i, k in enumerate(NORM_COLS)}
NORM_HEADERS = ["Код", "Показатель", "Расчет (строки отчетности)", "Норма от", "Норма до",
                "Оценка ниже нормы", "Оценка в норме", "Оценка выше нормы"]
ANALYSIS_FIRST_ROW = 5

UNIT_STYLE = {"money": "num0", "pct": "num2", "ratio": "num3", "days": "num1", "times": "num2",
              "months": "num2"}
CHANGE_STYLE = {"money": "num0", "pct": "num2", "ratio": "num3", "days": "num1", "times": "num2",
                "months": "num2"}


def ref(sheet, letter, row):
    return f"[$'{sheet}'.{letter}{row}]"


# --- cells ------------------------------------------------------------------

def c_text(text, style=None):
    st = f' table:style-name="{style}"' if style else ""
    return f'<table:table-cell{st} office:value-type="string"><text:p>{escape(text)}</text:p></table:table-cell>'


def c_formula(formula, style=None):
    st = f' table:style-name="{style}"' if style else ""
    return f'<table:table-cell{st} table:formula={quoteattr("of:=" + formula)}/>'


def c_number(value, style=None):
    st = f' table:style-name="{style}"' if style else ""
    return f'<table:table-cell{st} office:value-type="float" office:value="{value}"/>'


def c_empty(style=None, repeat=1):
    st = f' table:style-name="{style}"' if style else ""
    rep = f' table:number-columns-repeated="{repeat}"' if repeat > 1 else ""
    return f"<table:table-cell{st}{rep}/>"


def row(cells, style=None):
    st = f' table:style-name="{style}"' if style else ""
    return f"<table:table-row{st}>" + "".join(cells) + "</table:table-row>"


class Sheet:
    """Rows keyed by 1-based row number, each a dict column -> cell xml."""

    def __init__(self, name, widths, page="Landscape"):
        self.print_ranges = ""
        self.header_rows = 0      # rows repeated at the top of every printed page
        self.printed = True       # False: the sheet is no part of the printed report
        self.name = name
        self.widths = widths      # list of column styles, one per column from A
        self.rows = {}
        self.row_styles = {}
        self.page = page
        self.shapes = ""

    def put(self, r, col, cell):
        self.rows.setdefault(r, {})[col] = cell

    def xml(self):
        pr = f' table:print-ranges="{self.print_ranges}"' if self.print_ranges else ""
        if not self.printed:
            pr += ' table:print="false"'
        out = [f'<table:table table:name="{self.name}" table:style-name="ta_{self.page}"{pr}>']
        if self.shapes:
            out.append("<table:shapes>" + self.shapes + "</table:shapes>")
        for w in self.widths:
            out.append(f'<table:table-column table:style-name="{w}" table:default-cell-style-name="Default"/>')
        last = max(self.rows) if self.rows else 0
        for r in range(1, last + 1):
            if r == 1 and self.header_rows:
                out.append("<table:table-header-rows>")
            cells = self.rows.get(r, {})
            line, col = [], 1
            for c in sorted(cells):
                if c > col:
                    line.append(c_empty(repeat=c - col))
                line.append(cells[c])
                col = c + 1
            out.append(row(line, self.row_styles.get(r)))
            if r == self.header_rows:
                out.append("</table:table-header-rows>")
        out.append("</table:table>")
        return "\n".join(out)


def period_heading_cells(sheet, title):
    sheet.put(1, 1, c_text(title, "title"))
    for i in range(L.PERIOD_COLS):
        sheet.put(1, L.FIRST_PERIOD_COL + i, c_empty("head"))
    sheet.row_styles[1] = "ro_head"


def taxpayer_rows(sheet):
    for r, caption in ((L.ROW_NAME, "Наименование"), (L.ROW_INN, "ИНН"), (L.ROW_KPP, "КПП")):
        sheet.put(r, 1, c_text(caption, "label"))
        for j in range(L.PERIOD_COLS):
            sheet.put(r, L.FIRST_PERIOD_COL + j, c_empty("in_text"))


# --- input sheets -----------------------------------------------------------

def balance_sheet():
    s = Sheet(L.SHEET_BALANCE, ["co_label", "co_code"] + ["co_value"] * L.PERIOD_COLS, "Portrait")
    s.printed = False
    period_heading_cells(s, "Бухгалтерский баланс, тыс. руб.")
    taxpayer_rows(s)
    codes = [c for c, _ in L.BALANCE_LINES]
    for attr, title, first in L.BALANCE_BLOCKS:
        s.put(first - 1, 1, c_text(title, "section"))
        s.put(first - 1, 2, c_text("Код", "section"))
        for i, (code, caption) in enumerate(L.BALANCE_LINES):
            r = first + i
            total = code in L.BALANCE_SUBTOTALS
            s.put(r, 1, c_text(caption, "label_total" if total else "label"))
            s.put(r, 2, c_text(code, "code"))
            for letter in PERIOD_LETTERS:
                col = L.FIRST_PERIOD_COL + PERIOD_LETTERS.index(letter)
                if total:
                    parts = [f"[.{letter}{first + codes.index(p)}]" for p in L.BALANCE_SUBTOTALS[code]]
                    s.put(r, col, c_formula("+".join(parts), "in_total"))
                else:
                    s.put(r, col, c_empty("in_value"))
    return s


def income_sheet():
    s = Sheet(L.SHEET_INCOME, ["co_label", "co_code"] + ["co_value"] * L.PERIOD_COLS, "Portrait")
    s.printed = False
    period_heading_cells(s, "Отчет о финансовых результатах, тыс. руб.")
    codes = [c for c, _ in L.INCOME_LINES]
    for attr, title, first in L.INCOME_BLOCKS:
        s.put(first - 1, 1, c_text(title, "section"))
        s.put(first - 1, 2, c_text("Код", "section"))
        for i, (code, caption) in enumerate(L.INCOME_LINES):
            r = first + i
            total = code in L.INCOME_SUBTOTALS
            s.put(r, 1, c_text(caption, "label_total" if total else "label"))
            s.put(r, 2, c_text(code, "code"))
            for j, letter in enumerate(PERIOD_LETTERS):
                col = L.FIRST_PERIOD_COL + j
                if total:
                    plus, minus = L.INCOME_SUBTOTALS[code]
                    f = "+".join(f"[.{letter}{first + codes.index(p)}]" for p in plus)
                    f += "".join(f"-[.{letter}{first + codes.index(m)}]" for m in minus)
                    s.put(r, col, c_formula(f, "in_total"))
                else:
                    s.put(r, col, c_empty("in_value"))
    return s


def tax_sheet():
    s = Sheet(L.SHEET_TAX, ["co_label", "co_code"] + ["co_value"] * L.PERIOD_COLS, "Portrait")
    s.printed = False
    period_heading_cells(s, "Налоговые декларации, руб.")
    taxpayer_rows(s)
    for title_row, title, lines in ((L.PROFIT_TAX_TITLE_ROW, "Налог на прибыль (нарастающим итогом)",
                                     L.PROFIT_TAX_LINES),
                                    (L.VAT_TITLE_ROW, "Налог на добавленную стоимость (за квартал)",
                                     L.VAT_LINES)):
        s.put(title_row, 1, c_text(title, "section"))
        s.put(title_row, 2, c_text("Строка", "section"))
        for key, caption, line, r in lines:
            s.put(r, 1, c_text(caption, "label"))
            s.put(r, 2, c_text(line, "code"))
            for j in range(L.PERIOD_COLS):
                s.put(r, L.FIRST_PERIOD_COL + j, c_empty("in_value"))
    return s


# --- analysis sheet ---------------------------------------------------------

def accessors(letter, previous):
    """B, S, I of one period column; previous shifts them a year back."""
    end, start = (("СумПрдщ", "СумПрдшв") if previous else ("СумОтч", "СумПрдщ"))
    inc = "СумПред" if previous else "СумОтч"
    B = lambda line: ref(L.SHEET_BALANCE, letter, L.balance_row(line, end))
    S = lambda line: ref(L.SHEET_BALANCE, letter, L.balance_row(line, start))
    I = lambda line: ref(L.SHEET_INCOME, letter, L.income_row(line, inc))
    return B, S, I


def evaluation(value_ref, norm_row):
    lo = f"[.${NORM_LETTER['low']}${norm_row}]"
    hi = f"[.${NORM_LETTER['high']}${norm_row}]"
    below = f"[.${NORM_LETTER['below']}${norm_row}]"
    within = f"[.${NORM_LETTER['within']}${norm_row}]"
    above = f"[.${NORM_LETTER['above']}${norm_row}]"
    return (f'IF({value_ref}="";"";IF(AND({lo}<>"";{value_ref}<{lo});{below};'
            f'IF(AND({hi}<>"";{value_ref}>{hi});{above};{within})))')


def analysis_sheet():
    widths = ["co_alabel", "co_acode"] + ["co_avalue"] * L.PERIOD_COLS + ["co_spacer"] + \
             ["co_ncode", "co_nname", "co_ntext", "co_nnum", "co_nnum", "co_ntext2", "co_ntext2", "co_ntext2"]
    s = Sheet(L.SHEET_ANALYSIS, widths, "Analysis")
    s.header_rows = 4   # title, taxpayer, analysis date, column headings
    period_heading_cells(s, "ФИНАНСОВЫЙ АНАЛИЗ")
    s.put(2, 1, c_formula(company_formula(), "company"))
    s.put(3, 1, c_text("Дата анализа:", "label"))
    s.put(3, 2, c_empty("date"))
    s.put(4, 1, c_text("Показатель", "colhead"))
    s.put(4, 2, c_text("Код", "colhead"))
    for j in range(L.PERIOD_COLS):
        s.put(4, L.FIRST_PERIOD_COL + j, c_formula(f'IF([.{PERIOD_LETTERS[j]}1]="";"";[.{PERIOD_LETTERS[j]}1])',
                                                   "colhead"))
    # methodology / norms table header
    s.put(3, NORM_FIRST_COL, c_text("Методика расчета и нормативные значения", "section_plain"))
    for i, h in enumerate(NORM_HEADERS):
        s.put(4, NORM_FIRST_COL + i, c_text(h, "colhead"))

    r = ANALYSIS_FIRST_ROW
    norm_row = ANALYSIS_FIRST_ROW
    rows_of = {}

    def norm_entry(code, name, text, norm):
        nonlocal norm_row
        s.put(norm_row, NORM_FIRST_COL, c_text(code, "code"))
        s.put(norm_row, NORM_FIRST_COL + 1, c_text(name, "ntext"))
        s.put(norm_row, NORM_FIRST_COL + 2, c_text(text, "ntext"))
        if norm:
            lo, hi, below, within, above = norm
            if lo is not None:
                s.put(norm_row, NORM_FIRST_COL + 3, c_number(lo, "nnum"))
            if hi is not None:
                s.put(norm_row, NORM_FIRST_COL + 4, c_number(hi, "nnum"))
            for k, t in ((5, below), (6, within), (7, above)):
                if t:
                    s.put(norm_row, NORM_FIRST_COL + k, c_text(t, "ntext"))
        norm_row += 1
        return norm_row - 1

    for title, indicators in SECTIONS:
        s.put(r, 1, c_text(title, "section"))
        s.put(r, 2, c_empty("section"))
        for j in range(L.PERIOD_COLS):
            s.put(r, L.FIRST_PERIOD_COL + j, c_empty("section"))
        r += 1
        for ind in indicators:
            nr = norm_entry(ind.code, ind.name, ind.text, ind.norm)
            value_style = UNIT_STYLE[ind.unit]
            sub = [(ind.name, ind.code, "label_ind", value_style, "cur"),
                   ("на предыдущую отчетную дату (за предыдущий год)", ind.code + ".пред", "label_sub",
                    value_style, "prev")]
            if ind.dynamics:
                sub += [("изменение", ind.code + ".изм", "label_sub", CHANGE_STYLE[ind.unit], "delta"),
                        ("изменение, %", ind.code + ".темп", "label_sub", "num1", "rate")]
            if ind.norm:
                sub.append(("оценка", ind.code + ".оценка", "label_sub", "eval", "eval"))
            first = r
            for caption, code, lstyle, vstyle, kind in sub:
                s.put(r, 1, c_text(caption, lstyle))
                s.put(r, 2, c_text(code, "code"))
                rows_of[code] = r
                for j, letter in enumerate(PERIOD_LETTERS):
                    col = L.FIRST_PERIOD_COL + j
                    cur, prev = f"[.{letter}{first}]", f"[.{letter}{first + 1}]"
                    if kind in ("cur", "prev"):
                        B, S_, I = accessors(letter, kind == "prev")
                        f = f'IF({B("1600")}<>0;IFERROR({ind.expr(B, S_, I)};"");"")'
                    elif kind == "delta":
                        f = f'IF(OR({cur}="";{prev}="");"";{cur}-{prev})'
                    elif kind == "rate":
                        f = f'IF(OR({cur}="";{prev}="");"";IF({prev}=0;"";({cur}-{prev})/ABS({prev})*100))'
                    else:
                        f = evaluation(cur, nr)
                    s.put(r, col, c_formula(f, vstyle))
                r += 1

    s.put(r, 1, c_text(TAX_SECTION, "section"))
    s.put(r, 2, c_empty("section"))
    for j in range(L.PERIOD_COLS):
        s.put(r, L.FIRST_PERIOD_COL + j, c_empty("section"))
    r += 1
    for code, name, unit, expr, guard, text, norm in TAX_INDICATORS:
        nr = norm_entry(code, name, text, norm)
        s.put(r, 1, c_text(name, "label_ind"))
        s.put(r, 2, c_text(code, "code"))
        rows_of[code] = r
        for j, letter in enumerate(PERIOD_LETTERS):
            D = lambda key, letter=letter: ref(L.SHEET_TAX, letter, L.tax_row(key))
            f = f'IF(LEN({D(guard)})>0;IFERROR({expr(D)};"");"")'
            s.put(r, L.FIRST_PERIOD_COL + j, c_formula(f, UNIT_STYLE[unit]))
        r += 1
        if norm:
            s.put(r, 1, c_text("оценка", "label_sub"))
            s.put(r, 2, c_text(code + ".оценка", "code"))
            rows_of[code + ".оценка"] = r
            for j, letter in enumerate(PERIOD_LETTERS):
                s.put(r, L.FIRST_PERIOD_COL + j, c_formula(evaluation(f"[.{letter}{r - 1}]", nr), "eval"))
            r += 1
    norm_entry("Итог", conclusion.GRADE_NAME, conclusion.GRADE_RULE, None)
    sheet_ref = f"'{L.SHEET_ANALYSIS}'"
    last_period = L.col_letter(LAST_PERIOD_COL)
    s.print_ranges = (f"{sheet_ref}.A1:{sheet_ref}.{last_period}{r + 1} "
                      f"{sheet_ref}.{NORM_LETTER['code']}3:{sheet_ref}.{NORM_LETTER['above']}{norm_row - 1}")
    s.put(r + 1, 1, c_text("Пустая ячейка означает, что показатель не рассчитывается: нет данных отчетности "
                           "или знаменатель равен нулю. Изменение, % — к модулю значения предыдущего года.",
                           "note"))
    return s, rows_of


def company_formula():
    """The taxpayer of the first column that received a report."""
    cells = []
    for sheet in (L.SHEET_BALANCE, L.SHEET_TAX):
        for letter in PERIOD_LETTERS:
            cells.append((ref(sheet, letter, L.ROW_NAME), ref(sheet, letter, L.ROW_INN),
                          ref(sheet, letter, L.ROW_KPP)))
    f = '""'
    for name, inn, kpp in reversed(cells):
        f = f'IF(LEN({name})>0;{name}&", ИНН "&{inn}&", КПП "&{kpp};{f})'
    return f


# --- charts -----------------------------------------------------------------

CHART_SERIES = [
    ("Выручка, отчетный год", "Выр"), ("Выручка, предыдущий год", "Выр.пред"),
    ("Чистая прибыль, отчетный год", "ЧП"), ("Чистая прибыль, предыдущий год", "ЧП.пред"),
    ("Коэффициент абсолютной ликвидности", "Кал"), ("Коэффициент быстрой ликвидности", "Кбл"),
    ("Коэффициент текущей ликвидности", "Ктл"), ("Коэффициент автономии", "Ка"),
    ("Z'-счет Альтмана, отчетный год", "ZA"), ("Z'-счет Альтмана, предыдущий год", "ZA.пред"),
    ("Z-счет Таффлера, отчетный год", "ZT"), ("Z-счет Таффлера, предыдущий год", "ZT.пред"),
]
CHARTS = [
    ("Выручка и чистая прибыль, тыс. руб.", 0, 4),
    ("Ликвидность и финансовая независимость", 4, 8),
    ("Модели оценки вероятности банкротства", 8, 12),
]
CHART_DATA_FIRST_ROW = 4


def charts_sheet(rows_of):
    s = Sheet(L.SHEET_CHARTS, ["co_alabel", "co_acode"] + ["co_avalue"] * L.PERIOD_COLS, "Landscape")
    s.put(1, 1, c_text("ГРАФИКИ", "title"))
    s.put(2, 1, c_formula(f"[$'{L.SHEET_ANALYSIS}'.A2]", "company"))
    s.put(3, 1, c_text("Данные графиков", "colhead"))
    s.put(3, 2, c_text("Код", "colhead"))
    for j, letter in enumerate(PERIOD_LETTERS):
        src = f"[$'{L.SHEET_ANALYSIS}'.{letter}1]"
        s.put(3, L.FIRST_PERIOD_COL + j, c_formula(f'IF({src}="";"";{src})', "colhead"))
    for i, (caption, code) in enumerate(CHART_SERIES):
        r = CHART_DATA_FIRST_ROW + i
        s.put(r, 1, c_text(caption, "label"))
        s.put(r, 2, c_text(code, "code"))
        for j, letter in enumerate(PERIOD_LETTERS):
            unit = "num0" if i < 4 else "num3"
            src = f"[$'{L.SHEET_ANALYSIS}'.{letter}{rows_of[code]}]"
            s.put(r, L.FIRST_PERIOD_COL + j, c_formula(f'IF({src}="";NA();{src})', unit))
    last_col = L.col_letter(LAST_PERIOD_COL)
    first_col = L.col_letter(L.FIRST_PERIOD_COL)
    sheet = f"'{L.SHEET_CHARTS}'"
    frames = []
    for k, (title, a, b) in enumerate(CHARTS):
        series = []
        for i in range(a, b):
            r = CHART_DATA_FIRST_ROW + i
            series.append((f"{sheet}.{first_col}{r}:{sheet}.{last_col}{r}", f"{sheet}.A{r}"))
        cats = f"{sheet}.{first_col}3:{sheet}.{last_col}3"
        frames.append(chart_frame(f"Диаграмма{k + 1}", title, cats, series, x_cm=0.3 + k * 9.2, y_cm=7.8))
    s.shapes = "".join(frames)
    return s


def chart_frame(name, title, categories, series, x_cm, y_cm, w_cm=9.0, h_cm=9.5):
    ranges = " ".join([categories] + [v for v, _ in series])
    ser = "".join(
        f'<chart:series chart:style-name="ser{i}" chart:values-cell-range-address="{v}" '
        f'chart:label-cell-address="{lab}" chart:class="chart:bar"/>'
        for i, (v, lab) in enumerate(series))
    colors = ["#1f4e79", "#9dc3e6", "#c55a11", "#f4b183"]
    ser_styles = "".join(
        f'<style:style style:name="ser{i}" style:family="chart"><style:graphic-properties '
        f'draw:fill="solid" draw:fill-color="{colors[i % 4]}" svg:stroke-color="{colors[i % 4]}"/></style:style>'
        for i in range(len(series)))
    return (
        f'<draw:frame draw:z-index="{x_cm:.0f}" draw:name="{name}" svg:width="{w_cm}cm" svg:height="{h_cm}cm" '
        f'svg:x="{x_cm}cm" svg:y="{y_cm}cm">'
        f'<draw:object draw:notify-on-update-of-ranges={quoteattr(ranges)}>'
        '<office:document office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.chart">'
        '<office:automatic-styles>'
        '<style:style style:name="chartmain" style:family="chart"><style:graphic-properties draw:stroke="none"/>'
        '</style:style>'
        '<style:style style:name="ctitle" style:family="chart"><style:text-properties fo:font-size="11pt" '
        'fo:font-weight="bold"/></style:style>'
        '<style:style style:name="plot" style:family="chart"><style:chart-properties chart:include-hidden-cells="false" '
        'chart:treat-empty-cells="leave-gap"/></style:style>'
        '<style:style style:name="legend" style:family="chart"><style:text-properties fo:font-size="8pt"/></style:style>'
        '<style:style style:name="axis" style:family="chart"><style:chart-properties chart:display-label="true"/>'
        '<style:text-properties fo:font-size="8pt"/></style:style>'
        + ser_styles +
        '</office:automatic-styles>'
        '<office:body><office:chart>'
        f'<chart:chart svg:width="{w_cm}cm" svg:height="{h_cm}cm" chart:class="chart:bar" chart:style-name="chartmain">'
        f'<chart:title chart:style-name="ctitle"><text:p>{escape(title)}</text:p></chart:title>'
        '<chart:legend chart:legend-position="bottom" style:legend-expansion="wide" chart:style-name="legend"/>'
        f'<chart:plot-area chart:style-name="plot" table:cell-range-address={quoteattr(ranges.replace(" ", ","))} '
        'chart:data-source-has-labels="none">'
        f'<chart:axis chart:dimension="x" chart:name="primary-x" chart:style-name="axis">'
        f'<chart:categories table:cell-range-address="{categories}"/></chart:axis>'
        '<chart:axis chart:dimension="y" chart:name="primary-y" chart:style-name="axis">'
        '<chart:grid chart:class="major"/></chart:axis>'
        + ser +
        '</chart:plot-area></chart:chart></office:chart></office:body></office:document>'
        '</draw:object></draw:frame>')


# --- macro ------------------------------------------------------------------

def macro_source():
    first_col0 = L.FIRST_PERIOD_COL - 1
    return f"""REM Runs after the program has written the reports into the period columns.
REM Turns amounts written as text into numbers, hides the period columns that
REM received no document, writes the analysis date and leaves the analysis
REM sheet active (batch mode saves the active sheet as the first CSV file).
Option Explicit

Const FIRST_PERIOD_COL = {first_col0}
Const PERIOD_COLS = {L.PERIOD_COLS}
Const FIRST_DATA_ROW = {L.FIRST_DATA_ROW - 1}
Const LAST_INPUT_ROW = {L.LAST_INPUT_ROW - 1}

Sub Main
    Dim oDoc As Object, oSheets As Object, oAnalysis As Object
    oDoc = ThisComponent
    oSheets = oDoc.getSheets()
    Dim inputSheets As Variant
    inputSheets = Array("{L.SHEET_BALANCE}", "{L.SHEET_INCOME}", "{L.SHEET_TAX}")
    Dim i As Integer
    For i = LBound(inputSheets) To UBound(inputSheets)
        If oSheets.hasByName(inputSheets(i)) Then ConvertTextToNumbers(oSheets.getByName(inputSheets(i)))
    Next i
    oAnalysis = oSheets.getByName("{L.SHEET_ANALYSIS}")
    HideEmptyPeriodColumns(oSheets, oAnalysis)
    oAnalysis.getCellRangeByName("B3").setValue(DateSerial(Year(Now()), Month(Now()), Day(Now())))
    oDoc.calculateAll()
    BuildConclusion(oDoc)
    If Not IsNull(oDoc.getCurrentController()) Then oDoc.getCurrentController().setActiveSheet(oAnalysis)
End Sub

REM Report values arrive as text; numbers keep the formulas free of text arithmetic.
Sub ConvertTextToNumbers(oSheet As Object)
    Dim r As Long, c As Integer, oCell As Object, s As String
    For c = FIRST_PERIOD_COL To FIRST_PERIOD_COL + PERIOD_COLS - 1
        For r = FIRST_DATA_ROW To LAST_INPUT_ROW
            oCell = oSheet.getCellByPosition(c, r)
            If oCell.getType() = com.sun.star.table.CellContentType.TEXT Then
                s = CleanText(oCell.getString())
                If s = "" Then
                    oCell.setFormula("")
                ElseIf IsNumberText(s) Then
                    oCell.setValue(Val(Replace(s, ",", ".")))
                End If
            End If
        Next r
    Next c
End Sub

REM The text without blanks, tabs, line breaks and no-break spaces around or inside it.
Function CleanText(s As String) As String
    Dim k As Integer, ch As String, out As String
    out = ""
    For k = 1 To Len(s)
        ch = Mid(s, k, 1)
        If ch <> " " And ch <> Chr(9) And ch <> Chr(10) And ch <> Chr(13) And ch <> Chr(160) Then out = out & ch
    Next k
    CleanText = out
End Function

Function IsNumberText(s As String) As Boolean
    Dim k As Integer, ch As String, digits As Integer
    IsNumberText = False
    digits = 0
    For k = 1 To Len(s)
        ch = Mid(s, k, 1)
        If ch >= "0" And ch <= "9" Then
            digits = digits + 1
        ElseIf (ch = "-" Or ch = "+") And k = 1 Then
        ElseIf ch = "." Or ch = "," Then
        Else
            Exit Function
        End If
    Next k
    IsNumberText = (digits > 0)
End Function

REM A period column received a document when the program wrote its heading into row 1.
Sub HideEmptyPeriodColumns(oSheets As Object, oAnalysis As Object)
    Dim names As Variant, c As Integer, i As Integer, used As Boolean
    names = Array("{L.SHEET_ANALYSIS}", "{L.SHEET_CHARTS}", "{L.SHEET_BALANCE}", "{L.SHEET_INCOME}", "{L.SHEET_TAX}")
    For c = FIRST_PERIOD_COL To FIRST_PERIOD_COL + PERIOD_COLS - 1
        used = (Trim(oAnalysis.getCellByPosition(c, 0).getString()) <> "")
        For i = LBound(names) To UBound(names)
            If oSheets.hasByName(names(i)) Then
                oSheets.getByName(names(i)).getColumns().getByIndex(c).IsVisible = used
            End If
        Next i
    Next c
End Sub
"""


# --- document ---------------------------------------------------------------

NAMESPACES = {
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "fo": "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0",
    "xlink": "http://www.w3.org/1999/xlink",
    "number": "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0",
    "svg": "urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0",
    "chart": "urn:oasis:names:tc:opendocument:xmlns:chart:1.0",
    "of": "urn:oasis:names:tc:opendocument:xmlns:of:1.2",
    "ooo": "http://openoffice.org/2004/office",
    "script": "urn:oasis:names:tc:opendocument:xmlns:script:1.0",
    "dc": "http://purl.org/dc/elements/1.1/",
    "meta": "urn:oasis:names:tc:opendocument:xmlns:meta:1.0",
}

STYLES = """
<office:font-face-decls>
 <style:font-face style:name="Liberation Sans" svg:font-family="'Liberation Sans'" style:font-family-generic="swiss"/>
</office:font-face-decls>
<office:styles>
 <number:text-style style:name="T0"><number:text-content/></number:text-style>
 <number:number-style style:name="N0"><number:number number:decimal-places="0" number:min-integer-digits="1" number:grouping="true"/></number:number-style>
 <number:number-style style:name="N1"><number:number number:decimal-places="1" number:min-integer-digits="1"/></number:number-style>
 <number:number-style style:name="N2"><number:number number:decimal-places="2" number:min-integer-digits="1"/></number:number-style>
 <number:number-style style:name="N3"><number:number number:decimal-places="3" number:min-integer-digits="1"/></number:number-style>
 <number:date-style style:name="D1" number:language="ru" number:country="RU"><number:day number:style="long"/><number:text>.</number:text><number:month number:style="long"/><number:text>.</number:text><number:year number:style="long"/></number:date-style>
 <style:style style:name="EvalBad" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties style:text-align-source="fix" style:shrink-to-fit="true"/><style:paragraph-properties fo:text-align="center"/><style:text-properties fo:font-size="8pt" fo:font-style="italic" fo:color="#c00000"/></style:style>
 <style:style style:name="EvalGood" style:family="table-cell" style:parent-style-name="EvalBad"><style:text-properties fo:color="#2e7d32"/></style:style>
 <style:style style:name="EvalWarn" style:family="table-cell" style:parent-style-name="EvalBad"><style:text-properties fo:color="#c55a11"/></style:style>
 <style:style style:name="Default" style:family="table-cell">
  <style:table-cell-properties style:vertical-align="middle"/>
  <style:paragraph-properties fo:margin-left="0cm"/>
  <style:text-properties style:font-name="Liberation Sans" fo:font-size="9pt" fo:language="ru" fo:country="RU"/>
 </style:style>
</office:styles>
<office:automatic-styles>
 <style:style style:name="co_label" style:family="table-column"><style:table-column-properties style:column-width="8.5cm"/></style:style>
 <style:style style:name="co_code" style:family="table-column"><style:table-column-properties style:column-width="1.4cm"/></style:style>
 <style:style style:name="co_value" style:family="table-column"><style:table-column-properties style:column-width="2.4cm"/></style:style>
 <style:style style:name="co_alabel" style:family="table-column"><style:table-column-properties style:column-width="11.5cm"/></style:style>
 <style:style style:name="co_acode" style:family="table-column"><style:table-column-properties style:column-width="2.2cm"/></style:style>
 <style:style style:name="co_avalue" style:family="table-column"><style:table-column-properties style:column-width="3.8cm"/></style:style>
 <style:style style:name="co_spacer" style:family="table-column"><style:table-column-properties style:column-width="0.6cm"/></style:style>
 <style:style style:name="co_ncode" style:family="table-column"><style:table-column-properties style:column-width="1.6cm"/></style:style>
 <style:style style:name="co_nname" style:family="table-column"><style:table-column-properties style:column-width="7.0cm"/></style:style>
 <style:style style:name="co_ntext" style:family="table-column"><style:table-column-properties style:column-width="6.0cm"/></style:style>
 <style:style style:name="co_nnum" style:family="table-column"><style:table-column-properties style:column-width="1.4cm"/></style:style>
 <style:style style:name="co_ntext2" style:family="table-column"><style:table-column-properties style:column-width="3.3cm"/></style:style>
 <style:style style:name="ro_head" style:family="table-row"><style:table-row-properties style:row-height="0.7cm" style:use-optimal-row-height="false"/></style:style>
 <style:style style:name="ta_Landscape" style:family="table" style:master-page-name="Landscape"><style:table-properties table:display="true"/></style:style>
 <style:style style:name="ta_Portrait" style:family="table" style:master-page-name="Portrait"><style:table-properties table:display="true"/></style:style>
 <style:style style:name="ta_Analysis" style:family="table" style:master-page-name="Analysis"><style:table-properties table:display="true"/></style:style>
 <style:style style:name="title" style:family="table-cell" style:parent-style-name="Default"><style:text-properties fo:font-size="13pt" fo:font-weight="bold" fo:color="#1f4e79"/></style:style>
 <style:style style:name="company" style:family="table-cell" style:parent-style-name="Default"><style:text-properties fo:font-size="10pt" fo:font-weight="bold"/></style:style>
 <style:style style:name="head" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:background-color="#1f4e79" style:text-align-source="fix"/><style:paragraph-properties fo:text-align="center"/><style:text-properties fo:font-weight="bold" fo:color="#ffffff"/></style:style>
 <style:style style:name="colhead" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:background-color="#d9e2f3" fo:border="0.5pt solid #8eaadb" fo:wrap-option="wrap" style:text-align-source="fix"/><style:paragraph-properties fo:text-align="center"/><style:text-properties fo:font-weight="bold"/></style:style>
 <style:style style:name="section" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:background-color="#deebf7"/><style:text-properties fo:font-weight="bold" fo:color="#1f4e79"/></style:style>
 <style:style style:name="section_plain" style:family="table-cell" style:parent-style-name="Default"><style:text-properties fo:font-weight="bold" fo:color="#1f4e79"/></style:style>
 <style:style style:name="label" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:wrap-option="wrap"/></style:style>
 <style:style style:name="label_total" style:family="table-cell" style:parent-style-name="Default"><style:text-properties fo:font-weight="bold"/></style:style>
 <style:style style:name="label_ind" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:border-top="0.5pt solid #bfbfbf"/><style:text-properties fo:font-weight="bold"/></style:style>
 <style:style style:name="label_sub" style:family="table-cell" style:parent-style-name="Default"><style:paragraph-properties fo:margin-left="0.4cm"/><style:text-properties fo:font-style="italic" fo:color="#595959"/></style:style>
 <style:style style:name="code" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties style:text-align-source="fix"/><style:paragraph-properties fo:text-align="center"/><style:text-properties fo:font-size="8pt" fo:color="#595959"/></style:style>
 <style:style style:name="in_text" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="T0"><style:table-cell-properties fo:wrap-option="wrap"/><style:text-properties fo:font-size="8pt"/></style:style>
 <style:style style:name="in_value" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N0"/>
 <style:style style:name="in_total" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N0"><style:text-properties fo:font-weight="bold"/></style:style>
 <style:style style:name="num0" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N0"/>
 <style:style style:name="num1" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N1"/>
 <style:style style:name="num2" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N2"/>
 <style:style style:name="num3" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N3"/>
 <style:style style:name="date" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="D1"><style:text-properties fo:font-weight="bold"/></style:style>
 <style:style style:name="eval" style:family="table-cell" style:parent-style-name="EvalBad">
  {EVAL_MAPS}
 </style:style>
 <style:style style:name="ntext" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:wrap-option="no-wrap"/><style:text-properties fo:font-size="8pt"/></style:style>
 <style:style style:name="nnum" style:family="table-cell" style:parent-style-name="Default"><style:text-properties fo:font-size="8pt"/></style:style>
 <style:style style:name="note" style:family="table-cell" style:parent-style-name="Default"><style:text-properties fo:font-size="8pt" fo:font-style="italic"/></style:style>
 <style:page-layout style:name="pmLandscape"><style:page-layout-properties fo:page-width="29.7cm" fo:page-height="21cm" style:print-orientation="landscape" fo:margin-top="1cm" fo:margin-bottom="1cm" fo:margin-left="1cm" fo:margin-right="1cm" style:scale-to-X="1" style:scale-to-Y="0"/></style:page-layout>
 <style:page-layout style:name="pmPortrait"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" style:print-orientation="portrait" fo:margin-top="1cm" fo:margin-bottom="1cm" fo:margin-left="1cm" fo:margin-right="1cm" style:scale-to-X="1" style:scale-to-Y="0"/></style:page-layout>
 <style:page-layout style:name="pmAnalysis"><style:page-layout-properties fo:page-width="29.7cm" fo:page-height="21cm" style:print-orientation="landscape" fo:margin-top="1cm" fo:margin-bottom="1cm" fo:margin-left="1cm" fo:margin-right="1cm" style:scale-to-X="1" style:scale-to-Y="0"/></style:page-layout>
</office:automatic-styles>
<office:master-styles>
 <style:master-page style:name="Landscape" style:page-layout-name="pmLandscape"><style:header style:display="false"/><style:footer style:display="false"/></style:master-page>
 <style:master-page style:name="Portrait" style:page-layout-name="pmPortrait"><style:header style:display="false"/><style:footer style:display="false"/></style:master-page>
 <style:master-page style:name="Analysis" style:page-layout-name="pmAnalysis"><style:header style:display="false"/><style:footer style:display="false"/></style:master-page>
</office:master-styles>
"""


def evaluation_maps():
    """Evaluation texts in green when fine, orange in the grey zone, red otherwise."""
    from analysis_rows import NORM, LOW_RISK, GREY_ZONE
    good = [NORM, LOW_RISK, "не выше 89%"]
    maps = [(t, "EvalGood") for t in good] + [(GREY_ZONE, "EvalWarn")]
    base = f"'{L.SHEET_ANALYSIS}'.C5"
    return "".join(f'<style:map style:condition="cell-content()=&quot;{t}&quot;" style:apply-style-name="{st}" '
                   f'style:base-cell-address="{base}"/>' for t, st in maps)


def build():
    analysis, rows_of = analysis_sheet()
    report = conclusion.sheet(Sheet, c_text, c_number, c_empty)
    sheets = [report, analysis, charts_sheet(rows_of), balance_sheet(), income_sheet(), tax_sheet()]
    ns = " ".join(f'xmlns:{k}="{v}"' for k, v in NAMESPACES.items())
    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- Financial analysis template. Generated by tools/make_content.py; edit the generator. -->",
        f'<office:document {ns} office:version="1.2" '
        'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">',
        "<office:meta><dc:title>Финансовый анализ</dc:title></office:meta>",
        STYLES.replace("{EVAL_MAPS}", evaluation_maps())
        .replace("</office:automatic-styles>", conclusion.AUTOMATIC_STYLES + "</office:automatic-styles>")
        .replace("</office:master-styles>", conclusion.MASTER_PAGES + "</office:master-styles>"),
        "<office:scripts><office:script script:language=\"ooo:Basic\"><ooo:libraries>"
        '<ooo:library-embedded ooo:name="Standard"><ooo:module ooo:name="Module1"><ooo:source-code>'
        + escape(macro_source()) +
        '</ooo:source-code></ooo:module><ooo:module ooo:name="Conclusion"><ooo:source-code>'
        + escape(conclusion.macro_source()) +
        "</ooo:source-code></ooo:module></ooo:library-embedded></ooo:libraries></office:script></office:scripts>",
        "<office:body><office:spreadsheet>",
        '<table:calculation-settings table:automatic-find-labels="false" table:use-regular-expressions="false" '
        'table:use-wildcards="true"/>',
    ]
    parts += [s.xml() for s in sheets]
    parts.append("</office:spreadsheet></office:body></office:document>")
    return "\n".join(parts) + "\n", rows_of
