#pragma once
// Where a parse error is in the source, in characters: libxml2 reports the
// line and the column; the file position and the text of the line are found
// by reading the source again.

#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>

namespace nv {

// Reads the next bytes of a source into buffer (at most size); returns how
// many, 0 at the end, negative on a read error. A large file is read chunk
// by chunk, never held in memory whole.
using XmlChunkReader = std::function<qint64(char* buffer, qint64 size)>;
inline constexpr qint64 kXmlReadChunk = 64 * 1024;

// Decodes the source in the given encoding (UTF-8 when iconv does not know
// it) and finds the error's place: the absolute character position
// (1-based) and the text of the line (up to 1000 characters after the error
// position). Lines end at LF, as the parser counts them; a byte order mark
// is not counted. Both stay empty when the source has no such line.
void LocateXmlError(const XmlChunkReader& read, const char* encoding, int line, int column, int64_t& filePos,
                    QString& lineText);

}  // namespace nv
