/*
 * Converts between QString and byte encodings with iconv. Convert feeds the whole input through
 * one conversion descriptor, collecting output in 4096-byte pieces, and the public functions
 * choose the direction, with UTF-16LE always on the QString side. ToAnsi and FromAnsi are lossy
 * and always return a result; DecodeText and EncodeText stop at the first bad sequence and report
 * failure.
 */
#include "common/TextCodec.h"

#include <cerrno>
#include <iconv.h>

namespace nv {

namespace {

constexpr const char* kAnsi = "WINDOWS-1251";

// Runs iconv over the whole input. With lossy set, an input sequence that
// cannot be converted is replaced by `replacement` and conversion goes on.
bool Convert(const char* to, const char* from, const QByteArray& in, QByteArray& out,
             bool lossy, const QByteArray& replacement, int inUnit) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out.clear();
    out.reserve(in.size() * 2 + 16);
    char* inPtr = const_cast<char*>(in.constData());
    size_t inLeft = static_cast<size_t>(in.size());
    char buffer[4096];
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - outLeft));
        // Success ends the loop because inLeft is then zero. E2BIG only means the buffer filled,
        // and its bytes were already appended, so conversion resumes.
        if (rc != static_cast<size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // In lossy mode the offending sequence is skipped one input unit at a time. A partial unit
        // at the end (fewer bytes than inUnit) ends lossy conversion with ok still true, while
        // strict mode fails here.
        if (!lossy || inLeft < static_cast<size_t>(inUnit)) {
            ok = lossy;
            break;
        }
        out.append(replacement);
        inPtr += inUnit;
        inLeft -= static_cast<size_t>(inUnit);
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    // Flushes any shift state the target encoding keeps into the output.
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<qsizetype>(sizeof buffer - outLeft));
    iconv_close(cd);
    return ok;
}

QByteArray Utf16Bytes(const QString& text) {
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

QString FromUtf16Bytes(const QByteArray& bytes) {
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}

}  // namespace

QByteArray ToAnsi(const QString& text) {
    QByteArray out;
    Convert(kAnsi, "UTF-16LE", Utf16Bytes(text), out, true, "?", 2);
    return out;
}

QString FromAnsi(const QByteArray& bytes) {
    QByteArray out;
    // Every byte has a meaning in windows-1251 but 0x98; it becomes U+FFFD.
    Convert("UTF-16LE", kAnsi, bytes, out, true, QByteArray("\xFD\xFF", 2), 1);
    return FromUtf16Bytes(out);
}

bool DecodeText(const QByteArray& bytes, const char* encoding, QString& text) {
    QByteArray out;
    if (!Convert("UTF-16LE", encoding, bytes, out, false, {}, 1))
        return false;
    text = FromUtf16Bytes(out);
    return true;
}

bool EncodeText(const QString& text, const char* encoding, QByteArray& bytes) {
    return Convert(encoding, "UTF-16LE", Utf16Bytes(text), bytes, false, {}, 2);
}

}  // namespace nv
