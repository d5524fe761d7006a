#pragma once
// A temporary program folder for descriptor tests: descriptors written as
// windows-1251 files, an empty template file, and ATREVO_PROGRAM_DIR
// pointing at the folder while the test runs.

#include "common/TextCodec.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

class DescriptorFolder {
public:
    DescriptorFolder() {
        EXPECT_TRUE(dir_.isValid());
        previous_ = qgetenv("ATREVO_PROGRAM_DIR");
        qputenv("ATREVO_PROGRAM_DIR", dir_.path().toUtf8());
    }
    ~DescriptorFolder() {
        if (previous_.isEmpty())
            qunsetenv("ATREVO_PROGRAM_DIR");
        else
            qputenv("ATREVO_PROGRAM_DIR", previous_);
    }

    QString Path(const QString& name) const { return dir_.path() + u'/' + name; }

    // Writes text (an XML document written with its windows-1251 prolog) as windows-1251.
    void Write(const QString& name, const QString& text) const {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(nv::ToAnsi(text));
    }

    void Touch(const QString& name) const { Write(name, QString()); }

    // A descriptor whose root carries rootAttributes and whose body is body.
    void WriteDescriptor(const QString& name, const QString& rootAttributes, const QString& body = {}) const {
        Write(name, QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<desc_load ") + rootAttributes +
                        QStringLiteral(">\r\n") + body + QStringLiteral("</desc_load>\r\n"));
    }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
};
