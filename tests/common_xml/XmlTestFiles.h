#pragma once
// Fixture files of the XML tests, written into a temporary folder.

#include "common/TextCodec.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nv::xmltest {

class XmlFiles {
public:
    XmlFiles() { EXPECT_TRUE(dir_.isValid()); }

    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Text written in windows-1251, as the tax reports are.
    QString WriteAnsi(const QString& name, const QString& text) {
        QByteArray bytes;
        EXPECT_TRUE(EncodeText(text, "WINDOWS-1251", bytes));
        return Write(name, bytes);
    }

    QString Path(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

}  // namespace nv::xmltest
