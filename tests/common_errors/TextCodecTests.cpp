/*
 * Checks the text conversions: ToAnsi and FromAnsi map text to windows-1251 at one byte per
 * character and back, and characters outside that code page become '?'. DecodeText decodes with a
 * named encoding, returning false on invalid bytes or an unknown name.
 */
#include "common/TextCodec.h"

#include <gtest/gtest.h>

using namespace nv;

TEST(TextCodec, CyrillicRoundTripsThroughWindows1251) {
    const QString text = QStringLiteral("Финансовый анализ: ООО «Ромашка», ИНН 7707083893 — №1 ёЁ");
    const QByteArray ansi = ToAnsi(text);
    EXPECT_EQ(ansi.size(), text.size());   // one byte a character
    EXPECT_EQ(static_cast<unsigned char>(ansi[0]), 0xD4);   // "Ф"
    EXPECT_EQ(FromAnsi(ansi), text);
}

TEST(TextCodec, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(ToAnsi(QStringLiteral("a漢b")), QByteArray("a?b"));
    EXPECT_EQ(FromAnsi(QByteArray()), QString());
}

TEST(TextCodec, NamedEncodingsDecodeStrictly) {
    QString text;
    EXPECT_TRUE(DecodeText(QByteArray("\xD0\x9F", 2), "UTF-8", text));
    EXPECT_EQ(text, QStringLiteral("П"));
    EXPECT_FALSE(DecodeText(QByteArray("\xFF\xFE\xFD", 3), "UTF-8", text));
    EXPECT_FALSE(DecodeText(QByteArray("x"), "NO-SUCH-ENCODING", text));
}
