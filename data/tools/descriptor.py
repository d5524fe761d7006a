"""Writes DescLoad.xml, the descriptor of the financial analysis."""
from xml.sax.saxutils import quoteattr

import layout as L
from reports import FULL_SET_VERSIONS, SIMPLIFIED_SET_VERSIONS, PROFIT_TAX_VERSIONS, VAT_VERSIONS

DOC = "Файл/Документ"
TAXPAYER = DOC + "/СвНП/НПЮЛ"

PERIODS = [
    # code, name, key (order within a year; documents with equal keys share a column)
    ("21", "I кв", 1),
    ("22", "II кв", 2),
    ("31", "II кв", 2),
    ("23", "III кв", 3),
    ("33", "III кв", 3),
    ("24", "IV кв", 4),
    ("34", "IV кв", 4),
]


def full_set_balance_paths(equity):
    a = DOC + "/Баланс/Актив"
    p = DOC + "/Баланс/Пассив"
    return {
        "1600": a,
        "1100": a + "/ВнеОбА",
        "1110": a + "/ВнеОбА/НематАкт",
        "1150": a + "/ВнеОбА/ОснСр",
        "1170": a + "/ВнеОбА/ФинВлож",
        "1180": a + "/ВнеОбА/ОтлНалАкт",
        "1190": a + "/ВнеОбА/ПрочВнеОбА",
        "1200": a + "/ОбА",
        "1210": a + "/ОбА/Запасы",
        "1220": a + "/ОбА/НДСПриобрЦен",
        "1230": a + "/ОбА/ДебЗад",
        "1240": a + "/ОбА/ФинВлож",
        "1250": a + "/ОбА/ДенежнСр",
        "1260": a + "/ОбА/ПрочОбА",
        "1700": p,
        "1300": f"{p}/{equity}",
        "1310": f"{p}/{equity}/УставКапитал",
        "1340": f"{p}/{equity}/ПереоцВнеОбА",
        "1350": f"{p}/{equity}/ДобКапитал",
        "1360": f"{p}/{equity}/РезКапитал",
        "1370": f"{p}/{equity}/НераспПриб",
        "1400": p + "/ДолгосрОбяз",
        "1410": p + "/ДолгосрОбяз/ЗаемСредств",
        "1420": p + "/ДолгосрОбяз/ОтложНалОбяз",
        "1430": p + "/ДолгосрОбяз/ОценОбяз",
        "1450": p + "/ДолгосрОбяз/ПрочОбяз",
        "1500": p + "/КраткосрОбяз",
        "1510": p + "/КраткосрОбяз/ЗаемСредств",
        "1520": p + "/КраткосрОбяз/КредитЗадолж",
        "1530": p + "/КраткосрОбяз/ДоходБудущ",
        "1540": p + "/КраткосрОбяз/ОценОбяз",
        "1550": p + "/КраткосрОбяз/ПрочОбяз",
    }


def full_set_income_paths(statement, tax):
    f = f"{DOC}/{statement}"
    return {
        "2110": f + "/Выруч",
        "2120": f + "/СебестПрод",
        "2100": f + "/ВаловаяПрибыль",
        "2210": f + "/КомРасход",
        "2220": f + "/УпрРасход",
        "2200": f + "/ПрибПрод",
        "2310": f + "/ДоходОтУчаст",
        "2320": f + "/ПроцПолуч",
        "2330": f + "/ПроцУпл",
        "2340": f + "/ПрочДоход",
        "2350": f + "/ПрочРасход",
        "2300": f + "/ПрибУбДоНал",
        "2410": f"{f}/{tax}",
        "2400": f + "/ЧистПрибУб",
    }


# The simplified set: flat lines, mapped onto the rows of the same line codes.
SIMPLIFIED_BALANCE_PATHS = {
    "1600": DOC + "/Баланс/Актив",
    "1150": DOC + "/Баланс/Актив/МатВнеАкт",
    "1170": DOC + "/Баланс/Актив/НеМатФинАкт",
    "1210": DOC + "/Баланс/Актив/Запасы",
    "1230": DOC + "/Баланс/Актив/ФинВлож",
    "1250": DOC + "/Баланс/Актив/ДенежнСр",
    "1700": DOC + "/Баланс/Пассив",
    "1300": DOC + "/Баланс/Пассив/КапРез",
    "1410": DOC + "/Баланс/Пассив/ДлгЗаемСредств",
    "1450": DOC + "/Баланс/Пассив/ДрДолгосрОбяз",
    "1510": DOC + "/Баланс/Пассив/КртЗаемСредств",
    "1520": DOC + "/Баланс/Пассив/КредитЗадолж",
    "1550": DOC + "/Баланс/Пассив/ДрКраткосрОбяз",
}
SIMPLIFIED_INCOME_PATHS = {
    "2110": DOC + "/ФинРез/Выруч",
    "2120": DOC + "/ФинРез/РасхОбДеят",
    "2330": DOC + "/ФинРез/ПроцУпл",
    "2340": DOC + "/ФинРез/ПрочДоход",
    "2350": DOC + "/ФинРез/ПрочРасход",
    "2410": DOC + "/ФинРез/НалПрибДох",
    "2400": DOC + "/ФинРез/ЧистПрибУб",
}

PROFIT_TAX_PATH = DOC + "/Прибыль/РасчНал"
VAT_PATHS = {
    "НалБаза20": (DOC + "/НДС/СумУпл164/СумНалОб/РеалТов20", "НалБаза"),
    "СумНал20": (DOC + "/НДС/СумУпл164/СумНалОб/РеалТов20", "СумНал"),
    "НалВосстОбщ": (DOC + "/НДС/СумУпл164/СумНалОб", "НалВосстОбщ"),
    "НалВычОбщ": (DOC + "/НДС/СумУпл164/СумНалВыч", "НалВычОбщ"),
    "НалПУ164": (DOC + "/НДС/СумУпл164", "НалПУ164"),
    "СумПУ_173.1": (DOC + "/НДС/СумУплНП", "СумПУ_173.1"),
}


def value(path, attr, row, sheet):
    return (f'    <value path={quoteattr(path)} attr={quoteattr(attr)} row="{row}" '
            f'list="{L.LIST_INDEX[sheet]}"/>')


def taxpayer_values(sheet):
    return [value(TAXPAYER, "НаимОрг", L.ROW_NAME, sheet),
            value(TAXPAYER, "ИННЮЛ", L.ROW_INN, sheet),
            value(TAXPAYER, "КПП", L.ROW_KPP, sheet)]


def statement_values(balance_paths, income_paths):
    lines = taxpayer_values(L.SHEET_BALANCE)
    for attr, _, _ in L.BALANCE_BLOCKS:
        for code, _ in L.BALANCE_LINES:
            if code in balance_paths:
                lines.append(value(balance_paths[code], attr, L.balance_row(code, attr), L.SHEET_BALANCE))
    for attr, _, _ in L.INCOME_BLOCKS:
        for code, _ in L.INCOME_LINES:
            if code in income_paths:
                lines.append(value(income_paths[code], attr, L.income_row(code, attr), L.SHEET_INCOME))
    return lines


def format_element(knd, version, note, periods, values):
    head = (f'  <format knd="{knd}" version="{version}" note={quoteattr(note)} '
            f'periods="{periods}" years="1,2,3">')
    return [head] + values + ["  </format>"]


def build():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           "<!-- Financial analysis: the accepted reports, the period names and where each",
           "     report value goes in the template. Generated by tools/make_content.py. -->",
           f'<desc_load file_xls="{L.TEMPLATE_FILE}" file_xls_new="{L.TEMPLATE_FILE}" '
           f'column_begin="{L.FIRST_PERIOD_COL}" lists="{";".join(L.LISTED_SHEETS)}" '
           f'macros="{L.MACRO_NAME}" sort_order="1">',
           "  <periods>"]
    for code, name, key in PERIODS:
        out.append(f'    <item code="{code}" name="{name}" key="{key}"/>')
    out.append("  </periods>")

    from reports import full_set_names
    for version in FULL_SET_VERSIONS:
        statement, equity, tax = full_set_names(version)
        out += format_element("0710099", version, "Бухгалтерская (финансовая) отчетность", "34",
                              statement_values(full_set_balance_paths(equity),
                                               full_set_income_paths(statement, tax)))
    for version in SIMPLIFIED_SET_VERSIONS:
        out += format_element("0710096", version,
                              "Бухгалтерская (финансовая) отчетность (упрощенная)", "34",
                              statement_values(SIMPLIFIED_BALANCE_PATHS, SIMPLIFIED_INCOME_PATHS))
    for version in PROFIT_TAX_VERSIONS:
        values = taxpayer_values(L.SHEET_TAX)
        values += [value(PROFIT_TAX_PATH, key, row, L.SHEET_TAX) for key, _, _, row in L.PROFIT_TAX_LINES]
        out += format_element("1151006", version, "Декларация по налогу на прибыль", "21,31,33,34", values)
    for version in VAT_VERSIONS:
        values = taxpayer_values(L.SHEET_TAX)
        values += [value(VAT_PATHS[key][0], VAT_PATHS[key][1], row, L.SHEET_TAX)
                   for key, _, _, row in L.VAT_LINES]
        out += format_element("1151001", version, "Декларация по НДС", "21,22,23,24", values)
    out.append("</desc_load>")
    return "\n".join(out) + "\n"
