"""Writes report files in the tax authority's exchange format (windows-1251,
CR LF, file name = ИдФайл + ".xml") from the figures of companies.py.

The element trees below are spelled out per form and version family on
purpose: the descriptor's paths are typed separately (descriptor.py), and the
content test checks the one against the other.
"""
import os
import uuid
from xml.sax.saxutils import escape

PROGRAM_VERSION = "Образец 1.0"
GUID_NAMESPACE = uuid.UUID("5b0c1a4e-3d2f-4c6b-9a70-0d1e2f3a4b5c")

# Full set (КНД 0710099): which names a version uses where the versions differ.
FULL_SET_VERSIONS = ["5.01", "5.02", "5.03", "5.04", "5.05", "5.06", "5.07", "5.08", "5.09", "5.10", "5.11"]
SIMPLIFIED_SET_VERSIONS = ["5.01", "5.02", "5.03"]
PROFIT_TAX_VERSIONS = ["5.07", "5.08"]
VAT_VERSIONS = ["5.06", "5.07"]


def full_set_names(version):
    """(income statement element, equity element, 2410 element) of a full-set version."""
    v = tuple(int(p) for p in version.split("."))
    income = "ПрибУб" if v <= (5, 7) else "ФинРез"
    equity = "Капитал" if v >= (5, 11) else "КапРез"
    tax = "ТекНалПриб" if v <= (5, 7) else "НалПриб"
    return income, equity, tax


class Node:
    def __init__(self, name, attrs=None, children=None):
        self.name = name
        self.attrs = attrs or []
        self.children = children or []

    def render(self, indent=0):
        pad = " " * indent
        attrs = "".join(f' {k}="{escape(str(v), {chr(34): "&quot;"})}"' for k, v in self.attrs)
        if not self.children:
            return [f"{pad}<{self.name}{attrs}/>"]
        lines = [f"{pad}<{self.name}{attrs}>"]
        for c in self.children:
            lines += c.render(indent + 1)
        lines.append(f"{pad}</{self.name}>")
        return lines


def write_report(folder, file_id, version, document):
    root = Node("Файл", [("ИдФайл", file_id), ("ВерсПрог", PROGRAM_VERSION), ("ВерсФорм", version)],
                [document])
    text = '<?xml version="1.0" encoding="windows-1251"?>\r\n' + "\r\n".join(root.render()) + "\r\n"
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, file_id + ".xml")
    with open(path, "wb") as f:
        f.write(text.encode("cp1251"))
    return path


def file_id(prefix, company, date, key):
    guid = str(uuid.uuid5(GUID_NAMESPACE, f"{company.key}/{key}")).upper()
    ymd = date[6:10] + date[3:5] + date[0:2]
    return f"{prefix}_{company.tax_office}_{company.tax_office}_{company.inn}{company.kpp}_{ymd}_{guid}"


def taxpayer(company):
    return Node("СвНП", [("ОКВЭД2", company.okved)],
                [Node("НПЮЛ", [("НаимОрг", company.name), ("ИННЮЛ", company.inn), ("КПП", company.kpp)])])


def signer(company):
    last, first, middle = company.head
    return Node("Подписант", [("ПрПодп", "1")],
                [Node("ФИО", [("Фамилия", last), ("Имя", first), ("Отчество", middle)])])


# --- accounting statements ------------------------------------------------

def _bal(company, year, code, name, children=None, always=False):
    values = [company.balance.get(y, {}).get(code, 0) for y in (year, year - 1, year - 2)]
    if not always and not any(values) and not children:
        return None
    attrs = list(zip(("СумОтч", "СумПрдщ", "СумПрдшв"), values))
    return Node(name, attrs, [c for c in (children or []) if c is not None])


def _inc(company, year, code, name, value=None):
    cur = company.income[year].get(code, 0) if value is None else value(year)
    prev = company.income.get(year - 1, {}).get(code, 0) if value is None else value(year - 1)
    if not cur and not prev:
        return None
    return Node(name, [("СумОтч", cur), ("СумПред", prev)])


def full_statement(company, year, version, folder, date):
    income_name, equity_name, tax_name = full_set_names(version)
    b = lambda code, name, ch=None, always=False: _bal(company, year, code, name, ch, always)
    balance = Node("Баланс", [("ОКУД", "0710001")], [
        b("1600", "Актив", [
            b("1100", "ВнеОбА", [b("1110", "НематАкт"), b("1150", "ОснСр"), b("1170", "ФинВлож"),
                                 b("1180", "ОтлНалАкт"), b("1190", "ПрочВнеОбА")], True),
            b("1200", "ОбА", [b("1210", "Запасы"), b("1220", "НДСПриобрЦен"), b("1230", "ДебЗад"),
                              b("1240", "ФинВлож"), b("1250", "ДенежнСр"), b("1260", "ПрочОбА")], True),
        ], True),
        b("1700", "Пассив", [
            b("1300", equity_name, [b("1310", "УставКапитал"), b("1320", "СобствАкции"),
                                    b("1340", "ПереоцВнеОбА"), b("1350", "ДобКапитал"),
                                    b("1360", "РезКапитал"), b("1370", "НераспПриб", always=True)], True),
            b("1400", "ДолгосрОбяз", [b("1410", "ЗаемСредств"), b("1420", "ОтложНалОбяз"),
                                      b("1430", "ОценОбяз"), b("1450", "ПрочОбяз")], True),
            b("1500", "КраткосрОбяз", [b("1510", "ЗаемСредств"), b("1520", "КредитЗадолж"),
                                       b("1530", "ДоходБудущ"), b("1540", "ОценОбяз"),
                                       b("1550", "ПрочОбяз")], True),
        ], True),
    ])
    i = lambda code, name: _inc(company, year, code, name)
    lines = [i("2110", "Выруч"), i("2120", "СебестПрод"), i("2100", "ВаловаяПрибыль"),
             i("2210", "КомРасход"), i("2220", "УпрРасход"), i("2200", "ПрибПрод"),
             i("2310", "ДоходОтУчаст"), i("2320", "ПроцПолуч"), i("2330", "ПроцУпл"),
             i("2340", "ПрочДоход"), i("2350", "ПрочРасход"), i("2300", "ПрибУбДоНал"),
             i("2410", tax_name)]
    if tax_name == "НалПриб":
        lines.append(i("2410", "ТекНалПриб"))   # line 2411: the whole tax is current tax here
    lines += [i("2400", "ЧистПрибУб"), i("2400", "СовФинРез")]
    income = Node(income_name, [("ОКУД", "0710002")], [n for n in lines if n is not None])
    doc = Node("Документ", [("КНД", "0710099"), ("ДатаДок", date), ("Период", "34"),
                            ("ОтчетГод", year), ("КодНО", company.tax_office), ("НомКорр", "0"),
                            ("ОКЕИ", "384")],
               [taxpayer(company), signer(company), balance, income])
    return write_report(folder, file_id("NO_BUHOTCH", company, date, f"bo{year}v{version}"), version, doc)


def simplified_statement(company, year, version, folder, date):
    """The simplified set of a small business: flat balance lines under the same line codes."""
    def bal(name, codes, always=False):
        values = [sum(company.balance.get(y, {}).get(c, 0) for c in codes) for y in (year, year - 1, year - 2)]
        if not always and not any(values):
            return None
        return Node(name, list(zip(("СумОтч", "СумПрдщ", "СумПрдшв"), values)))

    def inc(name, codes):
        cur = sum(company.income[year].get(c, 0) for c in codes)
        prev = sum(company.income.get(year - 1, {}).get(c, 0) for c in codes)
        return Node(name, [("СумОтч", cur), ("СумПред", prev)]) if (cur or prev) else None

    active = Node("Актив", bal("А", ["1600"], True).attrs, [n for n in (
        bal("МатВнеАкт", ["1150"]), bal("НеМатФинАкт", ["1110", "1170", "1180", "1190"]),
        bal("Запасы", ["1210"]), bal("ДенежнСр", ["1250"]),
        bal("ФинВлож", ["1220", "1230", "1240", "1260"])) if n is not None])
    passive = Node("Пассив", bal("П", ["1700"], True).attrs, [n for n in (
        bal("КапРез", ["1300"], True), bal("ДлгЗаемСредств", ["1410"]),
        bal("ДрДолгосрОбяз", ["1420", "1430", "1450"]), bal("КртЗаемСредств", ["1510"]),
        bal("КредитЗадолж", ["1520"]), bal("ДрКраткосрОбяз", ["1530", "1540", "1550"])) if n is not None])
    income = Node("ФинРез", [("ОКУД", "0710002")], [n for n in (
        inc("Выруч", ["2110"]), inc("РасхОбДеят", ["2120", "2210", "2220"]), inc("ПроцУпл", ["2330"]),
        inc("ПрочДоход", ["2310", "2320", "2340"]), inc("ПрочРасход", ["2350"]),
        inc("НалПрибДох", ["2410"]), inc("ЧистПрибУб", ["2400"])) if n is not None])
    doc = Node("Документ", [("КНД", "0710096"), ("ДатаДок", date), ("Период", "34"),
                            ("ОтчетГод", year), ("КодНО", company.tax_office), ("НомКорр", "0"),
                            ("ОКЕИ", "384")],
               [taxpayer(company), signer(company), Node("Баланс", [("ОКУД", "0710001")], [active, passive]),
                income])
    return write_report(folder, file_id("NO_BOUPR", company, date, f"bou{year}v{version}"), version, doc)


# --- declarations ----------------------------------------------------------

PROFIT_PERIODS = (("21", 0.23, "28.04.{y}"), ("31", 0.48, "28.07.{y}"), ("33", 0.74, "28.10.{y}"),
                  ("34", 1.0, "28.03.{y1}"))
VAT_PERIODS = (("21", 0.23, "24.04.{y}"), ("22", 0.25, "23.07.{y}"), ("23", 0.26, "25.10.{y}"),
               ("24", None, "25.01.{y1}"))


def profit_declaration(company, year, period, share, version, folder, date):
    inc = company.income[year]
    rub = lambda v: round(v * 1000 * share)
    d = {
        "ДохРеал": rub(inc["2110"]),
        "ДохВнереал": rub(inc["2310"] + inc["2320"] + inc["2340"]),
        "РасхУмРеал": rub(inc["2120"] + inc["2210"] + inc["2220"]),
        "РасхВнереал": rub(inc["2330"] + inc["2350"]),
    }
    profit = d["ДохРеал"] + d["ДохВнереал"] - d["РасхУмРеал"] - d["РасхВнереал"]
    base = max(profit, 0)
    tax = round(base * 0.2)
    tax_fed = round(base * 0.03)
    calc = Node("РасчНал", [("ТипНП", "1"), ("ДохРеал", d["ДохРеал"]), ("ДохВнереал", d["ДохВнереал"]),
                            ("РасхУмРеал", d["РасхУмРеал"]), ("РасхВнереал", d["РасхВнереал"]),
                            ("Убытки", 0), ("ПрибУб", profit), ("НалБаза", base), ("НалБазаИсч", base),
                            ("СтавНалВсего", "20.00"), ("СтавНалФБ", "3.00"), ("СтавНалСуб", "17.00"),
                            ("НалИсчисл", tax), ("НалИсчислФБ", tax_fed), ("НалИсчислСуб", tax - tax_fed)])
    payable = Node("НалПУ", [], [Node("НалПУАв", [("ТипНП", "1"), ("ОКТМО", company.oktmo)], [
        Node("ФедБдж", [("КБК", "18210101011011000110"), ("НалДопл", tax_fed), ("НалУм", 0)]),
        Node("СубБдж", [("КБК", "18210101012021000110"), ("НалДопл", tax - tax_fed), ("НалУм", 0)])])])
    doc = Node("Документ", [("КНД", "1151006"), ("ДатаДок", date), ("Период", period), ("ОтчетГод", year),
                            ("КодНО", company.tax_office), ("НомКорр", "0"), ("ПоМесту", "214")],
               [taxpayer(company), signer(company), Node("Прибыль", [], [payable, calc])])
    return write_report(folder, file_id("NO_PRIB", company, date, f"prib{year}p{period}"), version, doc)


def vat_declaration(company, year, period, base, deduction_share, version, folder, date):
    charged = round(base * 0.2)
    deducted = round(charged * deduction_share)
    payable = charged - deducted
    nds = Node("НДС", [], [
        Node("СумУплНП", [("ОКТМО", company.oktmo), ("КБК", "18210301000011000110"),
                          ("СумПУ_173.1", max(payable, 0))]),
        Node("СумУпл164", [("НалПУ164", payable)], [
            Node("СумНалОб", [("НалВосстОбщ", charged)],
                 [Node("РеалТов20", [("НалБаза", base), ("СумНал", charged)])]),
            Node("СумНалВыч", [("НалПредНППриоб", deducted), ("НалВычОбщ", deducted)])])])
    doc = Node("Документ", [("КНД", "1151001"), ("ДатаДок", date), ("Период", period), ("ОтчетГод", year),
                            ("КодНО", company.tax_office), ("НомКорр", "0"), ("ПоМесту", "214")],
               [taxpayer(company), signer(company), nds])
    return write_report(folder, file_id("NO_NDS", company, date, f"nds{year}p{period}"), version, doc)


def declarations(company, year, folder, profit_version, vat_versions, deduction_shares):
    paths = []
    for period, share, date in PROFIT_PERIODS:
        paths.append(profit_declaration(company, year, period, share, profit_version, folder,
                                        date.format(y=year, y1=year + 1)))
    annual = company.income[year]["2110"] * 1000
    done = 0
    for (period, share, date), version, ded in zip(VAT_PERIODS, vat_versions, deduction_shares):
        base = round(annual * share) if share is not None else annual - done
        done += base
        paths.append(vat_declaration(company, year, period, base, ded, version, folder,
                                     date.format(y=year, y1=year + 1)))
    return paths
