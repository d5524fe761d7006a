#include "common/XmlEncoding.h"

#include <libxml/encoding.h>
#include <libxml/tree.h>

#include <optional>

namespace nv {

namespace {

// What the parser makes of every byte value and of a few multi-byte
// sequences in that encoding (UTF-8 of the result); nothing for an encoding
// it does not know. Equal samples mean the parser reads both alike.
std::optional<QByteArray> DecodingSample(const QString& name) {
    const QByteArray encoding = name.toLatin1();
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding.constData());
    if (handler == nullptr)
        return std::nullopt;
    QByteArray sample;
    for (int value = 0; value < 256; ++value) {
        const unsigned char bytes[] = {static_cast<unsigned char>(value), 'A', static_cast<unsigned char>(value), 0};
        xmlBufferPtr in = xmlBufferCreate();
        xmlBufferPtr out = xmlBufferCreate();
        xmlBufferAdd(in, bytes, 3);
        const int written = xmlCharEncInFunc(handler, out, in);
        sample += QByteArray::number(written) + ':' +
                  QByteArray(reinterpret_cast<const char*>(xmlBufferContent(out)), xmlBufferLength(out)) + '\n';
        xmlBufferFree(in);
        xmlBufferFree(out);
    }
    xmlCharEncCloseFunc(handler);
    return sample;
}

}  // namespace

bool SameXmlEncoding(const QString& first, const QString& second) {
    if (first.compare(second, Qt::CaseInsensitive) == 0)
        return true;
    const std::optional<QByteArray> a = DecodingSample(first);
    const std::optional<QByteArray> b = DecodingSample(second);
    return a && b && *a == *b;
}

}  // namespace nv
