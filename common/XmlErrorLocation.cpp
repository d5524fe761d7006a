/*
 * Decodes the source a second time into UTF-32LE with iconv, one chunk at a time, and counts lines
 * and characters until it reaches the error line, collecting that line's text. The take lambda
 * holds the counting state, and emitOutput feeds it the decoded code points. The outer loop
 * carries an incomplete byte sequence at the end of a chunk over to the next chunk in pending.
 */
#include "common/XmlErrorLocation.h"

#include <QByteArray>

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace nv {

namespace {

// How much of the error line after the error position is kept: a file that
// is one long line is not held in memory whole.
constexpr int64_t kLineTailChars = 1000;

}  // namespace

void LocateXmlError(const XmlChunkReader& read, const char* encoding, int line, int column, int64_t& filePos,
                    QString& lineText) {
    filePos = 0;
    lineText.clear();
    if (line <= 0)
        return;
    // If iconv does not know the declared name, UTF-8 is tried instead. If that fails too, filePos
    // stays 0 and lineText stays empty.
    iconv_t cd = iconv_open("UTF-32LE", encoding);
    if (cd == reinterpret_cast<iconv_t>(-1))
        cd = iconv_open("UTF-32LE", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return;

    int currentLine = 1;
    int64_t charsBefore = 0;   // characters before the current line
    int64_t charsInLine = 0;
    bool first = true;
    bool done = false;
    QByteArray pending;
    std::vector<char> inBuffer(kXmlReadChunk);
    // Four output bytes per input byte lets one call usually convert a whole chunk. A fuller
    // buffer is still handled through E2BIG.
    std::vector<char> outBuffer(4 * kXmlReadChunk + 16);
    char* in = inBuffer.data();
    char* out = outBuffer.data();

    auto take = [&](char32_t c) {
        if (first) {
            first = false;
            if (c == 0xFEFF)
                return;
        }
        if (c == U'\n') {
            if (currentLine == line) {
                done = true;
                return;
            }
            ++currentLine;
            charsBefore += charsInLine + 1;
            charsInLine = 0;
            return;
        }
        ++charsInLine;
        if (currentLine != line)
            return;
        if (c != U'\r')
            lineText.append(QStringView(QChar::fromUcs4(c)));
        // Stops reading kLineTailChars characters past the error column. For column 5, reading
        // ends at the line's 1005th character.
        if (charsInLine >= column + kLineTailChars)
            done = true;
    };
    auto emitOutput = [&](const char* begin, const char* end) {
        for (const char* p = begin; p + 4 <= end && !done; p += 4) {
            const auto* u = reinterpret_cast<const unsigned char*>(p);
            take(char32_t(u[0]) | char32_t(u[1]) << 8 | char32_t(u[2]) << 16 | char32_t(u[3]) << 24);
        }
    };

    while (!done) {
        qint64 got = read(in, kXmlReadChunk);
        if (got <= 0)
            break;
        pending.append(in, got);
        char* inPtr = pending.data();
        size_t inLeft = static_cast<size_t>(pending.size());
        while (inLeft > 0 && !done) {
            char* outPtr = out;
            size_t outLeft = outBuffer.size();
            size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            emitOutput(out, outPtr);
            // E2BIG only means the output buffer filled up: the output has been emitted, and the
            // loop converts the rest of the input.
            if (rc != static_cast<size_t>(-1) || errno == E2BIG)
                continue;
            if (errno == EINVAL)   // incomplete sequence: wait for the next chunk
                break;
            take(U'\uFFFD');        // invalid byte: one replacement character
            ++inPtr;
            --inLeft;
        }
        // Keeps the unconverted bytes, such as a sequence cut off at the chunk's end, so they are
        // completed by the next read.
        pending = QByteArray(inPtr, static_cast<qsizetype>(inLeft));
    }
    iconv_close(cd);

    // If the source ended before the error line, no position is given and any partial text is
    // dropped.
    if (currentLine == line)
        filePos = charsBefore + column;
    else
        lineText.clear();
}

}  // namespace nv
