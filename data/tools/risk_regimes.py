"""What the tax-risk assessment reads for each regime: the accepted forms
(with their periods, years and priorities), the input rows of the template
they fill, and the element paths into the reports. The descriptors
(risk_descriptor.py) and the templates (risk_template.py) are both made from
these tables.

One column per year: every period of the descriptor has the same key, so the
program gives all documents of one year one column (C, D, E; 2019 to 2021
when all three years are there). Quarterly returns keep apart by their rows:
each quarter has a format element of its own.
"""
import descriptor as fin

DOC = "Файл/Документ"
TAXPAYER = DOC + "/СвНП/НПЮЛ"

SHEET_BALANCE = "Форма1"
SHEET_INCOME = "Форма2"     # batch mode's second CSV file is this sheet, as in the financial analysis
SHEET_TAX = "Декларации"
SHEET_CALC = "Расчет"
SHEET_SUMMARY = "Сводка"
SHEET_REFERENCE = "Ориентиры"
LISTED_SHEETS = [SHEET_BALANCE, SHEET_INCOME, SHEET_TAX]
LIST_INDEX = {name: i + 1 for i, name in enumerate(LISTED_SHEETS)}

FIRST_YEAR_COL = 3            # column C, `column_begin`
YEAR_COLS = 3                 # 2019, 2020, 2021 at most
YEARS = (2019, 2020, 2021)
ROW_NAME, ROW_INN, ROW_KPP, ROW_OKVED = 2, 3, 4, 5
ROW_YEAR = 6                  # the year of the column, from the heading in row 1
FIRST_DATA_ROW = 8            # the macro turns texts from here down into numbers
MACRO_NAME = "Module1.Main"

# Period codes: every period of a year shares the key, hence the column.
PERIODS = [("21", "I кв"), ("22", "II кв"), ("23", "III кв"), ("24", "IV кв"), ("34", "IV кв")]
PERIOD_KEY = 1
QUARTERS = ("21", "22", "23", "24")
ALL_YEARS = "1,2,3"


class Row:
    def __init__(self, key, caption, code=""):
        self.key, self.caption, self.code = key, caption, code


class Rule:
    """One `value` element: the input row it fills and where in the report the value is."""

    def __init__(self, key, path, attr, sum_filter=None):
        self.key, self.path, self.attr, self.sum_filter = key, path, attr, sum_filter


class Format:
    def __init__(self, knd, note, periods, years, priority, versions, rules, taxpayer_sheet):
        self.knd, self.note, self.periods, self.years = knd, note, periods, years
        self.priority, self.versions, self.rules = priority, versions, rules
        self.taxpayer_sheet = taxpayer_sheet


# --- input rows ---------------------------------------------------------------

BALANCE_ROWS = [Row("Б.КНД", "Бухгалтерская отчетность: код формы (есть отчет)", "КНД"),
                Row("Б.1150", "Основные средства на отчетную дату, тыс. руб.", "1150"),
                Row("Б.1600", "Баланс (актив) на отчетную дату, тыс. руб.", "1600")]

INCOME_LINES = [("2110", "Выручка"), ("2120", "Себестоимость продаж"), ("2210", "Коммерческие расходы"),
                ("2220", "Управленческие расходы"), ("2200", "Прибыль (убыток) от продаж"),
                ("2300", "Прибыль (убыток) до налогообложения"), ("2410", "Налог на прибыль (доходы)"),
                ("2400", "Чистая прибыль (убыток)")]
# Lines a report may leave out and the template then sums (simplified statements).
INCOME_SUBTOTALS = {"2200": (["2110"], ["2120", "2210", "2220"]), "2300": (["2400", "2410"], [])}
INCOME_BLOCKS = [("СумОтч", "За отчетный год, тыс. руб."), ("СумПред", "За предыдущий год, тыс. руб.")]


def income_key(code, attr):
    return f"Ф2.{code}" + (".пред" if attr == "СумПред" else "")


INCOME_ROWS = []
for _attr, _title in INCOME_BLOCKS:
    INCOME_ROWS.append(Row(None, _title))        # a block title
    INCOME_ROWS += [Row(income_key(code, _attr), caption, code) for code, caption in INCOME_LINES]


def vat_rows():
    rows = []
    for n, q in enumerate(QUARTERS, start=1):
        rows += [Row(None, f"НДС за {n} квартал, руб."),
                 Row(f"НДС{n}.КНД", "Код формы (есть декларация)", "КНД"),
                 Row(f"НДС{n}.118", "Общая сумма НДС с восстановленными суммами", "118"),
                 Row(f"НДС{n}.190", "Общая сумма НДС к вычету", "190"),
                 Row(f"НДС{n}.200", "НДС к уплате (к возмещению)", "200")]
    return rows


PROFIT_ROWS = [Row(None, "Налог на прибыль за год, руб."),
               Row("П.КНД", "Код формы (есть декларация)", "КНД"),
               Row("П.010", "Доходы от реализации", "010"), Row("П.020", "Внереализационные доходы", "020"),
               Row("П.030", "Расходы, уменьшающие доходы от реализации", "030"),
               Row("П.040", "Внереализационные расходы", "040"), Row("П.060", "Прибыль (убыток)", "060"),
               Row("П.180", "Сумма исчисленного налога", "180")]
PROPERTY_ROWS = [Row(None, "Налог на имущество организаций за год, руб."),
                 Row("ИМ.КНД", "Код формы (есть декларация)", "КНД"),
                 Row("ИМ.НАЛ", "Исчисленный налог (сумма по объектам)", "")]
LAND_ROWS = [Row(None, "Земельный налог за год, руб."),
             Row("ЗЕМ.КНД", "Код формы (есть декларация)", "КНД"),
             Row("ЗЕМ.НАЛ", "Исчисленный налог (сумма по ОКТМО)", "")]
TRANSPORT_MUNICIPALITIES = 3
TRANSPORT_ROWS = [Row(None, "Транспортный налог за год, руб."),
                  Row("ТР.КНД", "Код формы (есть декларация)", "КНД")] + \
                 [Row(f"ТР.НАЛ{i}", f"Исчисленный налог, {i}-е муниципальное образование (ОКТМО)", "")
                  for i in range(1, TRANSPORT_MUNICIPALITIES + 1)]
WAGE_ROWS = [Row(None, "Оплата труда"),
             Row("2НДФЛ.КНД", "Справки 2-НДФЛ: код формы (есть справки)", "КНД"),
             Row("2НДФЛ.2000", "Доход с кодом 2000 (оплата труда) по всем справкам, руб.", "2000"),
             Row("ЧИС.КНД", "Сведения о среднесписочной численности: код формы", "КНД"),
             Row("ЧИС.ЧЕЛ", "Среднесписочная численность, чел.", "")]
USN_ROWS = [Row(None, "Налог по УСН за год, руб."),
            Row("УСН.КНД", "Код формы (есть декларация)", "КНД"),
            Row("УСН.ОБЪЕКТ", "Объект налогообложения (1 доходы, 2 доходы минус расходы)", ""),
            Row("УСН1.ДОХ", "Объект «доходы»: доходы за год", "113"),
            Row("УСН1.НАЛ", "Объект «доходы»: исчисленный налог", "133"),
            Row("УСН1.УМЕН", "Объект «доходы»: уменьшение налога (взносы)", "143"),
            Row("УСН2.ДОХ", "Объект «доходы минус расходы»: доходы за год", "213"),
            Row("УСН2.РАСХ", "Объект «доходы минус расходы»: расходы за год", "223"),
            Row("УСН2.НАЛ", "Объект «доходы минус расходы»: исчисленный налог", "273"),
            Row("УСН2.МИН", "Объект «доходы минус расходы»: минимальный налог", "280")]


def envd_rows():
    rows = []
    for n, q in enumerate(QUARTERS, start=1):
        rows += [Row(None, f"ЕНВД за {n} квартал"),
                 Row(f"ЕНВД{n}.КНД", "Код формы (есть декларация)", "КНД"),
                 Row(f"ЕНВД{n}.НАЛ", "Сумма налога к уплате, руб.", "040"),
                 Row(f"ЕНВД{n}.ФП1", "Физический показатель, 1-й месяц", "090"),
                 Row(f"ЕНВД{n}.ФП2", "Физический показатель, 2-й месяц", "090"),
                 Row(f"ЕНВД{n}.ФП3", "Физический показатель, 3-й месяц", "090")]
    return rows


# --- formats ------------------------------------------------------------------

STATEMENT_NOTE = "Бухгалтерская (финансовая) отчетность"
SIMPLIFIED_NOTE = "Бухгалтерская (финансовая) отчетность (упрощенная)"


def statement_rules():
    """One rule set for every full-set version of 2019 to 2021: a path that a
    version lacks (ПрибУб before 5.08, ФинРез from it) selects nothing and the
    program skips it, so both spellings go into one format element."""
    rules = [Rule("Б.КНД", DOC, "КНД")]
    balance = fin.full_set_balance_paths("КапРез")
    rules += [Rule("Б.1150", balance["1150"], "СумОтч"), Rule("Б.1600", balance["1600"], "СумОтч")]
    for statement, tax in (("ПрибУб", "ТекНалПриб"), ("ФинРез", "НалПриб")):
        paths = fin.full_set_income_paths(statement, tax)
        for attr, _ in INCOME_BLOCKS:
            rules += [Rule(income_key(code, attr), paths[code], attr) for code, _ in INCOME_LINES]
    return rules


def simplified_statement_rules():
    rules = [Rule("Б.КНД", DOC, "КНД"),
             Rule("Б.1150", fin.SIMPLIFIED_BALANCE_PATHS["1150"], "СумОтч"),
             Rule("Б.1600", fin.SIMPLIFIED_BALANCE_PATHS["1600"], "СумОтч")]
    for attr, _ in INCOME_BLOCKS:
        for code, _ in INCOME_LINES:
            if code in fin.SIMPLIFIED_INCOME_PATHS:
                rules.append(Rule(income_key(code, attr), fin.SIMPLIFIED_INCOME_PATHS[code], attr))
    return rules


def statement_formats(full_priority, simplified_priority):
    return [Format("0710099", STATEMENT_NOTE, "34", ALL_YEARS, full_priority, ["5.07", "5.08"],
                   statement_rules(), SHEET_BALANCE),
            Format("0710096", SIMPLIFIED_NOTE, "34", ALL_YEARS, simplified_priority, ["5.03"],
                   simplified_statement_rules(), SHEET_BALANCE)]


def profit_format():
    path = fin.PROFIT_TAX_PATH
    rules = [Rule("П.КНД", DOC, "КНД"), Rule("П.010", path, "ДохРеал"), Rule("П.020", path, "ДохВнереал"),
             Rule("П.030", path, "РасхУмРеал"), Rule("П.040", path, "РасхВнереал"),
             Rule("П.060", path, "ПрибУб"), Rule("П.180", path, "НалИсчисл")]
    # Only the annual return: the quarterly ones repeat its figures cumulatively.
    return Format("1151006", "Декларация по налогу на прибыль", "34", ALL_YEARS, "2,2,2", ["5.07", "5.08"],
                  rules, SHEET_TAX)


def vat_formats():
    out = []
    for n, q in enumerate(QUARTERS, start=1):
        rules = [Rule(f"НДС{n}.КНД", DOC, "КНД"),
                 Rule(f"НДС{n}.118", *fin.VAT_PATHS["НалВосстОбщ"]),
                 Rule(f"НДС{n}.190", *fin.VAT_PATHS["НалВычОбщ"]),
                 Rule(f"НДС{n}.200", *fin.VAT_PATHS["НалПУ164"])]
        # The check of indispensable reports looks at the form code and year
        # only, so one quarter stands for the return of the year: the fourth.
        priority = "2,2,2" if q == "24" else "1,1,1"
        out.append(Format("1151001", "Декларация по НДС", q, ALL_YEARS, priority, ["5.06", "5.07"], rules,
                          SHEET_TAX))
    return out


def property_format():
    # The tax-summation recipe: СумНалИсчисл summed over every РасчНал of the return.
    path = "/Файл/Документ/ИмущНД/СумНалПУ/РасОбДеятРФ/РасОб/РасчНал"
    return Format("1152026", "Декларация по налогу на имущество организаций", "34", ALL_YEARS, "1,1,1",
                  ["5.05"], [Rule("ИМ.КНД", DOC, "КНД"), Rule("ИМ.НАЛ", path, "СумНалИсчисл", "")], SHEET_TAX)


def land_format():
    # Organisations filed land-tax returns up to the year 2019 (abolished from 2020).
    path = "/Файл/Документ/ЗемНалНД/СумПУ"
    return Format("1153005", "Декларация по земельному налогу", "34", "3", "1", ["5.04"],
                  [Rule("ЗЕМ.КНД", DOC, "КНД"), Rule("ЗЕМ.НАЛ", path, "НалИсчисл", "")], SHEET_TAX)


def transport_format():
    # Organisations filed transport-tax returns up to the year 2019, like land tax.
    # The summation recipe of other paths adds up the amount payable after the
    # advance payments (НалПУ), not the tax of the year, so the calculated tax
    # of the first municipalities is taken one by one (the template adds them).
    path = DOC + "/ТрНалНД/СумНалПУ/СумПУ"
    rules = [Rule("ТР.КНД", DOC, "КНД")]
    rules += [Rule(f"ТР.НАЛ{i}", f"{path}[{i}]", "НалИсчисл") for i in range(1, TRANSPORT_MUNICIPALITIES + 1)]
    return Format("1152004", "Декларация по транспортному налогу", "34", "3", "1", ["5.05"], rules, SHEET_TAX)


def wage_formats():
    # Annual 2-НДФЛ certificates exist up to 2020 (from 2021 they are part of
    # 6-НДФЛ); the headcount report up to 2020 as well. Several files of one
    # year (head office and branches) are merged into one document by intake.
    ndfl = Format("1151078", "Справки о доходах физических лиц (2-НДФЛ)", "34", "2,3", "1,1", ["5.05"],
                  [Rule("2НДФЛ.КНД", DOC, "КНД"),
                   Rule("2НДФЛ.2000", "Файл/Документ/СведДох/ДохВыч/СвСумДох", "СумДоход", "kod_dohod='2000'")],
                  SHEET_TAX)
    headcount = Format("1110018", "Сведения о среднесписочной численности работников", "34", "2,3", "1,1",
                       ["5.01"], [Rule("ЧИС.КНД", DOC + "/ОписПерСвед", "КНД"),
                                  Rule("ЧИС.ЧЕЛ", DOC + "/СодПерСвед", "КолЧел")], SHEET_TAX)
    return [ndfl, headcount]


def usn_format():
    u = DOC + "/УСН"
    rules = [Rule("УСН.КНД", DOC, "КНД"), Rule("УСН.ОБЪЕКТ", u, "ОбНал"),
             Rule("УСН1.ДОХ", u + "/РасчНал1/Доход", "СумЗаНалПер"),
             Rule("УСН1.НАЛ", u + "/РасчНал1/Исчисл", "СумЗаНалПер"),
             Rule("УСН1.УМЕН", u + "/РасчНал1/УменНал", "СумЗаНалПер"),
             Rule("УСН2.ДОХ", u + "/РасчНал2/Доход", "СумЗаНалПер"),
             Rule("УСН2.РАСХ", u + "/РасчНал2/Расход", "СумЗаНалПер"),
             Rule("УСН2.НАЛ", u + "/РасчНал2/Исчисл", "СумЗаНалПер"),
             Rule("УСН2.МИН", u + "/РасчНал2", "ИсчислМин")]
    return Format("1152017", "Декларация по налогу, уплачиваемому в связи с применением УСН", "34", ALL_YEARS,
                  "2,2,2", ["5.07"], rules, SHEET_TAX)


def envd_formats():
    out = []
    e = DOC + "/ЕНВД"
    for n, q in enumerate(QUARTERS, start=1):
        rules = [Rule(f"ЕНВД{n}.КНД", DOC, "КНД"), Rule(f"ЕНВД{n}.НАЛ", e + "/СумНалПУ", "НалПУ")]
        rules += [Rule(f"ЕНВД{n}.ФП{m}", e + "/РасчНалВД/РасчНалВДАдр", f"ФизПокМес{m}") for m in (1, 2, 3)]
        # The regime ended on 1 January 2021: returns of 2019 and 2020 only.
        out.append(Format("1152016", "Декларация по ЕНВД", q, "2,3", "2,2" if q == "24" else "1,1", ["5.06"],
                          rules, SHEET_TAX))
    return out


class Regime:
    def __init__(self, key, suffix, title, template, formats, tax_rows):
        self.key, self.suffix, self.title, self.template = key, suffix, title, template
        self.formats = formats
        self.rows = {SHEET_BALANCE: BALANCE_ROWS, SHEET_INCOME: INCOME_ROWS, SHEET_TAX: tax_rows}

    def row_of(self):
        """input key -> (sheet, row number)"""
        out = {}
        for sheet, rows in self.rows.items():
            for i, r in enumerate(rows):
                if r.key:
                    out[r.key] = (sheet, FIRST_DATA_ROW + i)
        return out


GENERAL = Regime("orn", "_orn", "Общий режим налогообложения", "RiskGeneral.fods",
                 statement_formats("2,2,2", "1,1,1") + [profit_format()] + vat_formats() +
                 [property_format(), land_format(), transport_format()] + wage_formats(),
                 PROFIT_ROWS + vat_rows() + PROPERTY_ROWS + LAND_ROWS + TRANSPORT_ROWS + WAGE_ROWS)
SIMPLIFIED = Regime("usn", "_usn", "Упрощенная система налогообложения (УСН)", "RiskSimplified.fods",
                    [usn_format()] + statement_formats("1,1,1", "1,1,1") + [property_format(), land_format(), transport_format()] +
                    wage_formats(),
                    USN_ROWS + PROPERTY_ROWS + LAND_ROWS + TRANSPORT_ROWS + WAGE_ROWS)
IMPUTED = Regime("envd", "_envd", "Единый налог на вмененный доход (ЕНВД)", "RiskImputed.fods",
                 envd_formats() + statement_formats("1,1,1", "1,1,1") + [property_format(), land_format(), transport_format()] +
                 wage_formats(),
                 envd_rows() + PROPERTY_ROWS + LAND_ROWS + TRANSPORT_ROWS + WAGE_ROWS)
REGIMES = (GENERAL, SIMPLIFIED, IMPUTED)
