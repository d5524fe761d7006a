"""Writes the three templates of the tax-risk assessment (flat ODF spreadsheets
with a Basic macro), one per regime, from risk_regimes.py.

Sheets: "Сводка" (each public criterion per year: value, threshold, verdict),
"Расчет" (the figures of each year, fetched from the input sheets, and the
indicators computed from them), "Ориентиры" (the reference figures the user
fills in, the special-regime limits and the thresholds), and the input sheets
"Форма1", "Форма2", "Декларации" that the program fills, one column per year.

The input columns are in the order the program assigned them; row 6 of each
input sheet reads the year back from the heading the program wrote into row
1, and "Расчет" looks each year up there. A year without reports has no
column, and every value of it reads as empty.
"""
from xml.sax.saxutils import escape

import risk_regimes as R
import template as T
from layout import col_letter

YEAR_LETTERS = [col_letter(R.FIRST_YEAR_COL + i) for i in range(R.YEAR_COLS)]   # C, D, E
FIRST_IN, LAST_IN = YEAR_LETTERS[0], YEAR_LETTERS[-1]

NOT_ASSESSED = "не оценивается: "
NO_REPORT = NOT_ASSESSED + "нет отчета"
NO_REFERENCE = NOT_ASSESSED + "нет ориентира"
ZERO_BASE = NOT_ASSESSED + "нулевая база"
NOT_IN_REPORTS = NOT_ASSESSED + "по отчетности не определяется"
RISK, NO_RISK = "риск", "нет риска"

# --- the reference sheet ----------------------------------------------------------

REF_SECTION_CELL = "C4"
REF_REGION_CELL = "C5"
REF_MARGIN_CELL = "C6"
INDUSTRY_FIRST_ROW = 10
INDUSTRY_SECTIONS = [
    ("Всего", "Всего по экономике"),
    ("A", "Сельское, лесное хозяйство, охота, рыболовство и рыбоводство"),
    ("B", "Добыча полезных ископаемых"), ("C", "Обрабатывающие производства"),
    ("D", "Обеспечение электрической энергией, газом и паром; кондиционирование воздуха"),
    ("E", "Водоснабжение; водоотведение, сбор и утилизация отходов, ликвидация загрязнений"),
    ("F", "Строительство"), ("G", "Торговля оптовая и розничная; ремонт автотранспортных средств и мотоциклов"),
    ("H", "Транспортировка и хранение"), ("I", "Деятельность гостиниц и предприятий общественного питания"),
    ("J", "Деятельность в области информации и связи"), ("K", "Деятельность финансовая и страховая"),
    ("L", "Деятельность по операциям с недвижимым имуществом"),
    ("M", "Деятельность профессиональная, научная и техническая"),
    ("N", "Деятельность административная и сопутствующие дополнительные услуги"), ("P", "Образование"),
    ("Q", "Деятельность в области здравоохранения и социальных услуг"),
    ("R", "Деятельность в области культуры, спорта, организации досуга и развлечений"),
    ("S", "Предоставление прочих видов услуг"),
]
INDUSTRY_LAST_ROW = INDUSTRY_FIRST_ROW + len(INDUSTRY_SECTIONS) - 1
# Columns of the industry table: burden, return on sales, return on assets; three years each.
INDUSTRY_COLS = {"burden": 3, "sales": 6, "assets": 9}
REGION_TITLE_ROW = INDUSTRY_LAST_ROW + 3
REGION_FIRST_ROW = REGION_TITLE_ROW + 3
REGION_ROWS = 15
REGION_LAST_ROW = REGION_FIRST_ROW + REGION_ROWS - 1
REGION_COLS = {"wage": 3, "vat": 6}
LIMITS_TITLE_ROW = REGION_LAST_ROW + 2
LIMITS = [
    # key, caption, 2019, 2020, 2021, source
    ("usn_income", "УСН: доходы за год, руб. (п. 4 ст. 346.13 НК РФ)", 150000000, 150000000, 150000000,
     "не индексировались в 2019–2021 гг.; в 2021 г. доходы от 150 до 200 млн руб. допускались при "
     "повышенных ставках (закон от 31.07.2020 № 266-ФЗ)"),
    ("usn_headcount", "УСН: средняя численность работников, чел. (пп. 15 п. 3 ст. 346.12)", 100, 100, 100,
     "в 2021 г. от 101 до 130 чел. — при повышенных ставках"),
    ("usn_assets", "УСН: остаточная стоимость основных средств, руб. (пп. 16 п. 3 ст. 346.12)",
     150000000, 150000000, 150000000, "сравнивается с основными средствами по балансу (строка 1150)"),
    ("envd_area", "ЕНВД: площадь торгового зала (зала обслуживания посетителей), м² (ст. 346.26)", 150, 150,
     None, "для перевозок — 20 транспортных средств: введите 20; ЕНВД применялся по 31.12.2020"),
    ("envd_headcount", "ЕНВД: средняя численность работников, чел. (ст. 346.26)", 100, 100, None,
     "ЕНВД применялся по 31.12.2020"),
]
LIMITS_FIRST_ROW = LIMITS_TITLE_ROW + 2
LIMIT_ROW = {key: LIMITS_FIRST_ROW + i for i, (key, *_rest) in enumerate(LIMITS)}
FIXED_TITLE_ROW = LIMITS_FIRST_ROW + len(LIMITS) + 1
FIXED = [("vat_share", "Доля вычетов по НДС за 12 месяцев, % (критерий 3)", 89),
         ("profit_gap", "Отклонение рентабельности вниз от отраслевой, % (критерий 11)", 10),
         ("ip_expenses", "Доля профессиональных вычетов ИП в доходах, % (критерий 7)", 83)]
FIXED_ROW = {key: FIXED_TITLE_ROW + 1 + i for i, (key, *_rest) in enumerate(FIXED)}
OKVED_TITLE_ROW = FIXED_TITLE_ROW + len(FIXED) + 2
# First ОКВЭД-2 class of each section (classes 01 to 99).
OKVED_CLASSES = [(1, "A"), (5, "B"), (10, "C"), (35, "D"), (36, "E"), (41, "F"), (45, "G"), (49, "H"),
                 (55, "I"), (58, "J"), (64, "K"), (68, "L"), (69, "M"), (77, "N"), (84, "O"), (85, "P"),
                 (86, "Q"), (90, "R"), (94, "S"), (97, "T"), (99, "U")]
OKVED_FIRST_ROW = OKVED_TITLE_ROW + 1

SOURCE_INDUSTRY = ("Источник: приложения 3 («Налоговая нагрузка по видам экономической деятельности») и 4 "
                   "(«Рентабельность проданных товаров … и рентабельность активов организаций по видам "
                   "экономической деятельности») к приказу ФНС России от 30.05.2007 № ММ-3-06/333@, сайт ФНС, "
                   "раздел о Концепции планирования выездных налоговых проверок; обновляются ежегодно до 5 мая. "
                   "Берите все три года из одной редакции. Значения в процентах.")
SOURCE_REGION = ("Источник: среднемесячная начисленная заработная плата по субъекту РФ и виду деятельности — "
                 "данные территориального органа Росстата; средняя доля вычетов по НДС по субъекту РФ — "
                 "статистическая отчетность ФНС 1-НДС (строка 210.2 ÷ строка 110.2), за IV квартал года. "
                 "Впишите строку своего региона: код (две цифры), название и значения.")


def ref_cell(letter, row):
    return f"[$'{R.SHEET_REFERENCE}'.${letter}${row}]"


def year_letter_of_table(first_col, year):
    return col_letter(first_col + R.YEARS.index(year))


def table_lookup(key_cell, first_row, last_row, col_letter_):
    """The value of the table row whose column A equals key_cell, or "" when
    there is no such row or its cell is empty."""
    keys = f"[$'{R.SHEET_REFERENCE}'.$A${first_row}:.$A${last_row}]"
    vals = f"[$'{R.SHEET_REFERENCE}'.${col_letter_}${first_row}:.${col_letter_}${last_row}]"
    pos = f"MATCH({key_cell};{keys};0)"
    return f'IFERROR(IF(COUNT(INDEX({vals};{pos};1))=0;"";INDEX({vals};{pos};1));"")'


def industry(kind, year):
    return table_lookup(ref_cell("C", 4), INDUSTRY_FIRST_ROW, INDUSTRY_LAST_ROW,
                        year_letter_of_table(INDUSTRY_COLS[kind], year))


def region(kind, year):
    """The region's figure; its code may have been typed as a number or as text."""
    code = ref_cell("C", 5)
    keys = f"[$'{R.SHEET_REFERENCE}'.$A${REGION_FIRST_ROW}:.$A${REGION_LAST_ROW}]"
    col = year_letter_of_table(REGION_COLS[kind], year)
    vals = f"[$'{R.SHEET_REFERENCE}'.${col}${REGION_FIRST_ROW}:.${col}${REGION_LAST_ROW}]"
    pos = f'IFERROR(MATCH(TEXT({code};"@");{keys};0);MATCH(VALUE({code});{keys};0))'
    return f'IFERROR(IF(COUNT(INDEX({vals};{pos};1))=0;"";INDEX({vals};{pos};1));"")'


def limit(key, year):
    cell = ref_cell(year_letter_of_table(3, year), LIMIT_ROW[key])
    return f'IF(COUNT({cell})=0;"";{cell})'


def transport(n, k, L):
    return "+".join(n(k, L, f"ТР.НАЛ{i}") for i in range(1, R.TRANSPORT_MUNICIPALITIES + 1))


def fixed(key):
    return ref_cell("C", FIXED_ROW[key])


def taxpayer_cell(row):
    """The first non-empty taxpayer text of the statements' or the declarations' columns."""
    f = '""'
    for sheet in reversed([R.SHEET_BALANCE, R.SHEET_TAX]):
        for letter in reversed(YEAR_LETTERS):
            c = f"[$'{sheet}'.${letter}${row}]"
            f = f"IF(LEN({c})>0;{c};{f})"
    return f


def reference_sheet():
    widths = ["co_ncode", "co_nname"] + ["co_value"] * 9 + ["co_ntext"]
    s = T.Sheet(R.SHEET_REFERENCE, widths, "Landscape")
    s.put(1, 1, T.c_text("ОРИЕНТИРЫ ДЛЯ САМООЦЕНКИ НАЛОГОВЫХ РИСКОВ", "title"))
    s.put(2, 1, T.c_text("Ячейки с желтым фоном заполняет пользователь. Пустая ячейка значит, что ориентира нет: "
                         "критерий получает вывод «не оценивается: нет ориентира». Вписывайте только "
                         "опубликованные значения из указанного источника.", "note"))
    s.put(4, 1, T.c_text("Раздел ОКВЭД-2", "label"))
    s.put(4, 2, T.c_text("налогоплательщика (по коду ОКВЭД2 из бухгалтерской отчетности; можно вписать букву)",
                         "label"))
    okved = taxpayer_cell(R.ROW_OKVED)
    classes = f"[$'{R.SHEET_REFERENCE}'.$A${OKVED_FIRST_ROW}:.$A${OKVED_FIRST_ROW + len(OKVED_CLASSES) - 1}]"
    sections = f"[$'{R.SHEET_REFERENCE}'.$B${OKVED_FIRST_ROW}:.$B${OKVED_FIRST_ROW + len(OKVED_CLASSES) - 1}]"
    s.put(4, 3, T.c_formula(f'IFERROR(LOOKUP(VALUE(LEFT({okved};2));{classes};{sections});"")', "ref_in_text"))
    s.put(5, 1, T.c_text("Регион", "label"))
    s.put(5, 2, T.c_text("код субъекта РФ (первые две цифры ИНН; можно вписать свой)", "label"))
    s.put(5, 3, T.c_formula(f"LEFT({taxpayer_cell(R.ROW_INN)};2)", "ref_in_text"))
    s.put(6, 1, T.c_text("Запас", "label"))
    s.put(6, 2, T.c_text("приближения к пределу спецрежима, % (критерий 6)", "label"))
    s.put(6, 3, T.c_number(5, "ref_in"))
    s.put(6, 4, T.c_text("«Приближение» как 5 % до предела — распространенное толкование, в тексте критерия "
                         "не подтверждено. Измените при необходимости.", "note"))

    s.put(INDUSTRY_FIRST_ROW - 3, 1, T.c_text("Отраслевые ориентиры (критерии 1 и 11), %", "section_plain"))
    s.put(INDUSTRY_FIRST_ROW - 2, 1, T.c_text(SOURCE_INDUSTRY, "note"))
    heads = ["Раздел", "Наименование"] + [f"{t} {y}" for t in ("Нагрузка", "Рент. продаж", "Рент. активов")
                                          for y in R.YEARS]
    for i, h in enumerate(heads):
        s.put(INDUSTRY_FIRST_ROW - 1, 1 + i, T.c_text(h, "colhead"))
    for i, (letter, name) in enumerate(INDUSTRY_SECTIONS):
        r = INDUSTRY_FIRST_ROW + i
        s.put(r, 1, T.c_text(letter, "code"))
        s.put(r, 2, T.c_text(name, "label"))
        for c in range(3, 12):
            s.put(r, c, T.c_empty("ref_in"))

    s.put(REGION_TITLE_ROW, 1, T.c_text("Региональные ориентиры (критерии 5 и 3а)", "section_plain"))
    s.put(REGION_TITLE_ROW + 1, 1, T.c_text(SOURCE_REGION, "note"))
    heads = ["Код", "Субъект РФ"] + [f"Зарплата {y}, руб." for y in R.YEARS] + \
            [f"Вычеты НДС {y}, %" for y in R.YEARS]
    for i, h in enumerate(heads):
        s.put(REGION_FIRST_ROW - 1, 1 + i, T.c_text(h, "colhead"))
    for r in range(REGION_FIRST_ROW, REGION_LAST_ROW + 1):
        s.put(r, 1, T.c_empty("ref_in_text"))
        s.put(r, 2, T.c_empty("ref_in_text"))
        for c in range(3, 9):
            s.put(r, c, T.c_empty("ref_in"))

    s.put(LIMITS_TITLE_ROW, 1, T.c_text("Пределы специальных налоговых режимов (критерий 6)", "section_plain"))
    for i, h in enumerate(["", "Показатель"] + [str(y) for y in R.YEARS] + ["Примечание"]):
        if h:
            s.put(LIMITS_TITLE_ROW + 1, 1 + i, T.c_text(h, "colhead"))
    for key, caption, *values, note in LIMITS:
        r = LIMIT_ROW[key]
        s.put(r, 2, T.c_text(caption, "label"))
        for i, v in enumerate(values):
            s.put(r, 3 + i, T.c_number(v, "ref_fixed") if v is not None else T.c_empty("ref_fixed"))
        s.put(r, 6, T.c_text(note, "note"))

    s.put(FIXED_TITLE_ROW, 1, T.c_text("Пороги, установленные самими критериями", "section_plain"))
    for key, caption, v in FIXED:
        s.put(FIXED_ROW[key], 2, T.c_text(caption, "label"))
        s.put(FIXED_ROW[key], 3, T.c_number(v, "ref_fixed"))

    s.put(OKVED_TITLE_ROW, 1, T.c_text("Классы ОКВЭД-2 по разделам (для определения раздела по коду)",
                                       "section_plain"))
    for i, (first_class, letter) in enumerate(OKVED_CLASSES):
        s.put(OKVED_FIRST_ROW + i, 1, T.c_number(first_class, "nnum"))
        s.put(OKVED_FIRST_ROW + i, 2, T.c_text(letter, "label"))
    return s


# --- input sheets --------------------------------------------------------------------

def input_sheet(name, title, rows):
    s = T.Sheet(name, ["co_label", "co_code"] + ["co_value"] * R.YEAR_COLS, "Portrait")
    s.put(1, 1, T.c_text(title, "title"))
    for letter_i in range(R.YEAR_COLS):
        s.put(1, R.FIRST_YEAR_COL + letter_i, T.c_empty("head"))
    s.row_styles[1] = "ro_head"
    for r, caption in ((R.ROW_NAME, "Наименование"), (R.ROW_INN, "ИНН"), (R.ROW_KPP, "КПП"),
                       (R.ROW_OKVED, "ОКВЭД2")):
        s.put(r, 1, T.c_text(caption, "label"))
        for j in range(R.YEAR_COLS):
            s.put(r, R.FIRST_YEAR_COL + j, T.c_empty("in_text"))
    s.put(R.ROW_YEAR, 1, T.c_text("Год", "label_total"))
    for letter in YEAR_LETTERS:
        s.put(R.ROW_YEAR, R.FIRST_YEAR_COL + YEAR_LETTERS.index(letter),
              T.c_formula(f'IF(LEN([.{letter}1])<4;"";VALUE(LEFT([.{letter}1];4)))', "in_year"))
    keys = {row.key: R.FIRST_DATA_ROW + i for i, row in enumerate(rows) if row.key}
    for i, row in enumerate(rows):
        r = R.FIRST_DATA_ROW + i
        if not row.key:
            s.put(r, 1, T.c_text(row.caption, "section"))
            continue
        s.put(r, 1, T.c_text(row.caption, "label"))
        s.put(r, 2, T.c_text(row.code, "code"))
        subtotal = None
        if row.key.startswith("Ф2."):
            code = row.code
            suffix = row.key[len("Ф2.") + len(code):]
            if code in R.INCOME_SUBTOTALS:
                plus, minus = R.INCOME_SUBTOTALS[code]
                subtotal = ([keys[f"Ф2.{c}{suffix}"] for c in plus], [keys[f"Ф2.{c}{suffix}"] for c in minus])
        for letter in YEAR_LETTERS:
            col = R.FIRST_YEAR_COL + YEAR_LETTERS.index(letter)
            if subtotal:
                f = "+".join(f"[.{letter}{p}]" for p in subtotal[0]) + "".join(f"-[.{letter}{m}]" for m in subtotal[1])
                # A subtotal the report did not state; empty while no statement is there.
                revenue = keys["Ф2.2110" + suffix]
                s.put(r, col, T.c_formula(f'IF(COUNT([.{letter}{revenue}])=0;"";{f})', "in_total"))
            else:
                s.put(r, col, T.c_empty("in_value"))
    return s


# --- the calculation sheet -------------------------------------------------------------

class Calc:
    """Rows of "Расчет": each a caption and a formula per year column."""

    FIRST_ROW = 6

    def __init__(self, regime):
        self.regime = regime
        self.sheet = T.Sheet(R.SHEET_CALC, ["co_alabel", "co_acode"] + ["co_value"] * 3, "Portrait")
        self.row = {}
        self.next = self.FIRST_ROW
        s = self.sheet
        s.put(1, 1, T.c_text(f"РАСЧЕТ ПОКАЗАТЕЛЕЙ ПО ГОДАМ — {regime.title}", "title"))
        s.put(3, 1, T.c_text("Год", "label_total"))
        s.put(4, 1, T.c_text("Столбец года на листах отчетов (0 — отчетов за год нет)", "label"))
        for i, y in enumerate(R.YEARS):
            letter = YEAR_LETTERS[i]
            s.put(3, 3 + i, T.c_number(y, "in_year"))
            years = f"[$'{R.SHEET_TAX}'.${FIRST_IN}${R.ROW_YEAR}:.${LAST_IN}${R.ROW_YEAR}]"
            s.put(4, 3 + i, T.c_formula(f"IFERROR(MATCH([.{letter}$3];{years};0);0)", "nnum"))

    def section(self, title):
        self.sheet.put(self.next, 1, T.c_text(title, "section"))
        self.next += 1

    def add(self, key, caption, formula_of_letter, style="num2"):
        r = self.next
        self.row[key] = r
        self.sheet.put(r, 1, T.c_text(caption, "label"))
        self.sheet.put(r, 2, T.c_text(key, "code"))
        for i in range(3):
            letter = YEAR_LETTERS[i]
            self.sheet.put(r, 3 + i, T.c_formula(formula_of_letter(letter, R.YEARS[i]), style))
        self.next += 1

    def fetch_all(self):
        row_of = self.regime.row_of()
        for sheet, rows in self.regime.rows.items():
            self.section(f"Из листа «{sheet}»")
            for row in rows:
                if not row.key:
                    continue
                _, r = row_of[row.key]
                rng = f"[$'{sheet}'.${FIRST_IN}${r}:.${LAST_IN}${r}]"
                self.add(row.key, row.caption,
                         lambda L, y, rng=rng: (f'IF([.{L}$4]=0;"";IF(COUNT(INDEX({rng};1;[.{L}$4]))=0;"";'
                                                f'INDEX({rng};1;[.{L}$4])))'), "num0")

    def ref(self, key, letter):
        return f"[.{letter}{self.row[key]}]"


# --- criteria ------------------------------------------------------------------------

class Criterion:
    """One summary row. Each formula argument is a function (calc ref, letter, year) -> formula text:
    na -> a reason text formula or '""' (assessable); missing -> condition that a report is missing;
    zero -> condition that the base is zero; value; threshold (may be '""'); risk(v, t) -> condition."""

    def __init__(self, code, title, unit, method, na=None, missing=None, zero=None, value=None,
                 threshold=None, risk=None):
        self.code, self.title, self.unit, self.method = code, title, unit, method
        self.na, self.missing, self.zero = na, missing, zero
        self.value, self.threshold, self.risk = value, threshold, risk


def fixed_reason(text):
    return lambda k, L, y: f'"{text}"'


def has(k, L, *keys):
    return "AND(" + ";".join(f"ISNUMBER({k(key, L)})" for key in keys) + ")"


def n(k, L, key):
    return f"N({k(key, L)})"


def statement_criteria():
    expenses = lambda k, L, prev="": f"({n(k, L, 'Ф2.2120' + prev)}+{n(k, L, 'Ф2.2210' + prev)}+{n(k, L, 'Ф2.2220' + prev)})"
    statement_missing = lambda k, L, y: f"NOT({has(k, L, 'Б.КНД')})"
    k2 = Criterion(
        "К2", "2. Убыток по бухгалтерской отчетности два года подряд и более", "тыс. руб.",
        "Прибыль (убыток) до налогообложения, строка 2300 (в упрощенной отчетности — 2400 + 2410) за год и за "
        "предыдущий год (из той же отчетности); риск — убыток в обоих.",
        missing=statement_missing, zero=lambda k, L, y: "FALSE()",
        value=lambda k, L, y: n(k, L, "Ф2.2300"), threshold=lambda k, L, y: "0",
        risk=lambda v, t, k, L, y: f"AND({n(k, L, 'Ф2.2300')}<0;{n(k, L, 'Ф2.2300.пред')}<0)")
    k4 = Criterion(
        "К4", "4. Темп роста расходов опережает темп роста доходов", "п. п.",
        "(2120+2210+2220) за год ÷ то же за предыдущий год - 2110 за год ÷ 2110 за предыдущий год, в "
        "процентных пунктах; риск — больше 0.",
        missing=statement_missing,
        zero=lambda k, L, y: f"OR({n(k, L, 'Ф2.2110.пред')}=0;{expenses(k, L, '.пред')}=0)",
        value=lambda k, L, y: (f"({expenses(k, L)}/{expenses(k, L, '.пред')}-"
                               f"{n(k, L, 'Ф2.2110')}/{n(k, L, 'Ф2.2110.пред')})*100"),
        threshold=lambda k, L, y: "0", risk=lambda v, t, k, L, y: f"{v}>{t}")
    gap = fixed("profit_gap")
    k11a = Criterion(
        "К11а", "11. Рентабельность продаж ниже отраслевой на 10 % и более", "%",
        "2200 ÷ (2120+2210+2220) × 100; порог — отраслевое значение за вычетом 10 % от него (лист «Ориентиры»).",
        missing=statement_missing, zero=lambda k, L, y: f"{expenses(k, L)}=0",
        value=lambda k, L, y: f"{n(k, L, 'Ф2.2200')}/{expenses(k, L)}*100",
        threshold=lambda k, L, y: f'IF({industry("sales", y)}="";"";{industry("sales", y)}-ABS({industry("sales", y)})*{gap}/100)',
        risk=lambda v, t, k, L, y: f"{v}<{t}")
    k11b = Criterion(
        "К11б", "11. Рентабельность активов ниже отраслевой на 10 % и более", "%",
        "2300 ÷ 1600 (на отчетную дату) × 100; порог — отраслевое значение за вычетом 10 % от него.",
        missing=statement_missing, zero=lambda k, L, y: f"{n(k, L, 'Б.1600')}=0",
        value=lambda k, L, y: f"{n(k, L, 'Ф2.2300')}/{n(k, L, 'Б.1600')}*100",
        threshold=lambda k, L, y: f'IF({industry("assets", y)}="";"";{industry("assets", y)}-ABS({industry("assets", y)})*{gap}/100)',
        risk=lambda v, t, k, L, y: f"{v}<{t}")
    return k2, k4, k11a, k11b


def wage_criterion():
    def na(k, L, y):
        return '"не оценивается: за 2021 год нет отчетов 2-НДФЛ и о численности (формы отменены)"' \
            if y == 2021 else '""'
    return Criterion(
        "К5", "5. Среднемесячная зарплата ниже среднего уровня по виду деятельности в регионе", "руб.",
        "Доход с кодом 2000 по всем справкам 2-НДФЛ (файлы филиалов объединяются) ÷ среднесписочная "
        "численность ÷ 12; порог — региональный ориентир (лист «Ориентиры»).",
        na=na, missing=lambda k, L, y: f"NOT({has(k, L, '2НДФЛ.КНД', 'ЧИС.КНД')})",
        zero=lambda k, L, y: f"{n(k, L, 'ЧИС.ЧЕЛ')}=0",
        value=lambda k, L, y: f"{n(k, L, '2НДФЛ.2000')}/{n(k, L, 'ЧИС.ЧЕЛ')}/12",
        threshold=lambda k, L, y: region("wage", y), risk=lambda v, t, k, L, y: f"{v}<{t}")


def not_visible(code, title):
    return Criterion(code, title, "", "Отчетность таких сведений не содержит.", na=fixed_reason(NOT_IN_REPORTS))


def ip_expenses(reason):
    return Criterion("К7", "7. Профессиональные вычеты ИП 83 % и более от доходов", "%",
                     "Для предпринимателя: расходы ÷ доходы по 3-НДФЛ; 3-НДФЛ в эту оценку не загружается.",
                     na=reason)


def burden(method, missing, taxes, revenue, na=None):
    return Criterion(
        "К1", "1. Налоговая нагрузка ниже среднеотраслевой", "%", method, na=na, missing=missing,
        zero=lambda k, L, y: f"{revenue(k, L)}=0",
        value=lambda k, L, y: f"{taxes(k, L)}/({revenue(k, L)})*100",
        threshold=lambda k, L, y: industry("burden", y), risk=lambda v, t, k, L, y: f"{v}<{t}")


def approach(code, title, method, key_value, limit_key, na=None, missing=None, scale=""):
    margin = ref_cell("C", 6)
    return Criterion(
        code, title, "% предела", method, na=na, missing=missing,
        zero=lambda k, L, y: f'{limit(limit_key, y)}=0',
        value=lambda k, L, y: f'IF({limit(limit_key, y)}="";"";{key_value(k, L)}{scale}/{limit(limit_key, y)}*100)',
        threshold=lambda k, L, y: f'IF({limit(limit_key, y)}="";"";100-{margin})',
        risk=lambda v, t, k, L, y: f"{v}>={t}")


VAT_KEYS = [f"НДС{q}.КНД" for q in (1, 2, 3, 4)]


def general_criteria():
    k2, k4, k11a, k11b = statement_criteria()
    taxes = lambda k, L: ("(" + "+".join([n(k, L, "П.180")] + [n(k, L, f"НДС{q}.200") for q in (1, 2, 3, 4)] +
                                         [n(k, L, "ИМ.НАЛ"), n(k, L, "ЗЕМ.НАЛ"), transport(n, k, L)]) + ")")
    revenue = lambda k, L: f"{n(k, L, 'Ф2.2110')}*1000"
    k1 = burden("(налог на прибыль за год, строка 180 + НДС к уплате за четыре квартала, строка 200 + "
                "налог на имущество + земельный и транспортный налоги) ÷ (выручка 2110 × 1000) × 100; нужны бухгалтерская "
                "отчетность, декларация по налогу на прибыль за год и декларации по НДС за все кварталы.",
                lambda k, L, y: f"NOT({has(k, L, 'Б.КНД', 'П.КНД', *VAT_KEYS)})", taxes, revenue)
    s118 = lambda k, L: "(" + "+".join(n(k, L, f"НДС{q}.118") for q in (1, 2, 3, 4)) + ")"
    s190 = lambda k, L: "(" + "+".join(n(k, L, f"НДС{q}.190") for q in (1, 2, 3, 4)) + ")"
    vat_missing = lambda k, L, y: f"NOT({has(k, L, *VAT_KEYS)})"
    k3 = Criterion("К3", "3. Доля вычетов по НДС 89 % и более за 12 месяцев", "%",
                   "Сумма строк 190 ÷ сумма строк 118 раздела 3 за четыре квартала × 100.",
                   missing=vat_missing, zero=lambda k, L, y: f"{s118(k, L)}=0",
                   value=lambda k, L, y: f"{s190(k, L)}/{s118(k, L)}*100",
                   threshold=lambda k, L, y: fixed("vat_share"), risk=lambda v, t, k, L, y: f"{v}>={t}")
    k3a = Criterion("К3а", "3а. Доля вычетов по НДС выше средней по региону (справочно)", "%",
                    "Та же доля против средней по субъекту РФ (лист «Ориентиры»).",
                    missing=vat_missing, zero=lambda k, L, y: f"{s118(k, L)}=0",
                    value=lambda k, L, y: f"{s190(k, L)}/{s118(k, L)}*100",
                    threshold=lambda k, L, y: region("vat", y), risk=lambda v, t, k, L, y: f"{v}>{t}")
    kpp = taxpayer_cell(R.ROW_KPP)
    k6 = Criterion("К6", "6. Приближение к пределам специального налогового режима", "",
                   "Общий режим пределов не имеет.", na=fixed_reason(NOT_ASSESSED + "не применяется при общем режиме"))
    k7 = ip_expenses(lambda k, L, y: f'IF(LEN({kpp})>0;"{NOT_ASSESSED}не применяется к организации";"{NO_REPORT}")')
    return [k1, k2, k3, k3a, k4, wage_criterion(), k6, k7] + common_tail(k11a, k11b)


def common_tail(k11a, k11b):
    return [not_visible("К8", "8. Построение деятельности на основе цепочки контрагентов-перекупщиков"),
            not_visible("К9", "9. Непредставление пояснений на уведомление налогового органа"),
            not_visible("К10", "10. Неоднократное снятие с учета и постановка на учет (миграция)"),
            k11a, k11b,
            not_visible("К12", "12. Ведение деятельности с высоким налоговым риском (опубликованные схемы)")]


def simplified_criteria():
    k2, k4, k11a, k11b = statement_criteria()
    income = lambda k, L: f"IF({n(k, L, 'УСН.ОБЪЕКТ')}=2;{n(k, L, 'УСН2.ДОХ')};{n(k, L, 'УСН1.ДОХ')})"
    tax = lambda k, L: (f"IF({n(k, L, 'УСН.ОБЪЕКТ')}=2;MAX({n(k, L, 'УСН2.НАЛ')};{n(k, L, 'УСН2.МИН')});"
                        f"{n(k, L, 'УСН1.НАЛ')}-{n(k, L, 'УСН1.УМЕН')})")
    taxes = lambda k, L: f"({tax(k, L)}+{n(k, L, 'ИМ.НАЛ')}+{n(k, L, 'ЗЕМ.НАЛ')}+{transport(n, k, L)})"
    usn_missing = lambda k, L, y: f"NOT({has(k, L, 'УСН.КНД')})"
    k1 = burden("(налог по УСН за год: «доходы» — исчисленный налог минус уменьшение на взносы; «доходы минус "
                "расходы» — больший из налога и минимального налога; + налог на имущество + земельный и "
                "транспортный налоги) "
                "÷ доходы по декларации УСН × 100.", usn_missing, taxes, income)
    k3 = Criterion("К3", "3. Доля вычетов по НДС 89 % и более за 12 месяцев", "", "При УСН НДС не уплачивается.",
                   na=fixed_reason(NOT_ASSESSED + "не применяется при УСН"))
    k6a = approach("К6а", "6. Приближение к пределу доходов по УСН",
                   "Доходы по декларации УСН ÷ предел доходов × 100; риск — при запасе до предела меньше "
                   "указанного на листе «Ориентиры» (по умолчанию 5 %).", income, "usn_income", missing=usn_missing)
    head_na = lambda k, L, y: ('"не оценивается: за 2021 год нет отчета о численности (форма отменена)"'
                               if y == 2021 else '""')
    k6b = approach("К6б", "6. Приближение к пределу численности работников",
                   "Среднесписочная численность ÷ предел × 100.", lambda k, L: n(k, L, "ЧИС.ЧЕЛ"), "usn_headcount",
                   na=head_na, missing=lambda k, L, y: f"NOT({has(k, L, 'ЧИС.КНД')})")
    k6c = approach("К6в", "6. Приближение к пределу остаточной стоимости основных средств",
                   "Основные средства по балансу (1150 × 1000) ÷ предел × 100.", lambda k, L: n(k, L, "Б.1150"),
                   "usn_assets", missing=lambda k, L, y: f"NOT({has(k, L, 'Б.КНД')})", scale="*1000")
    k7 = ip_expenses(fixed_reason(NOT_ASSESSED + "не применяется при УСН"))
    return [k1, k2, k3, k4, wage_criterion(), k6a, k6b, k6c, k7] + common_tail(k11a, k11b)


ENVD_ENDED = '"не оценивается: ЕНВД отменен с 01.01.2021"'


def imputed_criteria():
    k2, k4, k11a, k11b = statement_criteria()
    envd_keys = [f"ЕНВД{q}.КНД" for q in (1, 2, 3, 4)]
    ended = lambda k, L, y: ENVD_ENDED if y == 2021 else '""'
    taxes = lambda k, L: ("(" + "+".join([n(k, L, f"ЕНВД{q}.НАЛ") for q in (1, 2, 3, 4)] +
                                         [n(k, L, "ИМ.НАЛ"), n(k, L, "ЗЕМ.НАЛ"), transport(n, k, L)]) + ")")
    revenue = lambda k, L: f"{n(k, L, 'Ф2.2110')}*1000"
    k1 = burden("(ЕНВД к уплате за четыре квартала + налог на имущество + земельный и транспортный налоги) ÷ (выручка 2110 × 1000) "
                "× 100; нужны бухгалтерская отчетность и декларации по ЕНВД за все кварталы.",
                lambda k, L, y: f"NOT({has(k, L, 'Б.КНД', *envd_keys)})", taxes, revenue, na=ended)
    k3 = Criterion("К3", "3. Доля вычетов по НДС 89 % и более за 12 месяцев", "",
                   "По деятельности на ЕНВД НДС не уплачивается.",
                   na=fixed_reason(NOT_ASSESSED + "не применяется при ЕНВД"))
    physical = lambda k, L: "MAX(" + ";".join(f"{k(f'ЕНВД{q}.ФП{m}', L)}" for q in (1, 2, 3, 4)
                                              for m in (1, 2, 3)) + ")"
    k6a = approach("К6а", "6. Приближение к пределу физического показателя (площадь зала)",
                   "Наибольший физический показатель месяцев года по декларациям ЕНВД ÷ предел × 100.",
                   physical, "envd_area", na=ended,
                   missing=lambda k, L, y: "NOT(OR(" + ";".join(f"ISNUMBER({k(key, L)})" for key in envd_keys) + "))")
    k6b = approach("К6б", "6. Приближение к пределу численности работников",
                   "Среднесписочная численность ÷ предел × 100.", lambda k, L: n(k, L, "ЧИС.ЧЕЛ"), "envd_headcount",
                   na=ended, missing=lambda k, L, y: f"NOT({has(k, L, 'ЧИС.КНД')})")
    k7 = ip_expenses(fixed_reason(NOT_ASSESSED + "не применяется при ЕНВД"))
    return [k1, k2, k3, k4, wage_criterion(), k6a, k6b, k7] + common_tail(k11a, k11b)


CRITERIA = {"orn": general_criteria, "usn": simplified_criteria, "envd": imputed_criteria}

# Summary columns: A №, B code, C criterion, then per year value, threshold, verdict; last the method.
SUMMARY_FIRST_ROW = 8


def summary_col(year, what):
    return 4 + R.YEARS.index(year) * 3 + {"value": 0, "threshold": 1, "verdict": 2}[what]


def summary_sheet(regime, calc):
    widths = ["co_nnum", "co_code", "co_nname"] + ["co_value", "co_value", "co_verdict"] * 3 + ["co_method"]
    s = T.Sheet(R.SHEET_SUMMARY, widths, "Landscape")
    s.put(1, 1, T.c_text("ОЦЕНКА НАЛОГОВЫХ РИСКОВ ПО ОБЩЕДОСТУПНЫМ КРИТЕРИЯМ САМООЦЕНКИ", "title"))
    s.put(2, 1, T.c_text(f"{regime.title}. Критерии приложения 2 к приказу ФНС России от 30.05.2007 "
                         "№ ММ-3-06/333@.", "company"))
    name, inn, kpp = (taxpayer_cell(r) for r in (R.ROW_NAME, R.ROW_INN, R.ROW_KPP))
    s.put(3, 1, T.c_formula(f'"Налогоплательщик: "&{name}&", ИНН "&{inn}&IF(LEN({kpp})>0;", КПП "&{kpp};"")',
                            "company"))
    s.put(4, 3, T.c_text("Дата анализа:", "label"))
    s.put(4, 4, T.c_empty("date"))
    for y in R.YEARS:
        s.put(6, summary_col(y, "value"), T.c_text(f"{y} год", "head"))
        s.put(6, summary_col(y, "threshold"), T.c_empty("head"))
        s.put(6, summary_col(y, "verdict"), T.c_empty("head"))
    heads = {1: "№", 2: "Код", 3: "Критерий"}
    for y in R.YEARS:
        heads[summary_col(y, "value")] = "Значение"
        heads[summary_col(y, "threshold")] = "Порог"
        heads[summary_col(y, "verdict")] = "Вывод"
    heads[13] = "Как считается"
    for c, h in heads.items():
        s.put(7, c, T.c_text(h, "colhead"))

    criteria = CRITERIA[regime.key]()
    calc.section("Критерии")
    for i, cr in enumerate(criteria):
        r = SUMMARY_FIRST_ROW + i
        s.put(r, 1, T.c_text(cr.title.split(".")[0], "code"))
        s.put(r, 2, T.c_text(cr.code, "code"))
        s.put(r, 3, T.c_text(cr.title.split(". ", 1)[1] + (f", {cr.unit}" if cr.unit else ""), "label"))
        s.put(r, 13, T.c_text(cr.method, "method"))
        k = calc.ref
        if cr.value is not None:
            na = cr.na or (lambda k_, L, y: '""')
            calc.add(cr.code + ".н", f"{cr.code}: причина, по которой не оценивается",
                     lambda L, y, cr=cr, na=na: (f'IF(LEN({na(k, L, y)})>0;{na(k, L, y)};IF({cr.missing(k, L, y)};'
                                                 f'"{NO_REPORT}";IF({cr.zero(k, L, y)};"{ZERO_BASE}";"")))'), "ntext")
            calc.add(cr.code, f"{cr.code}: значение",
                     lambda L, y, cr=cr: f'IF(LEN({k(cr.code + ".н", L)})>0;"";{cr.value(k, L, y)})')
            calc.add(cr.code + ".п", f"{cr.code}: порог", lambda L, y, cr=cr: cr.threshold(k, L, y))
        for y in R.YEARS:
            L = YEAR_LETTERS[R.YEARS.index(y)]
            cref = lambda key, L=L: f"[$'{R.SHEET_CALC}'.{L}{calc.row[key]}]"
            if cr.value is None:
                s.put(r, summary_col(y, "value"), T.c_empty("num2"))
                s.put(r, summary_col(y, "threshold"), T.c_empty("num2"))
                s.put(r, summary_col(y, "verdict"), T.c_formula(cr.na(None, L, y), "verdict"))
                continue
            v, t, why = cref(cr.code), cref(cr.code + ".п"), cref(cr.code + ".н")
            s.put(r, summary_col(y, "value"), T.c_formula(f'{v}', "num2"))
            s.put(r, summary_col(y, "threshold"), T.c_formula(f'IF(LEN({why})>0;"";{t})', "num2"))
            risk = cr.risk(v, t, lambda key, L_: cref(key), L, y)
            s.put(r, summary_col(y, "verdict"), T.c_formula(
                f'IF(LEN({why})>0;{why};IF({t}="";"{NO_REFERENCE}";IF({risk};"{RISK}";"{NO_RISK}")))', "verdict"))
    last = SUMMARY_FIRST_ROW + len(criteria)
    notes = ["Вывод: «риск» — критерий выполнен; «нет риска» — не выполнен; «не оценивается» — с причиной: "
             "нет отчета (нужный отчет за год не загружен), нет ориентира (не заполнен лист «Ориентиры»), "
             "нулевая база, по отчетности не определяется, не применяется."]
    if regime.key == "envd":
        notes.append("ЕНВД применялся по 31 декабря 2020 года; с 1 января 2021 года этот режим отменен, "
                     "поэтому за 2021 год критерии по декларациям ЕНВД не оцениваются.")
    for i, text in enumerate(notes):
        s.put(last + 1 + i, 1, T.c_text(text, "note"))
    return s, criteria


# --- macro ----------------------------------------------------------------------------

def macro_source():
    first_col0 = R.FIRST_YEAR_COL - 1
    return f"""REM Runs after the program has written the reports into the year columns.
REM Turns amounts written as text into numbers, writes the analysis date and
REM leaves the summary sheet active (batch mode saves the active sheet as the
REM first CSV file).
Option Explicit

Const FIRST_YEAR_COL = {first_col0}
Const YEAR_COLS = {R.YEAR_COLS}
Const FIRST_DATA_ROW = {R.FIRST_DATA_ROW - 1}
Const LAST_INPUT_ROW = 200

Sub Main
    Dim oDoc As Object, oSheets As Object, oSummary As Object
    oDoc = ThisComponent
    oSheets = oDoc.getSheets()
    Dim inputSheets As Variant
    inputSheets = Array("{R.SHEET_BALANCE}", "{R.SHEET_INCOME}", "{R.SHEET_TAX}")
    Dim i As Integer
    For i = LBound(inputSheets) To UBound(inputSheets)
        If oSheets.hasByName(inputSheets(i)) Then ConvertTextToNumbers(oSheets.getByName(inputSheets(i)))
    Next i
    oSummary = oSheets.getByName("{R.SHEET_SUMMARY}")
    oSummary.getCellRangeByName("D4").setValue(DateSerial(Year(Now()), Month(Now()), Day(Now())))
    oDoc.calculateAll()
    If Not IsNull(oDoc.getCurrentController()) Then oDoc.getCurrentController().setActiveSheet(oSummary)
End Sub

REM Report values arrive as text; the formulas count and add numbers.
Sub ConvertTextToNumbers(oSheet As Object)
    Dim r As Long, c As Integer, oCell As Object, s As String
    For c = FIRST_YEAR_COL To FIRST_YEAR_COL + YEAR_COLS - 1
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
    Dim k As Integer, ch As String, digits As Integer, points As Integer
    IsNumberText = False
    digits = 0
    points = 0
    For k = 1 To Len(s)
        ch = Mid(s, k, 1)
        If ch >= "0" And ch <= "9" Then
            digits = digits + 1
        ElseIf (ch = "-" Or ch = "+") And k = 1 Then
        ElseIf ch = "." Or ch = "," Then
            points = points + 1
        Else
            Exit Function
        End If
    Next k
    IsNumberText = (digits > 0 And points <= 1)
End Function
"""


# Named styles: a conditional map may only apply a named style.
VERDICT_STYLES = """
 <style:style style:name="VerdictRisk" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:wrap-option="wrap" fo:background-color="#f8cbad"/><style:text-properties fo:font-weight="bold" fo:color="#c00000"/></style:style>
 <style:style style:name="VerdictNoRisk" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:wrap-option="wrap"/><style:text-properties fo:color="#2e7d32"/></style:style>
"""

EXTRA_STYLES = """
 <style:style style:name="co_verdict" style:family="table-column"><style:table-column-properties style:column-width="3.6cm"/></style:style>
 <style:style style:name="co_method" style:family="table-column"><style:table-column-properties style:column-width="9cm"/></style:style>
 <style:style style:name="method" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:wrap-option="wrap"/><style:text-properties fo:font-size="7pt" fo:color="#595959"/></style:style>
 <style:style style:name="in_year" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties style:text-align-source="fix"/><style:paragraph-properties fo:text-align="center"/><style:text-properties fo:font-weight="bold"/></style:style>
 <style:style style:name="ref_in" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N2"><style:table-cell-properties fo:background-color="#fff2cc" fo:border="0.5pt solid #bfbfbf"/></style:style>
 <style:style style:name="ref_in_text" style:family="table-cell" style:parent-style-name="Default"><style:table-cell-properties fo:background-color="#fff2cc" fo:border="0.5pt solid #bfbfbf"/></style:style>
 <style:style style:name="ref_fixed" style:family="table-cell" style:parent-style-name="Default" style:data-style-name="N0"><style:table-cell-properties fo:border="0.5pt solid #bfbfbf"/></style:style>
 <style:style style:name="verdict" style:family="table-cell" style:parent-style-name="Default">
  <style:table-cell-properties fo:wrap-option="wrap"/><style:text-properties fo:font-size="8pt" fo:color="#7f7f7f"/>
  <style:map style:condition="cell-content()=&quot;риск&quot;" style:apply-style-name="VerdictRisk" style:base-cell-address="'Сводка'.F8"/>
  <style:map style:condition="cell-content()=&quot;нет риска&quot;" style:apply-style-name="VerdictNoRisk" style:base-cell-address="'Сводка'.F8"/>
 </style:style>
"""


def build(regime):
    calc = Calc(regime)
    calc.fetch_all()
    summary, _ = summary_sheet(regime, calc)
    inputs = [input_sheet(R.SHEET_BALANCE, "Бухгалтерский баланс, тыс. руб.", R.BALANCE_ROWS),
              input_sheet(R.SHEET_INCOME, "Отчет о финансовых результатах, тыс. руб.", R.INCOME_ROWS),
              input_sheet(R.SHEET_TAX, "Налоговые декларации и отчеты", regime.rows[R.SHEET_TAX])]
    sheets = [summary, calc.sheet, reference_sheet()] + inputs
    ns = " ".join(f'xmlns:{k}="{v}"' for k, v in T.NAMESPACES.items())
    styles = T.STYLES.replace("{EVAL_MAPS}", "").replace("</office:automatic-styles>",
                                                         EXTRA_STYLES + "</office:automatic-styles>")
    styles = styles.replace("</office:styles>", VERDICT_STYLES + "</office:styles>")
    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        "<!-- Tax-risk assessment template. Generated by tools/make_risk_content.py; edit the generator. -->",
        f'<office:document {ns} office:version="1.2" '
        'office:mimetype="application/vnd.oasis.opendocument.spreadsheet">',
        f"<office:meta><dc:title>Оценка налоговых рисков: {escape(regime.title)}</dc:title></office:meta>",
        styles,
        "<office:scripts><office:script script:language=\"ooo:Basic\"><ooo:libraries>"
        '<ooo:library-embedded ooo:name="Standard"><ooo:module ooo:name="Module1"><ooo:source-code>'
        + escape(macro_source()) +
        "</ooo:source-code></ooo:module></ooo:library-embedded></ooo:libraries></office:script></office:scripts>",
        "<office:body><office:spreadsheet>",
        '<table:calculation-settings table:automatic-find-labels="false" table:use-regular-expressions="false" '
        'table:use-wildcards="true"/>',
    ]
    parts += [s.xml() for s in sheets]
    parts.append("</office:spreadsheet></office:body></office:document>")
    return "\n".join(parts) + "\n"
