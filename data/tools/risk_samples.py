"""Fictional taxpayers of the tax-risk assessment samples and the reports
they file, 2019 to 2021. Names are plainly invented; the INNs carry correct
control digits on the tax-office codes 7799 and 5099 picked for the samples.

- orn-vat:   a furniture maker on the general regime whose VAT deductions
             reach 93 % in 2020 (criterion 3), with property, land and
             transport tax.
- orn-clean: an engineering firm on the general regime that crosses no
             computable criterion; its 2020 2-НДФЛ comes as two files, the
             head office's and a branch's, which intake merges.
- usn:       a print shop on the simplified regime ("доходы") whose income
             comes within 5 % of the 150 million limit in 2020 and 2021.
- envd:      a grocery shop on the imputed-income regime (2019–2020 returns;
             the regime ended on 1 January 2021) whose sales hall grows to
             146 m² of the 150 m² limit.
"""
import os
import shutil

import reports
import risk_reports as RR
from companies import Company, _by_year, _series

ORN_VAT = Company(
    key="risk-orn-vat", name="ООО \"Примерная мебельная фабрика\"", inn9="779990521", kpp="779901001",
    okved="31.01", okato_oktmo="45999000", head=("Столяров", "Пётр", "Ильич"),
    balance=_by_year(2018, _series(**{
        "1150": (21400, 22800, 24100, 23600), "1210": (9800, 11200, 12900, 13400),
        "1230": (7600, 8400, 9900, 10300), "1250": (1900, 1500, 1100, 1700), "1310": (5000,) * 4,
        "1410": (6000, 5000, 9000, 8000), "1510": (3000, 3500, 4800, 4100), "1550": (210, 260, 240, 230)})),
    income=_by_year(2018, _series(**{
        "2110": (61200, 64800, 66100, 71900), "2120": (47300, 50100, 53900, 55800),
        "2210": (4100, 4300, 4900, 4700), "2220": (5200, 5500, 6300, 6100), "2320": (40, 30, 20, 60),
        "2330": (700, 640, 980, 910), "2340": (300, 410, 350, 380), "2350": (520, 560, 610, 590)})),
    dividends={2019: 1200}, re_start=12000, re_start_year=2018)

ORN_CLEAN = Company(
    key="risk-orn-clean", name="ООО \"Образцовая инженерная компания\"", inn9="509990618", kpp="509901001",
    okved="71.12", okato_oktmo="46999000", head=("Чертежов", "Андрей", "Максимович"),
    balance=_by_year(2018, _series(**{
        "1150": (8200, 8900, 9400, 10100), "1210": (1200, 1300, 1250, 1400),
        "1230": (11800, 12900, 14100, 15800), "1250": (4300, 5100, 6200, 7300), "1310": (1000,) * 4,
        "1410": (2000, 1500, 1000, 500), "1510": (1500, 1200, 1000, 800), "1550": (90, 110, 120, 140)})),
    income=_by_year(2018, _series(**{
        "2110": (48300, 53700, 59900, 66800), "2120": (33100, 36200, 39800, 43900),
        "2210": (900, 950, 1000, 1050), "2220": (6800, 7200, 7700, 8200), "2320": (110, 150, 180, 240),
        "2330": (240, 180, 120, 60), "2340": (200, 260, 240, 310), "2350": (380, 420, 460, 520)})),
    dividends={2019: 3000, 2020: 3500, 2021: 4000}, re_start=9000, re_start_year=2018)

USN = Company(
    key="risk-usn", name="ООО \"Пробная типография\"", inn9="779990733", kpp="779901001",
    okved="18.12", okato_oktmo="45999000", head=("Печатнов", "Семён", "Аркадьевич"),
    balance=_by_year(2018, _series(**{
        "1150": (41200, 44800, 46300, 47900), "1210": (8100, 8600, 9300, 9900),
        "1230": (12300, 13100, 13800, 14400), "1250": (2600, 2900, 3400, 3100), "1310": (100,) * 4,
        "1410": (9000, 8000, 7000, 6000), "1510": (4000, 4200, 3900, 3600), "1550": (300, 320, 350, 380)})),
    income=_by_year(2018, _series(**{
        "2110": (128000, 139500, 143900, 146300), "2120": (103800, 112900, 117100, 118700),
        "2210": (3100, 3300, 3400, 3500), "2220": (7900, 8400, 8700, 8900), "2330": (900, 820, 740, 660),
        "2340": (700, 820, 760, 810), "2350": (400, 450, 480, 520)})),
    dividends={2019: 5000, 2020: 5000, 2021: 6000}, re_start=15000, re_start_year=2018)

ENVD = Company(
    key="risk-envd", name="ООО \"Учебный продуктовый магазин\"", inn9="509990840", kpp="509901001",
    okved="47.11", okato_oktmo="46999000", head=("Прилавкина", "Мария", "Олеговна"),
    balance=_by_year(2018, _series(**{
        "1150": (3100, 3400, 3900, 3700), "1210": (4800, 5200, 5900, 6300), "1230": (600, 700, 650, 720),
        "1250": (900, 1100, 1300, 1200), "1310": (50,) * 4, "1510": (1500, 1200, 1800, 1600),
        "1550": (60, 70, 80, 90)})),
    income=_by_year(2018, _series(**{
        "2110": (41600, 44300, 47800, 46900), "2120": (33900, 36100, 39400, 38800),
        "2210": (5100, 5400, 5800, 5900), "2220": (900, 950, 1000, 1050), "2340": (40, 60, 50, 70),
        "2350": (150, 160, 190, 210)})),
    dividends={2019: 800, 2020: 900}, re_start=2500, re_start_year=2018)

EMPLOYEES = [("Иванова", "Анна", "Сергеевна"), ("Петров", "Борис", "Олегович"), ("Сидоров", "Виктор", "Ильич"),
             ("Кузнецова", "Галина", "Павловна"), ("Смирнов", "Дмитрий", "Юрьевич"),
             ("Попова", "Елена", "Викторовна"), ("Васильев", "Жорж", "Андреевич"),
             ("Михайлова", "Зоя", "Петровна"), ("Новиков", "Игорь", "Семёнович"),
             ("Фёдорова", "Ксения", "Романовна"), ("Морозов", "Лев", "Борисович"), ("Волкова", "Нина", "Глебовна")]


def staff(first, count, wage, step, other=None):
    """count employees from EMPLOYEES[first], wages rising by step; other: income other than wages of the first."""
    out = []
    for i in range(count):
        last, name, middle = EMPLOYEES[(first + i) % len(EMPLOYEES)]
        out.append((last, name, middle, wage + i * step, (other or {}) if i == 0 else {}))
    return out


def statements(company, folder, versions):
    for year, version in versions.items():
        reports.full_statement(company, year, version, folder, f"27.03.{year + 1}")


def annual_profit_and_vat(company, year, folder, deduction_shares):
    version = "5.07" if year == 2019 else "5.08"
    reports.profit_declaration(company, year, "34", 1.0, version, folder, f"27.03.{year + 1}")
    annual = company.income[year]["2110"] * 1000
    done = 0
    for (period, share, date), ded in zip(reports.VAT_PERIODS, deduction_shares):
        base = round(annual * share) if share is not None else annual - done
        done += base
        vat_version = "5.07" if (year, period) in ((2021, "23"), (2021, "24")) else "5.06"
        reports.vat_declaration(company, year, period, base, ded, vat_version, folder,
                                date.format(y=year, y1=year + 1))


def write_orn_vat(folder):
    statements(ORN_VAT, folder, {2019: "5.07", 2020: "5.08", 2021: "5.08"})
    shares = {2019: [0.84, 0.86, 0.85, 0.87], 2020: [0.93, 0.91, 0.95, 0.92], 2021: [0.86, 0.88, 0.84, 0.85]}
    for year in (2019, 2020, 2021):
        annual_profit_and_vat(ORN_VAT, year, folder, shares[year])
        RR.property_tax(ORN_VAT, year, [(21_400_000 + 900_000 * (year - 2019), 470_800 + 19_800 * (year - 2019)),
                                        (3_100_000, 68_200)], folder)
    RR.land_tax(ORN_VAT, 2019, [("45999000", 152_300), ("45999001", 48_900)], folder)
    RR.transport_tax(ORN_VAT, 2019, [("45999000", 61_750), ("45999001", 18_420), ("45999002", 7_380)], folder)
    RR.ndfl2_file(ORN_VAT, ORN_VAT.kpp, "7799", 2019, staff(0, 7, 52_300.0, 1_700.0, {"2012": 38_400.0}),
                  folder, "28.02.2020")
    RR.ndfl2_file(ORN_VAT, ORN_VAT.kpp, "7799", 2020, staff(2, 8, 54_100.0, 1_500.0), folder, "26.02.2021")
    RR.headcount_report(ORN_VAT, 2019, 7, folder)
    RR.headcount_report(ORN_VAT, 2020, 8, folder)


def write_orn_clean(folder):
    statements(ORN_CLEAN, folder, {2019: "5.08", 2020: "5.08", 2021: "5.08"})
    shares = {2019: [0.71, 0.74, 0.69, 0.72], 2020: [0.75, 0.73, 0.76, 0.74], 2021: [0.72, 0.70, 0.73, 0.71]}
    for year in (2019, 2020, 2021):
        annual_profit_and_vat(ORN_CLEAN, year, folder, shares[year])
    RR.ndfl2_file(ORN_CLEAN, ORN_CLEAN.kpp, "5099", 2019, staff(0, 9, 71_500.0, 2_100.0, {"4800": 12_000.0}),
                  folder, "27.02.2020")
    # The head office and a branch in another tax office: two files, one document after the merge.
    RR.ndfl2_file(ORN_CLEAN, ORN_CLEAN.kpp, "5099", 2020, staff(3, 6, 74_800.0, 1_900.0, {"2012": 61_000.0}),
                  folder, "25.02.2021")
    RR.ndfl2_file(ORN_CLEAN, "779945002", "7799", 2020, staff(9, 4, 68_200.0, 2_600.0), folder, "25.02.2021")
    RR.headcount_report(ORN_CLEAN, 2019, 9, folder)
    RR.headcount_report(ORN_CLEAN, 2020, 10, folder)


def usn_figures(year):
    inc = USN.income[year]
    income = (inc["2110"] + inc["2340"]) * 1000
    tax = round(income * 0.06)
    return {"object": 1, "income": income, "tax": tax, "reduction": round(tax * 0.41)}


def write_usn(folder):
    for year in (2019, 2020, 2021):
        RR.usn_return(USN, year, usn_figures(year), "5.07", folder, f"30.03.{year + 1}")
        reports.simplified_statement(USN, year, "5.03", folder, f"27.03.{year + 1}")
    RR.ndfl2_file(USN, USN.kpp, "7799", 2019, staff(1, 96, 47_600.0, 90.0), folder, "28.02.2020")
    RR.ndfl2_file(USN, USN.kpp, "7799", 2020, staff(4, 91, 49_900.0, 85.0), folder, "26.02.2021")
    RR.headcount_report(USN, 2019, 96, folder)      # 96 of 100: within 5 % of the headcount limit
    RR.headcount_report(USN, 2020, 91, folder)


def write_usn_other_object(folder):
    """A return on "доходы минус расходы", so that the paths of that object have a report."""
    inc = USN.income[2021]
    income, expense = inc["2110"] * 1000, (inc["2120"] + inc["2210"] + inc["2220"]) * 1000
    tax = round((income - expense) * 0.15)
    RR.usn_return(USN, 2021, {"object": 2, "income": income, "expense": expense, "tax": tax,
                              "minimum": round(income * 0.01)}, "5.07", folder, "31.03.2022")


ENVD_AREAS = {2019: [(128, 128, 128), (128, 128, 128), (128, 134, 134), (134, 134, 134)],
              2020: [(134, 134, 134), (134, 134, 140), (140, 146, 146), (146, 146, 146)]}


def write_envd(folder):
    for year in (2019, 2020):
        for (period, areas), share in zip(zip(RR.QUARTER_CODES, ENVD_AREAS[year]), (0.48, 0.5, 0.5, 0.49)):
            RR.envd_return(ENVD, year, period, "07", areas, 1800, 2.009 if year == 2020 else 1.915, 0.6,
                           share, "5.06", folder)
    for year in (2019, 2020, 2021):
        reports.full_statement(ENVD, year, "5.08", folder, f"27.03.{year + 1}")
    RR.ndfl2_file(ENVD, ENVD.kpp, "5099", 2019, staff(5, 5, 38_900.0, 1_100.0), folder, "28.02.2020")
    RR.ndfl2_file(ENVD, ENVD.kpp, "5099", 2020, staff(6, 6, 40_200.0, 1_000.0), folder, "26.02.2021")
    RR.transport_tax(ENVD, 2019, [("46999000", 9_150)], folder)
    RR.headcount_report(ENVD, 2019, 5, folder)
    RR.headcount_report(ENVD, 2020, 6, folder)


SAMPLES = [("risk-orn-vat", write_orn_vat), ("risk-orn-clean", write_orn_clean), ("risk-usn", write_usn),
           ("risk-envd", write_envd)]


def write_all(samples_dir, format_samples_dir):
    for name, write in SAMPLES:
        folder = os.path.join(samples_dir, name)
        shutil.rmtree(folder, ignore_errors=True)
        write(folder)
    shutil.rmtree(format_samples_dir, ignore_errors=True)
    write_usn_other_object(format_samples_dir)
