// The settings modules over the store: key joining, Boolean and typed reads,
// the program's own settings, the database folder.
#include "TempRegistry.h"

#include "common/ErrorInfo.h"
#include "common/NVRegistryParams.h"
#include "common/RegistryTools.h"
#include "common/VXRegistryParams.h"

using namespace nv;

// Adds nothing to TempRegistry; it only gives these store-backed tests their fixture name.
class RegistrySettings : public TempRegistry {};

// Both libraries must agree. One backslash is dropped from the end of the first part and one from
// the start of the second, then a single backslash joins them. If the first part is empty, the
// second is returned unchanged. With A plus two backslashes and two backslashes plus B, one of
// each pair goes and the joiner is added, which leaves three.
TEST(RegistryKeyJoining, ConcatenateRegistryKeysInBothLibraries) {
    struct Case {
        QString first, second, expected;
    };
    const QList<Case> cases = {
        {"SOFTWARE\\Maradel\\Norvik\\", "\\General", "SOFTWARE\\Maradel\\Norvik\\General"},
        {"SOFTWARE\\Maradel\\Norvik", "General", "SOFTWARE\\Maradel\\Norvik\\General"},
        {"A", "", "A\\"},
        {"A\\", "", "A\\"},
        {"", "B", "B"},
        {"", "\\B", "\\B"},
        {"", "", ""},
        {"A\\\\", "\\\\B", "A\\\\\\B"},   // only one backslash is dropped on each side
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mNVRegistryParams::ConcatenateRegistryKeys(c.first, c.second), c.expected)
            << c.first.toStdString() << " + " << c.second.toStdString();
        EXPECT_EQ(mVXRegistryParams::ConcatenateRegistryKeys(c.first, c.second), c.expected);
    }
}

// Each case deletes the key first so nothing stored by the previous case leaks in. The stored
// value is read three ways: by the direct path, through the product's user branch with a
// lower-case name (names ignore case), and through the machine branch. The machine branch stays
// empty and so always gives the default. Texts outside both the true and false lists, a stored
// star and a missing value all fall back to the default. A multi-string is not read as text and
// yields false here.
TEST_F(RegistrySettings, ReadRegistryBooleanInBothLibraries) {
    const QString toolbars = QStringLiteral("SOFTWARE\\Maradel\\Travix\\Toolbars");
    struct Case {
        const char* what;
        std::optional<RegistryValue> stored;
        bool defaultValue;
        bool expected;
    };
    const auto text = [](const char* t) { return RegistryValue::FromString(QString::fromUtf8(t)); };
    const QList<Case> cases = {
        {"missing gives the default", std::nullopt, true, true},
        {"missing gives the default", std::nullopt, false, false},
        {"YES in capitals", text("YES"), false, true},
        {"y", text("y"), false, true},
        {"-1", text("-1"), false, true},
        {"True", text("True"), false, true},
        {"1 as a number", RegistryValue::FromDword(1), false, true},
        {"empty is false", text(""), true, false},
        {"No", text("No"), true, false},
        {"0 as a number", RegistryValue::FromDword(0), true, false},
        {"on is outside both lists", text("on"), true, true},
        {"on is outside both lists", text("on"), false, false},
        {"a stored star counts as missing", text("*"), true, true},
        {"a list cannot be read as text", RegistryValue::FromMultiString({"yes"}), false, false},
    };
    for (const Case& c : cases) {
        RegDeleteKey(HKEY_CURRENT_USER, toolbars);
        if (c.stored) {
            ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, toolbars, QStringLiteral("NoPicsOnButtons"), *c.stored));
        }
        EXPECT_EQ(mNVRegistryParams::ReadRegistryBoolean(HKEY_CURRENT_USER, toolbars, QStringLiteral("NoPicsOnButtons"),
                                                         c.defaultValue),
                  c.expected)
            << c.what;
        EXPECT_EQ(mVXRegistryParams::GetProductSetting_Boolean(false, QStringLiteral("Toolbars"),
                                                               QStringLiteral("nopicsonbuttons"), c.defaultValue),
                  c.expected)
            << c.what;
        EXPECT_EQ(mVXRegistryParams::GetProductSetting_Boolean(true, QStringLiteral("Toolbars"),
                                                               QStringLiteral("NoPicsOnButtons"), c.defaultValue),
                  c.defaultValue)
            << "the machine's branch holds nothing";
    }
}

// All values are stored before any is read, so each read also shows that the other writes did not
// disturb it.
TEST_F(RegistrySettings, ValuesAreReadByTheirType) {
    const QString key = QStringLiteral("Software\\Test");
    struct Case {
        const char* name;
        RegistryValue stored;
        QVariant value;
        QString text;   // ReadRegistryString with the default "default"
    };
    const QList<Case> cases = {
        {"sz", RegistryValue::FromString(QStringLiteral("Текст")), QStringLiteral("Текст"), QStringLiteral("Текст")},
        {"empty", RegistryValue::FromString(QString()), QString(), QString()},
        {"expand", RegistryValue::FromString(QStringLiteral("%HOME%/x"), REG_EXPAND_SZ), QStringLiteral("%HOME%/x"),
         QStringLiteral("%HOME%/x")},
        {"dword", RegistryValue::FromDword(0xffffffffu), QVariant(qint32(-1)), QStringLiteral("-1")},
        {"multi", RegistryValue::FromMultiString({"a", "b"}), QStringList{"a", "b"}, QStringLiteral("default")},
        {"binary", RegistryValue::FromBinary("\x01\x02"), QByteArray("\x01\x02"), QStringLiteral("default")},
        {"qword", RegistryValue::FromQword(5), QVariant(), QString()},
        {"big-endian dword", RegistryValue{5, QByteArray(4, '\0')}, QVariant(), QString()},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key, QString::fromUtf8(c.name), c.stored));
    // value and type start as sentinels so the checks prove both are overwritten.
    // ReadRegistryValue maps the stored type to the variant's type: an all-ones dword becomes
    // qint32 -1, a multi-string a QStringList and binary a QByteArray. A qword or type 5 yields an
    // invalid variant, though the call still succeeds. ReadRegistryString gives numbers as decimal
    // text, the default for lists and binary, and an empty text for qword and type 5.
    for (const Case& c : cases) {
        QVariant value(QStringLiteral("untouched"));
        uint32_t type = 99;
        ASSERT_TRUE(mNVRegistryParams::ReadRegistryValue(HKEY_CURRENT_USER, key, QString::fromUtf8(c.name), value, type))
            << c.name;
        EXPECT_EQ(type, c.stored.Type) << c.name;
        EXPECT_EQ(value.metaType(), c.value.metaType()) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
        EXPECT_EQ(mNVRegistryParams::ReadRegistryString(HKEY_CURRENT_USER, key, QString::fromUtf8(c.name),
                                                        QStringLiteral("default")),
                  c.text)
            << c.name;
        EXPECT_EQ(mVXRegistryParams::ReadRegistryString(HKEY_CURRENT_USER, key, QString::fromUtf8(c.name),
                                                        QStringLiteral("default")),
                  c.text)
            << c.name;
    }
    QVariant value;
    uint32_t type = 0;
    // A missing value makes ReadRegistryValue return false; a missing key gives ReadRegistryString
    // its default.
    EXPECT_FALSE(mNVRegistryParams::ReadRegistryValue(HKEY_CURRENT_USER, key, QStringLiteral("none"), value, type));
    EXPECT_EQ(mNVRegistryParams::ReadRegistryString(HKEY_CURRENT_USER, QStringLiteral("Software\\None"),
                                                    QStringLiteral("sz"), QStringLiteral("default")),
              QStringLiteral("default"));
    // Key lookup ignores case. The 14.0 path was never written, so the store does not know it.
    EXPECT_TRUE(mNVRegistryParams::RegistryKeyExists(HKEY_CURRENT_USER, QStringLiteral("software\\test")));
    EXPECT_FALSE(mNVRegistryParams::RegistryKeyExists(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Microsoft\\Office\\14.0")));
}

// GetSetti and SaveSetti work under HKEY_CURRENT_USER\Software\Maradel\AtrevoXML, with the section
// as a subkey. A stored dword comes back as an Int variant rather than as text.
TEST_F(RegistrySettings, GetSettiGivesNumbersAsNumbersAndSaveSettiWritesText) {
    using namespace modRegistryTools;
    const QString commonData = QStringLiteral("Software\\Maradel\\AtrevoXML\\CommonData");
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, commonData, QStringLiteral("DirFilesXML"), RegistryValue::FromDword(42)));
    const QVariant dir = GetSetti(QStringLiteral("CommonData"), QStringLiteral("DirFilesXML"), QString());
    EXPECT_EQ(dir.typeId(), QMetaType::Int);
    EXPECT_EQ(dir.toInt(), 42);

    // SaveSetti stores REG_SZ and replaces the dword that was there before.
    ASSERT_TRUE(SaveSetti(QStringLiteral("CommonData"), QStringLiteral("DirFilesXML"), QStringLiteral("/home/u/Отчёты")));
    const std::optional<RegistryValue> stored = RegQueryValue(HKEY_CURRENT_USER, commonData, QStringLiteral("DirFilesXML"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, RegistryValue::FromString(QStringLiteral("/home/u/Отчёты")));   // REG_SZ, one terminating zero
    EXPECT_EQ(GetSetti(QStringLiteral("CommonData"), QStringLiteral("DirFilesXML")), QVariant(QStringLiteral("/home/u/Отчёты")));

    // No section: the branch itself. Missing values and other types give the default.
    ASSERT_TRUE(SaveSetti(QString(), QStringLiteral("Top"), QStringLiteral("t")));
    EXPECT_TRUE(RegQueryValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Maradel\\AtrevoXML"), QStringLiteral("Top")));
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, commonData, QStringLiteral("Bin"), RegistryValue::FromBinary("x")));
    // A binary value is not returned; the given default 7 is returned instead.
    EXPECT_EQ(GetSetti(QStringLiteral("CommonData"), QStringLiteral("Bin"), 7), QVariant(7));
    EXPECT_EQ(GetSetti(QStringLiteral("Nothing"), QStringLiteral("DirFilesXML"), QStringLiteral("d")), QVariant(QStringLiteral("d")));
}

TEST_F(RegistrySettings, SetRegistryAndQueryValueEx) {
    using namespace modRegistryTools;
    const QString key = QStringLiteral("Software\\Tools");
    // SetRegistry turns the text into the requested type: -5 as REG_DWORD is stored as its 32-bit
    // two's complement, 0xfffffffb.
    EXPECT_TRUE(SetRegistry(HKEY_CURRENT_USER, key, QStringLiteral("N"), QStringLiteral("-5"), REG_DWORD));
    EXPECT_EQ(*RegQueryValue(HKEY_CURRENT_USER, key, QStringLiteral("N")), RegistryValue::FromDword(0xfffffffbu));
    EXPECT_TRUE(SetRegistry(HKEY_CURRENT_USER, key, QStringLiteral("E"), QStringLiteral("%HOME%"), REG_EXPAND_SZ));
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, key, QStringLiteral("E"))->Type, REG_EXPAND_SZ);

    // A type the writer does not handle writes nothing, and says so.
    EXPECT_FALSE(SetRegistry(HKEY_CURRENT_USER, QStringLiteral("Software\\Never"), QStringLiteral("B"), QByteArray("x"), REG_BINARY));
    // REG_BINARY is refused before any key is created, so the parent key does not exist either.
    EXPECT_FALSE(RegOpenKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Never")));

    // A text without a terminating zero keeps its last character.
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key, QStringLiteral("Raw"), RegistryValue{REG_SZ, Utf16LeBytes(QStringLiteral("abc"))}));
    QVariant value;
    // QueryRegistry takes the key path, while QueryValueEx below takes an already opened key.
    ASSERT_TRUE(QueryRegistry(HKEY_CURRENT_USER, key, QStringLiteral("Raw"), value));
    EXPECT_EQ(value, QVariant(QStringLiteral("abc")));
    const std::optional<RegKey> opened = RegOpenKey(HKEY_CURRENT_USER, key);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(QueryValueEx(*opened, QStringLiteral("N"), value));
    EXPECT_EQ(value, QVariant(qint32(-5)));
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key, QStringLiteral("Q"), RegistryValue::FromQword(1)));
    // A qword is not converted: QueryValueEx returns false for it.
    EXPECT_FALSE(QueryValueEx(*opened, QStringLiteral("Q"), value));

    // A number that is no number: the error travels with the operation's tag.
    try {
        // Text that is not a number raises VbError instead of returning false. The description
        // begins with CR LF, then the bracketed source tag, error 13 and the line number, in that
        // order.
        SetRegistry(HKEY_CURRENT_USER, key, QStringLiteral("N"), QStringLiteral("много"), REG_DWORD);
        FAIL() << "no error raised";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number(), err::TypeMismatch);
        EXPECT_EQ(e.Source(), QStringLiteral("AtrevoXML:modRegistryToolsSetRegistry"));
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("\r\n[AtrevoXML:modRegistryToolsSetRegistry] 13,  Line =100, ")))
            << e.Description().toStdString();
    }
}

// GetDataBasePath reads DataBasePath under the machine's General key and appends a slash unless
// the text already ends in a separator. A trailing backslash counts as a separator, so the
// Windows-style path is kept. A missing value and an empty one both give a lone slash. The result
// is cached, hence the reset before each case.
TEST_F(RegistrySettings, GetDataBasePathEndsWithASeparatorAndIsKept) {
    const QString general = QStringLiteral("SOFTWARE\\Maradel\\Norvik\\General");
    struct Case {
        std::optional<QString> stored;
        QString expected;
    };
    const QList<Case> cases = {
        {std::nullopt, "/"},   // the database is then looked for in the file-system root
        {"", "/"},
        {"/srv/norvik", "/srv/norvik/"},
        {"/srv/norvik/", "/srv/norvik/"},
        {"D:\\Norvik\\", "D:\\Norvik\\"},
    };
    for (const Case& c : cases) {
        RegDeleteKey(HKEY_LOCAL_MACHINE, general);
        if (c.stored) {
            ASSERT_TRUE(RegSetValue(HKEY_LOCAL_MACHINE, general, QStringLiteral("DataBasePath"),
                                    RegistryValue::FromString(*c.stored)));
        }
        mNVRegistryParams::ResetDataBasePathCache();
        EXPECT_EQ(mNVRegistryParams::GetDataBasePath(), c.expected);
    }
    // Read once: a later change is not seen until the kept text is forgotten.
    ASSERT_TRUE(RegSetValue(HKEY_LOCAL_MACHINE, general, QStringLiteral("DataBasePath"),
                            RegistryValue::FromString(QStringLiteral("/elsewhere"))));
    // This is still the last cached case, not the new /elsewhere.
    EXPECT_EQ(mNVRegistryParams::GetDataBasePath(), QStringLiteral("D:\\Norvik\\"));
    mNVRegistryParams::ResetDataBasePathCache();
    EXPECT_EQ(mNVRegistryParams::GetDataBasePath(), QStringLiteral("/elsewhere/"));
    // GetProductSetting_String is not cached and accepts separators around the section. true reads
    // the machine branch; false reads the user branch, which holds no DataBasePath, so the default
    // comes back.
    EXPECT_EQ(mNVRegistryParams::GetProductSetting_String(true, QStringLiteral("\\General\\"),
                                                          QStringLiteral("DataBasePath"), QStringLiteral("d")),
              QStringLiteral("/elsewhere"));
    EXPECT_EQ(mNVRegistryParams::GetProductSetting_String(false, QStringLiteral("General"),
                                                          QStringLiteral("DataBasePath"), QStringLiteral("d")),
              QStringLiteral("d"));
}
