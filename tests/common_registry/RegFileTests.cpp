// The .reg syntax: both encodings, every value type, escapes, wrapping and
// the damaged files the parser must refuse.
#include "common/RegFile.h"
#include "common/TextCodec.h"

#include <gtest/gtest.h>

using namespace nv;

namespace {

RegFileContent SampleContent() {
    QByteArray bytes;
    // The cast wraps modulo 256, so the bytes go past 0x7f: i = 20 gives 140, byte 0x8c. A hundred
    // bytes are enough to make the hex line wrap several times.
    for (int i = 0; i < 100; ++i)
        bytes.append(static_cast<char>(i * 7));
    // Every value sits under one key, so the round trip also checks that value order is kept. "Без
    // нуля" is a REG_SZ without a terminating zero and "Строки" holds CR LF; the quoted form
    // cannot reproduce either text. "Удалить" and the second key carry only their delete flags.
    RegFileContent content;
    content.Keys = {
        {QStringLiteral("HKEY_CURRENT_USER\\Software\\Марадел\\Настройки"),
         false,
         {
             {QString(), false, RegistryValue::FromString(QStringLiteral("По умолчанию"))},
             {QStringLiteral("Имя \"в кавычках\" \\ с чертой"), false,
              RegistryValue::FromString(QStringLiteral("C:\\Путь\\ и \"кавычки\"\\"))},
             {QStringLiteral("Число"), false, RegistryValue::FromDword(0xfffffffeu)},
             {QStringLiteral("Расширяемый"), false,
              RegistryValue::FromString(QStringLiteral("%HOME%/Отчёты"), REG_EXPAND_SZ)},
             {QStringLiteral("Список"), false,
              RegistryValue::FromMultiString({QStringLiteral("один"), QString(), QStringLiteral("три")})},
             {QStringLiteral("Двоичный"), false, RegistryValue::FromBinary(bytes)},
             {QStringLiteral("Большой"), false, RegistryValue::FromQword(0x0123456789abcdefull)},
             {QStringLiteral("Пустой"), false, RegistryValue::FromString(QString())},
             {QStringLiteral("Без нуля"), false, RegistryValue{REG_SZ, Utf16LeBytes(QStringLiteral("abc"))}},
             {QStringLiteral("Строки"), false, RegistryValue::FromString(QStringLiteral("одна\r\nдругая"))},
             {QStringLiteral("Ничего"), false, RegistryValue{REG_NONE, {}}},
             {QStringLiteral("Удалить"), true, {}},
         }},
        {QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Старое"), true, {}},
    };
    return content;
}

// Compares member by member rather than whole structs, so a failure names the key index or the
// value name. Keys and values must come back in the order they were written. The size checks are
// ASSERTs because both loops index the actual lists by the expected sizes.
void ExpectSameContent(const RegFileContent& actual, const RegFileContent& expected) {
    ASSERT_EQ(actual.Keys.size(), expected.Keys.size());
    for (qsizetype k = 0; k < expected.Keys.size(); ++k) {
        EXPECT_EQ(actual.Keys[k].Path, expected.Keys[k].Path);
        EXPECT_EQ(actual.Keys[k].Delete, expected.Keys[k].Delete);
        ASSERT_EQ(actual.Keys[k].Values.size(), expected.Keys[k].Values.size()) << k;
        for (qsizetype v = 0; v < expected.Keys[k].Values.size(); ++v) {
            const RegFileValue& a = actual.Keys[k].Values[v];
            const RegFileValue& e = expected.Keys[k].Values[v];
            EXPECT_EQ(a.Name, e.Name);
            EXPECT_EQ(a.Delete, e.Delete) << e.Name.toStdString();
            EXPECT_EQ(a.Value.Type, e.Value.Type) << e.Name.toStdString();
            EXPECT_EQ(a.Value.Data, e.Value.Data) << e.Name.toStdString();
        }
    }
}

// Skips the two-byte order mark, which the caller has already checked, and decodes the rest as
// UTF-16LE so the text begins with the header line.
QString Utf16FileText(const QByteArray& bytes) {
    return FromUtf16LeBytes(bytes.mid(2));
}

}  // namespace

// Each format is written and then parsed back. The parser must recognise the format from the
// header alone and return every type and byte, including REG_NONE with empty data and the
// unterminated text.
TEST(RegFile, EveryValueTypeSurvivesBothSyntaxes) {
    const RegFileContent sample = SampleContent();
    for (RegFileFormat format : {RegFileFormat::Version5, RegFileFormat::Regedit4}) {
        const QByteArray bytes = WriteRegFile(sample, format);
        RegFileContent parsed;
        QString error;
        ASSERT_TRUE(ParseRegFile(bytes, parsed, &error)) << error.toStdString();
        EXPECT_EQ(parsed.Format, format);
        ExpectSameContent(parsed, sample);
    }
}

TEST(RegFile, Version5IsUtf16WithMarkAndWrapsLongHexAt80Columns) {
    const QByteArray bytes = WriteRegFile(SampleContent(), RegFileFormat::Version5);
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QString text = Utf16FileText(bytes);
    EXPECT_TRUE(text.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n@=\"По умолчанию\"\r\n")));
    // Inside quotes, every double quote gets a backslash before it and every backslash is doubled.
    // The value ends in a backslash, so its doubled form sits right before the closing quote.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Имя \\\"в кавычках\\\" \\\\ с чертой\"=\"C:\\\\Путь\\\\ и \\\"кавычки\\\"\\\\\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Число\"=dword:fffffffe\r\n")));
    // A qword is written as hex(b) with its eight bytes least significant first:
    // 0x0123456789abcdef comes out as ef,cd,...,01.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Большой\"=hex(b):ef,cd,ab,89,67,45,23,01\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Удалить\"=-\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[-HKEY_LOCAL_MACHINE\\SOFTWARE\\Старое]\r\n")));
    // Values the quoted form would change are written as hex.
    EXPECT_TRUE(text.contains(QStringLiteral("\"Без нуля\"=hex(1):61,00,62,00,63,00\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Строки\"=hex(1):")));
    int continued = 0;
    // Every line, wrapped hex included, must fit in 80 columns. A line that ends in a backslash
    // and holds commas is a hex line continued on the next line.
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        EXPECT_LE(line.size(), 80) << line.toStdString();
        if (line.endsWith(QLatin1Char('\\')) && line.contains(QLatin1String(",")))
            ++continued;
    }
    EXPECT_GE(continued, 4);   // 100 binary bytes take five lines
}

// In REGEDIT4 the file is ANSI, and expandable text is written as hex(2) of its ANSI bytes, one
// per character plus a zero byte, not as UTF-16. The expected line goes through ToAnsi so it is
// compared in the file's own encoding.
TEST(RegFile, Regedit4IsAnsiWithTextsAsAnsiBytes) {
    RegFileContent content;
    content.Keys = {{QStringLiteral("HKEY_CURRENT_USER\\Software\\Тест"),
                     false,
                     {{QStringLiteral("Путь"), false, RegistryValue::FromString(QStringLiteral("%TEMP%\\я"), REG_EXPAND_SZ)}}}};
    const QByteArray bytes = WriteRegFile(content, RegFileFormat::Regedit4);
    EXPECT_TRUE(bytes.startsWith("REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\"));
    EXPECT_TRUE(bytes.contains(ToAnsi(QStringLiteral("Тест"))));
    // "%TEMP%\я" + terminator, one byte per character ("я" is 0xff in windows-1251).
    EXPECT_TRUE(bytes.contains(ToAnsi(QStringLiteral("\"Путь\"=hex(2):25,54,45,4d,50,25,5c,ff,00\r\n"))));
}

// Each file holds one key with one value. Its type and bytes must equal what the RegistryValue
// constructors produce, so texts read from ANSI or UTF-8 must end up as UTF-16 data.
TEST(RegFile, ReadsHandWrittenAndAnsiFiles) {
    struct Case {
        const char* what;
        QByteArray bytes;
        uint32_t type;
        QByteArray data;
    };
    // The cases cover what the parser must accept: no byte order mark, and a UTF-8 mark. They also
    // cover spaces around the equals sign, comment lines and upper-case type and digits. Further
    // cases are a backslash followed by neither a quote nor a backslash, a hex line continued with
    // leading spaces, and UTF-16 recognised without its mark. Finally, hex: with no bytes must
    // give empty binary data.
    const QList<Case> cases = {
        {"UTF-8 without mark, spaces, comments, upper-case hex",
         "Windows Registry Editor Version 5.00\n; comment\n[HKEY_CURRENT_USER\\X]\n  \"N\" = DWORD:0000FF01\n",
         REG_DWORD, RegistryValue::FromDword(0xff01).Data},
        {"UTF-8 with mark, a lone backslash kept",
         "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\X]\r\n\"N\"=\"C:\\Temp\"\r\n",
         REG_SZ, RegistryValue::FromString(QStringLiteral("C:\\Temp")).Data},
        {"REGEDIT4, windows-1251 text", "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n\"N\"=\"\xcf\xf3\xf2\xfc\"\r\n",
         REG_SZ, RegistryValue::FromString(QStringLiteral("Путь")).Data},
        {"REGEDIT4, multi-text as ANSI bytes over two lines",
         "REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"N\"=hex(7):e0,00,\\\r\n  e1,00,00\r\n", REG_MULTI_SZ,
         RegistryValue::FromMultiString({QStringLiteral("а"), QStringLiteral("б")}).Data},
        {"UTF-16LE without its mark",
         Utf16LeBytes(QStringLiteral("Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\X]\r\n@=\"Ё\"\r\n")),
         REG_SZ, RegistryValue::FromString(QStringLiteral("Ё")).Data},
        {"empty binary", "REGEDIT4\r\n[HKEY_CURRENT_USER\\X]\r\n\"N\"=hex:\r\n", REG_BINARY, QByteArray()},
    };
    for (const Case& c : cases) {
        RegFileContent content;
        QString error;
        ASSERT_TRUE(ParseRegFile(c.bytes, content, &error)) << c.what << ": " << error.toStdString();
        ASSERT_EQ(content.Keys.size(), 1) << c.what;
        ASSERT_EQ(content.Keys[0].Values.size(), 1) << c.what;
        EXPECT_EQ(content.Keys[0].Values[0].Value.Type, c.type) << c.what;
        EXPECT_EQ(content.Keys[0].Values[0].Value.Data, c.data) << c.what;
    }
}

TEST(RegFile, RefusesDamagedFilesNamingTheLine) {
    struct Case {
        QByteArray bytes;
        QString errorPart;
    };
    // The header ends in a bare LF, so line counting must not depend on CR.
    const QByteArray header = "Windows Registry Editor Version 5.00\n";
    const QList<Case> cases = {
        {"[HKEY_CURRENT_USER\\X]\n\"N\"=\"v\"\n", QStringLiteral("not a registry file")},
        {"Windows Registry Editor Version 4.00\n", QStringLiteral("not a registry file")},
        {header + "\"N\"=\"v\"\n", QStringLiteral("line 2: a value before the first key")},
        {header + "[HKEY_CURRENT_USER\\X\n", QStringLiteral("line 2: a key line")},
        {header + "[HKEY_CURRENT_USER\\X]\n\"N\"=\"open\n", QStringLiteral("line 3: a text without its closing quote")},
        {header + "[HKEY_CURRENT_USER\\X]\n\"N\"=hex:01,zz\n", QStringLiteral("line 3: hex data with a bad byte")},
        {header + "[HKEY_CURRENT_USER\\X]\n\"N\"=dword:123456789\n", QStringLiteral("line 3: a dword")},
        {header + "[HKEY_CURRENT_USER\\X]\n\"N\"=hex:01,\\", QStringLiteral("past the end of the file")},
        {header + "[HKEY_CURRENT_USER\\X]\nN=1\n", QStringLiteral("line 3: neither a key nor a value")},
    };
    for (const Case& c : cases) {
        RegFileContent content;
        QString error;
        EXPECT_FALSE(ParseRegFile(c.bytes, content, &error)) << c.bytes.constData();
        EXPECT_TRUE(error.contains(c.errorPart)) << error.toStdString() << " / " << c.errorPart.toStdString();
    }
}
