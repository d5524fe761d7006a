"""Report files the tax-risk assessment reads beyond the financial analysis:
the simplified-regime and imputed-income returns, 2-НДФЛ certificates, the
average-headcount report, the property-tax and land-tax declarations.

Written with the frame of reports.py (windows-1251, CR LF, file name =
ИдФайл). Where an element or attribute name below comes from a weaker
source than the published schema, the comment says so ("weaker source:"):
those names follow ../shared/reference/fns-formats.md, which lists them
from commentary and loaders, not from the tax service's XSD.
"""
import copy
import os

from reports import Node, file_id, signer, taxpayer, write_report


def _doc(knd, date, period, year, company, children, extra=()):
    attrs = [("КНД", knd), ("ДатаДок", date)]
    if period is not None:
        attrs.append(("Период", period))
    attrs += [("ОтчетГод", year), ("КодНО", company.tax_office), ("НомКорр", "0")] + list(extra)
    return Node("Документ", attrs, children)


# --- simplified regime, КНД 1152017 ------------------------------------------

def usn_return(company, year, figures, version, folder, date):
    """figures: object (1 income, 2 income minus expenses), income, expense
    (object 2), tax, reduction (object 1: insurance contributions), minimum
    tax (object 2), each for the year, in roubles. The quarterly columns
    carry a quarter, half and nine months of the year (shares of the year)."""
    obj = figures["object"]
    q = lambda v: [("СумЗаКв", round(v * 0.24)), ("СумЗаПг", round(v * 0.49)), ("СумЗа9м", round(v * 0.74)),
                   ("СумЗаНалПер", v)]
    # weaker source: the names of the payable block (СумНалПУ_НП, СумНалПУ_СмНП
    # and their attributes) and of РасчНал1/РасчНал2 come from the reference
    # list, not from the schema.
    if obj == 1:
        payable = figures["tax"] - figures["reduction"]
        pay = Node("СумНалПУ_НП", [("ОКТМО", company.oktmo), ("КБК", "18210501011011000110"),
                                   ("АвПУКв", round(payable * 0.24)), ("АвПУУменПг", round(payable * 0.25)),
                                   ("АвПУУмен9м", round(payable * 0.25)),
                                   ("НалПУУменПер", payable - 3 * round(payable * 0.25) + round(payable * 0.01))])
        calc = Node("РасчНал1", [("ПризНП", "1")], [
            Node("Доход", q(figures["income"])),
            Node("Ставка", [("СтавкаКв", "6.0"), ("СтавкаПг", "6.0"), ("Ставка9м", "6.0"), ("СтавкаНалПер", "6.0")]),
            Node("Исчисл", q(figures["tax"])),
            Node("УменНал", q(figures["reduction"]))])
    else:
        pay = Node("СумНалПУ_СмНП", [("ОКТМО", company.oktmo), ("КБК", "18210501021011000110"),
                                     ("АвПУКв", round(figures["tax"] * 0.24)),
                                     ("НалПУУменПер", max(figures["tax"], figures["minimum"]))])
        # weaker source: the element РасчНал2/Исчисл is assumed by analogy with
        # РасчНал1; the reference names only Доход, Расход and @ИсчислМин.
        calc = Node("РасчНал2", [("ИсчислМин", figures["minimum"])], [
            Node("Доход", q(figures["income"])),
            Node("Расход", q(figures["expense"])),
            Node("Исчисл", q(figures["tax"]))])
    body = Node("УСН", [("ОбНал", obj)], [pay, calc])
    doc = _doc("1152017", date, "34", year, company, [taxpayer(company), signer(company), body],
               [("ПоМесту", "210")])
    return write_report(folder, file_id("NO_USN", company, date, f"usn{year}o{obj}"), version, doc)


# --- imputed income, КНД 1152016 ---------------------------------------------

ENVD_PERIOD_DATES = {"21": "20.04.{y}", "22": "20.07.{y}", "23": "20.10.{y}", "24": "20.01.{y1}"}


def envd_return(company, year, period, activity, areas, base_yield, k1, k2, reduction_share, version, folder):
    """areas: the physical indicator (sales-hall area, m²) of the quarter's
    three months. Tax = yield × area summed over the months × K1 × K2 × 15 %."""
    date = ENVD_PERIOD_DATES[period].format(y=year, y1=year + 1)
    base = round(sum(areas) * base_yield * k1 * k2)
    tax = round(base * 0.15)
    reduction = round(tax * reduction_share)
    payable = tax - reduction
    # weaker source: the element names of the imputed-income return follow the
    # reference list (СумНалПУВД/СумПУВД, РасчНалВД/РасчНалВДАдр, СумНалПУ).
    body = Node("ЕНВД", [], [
        Node("СумНалПУВД", [], [Node("СумПУВД", [("ОКТМО", company.oktmo), ("КБК", "18210502010021000110"),
                                                 ("НалПУ", payable)])]),
        Node("РасчНалВД", [("КодВидДеят", activity)], [
            Node("РасчНалВДАдр", [("ОКТМО", company.oktmo), ("БазДоход", base_yield),
                                  ("ФизПокМес1", areas[0]), ("ФизПокМес2", areas[1]), ("ФизПокМес3", areas[2]),
                                  ("К1", k1), ("К2", k2), ("НалБаза", base), ("СумНалИсчисл", tax)])]),
        Node("СумНалПУ", [("НалБазаОбщ", base), ("СтавНал", "15"), ("СумНалИсчислОбщ", tax),
                          ("СумУменОбщ", reduction), ("НалПУ", payable)])])
    doc = _doc("1152016", date, period, year, company, [taxpayer(company), signer(company), body],
               [("ПоМесту", "214")])
    return write_report(folder, file_id("NO_ENVD", company, date, f"envd{year}p{period}"), version, doc)


# --- 2-НДФЛ, КНД 1151078 -----------------------------------------------------

def ndfl2_file(company, kpp, tax_office, year, employees, folder, date, version="5.05"):
    """One 2-НДФЛ file of a tax agent (the head office or a branch, told apart
    by its KPP): one Документ, a certificate, per employee. employees:
    (surname, name, middle name, monthly wage, other income {code: amount})."""
    docs = []
    for n, (last, first, middle, wage, other) in enumerate(employees, start=1):
        rows = [Node("СвСумДох", [("Месяц", f"{m:02d}"), ("КодДоход", "2000"), ("СумДоход", f"{wage:.2f}")])
                for m in range(1, 13)]
        for code, amount in other.items():
            rows.append(Node("СвСумДох", [("Месяц", "07"), ("КодДоход", code), ("СумДоход", f"{amount:.2f}")]))
        income = wage * 12 + sum(other.values())
        tax = round(income * 0.13)
        # weaker source: ПолучДох, СведДох/ДохВыч/СвСумДох and СумИтНалПер as the
        # certificate's parts are general knowledge of format 5.05; the reference
        # gives only ДохВыч/СвСумДох@КодДоход@СумДоход and СумИтНалПер.
        docs.append(Node("Документ", [("КНД", "1151078"), ("ДатаДок", date), ("НомСпр", n), ("ОтчетГод", year),
                                      ("Признак", "1"), ("НомКорр", "00"), ("КодНО", tax_office)], [
            Node("СвНА", [("ОКТМО", company.oktmo)], [
                Node("СвНАЮЛ", [("НаимОрг", company.name), ("ИННЮЛ", company.inn), ("КПП", kpp)])]),
            Node("ПолучДох", [("Статус", "1"), ("ДатаРожд", f"{10 + n:02d}.0{1 + n % 9}.198{n % 10}"),
                              ("Гражд", "643")],
                 [Node("ФИО", [("Фамилия", last), ("Имя", first), ("Отчество", middle)])]),
            Node("СведДох", [("Ставка", "13")], [
                Node("ДохВыч", [], rows),
                Node("СумИтНалПер", [("СумДохОбщ", f"{income:.2f}"), ("НалБаза", f"{income:.2f}"),
                                     ("НалИсчисл", tax), ("НалУдерж", tax), ("НалПеречисл", tax)])])]))
    # The file name carries the tax agent's own tax office and KPP (a branch's differ).
    agent = copy.copy(company)
    agent.kpp, agent.tax_office = kpp, tax_office
    return _write_many(folder, file_id("NO_NDFL2", agent, date, f"ndfl2{year}{kpp}"), version, docs)


def _write_many(folder, fid, version, documents):
    """A file whose root holds several Документ elements (2-НДФЛ)."""
    root = Node("Файл", [("ИдФайл", fid), ("ВерсПрог", "Образец 1.0"), ("ВерсФорм", version)], documents)
    text = '<?xml version="1.0" encoding="windows-1251"?>\r\n' + "\r\n".join(root.render()) + "\r\n"
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, fid + ".xml")
    with open(path, "wb") as f:
        f.write(text.encode("cp1251"))
    return path


# --- average headcount, КНД 1110018 ------------------------------------------

def headcount_report(company, year, headcount, folder, version="5.01"):
    """The headcount of `year`, filed in January of the next year: the form
    code sits in ОписПерСвед and the date of the headcount (1 January of the
    next year) in СодПерСвед; there is no Период and no ОтчетГод."""
    date = f"15.01.{year + 1}"
    # weaker source: ОписПерСвед@КНД and СодПерСвед@ДатаСредСпЧисл@КолЧел are
    # the reference's names; the frame around them is assumed.
    doc = Node("Документ", [("ДатаДок", date), ("КодНО", company.tax_office)], [
        Node("ОписПерСвед", [("КНД", "1110018")]),
        Node("СвНП", [("ОКВЭД2", company.okved)],
             [Node("НПЮЛ", [("НаимОрг", company.name), ("ИННЮЛ", company.inn), ("КПП", company.kpp)])]),
        signer(company),
        Node("СодПерСвед", [("ДатаСредСпЧисл", f"01.01.{year + 1}"), ("КолЧел", headcount)])])
    return write_report(folder, file_id("NO_SRCHIS", company, date, f"srchis{year}"), version, doc)


# --- property tax, КНД 1152026; land tax, КНД 1153005 -------------------------

def property_tax(company, year, objects, folder, version="5.05"):
    """objects: (tax base, tax) per category of property."""
    date = f"27.03.{year + 1}"
    # weaker source: the path ИмущНД/СумНалПУ/РасОбДеятРФ/РасОб/РасчНал and its
    # attributes are the reference's; the rest of the frame is assumed.
    calcs = [Node("РасОб", [("КодНалЛьг", "")], [Node("РасчНал", [("НалБаза", b), ("СумНалИсчисл", t),
                                                                  ("СумЛгУмен", 0)])]) for b, t in objects]
    body = Node("ИмущНД", [], [Node("СумНалПУ", [("ОКТМО", company.oktmo), ("КБК", "18210602010021000110"),
                                                 ("НалПУ", sum(t for _, t in objects))],
                                    [Node("РасОбДеятРФ", [], calcs)])])
    doc = _doc("1152026", date, "34", year, company, [taxpayer(company), signer(company), body],
               [("ПоМесту", "214")])
    return write_report(folder, file_id("NO_IMUD", company, date, f"imud{year}"), version, doc)


def land_tax(company, year, plots, folder, version="5.04"):
    """plots: the tax calculated per municipality (ОКТМО)."""
    date = f"30.01.{year + 1}"
    rows = [Node("СумПУ", [("ОКТМО", oktmo), ("КБК", "18210606031031000110"), ("НалИсчисл", tax),
                            ("АвПУКв1", round(tax / 4)), ("АвПУКв2", round(tax / 4)), ("АвПУКв3", round(tax / 4)),
                            ("НалПУ", tax - 3 * round(tax / 4))]) for oktmo, tax in plots]
    doc = _doc("1153005", date, "34", year, company,
               [taxpayer(company), signer(company), Node("ЗемНалНД", [], rows)])
    return write_report(folder, file_id("NO_ZEMND", company, date, f"zem{year}"), version, doc)


QUARTER_CODES = ("21", "22", "23", "24")


def transport_tax(company, year, municipalities, folder, version="5.05"):
    """municipalities: (ОКТМО, tax calculated for the year) per municipality."""
    date = f"03.02.{year + 1}"
    rows = [Node("СумПУ", [("ОКТМО", oktmo), ("КБК", "18210604011021000110"), ("НалИсчисл", tax),
                            ("АвПУКв1", round(tax / 4)), ("АвПУКв2", round(tax / 4)), ("АвПУКв3", round(tax / 4)),
                            ("НалПУ", tax - 3 * round(tax / 4))]) for oktmo, tax in municipalities]
    doc = _doc("1152004", date, "34", year, company,
               [taxpayer(company), signer(company), Node("ТрНалНД", [], [Node("СумНалПУ", [], rows)])])
    return write_report(folder, file_id("NO_TRAND", company, date, f"tr{year}"), version, doc)
