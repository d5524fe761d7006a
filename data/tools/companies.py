"""Figures of the two fictional sample taxpayers.

Balance sheets are kept per year-end as their detail lines (thousands of
roubles); every subtotal, the accounts payable and the retained earnings are
derived here, so assets always equal liabilities and the income statement adds
up. Nothing here names a real company: the INNs are built on tax-office codes
that are not in use and carry a correct control digit.
"""

INN10_WEIGHTS = (2, 4, 10, 3, 5, 9, 4, 6, 8)


def inn10(first9: str) -> str:
    """A legal entity's INN: nine digits plus the control digit."""
    assert len(first9) == 9 and first9.isdigit()
    s = sum(int(d) * w for d, w in zip(first9, INN10_WEIGHTS))
    return first9 + str(s % 11 % 10)


class Company:
    def __init__(self, key, name, inn9, kpp, okved, okato_oktmo, head, balance, income, dividends,
                 re_start, re_start_year):
        self.key = key
        self.name = name
        self.inn = inn10(inn9)
        self.kpp = kpp
        self.tax_office = kpp[:4]
        self.okved = okved
        self.oktmo = okato_oktmo
        self.head = head
        self._balance_input = balance      # year -> {line: value}
        self._income_input = income        # year -> {line: value}
        self._dividends = dividends        # year -> paid out of retained earnings
        self._re_start = re_start
        self._re_start_year = re_start_year
        self.income = {y: self._complete_income(v) for y, v in income.items()}
        self.balance = {}
        re = re_start
        for y in sorted(balance):
            if y > re_start_year:
                re = re + self.income[y]["2400"] - dividends.get(y, 0)
            self.balance[y] = self._complete_balance(balance[y], re)

    @staticmethod
    def _complete_income(v):
        d = {k: v.get(k, 0) for k in ("2110", "2120", "2210", "2220", "2310", "2320", "2330",
                                       "2340", "2350")}
        d["2100"] = d["2110"] - d["2120"]
        d["2200"] = d["2100"] - d["2210"] - d["2220"]
        d["2300"] = d["2200"] + d["2310"] + d["2320"] - d["2330"] + d["2340"] - d["2350"]
        d["2410"] = round(d["2300"] * 0.2) if d["2300"] > 0 else 0
        d["2400"] = d["2300"] - d["2410"]
        return d

    @staticmethod
    def _complete_balance(v, retained):
        d = dict(v)
        d["1370"] = retained
        d["1100"] = sum(d.get(k, 0) for k in ("1110", "1150", "1170", "1180", "1190"))
        d["1200"] = sum(d.get(k, 0) for k in ("1210", "1220", "1230", "1240", "1250", "1260"))
        d["1600"] = d["1100"] + d["1200"]
        d["1300"] = sum(d.get(k, 0) for k in ("1310", "1340", "1350", "1360", "1370")) - d.get("1320", 0)
        d["1400"] = sum(d.get(k, 0) for k in ("1410", "1420", "1430", "1450"))
        others = sum(d.get(k, 0) for k in ("1510", "1530", "1540", "1550"))
        d["1520"] = d["1600"] - d["1300"] - d["1400"] - others
        assert d["1520"] > 0, "accounts payable must stay positive"
        d["1500"] = others + d["1520"]
        d["1700"] = d["1300"] + d["1400"] + d["1500"]
        assert d["1700"] == d["1600"]
        return d


def _series(**lines):
    """lines: code -> tuple of values for consecutive years starting at the first year."""
    return lines


def _by_year(first_year, lines):
    years = {}
    for code, values in lines.items():
        for i, v in enumerate(values):
            years.setdefault(first_year + i, {})[code] = v
    return years


# A machine-building plant that grows steadily and stays profitable.
PLANT = Company(
    key="plant",
    name="ООО \"Вымышленный станкостроительный завод\"",
    inn9="779990417",
    kpp="779901001",
    okved="28.41",
    okato_oktmo="45999000",
    head=("Образцов", "Иван", "Петрович"),
    balance=_by_year(2017, _series(**{
        "1110": (120, 110, 140, 180, 160),
        "1150": (38000, 41200, 44800, 47300, 52100),
        "1170": (2000, 2000, 2500, 2500, 3000),
        "1180": (150, 170, 160, 190, 210),
        "1190": (300, 420, 380, 510, 460),
        "1210": (15800, 17200, 18900, 20100, 22400),
        "1220": (420, 380, 510, 460, 530),
        "1230": (14200, 15900, 17300, 18800, 21500),
        "1240": (1500, 2200, 3000, 3500, 4200),
        "1250": (3900, 4600, 5400, 6900, 8300),
        "1260": (210, 190, 240, 260, 280),
        "1310": (10000,) * 5,
        "1340": (2400,) * 5,
        "1350": (5000,) * 5,
        "1360": (500,) * 5,
        "1410": (12000, 11000, 10000, 9000, 8000),
        "1420": (300, 340, 380, 420, 460),
        "1430": (0, 0, 350, 420, 480),
        "1450": (600, 550, 500, 450, 400),
        "1510": (6000, 5500, 5000, 4500, 4000),
        "1530": (200, 180, 160, 140, 120),
        "1540": (800, 900, 950, 1000, 1100),
        "1550": (150, 160, 170, 180, 190),
    })),
    income=_by_year(2017, _series(**{
        "2110": (91000, 98000, 106500, 112800, 127300),
        "2120": (66800, 71500, 77200, 81300, 91100),
        "2210": (4900, 5200, 5600, 5900, 6500),
        "2220": (8600, 8900, 9400, 9800, 10600),
        "2310": (0, 200, 250, 300, 350),
        "2320": (120, 150, 220, 310, 380),
        "2330": (1800, 1650, 1500, 1350, 1200),
        "2340": (800, 900, 1100, 850, 1200),
        "2350": (1300, 1400, 1600, 1500, 1700),
    })),
    dividends={2018: 3000, 2019: 4000, 2020: 4500, 2021: 5000},
    re_start=30000, re_start_year=2017,
)

# A small wholesale trader in trouble: losses in 2020 and 2021, eaten-up
# equity, thin cash and a growing short-term debt.
TRADER = Company(
    key="trader",
    name="ООО \"Условная торговая компания\"",
    inn9="509990233",
    kpp="509901001",
    okved="46.90",
    okato_oktmo="46999000",
    head=("Примеров", "Олег", "Сергеевич"),
    balance=_by_year(2018, _series(**{
        "1150": (4200, 3900, 3600, 3300),
        "1210": (6100, 6800, 7400, 7900),
        "1220": (150, 180, 210, 230),
        "1230": (5200, 6100, 6900, 7700),
        "1250": (600, 350, 120, 80),
        "1310": (100,) * 4,
        "1410": (2000, 1500, 1000, 500),
        "1510": (3500, 4500, 5800, 6900),
        "1550": (120, 150, 190, 240),
    })),
    income=_by_year(2019, _series(**{
        "2110": (38500, 33200, 29800),
        "2120": (31900, 29100, 26900),
        "2210": (4300, 4400, 4200),
        "2220": (1500, 1600, 1550),
        "2330": (420, 560, 710),
        "2340": (150, 120, 90),
        "2350": (380, 450, 520),
    })),
    dividends={},
    re_start=2300, re_start_year=2018,
)

COMPANIES = (PLANT, TRADER)
