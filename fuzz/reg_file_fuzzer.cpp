// The .reg text the registry store and "nvreg import" read. Whatever parses
// must survive being written in either syntax and read back: the store is
// rewritten on every change, and a file it cannot read back loses the whole
// root.
#include "FuzzSupport.h"

#include "common/RegFile.h"

using namespace nv;

namespace {

// Says on stderr where two contents first differ.
bool SameContent(const RegFileContent& a, const RegFileContent& b) {
    if (a.Keys.size() != b.Keys.size()) {
        fprintf(stderr, "%lld keys read back as %lld\n", qlonglong(a.Keys.size()), qlonglong(b.Keys.size()));
        return false;
    }
    for (qsizetype k = 0; k < a.Keys.size(); ++k) {
        const RegFileKey& x = a.Keys[k];
        const RegFileKey& y = b.Keys[k];
        // The values under a deleted key are ignored on import and not written.
        if (x.Path != y.Path || x.Delete != y.Delete || (!x.Delete && x.Values.size() != y.Values.size())) {
            fprintf(stderr, "key [%s%s] (%lld values) read back as [%s%s] (%lld values)\n", x.Delete ? "-" : "",
                    x.Path.toUtf8().constData(), qlonglong(x.Values.size()), y.Delete ? "-" : "",
                    y.Path.toUtf8().constData(), qlonglong(y.Values.size()));
            return false;
        }
        for (qsizetype v = 0; !x.Delete && v < x.Values.size(); ++v) {
            const RegFileValue& p = x.Values[v];
            const RegFileValue& q = y.Values[v];
            if (p.Name != q.Name || p.Delete != q.Delete || (!p.Delete && !(p.Value == q.Value))) {
                fprintf(stderr, "value \"%s\" of [%s] read back as \"%s\"\n", p.Name.toUtf8().constData(),
                        x.Path.toUtf8().constData(), q.Name.toUtf8().constData());
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    RegFileContent content;
    QString error;
    if (!ParseRegFile(fuzz::Bytes(data, size), content, &error)) {
        fuzz::Check(!error.isEmpty(), "a refused file without a reason");
        return 0;
    }

    // The store's own syntax holds every text: it must give back what it was given.
    RegFileContent again;
    const QByteArray written = WriteRegFile(content, RegFileFormat::Version5);
    if (!ParseRegFile(written, again, &error)) {
        fprintf(stderr, "written file refused: %s\n", error.toUtf8().constData());
        fuzz::Fail("a parsed file, written again, cannot be read back");
    }
    fuzz::Check(SameContent(content, again), "a parsed file, written again, reads back different");

    // The ANSI syntax loses characters outside its code page, but must stay readable.
    RegFileContent ansi;
    if (!ParseRegFile(WriteRegFile(content, RegFileFormat::Regedit4), ansi, &error)) {
        fprintf(stderr, "written REGEDIT4 file refused: %s\n", error.toUtf8().constData());
        fuzz::Fail("a parsed file, written as REGEDIT4, cannot be read back");
    }
    return 0;
}
