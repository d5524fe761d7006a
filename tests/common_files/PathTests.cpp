// Path arithmetic: SplitFileName, GetFolderPart, absolute paths, the root
// split, and the folder walk with its mask.
#include "common/NVFiles.h"
#include "common/PublicLib.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nv;
using namespace nv::mNVFiles;

namespace {

struct SplitCase {
    // Expected parts of one path, converted to QString with fromUtf8 before comparing.
    const char* path;
    const char* folder;
    const char* baseName;
    const char* extension;
    const char* fileName;
};

}  // namespace

TEST(SplitFileName, CutsAtTheLastPointOfTheWholePathThenAtTheLastSlash) {
    // The extension is cut at the last '.' anywhere in the path, so "/data/v1.2/readme" gives base
    // "v1" and extension "2/readme", with the folder ending at the last slash before that point.
    // Backslashes become '/' in Folder. A trailing point gives an empty extension and a FileName
    // without it, and a trailing slash leaves all file parts empty.
    const SplitCase cases[] = {
        {"/home/user/NO_RASCH_1.xml", "/home/user/", "NO_RASCH_1", "xml", "NO_RASCH_1.xml"},
        // A point in a folder name counts when the file itself has none.
        {"/data/v1.2/readme", "/data/", "v1", "2/readme", "v1.2/readme"},
        {"NO_NDS", "", "NO_NDS", "", "NO_NDS"},
        {"report.tar.gz", "", "report.tar", "gz", "report.tar.gz"},
        {"/tmp/folder/", "/tmp/folder/", "", "", ""},
        {"C:\\Reports\\NO_NDS.xml", "C:/Reports/", "NO_NDS", "xml", "NO_NDS.xml"},
        {"dir\\sub/name.", "dir/sub/", "name", "", "name"},
        {"", "", "", "", ""},
    };
    for (const SplitCase& c : cases) {
        const FileNameParts parts = SplitFileName(QString::fromUtf8(c.path));
        EXPECT_EQ(parts.Folder, QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(parts.BaseName, QString::fromUtf8(c.baseName)) << c.path;
        EXPECT_EQ(parts.Extension, QString::fromUtf8(c.extension)) << c.path;
        EXPECT_EQ(parts.FileName, QString::fromUtf8(c.fileName)) << c.path;
    }
}

TEST(SplitFileName, OutParameterFormGivesTheSameParts) {
    QString folder, baseName, extension, fileName;
    SplitFileName(QStringLiteral("/a/b/Отчет.xml"), folder, baseName, extension, fileName);
    EXPECT_EQ(folder, QStringLiteral("/a/b/"));
    EXPECT_EQ(baseName, QStringLiteral("Отчет"));
    EXPECT_EQ(extension, QStringLiteral("xml"));
    EXPECT_EQ(fileName, QStringLiteral("Отчет.xml"));
}

TEST(GetFolderPart, KeepsEverythingUpToTheLastSeparator) {
    // A bare name gives "./" as its folder, and "/" stays "/".
    EXPECT_EQ(mPublicLib::GetFolderPart(QStringLiteral("NO_NDS.xml")), QStringLiteral("./"));
    EXPECT_EQ(mPublicLib::GetFolderPart(QStringLiteral("/home/u/NO_NDS.xml")), QStringLiteral("/home/u/"));
    EXPECT_EQ(mPublicLib::GetFolderPart(QStringLiteral("D:\\Reports\\2021\\NO_NDS.xml")),
              QStringLiteral("D:/Reports/2021/"));
    EXPECT_EQ(mPublicLib::GetFolderPart(QStringLiteral("/")), QStringLiteral("/"));
}

TEST(MaxOf, TakesTheSecondUnlessTheFirstIsGreater) {
    // On equal values the second is returned, as the 2.5 case shows. The qsizetype argument checks
    // mixed argument types.
    EXPECT_EQ(mPublicLib::MaxOf(1, qsizetype(0)), 1);
    EXPECT_EQ(mPublicLib::MaxOf(-3, 1), 1);
    EXPECT_EQ(mPublicLib::MaxOf(2.5, 2.5), 2.5);
}

TEST(GetAbsoluteFileName, ResolvesAgainstTheCurrentFolder) {
    const QString cwd = QDir::currentPath();
    // Backslashes turn into '/', and ".." is resolved against the current folder. In the second
    // case "." and doubled slashes go while the trailing slash stays, and an empty path stays
    // empty.
    EXPECT_EQ(GetAbsoluteFileName(QStringLiteral("a\\b/../c.xml")), cwd + QStringLiteral("/a/c.xml"));
    EXPECT_EQ(GetAbsoluteFileName(QStringLiteral("/x/./y//z/")), QStringLiteral("/x/y/z/"));
    EXPECT_EQ(GetAbsoluteFileName(QString()), QString());
}

TEST(SplitPathToRootFolderAndSubFolders, GivesTheRootAndTheRestBelowIt) {
    QString root, rest;
    ASSERT_TRUE(SplitPathToRootFolderAndSubFolders(QStringLiteral("/var/lib/x/"), root, rest));
    EXPECT_EQ(root, QStringLiteral("/"));
    EXPECT_EQ(rest, QStringLiteral("var/lib/x/"));

    ASSERT_TRUE(SplitPathToRootFolderAndSubFolders(QStringLiteral("rel\\dir"), root, rest));
    EXPECT_EQ(root, QStringLiteral("/"));
    // A relative path is made absolute first, so the rest is the current folder without its
    // leading '/' followed by "/rel/dir".
    EXPECT_EQ(rest, QDir::currentPath().mid(1) + QStringLiteral("/rel/dir"));

    // A path written on Windows keeps its drive as the root.
    ASSERT_TRUE(SplitPathToRootFolderAndSubFolders(QStringLiteral("Q:\\Reports\\2021"), root, rest));
    EXPECT_EQ(root, QStringLiteral("Q:/"));
    EXPECT_EQ(rest, QStringLiteral("Reports/2021"));

    EXPECT_FALSE(SplitPathToRootFolderAndSubFolders(QString(), root, rest));
}

class CollectFileNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        base = dir.path() + QLatin1Char('/');
        // Creates eight empty files: six at the top, one in sub and one in sub/deeper.
        ASSERT_TRUE(QDir(base).mkpath(QStringLiteral("sub/deeper")));
        for (const char* name : {"NO_NDS_1.XML", "no_rasch.xml", "readme", "b.xml.bak", "a1.txt", "a22.txt",
                                 "sub/inner.xml", "sub/deeper/deep.xml"}) {
            QFile file(base + QString::fromUtf8(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    QTemporaryDir dir;
    QString base;
};

TEST_F(CollectFileNames, MatchesTheMaskWithoutCaseAndSkipsFolders) {
    // Matching ignores case, so "*.xml" takes ".XML" but not "b.xml.bak".
    EXPECT_EQ(CollectFileNamesInFolder(base, QStringLiteral("*.xml"), false, false),
              (QStringList{QStringLiteral("NO_NDS_1.XML"), QStringLiteral("no_rasch.xml")}));
    // '?' stands for exactly one character, which leaves out "a22.txt".
    EXPECT_EQ(CollectFileNamesInFolder(base, QStringLiteral("a?.txt"), false, false),
              QStringList{QStringLiteral("a1.txt")});
    // "*.*" takes names without a point too, as on Windows.
    EXPECT_EQ(CollectFileNamesInFolder(base, QStringLiteral("*.*"), false, false).size(), 6);
    EXPECT_TRUE(CollectFileNamesInFolder(base + QStringLiteral("missing"), QStringLiteral("*"), false, false).isEmpty());
}

TEST_F(CollectFileNames, FullPathsAndRecursionPrefixes) {
    // The fourth argument true gives full paths.
    EXPECT_EQ(CollectFileNamesInFolder(base + QStringLiteral("sub"), QStringLiteral("*.xml"), false, true),
              QStringList{base + QStringLiteral("sub/inner.xml")});
    // With recursion, names below the folder start with "./", in the order shown: top-level
    // matches first, then deep.xml from sub/deeper, then inner.xml from sub.
    EXPECT_EQ(CollectFileNamesInFolder(base, QStringLiteral("*.XML"), true, false),
              (QStringList{QStringLiteral("NO_NDS_1.XML"), QStringLiteral("no_rasch.xml"),
                           QStringLiteral("./sub/deeper/deep.xml"), QStringLiteral("./sub/inner.xml")}));
    // A mask naming one file finds it two levels down and, with both flags, returns its full path.
    const QStringList full = CollectFileNamesInFolder(base, QStringLiteral("deep.xml"), true, true);
    EXPECT_EQ(full, QStringList{base + QStringLiteral("sub/deeper/deep.xml")});
}
