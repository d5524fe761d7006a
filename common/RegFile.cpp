/*
 * Reads and writes the text form of registry keys held in RegFileContent. ParseRegFile first
 * decodes the bytes in DecodeFile, which chooses the encoding by byte-order mark, by a UTF-16LE
 * look or by the header. Parser then walks the lines once with a shared index: the header, then
 * key lines in brackets, each followed by its value lines, where a hex list may span several
 * lines. WriteRegFile works the other way, building one line per value through ValueLine, which
 * chooses the quoted, dword or hex form. In Regedit4, text types held as UTF-16LE are written as
 * ANSI bytes, and the parser turns them back.
 */
#include "common/RegFile.h"

#include "common/TextCodec.h"

#include <QStringList>

namespace nv {

namespace {

const QString kVersion5Header = QStringLiteral("Windows Registry Editor Version 5.00");
const QString kRegedit4Header = QStringLiteral("REGEDIT4");

// These are the types whose hex data is text stored as UTF-16LE; only they are re-encoded between
// ANSI and UTF-16LE for Regedit4.
bool IsTextType(uint32_t type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// The file's text, whatever its encoding.
bool DecodeFile(const QByteArray& bytes, QString& text) {
    // A UTF-16LE mark: its two bytes are dropped before decoding.
    if (bytes.startsWith("\xFF\xFE")) {
        text = FromUtf16LeBytes(bytes.mid(2));
        return true;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(bytes.mid(3));
        return true;
    }
    // Without a mark, a non-zero first byte followed by a zero is read as UTF-16LE, because an
    // ASCII header character has a zero high byte. This runs before the header checks, which could
    // not match such bytes.
    if (bytes.size() >= 2 && bytes[0] != '\0' && bytes[1] == '\0') {   // UTF-16LE that lost its mark
        text = FromUtf16LeBytes(bytes);
        return true;
    }
    // The header is sought in the first 64 bytes with leading blanks trimmed; bytes with neither a
    // mark nor a header are refused.
    const QByteArray start = bytes.left(64).trimmed();
    // REGEDIT4 without a mark is read in the ANSI code page, and the Version5 header without a
    // mark is read as UTF-8.
    if (start.startsWith("REGEDIT4")) {
        text = FromAnsi(bytes);
        return true;
    }
    if (start.startsWith(kVersion5Header.toLatin1())) {
        text = QString::fromUtf8(bytes);
        return true;
    }
    return false;
}

class Parser {
public:
    // Splits on LF and then drops one trailing CR, so CRLF and LF files give the same lines.
    explicit Parser(const QString& text) {
        lines_ = text.split(QLatin1Char('\n'));
        for (QString& line : lines_)
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
    }

    // index_ starts at 0 and is never reset. ParseHexList moves it forward over continued lines,
    // and Fail reports from it.
    bool Parse(RegFileContent& content, QString& error) {
        // The header: the first line that is not blank.
        while (index_ < lines_.size() && lines_[index_].trimmed().isEmpty())
            ++index_;
        if (index_ == lines_.size())
            return Fail(error, QStringLiteral("the file is empty"));
        // The header is compared exactly after trimming, so case matters: "regedit4" is refused.
        const QString header = lines_[index_].trimmed();
        if (header == kVersion5Header)
            format_ = RegFileFormat::Version5;
        else if (header == kRegedit4Header)
            format_ = RegFileFormat::Regedit4;
        else
            return Fail(error, QStringLiteral("not a registry file header: ") + header);
        // content is cleared only once a header is found. On a later failure it keeps the keys
        // read up to that point.
        content.Format = format_;
        content.Keys.clear();
        ++index_;

        for (; index_ < lines_.size(); ++index_) {
            const QString line = lines_[index_].trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;
            if (line.startsWith(QLatin1Char('['))) {
                // The last "]" closes the name, so a key name may itself hold "]"; anything after
                // that bracket is ignored.
                const qsizetype close = line.lastIndexOf(QLatin1Char(']'));
                if (close < 0)
                    return Fail(error, QStringLiteral("a key line without its closing bracket"));
                RegFileKey key;
                key.Path = line.mid(1, close - 1);
                // A leading "-" marks a deletion and is not kept in the path:
                // "[-HKEY_CURRENT_USER\X]" gives the Path "HKEY_CURRENT_USER\X".
                if (key.Path.startsWith(QLatin1Char('-'))) {
                    key.Delete = true;
                    key.Path.remove(0, 1);
                }
                if (key.Path.isEmpty())
                    return Fail(error, QStringLiteral("an empty key name"));
                content.Keys.append(key);
                continue;
            }
            // A value belongs to the last key read, so a value line needs a key line before it.
            if (content.Keys.isEmpty())
                return Fail(error, QStringLiteral("a value before the first key"));
            RegFileValue value;
            if (!ParseValueLine(line, value, error))
                return false;
            content.Keys.last().Values.append(value);
        }
        return true;
    }

private:
    bool Fail(QString& error, const QString& what) const {
        error = QStringLiteral("line %1: %2").arg(index_ + 1).arg(what);
        return false;
    }

    // A quoted text starting at pos (on the opening quote); pos ends after the
    // closing quote. "\\" and "\"" stand for a backslash and a quote; any
    // other backslash is kept as it is (hand-written paths).
    static bool ParseQuoted(const QString& line, qsizetype& pos, QString& out) {
        out.clear();
        // The first ++pos skips the opening quote. The result is false when the line ends before a
        // closing quote.
        for (++pos; pos < line.size(); ++pos) {
            const QChar c = line.at(pos);
            if (c == QLatin1Char('"')) {
                ++pos;
                return true;
            }
            // The characters a\"b give a"b, while C:\dir stays C:\dir because \d is no escape.
            if (c == QLatin1Char('\\') && pos + 1 < line.size() &&
                (line.at(pos + 1) == QLatin1Char('\\') || line.at(pos + 1) == QLatin1Char('"'))) {
                out += line.at(++pos);
                continue;
            }
            out += c;
        }
        return false;
    }

    bool ParseValueLine(const QString& line, RegFileValue& value, QString& error) {
        qsizetype pos = 0;
        // "@" stands for the default value and leaves Name empty; after a quoted name, pos stands
        // just past its closing quote.
        if (line.startsWith(QLatin1Char('@'))) {
            pos = 1;
        } else if (line.startsWith(QLatin1Char('"'))) {
            if (!ParseQuoted(line, pos, value.Name))
                return Fail(error, QStringLiteral("a value name without its closing quote"));
        } else {
            return Fail(error, QStringLiteral("neither a key nor a value: ") + line);
        }
        while (pos < line.size() && line.at(pos).isSpace())
            ++pos;
        // Blanks around "=" are allowed: "a" = "b" reads like "a"="b".
        if (pos == line.size() || line.at(pos) != QLatin1Char('='))
            return Fail(error, QStringLiteral("a value without \"=\""));
        ++pos;
        while (pos < line.size() && line.at(pos).isSpace())
            ++pos;
        const QString data = line.mid(pos);

        // Only an exact "-" deletes the value; its type and data keep their defaults.
        if (data == QLatin1String("-")) {
            value.Delete = true;
            return true;
        }
        if (data.startsWith(QLatin1Char('"'))) {
            qsizetype textPos = 0;
            QString text;
            if (!ParseQuoted(data, textPos, text))
                return Fail(error, QStringLiteral("a text without its closing quote"));
            // Only blanks may follow the closing quote: "x" y is refused.
            if (!data.mid(textPos).trimmed().isEmpty())
                return Fail(error, QStringLiteral("characters after the closing quote"));
            value.Value = RegistryValue::FromString(text);
            return true;
        }
        if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
            const QString digits = data.mid(6).trimmed();
            bool ok = false;
            // The digits are read as hex, so dword:0000000a gives 10. An empty list and more than
            // eight digits are refused, even when the extra digits are zeros.
            const uint number = digits.toUInt(&ok, 16);
            if (!ok || digits.size() > 8)
                return Fail(error, QStringLiteral("a dword that is not up to eight hex digits"));
            value.Value = RegistryValue::FromDword(number);
            return true;
        }
        if (data.startsWith(QLatin1String("hex"), Qt::CaseInsensitive)) {
            uint32_t type = REG_BINARY;
            // The first colon ends the kind: "hex(2):25,00" gives the kind "hex(2)" and the list
            // "25,00".
            qsizetype colon = data.indexOf(QLatin1Char(':'));
            if (colon < 0)
                return Fail(error, QStringLiteral("hex data without \":\""));
            const QString kind = data.left(colon).trimmed();
            if (kind.compare(QLatin1String("hex"), Qt::CaseInsensitive) != 0) {
                if (!kind.startsWith(QLatin1String("hex("), Qt::CaseInsensitive) || !kind.endsWith(QLatin1Char(')')))
                    return Fail(error, QStringLiteral("an unknown value kind: ") + kind);
                bool ok = false;
                // The type inside the parentheses is written in hex: "hex(b)" gives 11 (mid(4, 6 -
                // 5) takes the "b"), and "hex(7)" gives 7.
                type = kind.mid(4, kind.size() - 5).toUInt(&ok, 16);
                if (!ok)
                    return Fail(error, QStringLiteral("an unknown value kind: ") + kind);
            }
            QByteArray bytes;
            if (!ParseHexList(data.mid(colon + 1), bytes, error))
                return false;
            // Texts in an ANSI file are ANSI bytes; held as the registry stores them.
            if (format_ == RegFileFormat::Regedit4 && IsTextType(type))
                bytes = Utf16LeBytes(FromAnsi(bytes));
            // Any other type keeps its bytes exactly as listed; a plain "hex" kind gives
            // REG_BINARY.
            value.Value = RegistryValue{type, bytes};
            return true;
        }
        return Fail(error, QStringLiteral("an unknown value kind: ") + data);
    }

    // Comma-separated two-digit hex bytes; a trailing backslash continues the
    // list on the next line.
    bool ParseHexList(QString list, QByteArray& bytes, QString& error) {
        // list is a working copy that each continued line extends. index_ is left on the last line
        // used, so the main loop resumes after it.
        list = list.trimmed();
        while (list.endsWith(QLatin1Char('\\'))) {
            list.chop(1);
            if (++index_ >= lines_.size())
                return Fail(error, QStringLiteral("hex data continued past the end of the file"));
            list += lines_[index_].trimmed();
        }
        const QStringList items = list.split(QLatin1Char(','));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString item = items[i].trimmed();
            // An empty item is allowed only in the last place: "01,02," gives two bytes, and
            // "01,,02" is refused.
            if (item.isEmpty()) {
                if (i == items.size() - 1)
                    break;   // "hex:" with nothing, or a trailing comma
                return Fail(error, QStringLiteral("an empty item in hex data"));
            }
            bool ok = false;
            const uint byte = item.toUInt(&ok, 16);
            // More than two digits is refused even when toUInt succeeds, as for "100" or "001".
            if (!ok || item.size() > 2)
                return Fail(error, QStringLiteral("hex data with a bad byte: ") + item);
            bytes.append(static_cast<char>(byte));
        }
        return true;
    }

    QStringList lines_;
    qsizetype index_ = 0;
    // This stays Version5 until the header says otherwise; it decides whether hex text types are
    // read as ANSI bytes.
    RegFileFormat format_ = RegFileFormat::Version5;
};

// Only the two characters that ParseQuoted turns back are escaped. Backslashes go first, so the
// backslashes added before quotes are not doubled.
QString Escape(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return out;
}

// A REG_SZ value that the quoted form gives back unchanged: one terminating
// zero, no other zero, no line break.
bool HasPlainTextForm(const RegistryValue& value) {
    // Data of odd length cannot be UTF-16LE, so it falls through to the hex form.
    if (value.Type != REG_SZ || value.Data.size() % 2 != 0)
        return false;
    const QString text = FromUtf16LeBytes(value.Data);
    // A REG_SZ without its terminating zero, or with an inner zero or a line break, is written as
    // hex(1) so that it reads back byte for byte.
    if (!text.endsWith(QChar(0)))
        return false;
    const QString body = text.left(text.size() - 1);
    return !body.contains(QChar(0)) && !body.contains(QLatin1Char('\r')) && !body.contains(QLatin1Char('\n'));
}

// "prefix" followed by the bytes as a hex list, wrapped as registry editors
// wrap it: a line ends with ",\" once it passes 76 characters.
QString HexList(const QString& prefix, const QByteArray& bytes) {
    QString out = prefix;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Each byte is written as two lowercase hex digits: 10 gives "0a".
        out += QStringLiteral("%1").arg(static_cast<uchar>(bytes[i]), 2, 16, QLatin1Char('0'));
        if (i + 1 < bytes.size()) {
            out += QLatin1Char(',');
            // This is checked after the comma. Once the current line passes 75 characters, a
            // backslash, CRLF and a two-blank indent follow. lineStart is set two characters back,
            // so the indent counts toward the next line's length.
            if (out.size() - lineStart > 75) {
                out += QLatin1String("\\\r\n  ");
                lineStart = out.size() - 2;
            }
        }
    }
    return out;
}

QString ValueLine(const RegFileValue& value, RegFileFormat format) {
    // An empty name is the default value and is written as "@".
    const QString name = value.Name.isEmpty() ? QStringLiteral("@") : QLatin1Char('"') + Escape(value.Name) + QLatin1Char('"');
    if (value.Delete)
        return name + QStringLiteral("=-");
    const RegistryValue& v = value.Value;
    if (HasPlainTextForm(v))
        return name + QStringLiteral("=\"") + Escape(v.Text()) + QLatin1Char('"');
    // Only a four-byte REG_DWORD takes the dword form, padded to eight digits (10 gives
    // dword:0000000a). Other lengths go out as hex(4).
    if (v.Type == REG_DWORD && v.Data.size() == 4)
        return name + QStringLiteral("=dword:%1").arg(v.Dword(), 8, 16, QLatin1Char('0'));
    QByteArray bytes = v.Data;
    // In Regedit4, text types go out as ANSI bytes, which is how the parser expects them.
    // Odd-length data cannot be UTF-16LE and is written as it is.
    if (format == RegFileFormat::Regedit4 && IsTextType(v.Type) && bytes.size() % 2 == 0)
        bytes = ToAnsi(FromUtf16LeBytes(bytes));
    // The type is written in hex without padding: REG_EXPAND_SZ gives hex(2), and REG_QWORD gives
    // hex(b).
    const QString kind = v.Type == REG_BINARY ? QStringLiteral("hex:") : QStringLiteral("hex(%1):").arg(v.Type, 0, 16);
    return HexList(name + QLatin1Char('=') + kind, bytes);
}

}  // namespace

// The reason from either step reaches error only when the caller passes one. content is not
// touched when the bytes cannot be decoded.
bool ParseRegFile(const QByteArray& fileBytes, RegFileContent& content, QString* error) {
    QString text;
    QString why;
    bool ok = DecodeFile(fileBytes, text);
    if (!ok)
        why = QStringLiteral("not a registry file (no \"%1\" or \"%2\" header)").arg(kVersion5Header, kRegedit4Header);
    else
        ok = Parser(text).Parse(content, why);
    if (!ok && error)
        *error = why;
    return ok;
}

QByteArray WriteRegFile(const RegFileContent& content, RegFileFormat format) {
    const QString crlf = QStringLiteral("\r\n");
    // The header comes first, then a blank line, then each key followed by a blank line, all
    // ending in CRLF.
    QString text = (format == RegFileFormat::Version5 ? kVersion5Header : kRegedit4Header) + crlf + crlf;
    for (const RegFileKey& key : content.Keys) {
        text += (key.Delete ? QStringLiteral("[-") : QStringLiteral("[")) + key.Path + QLatin1Char(']') + crlf;
        // A deleted key is written without its values, as a bare [-path] line.
        if (!key.Delete)
            for (const RegFileValue& value : key.Values)
                text += ValueLine(value, format) + crlf;
        text += crlf;
    }
    if (format == RegFileFormat::Regedit4)
        return ToAnsi(text);
    // Version5 goes out as UTF-16LE with its mark, which is the first form DecodeFile checks for.
    return QByteArray("\xFF\xFE", 2) + Utf16LeBytes(text);
}

}  // namespace nv
