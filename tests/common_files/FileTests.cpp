// Files and folders: creating folder chains, reading and writing windows-1251
// text, deleting and copying read-only files, and the error texts of failures.
#include "common/ErrorInfo.h"
#include "common/NVFiles.h"
#include "common/SystemError.h"
#include "common/XmlLoad.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace nv;
using namespace nv::mNVFiles;

namespace {

// The error fn raises; a test failure when it raises none.
ErrorInfo RaisedBy(const std::function<void()>& fn) {
    // CurrentError is read inside the catch, while the exception is still being handled. With no
    // exception, a non-fatal failure is recorded and a default ErrorInfo is returned, so the
    // caller's checks fail instead of crashing.
    try {
        fn();
    } catch (...) {
        return CurrentError();
    }
    ADD_FAILURE() << "no error was raised";
    return {};
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    // The sentinel "<unreadable>" makes a failed open compare unequal to any expected contents, an
    // empty file included.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void PutBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // A fatal assertion in a void helper returns only from the helper, and the test goes on
    // afterwards.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

mode_t ModeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    // Masking with 07777 drops the file-type bits and keeps permission, setuid, setgid and sticky
    // bits, so results compare with plain octal modes such as 0644.
    return st.st_mode & 07777;
}

void MakeReadOnly(const QString& path) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
}

class Files : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The name is appended unchanged after '/', so a backslash in it stays part of the file name
    // here.
    QString At(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(Files, ExistenceTellsFilesFromFolders) {
    PutBytes(At("f.txt"), "x");
    EXPECT_TRUE(IsFileExists(At("f.txt")));
    // A folder, a missing name and an empty path all count as no file, and IsFolderExists accepts
    // a trailing backslash.
    EXPECT_FALSE(IsFileExists(dir.path()));
    EXPECT_FALSE(IsFileExists(At("missing.txt")));
    EXPECT_FALSE(IsFileExists(QString()));
    EXPECT_TRUE(IsFolderExists(dir.path() + QStringLiteral("\\")));
    EXPECT_FALSE(IsFolderExists(At("f.txt")));
    EXPECT_FALSE(IsFolderExists(At("missing")));
}

// One reading of a path for every function: a path names what is there as
// written; only when nothing is there is a "\\" read as a Windows separator.
TEST_F(Files, EveryFunctionReadsABackslashPathAlike) {
    // A file whose name holds a backslash, as this system allows.
    PutBytes(At("a\\b.xml"), "real");
    // A path written on Windows for a file in a subfolder.
    ASSERT_TRUE(QDir().mkpath(At("c")));
    PutBytes(At("c/d.xml"), "windows");
    // "a\\b.xml" exists under exactly that name, so it is read as written. No entry is called
    // "c\\d.xml", so its backslash is taken as a separator and c/d.xml is read. Both existence
    // checks must agree with the read.
    for (const char* name : {"a\\b.xml", "c\\d.xml"}) {
        const QString path = At(QString::fromUtf8(name));
        EXPECT_TRUE(IsFileExists(path)) << name;
        EXPECT_TRUE(mCommon::fso().FileExists(path)) << name;
        EXPECT_EQ(ReadFileToString(path), QString::fromUtf8(name).startsWith(QLatin1Char('a')) ? QStringLiteral("real")
                                                                                               : QStringLiteral("windows"))
            << name;
    }
    // The file with the literal backslash name is the one removed.
    DeleteFile(At("a\\b.xml"));
    EXPECT_FALSE(QFileInfo::exists(At("a\\b.xml")));
    EXPECT_FALSE(IsFileExists(At("a\\b.xml")));
}

TEST_F(Files, CreateFolderWithAnyDeepCreatesEveryMissingLevel) {
    QString error;
    // Mixed separators and a trailing slash are accepted, and on success the error text stays
    // empty.
    ASSERT_TRUE(CreateFolderWithAnyDeep(At("one\\two/three/"), error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(IsFolderExists(At("one/two/three")));
    // An existing folder is simply fine.
    EXPECT_TRUE(CreateFolderWithAnyDeep(At("one/two"), error));
}

TEST_F(Files, CreateFolderWithAnyDeepSucceedsWhenOthersMakeTheSameLevelsMeanwhile) {
    // Four callers at once on the same path: a level that another one made
    // between the check and the creation is there all the same.
    std::atomic<int> failures{0};
    for (int round = 0; round < 20; ++round) {
        // A fresh path each round makes every round create all seven levels anew.
        const QString path = At(QStringLiteral("race%1/a/b/c/d/e/f").arg(round));
        std::atomic<int> ready{0};
        std::vector<std::thread> callers;
        for (int i = 0; i < 4; ++i)
            callers.emplace_back([&] {
                ++ready;
                // A spin barrier: each thread counts itself in and busy-waits until all four have
                // arrived, so the four calls start as close together as possible.
                while (ready.load() < 4) {
                }
                QString error;
                // failures is atomic because four threads write it.
                if (!CreateFolderWithAnyDeep(path, error))
                    ++failures;
            });
        for (std::thread& caller : callers)
            caller.join();
        EXPECT_TRUE(IsFolderExists(path));
    }
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(Files, CreateFolderWithAnyDeepReportsABadRootAndAFailedLevel) {
    QString error;
    // No such drive root exists here, so creation stops at the root. The message shows the path
    // with forward slashes.
    EXPECT_FALSE(CreateFolderWithAnyDeep(QStringLiteral("Q:\\Reports\\2021\\Out"), error));
    EXPECT_EQ(error, QStringLiteral("Ошибочно задан или не существует диск или корневой каталог"
                                    " (\"Q:/Reports/2021/Out\")."));

    // A file standing where a level should go stops the creation there.
    PutBytes(At("blocker"), "");
    EXPECT_FALSE(CreateFolderWithAnyDeep(At("blocker/inner"), error));
    // The message names the level that failed, with a trailing slash, then ": \r\n" and the system
    // text for EEXIST, because a file already holds that name.
    EXPECT_EQ(error, QStringLiteral("Ошибка создания каталога \"") + At("blocker/") + QStringLiteral("\": \r\n") +
                         SystemErrorMessage(EEXIST));
    EXPECT_FALSE(IsFolderExists(At("blocker/inner")));
}

TEST_F(Files, WriteStringToFileWithEmptyTextEmptiesTheFile) {
    PutBytes(At("old.txt"), "previous contents");
    // An empty text truncates the file to zero bytes and does not keep the old contents.
    WriteStringToFile(QString(), At("old.txt"));
    EXPECT_EQ(QFileInfo(At("old.txt")).size(), 0);
    EXPECT_EQ(ReadFileToString(At("old.txt")), QString());
}

TEST_F(Files, CyrillicTextTravelsAsWindows1251) {
    const QString text = QStringLiteral("<Файл ИдФайл=\"NO_NDS\">\r\n  Ёлка, ёж, №5</Файл>\r\n");
    WriteStringToFile(text, At("cp1251.xml"));
    const QByteArray bytes = FileBytes(At("cp1251.xml"));
    EXPECT_EQ(bytes.size(), text.size());                  // one byte per character
    EXPECT_EQ(bytes.left(5), QByteArray("<\xD4\xE0\xE9\xEB"));   // "<Файл" in windows-1251
    EXPECT_EQ(ReadFileToString(At("cp1251.xml")), text);

    // A shorter text replaces a longer one completely.
    WriteStringToFile(QStringLiteral("Да"), At("cp1251.xml"));
    // The two letters give two bytes, so nothing of the longer earlier text remains.
    EXPECT_EQ(FileBytes(At("cp1251.xml")), QByteArray("\xC4\xE0"));
}

TEST_F(Files, ReadingAMissingFileRaisesTheSystemError) {
    const ErrorInfo err = RaisedBy([&] { ReadFileToString(At("missing.xml")); });
    EXPECT_EQ(err.Number, ENOENT);
    // After "[mNVFiles]" comes the error number, here 2, the value of ENOENT. The end holds the
    // system text and the function name in parentheses.
    EXPECT_TRUE(err.Description.startsWith(QStringLiteral("\r\n[mNVFiles] 2, "))) << err.Description.toStdString();
    EXPECT_TRUE(err.Description.endsWith(SystemErrorMessage(ENOENT) + QStringLiteral(" (ReadFileToString)")));
}

TEST_F(Files, ClearReadOnlyGivesTheOwnerTheWriteBitOnly) {
    PutBytes(At("ro.txt"), "x");
    MakeReadOnly(At("ro.txt"));
    ClearReadOnlyAttributeFromFile(At("ro.txt"));
    // From 0444 only the owner's write bit is added, giving 0644.
    EXPECT_EQ(ModeOf(At("ro.txt")), mode_t(0644));

    // A file someone may write to is left as it is.
    ASSERT_EQ(::chmod(QFile::encodeName(At("ro.txt")).constData(), 0464), 0);
    ClearReadOnlyAttributeFromFile(At("ro.txt"));
    EXPECT_EQ(ModeOf(At("ro.txt")), mode_t(0464));
    ClearReadOnlyAttributeFromFile(At("missing.txt"));   // no error
}

TEST_F(Files, DeleteFileRemovesAReadOnlyFile) {
    PutBytes(At("ro.txt"), "x");
    MakeReadOnly(At("ro.txt"));
    DeleteFile(At("ro.txt"));
    EXPECT_FALSE(QFile::exists(At("ro.txt")));
}

TEST_F(Files, DeleteFileOfAMissingFileRaisesUnlessIgnored) {
    // The true argument ignores a missing file.
    EXPECT_NO_THROW(DeleteFile(At("missing.txt"), true));

    const ErrorInfo err = RaisedBy([&] { DeleteFile(At("missing.txt")); });
    EXPECT_EQ(err.Number, ENOENT);
    const QString operation =
        QStringLiteral("Ошибка при удалении файла \"") + At("missing.txt") + QStringLiteral("\":\r\n");
    // The description holds the operation text, an extra "\r\n", the system text and
    // "(DeleteFile)".
    EXPECT_TRUE(err.Description.contains(operation + QStringLiteral("\r\n") + SystemErrorMessage(ENOENT) +
                                         QStringLiteral(" (DeleteFile)")))
        << err.Description.toStdString();
    EXPECT_EQ(err.Source, QStringLiteral("mNVFiles"));
}

TEST_F(Files, CopyFileReplacesAReadOnlyDestination) {
    PutBytes(At("src.txt"), "new contents");
    PutBytes(At("dst.txt"), "old");
    MakeReadOnly(At("dst.txt"));
    // false allows overwriting. The destination ends with the source's mode, so its read-only mode
    // is not kept.
    CopyFile(At("src.txt"), At("dst.txt"), false);
    EXPECT_EQ(FileBytes(At("dst.txt")), QByteArray("new contents"));
    EXPECT_EQ(ModeOf(At("dst.txt")), ModeOf(At("src.txt")));
    EXPECT_TRUE(ModeOf(At("dst.txt")) & S_IWUSR);
}

TEST_F(Files, CopyFileWithFailIfExistsKeepsTheDestination) {
    PutBytes(At("src.txt"), "new");
    CopyFile(At("src.txt"), At("fresh.txt"), true);
    EXPECT_EQ(FileBytes(At("fresh.txt")), QByteArray("new"));

    PutBytes(At("dst.txt"), "old");
    // With true and an existing destination, the copy raises EEXIST and leaves the old bytes.
    const ErrorInfo err = RaisedBy([&] { CopyFile(At("src.txt"), At("dst.txt"), true); });
    EXPECT_EQ(err.Number, EEXIST);
    EXPECT_EQ(FileBytes(At("dst.txt")), QByteArray("old"));
}

TEST_F(Files, CopyFileFailureCarriesTheSystemCodeAndBothPaths) {
    PutBytes(At("src.txt"), "x");
    // The destination's parent folders do not exist, so the copy fails with ENOENT.
    const QString target = At("no/such/folder/dst.txt");
    const ErrorInfo err = RaisedBy([&] { CopyFile(At("src.txt"), target, false); });
    EXPECT_EQ(err.Number, ENOENT);
    EXPECT_EQ(err.Source, QStringLiteral("mNVFiles"));
    const QString expectedTail = QStringLiteral("Ошибка при копировании файла \"") + At("src.txt") +
                                 QStringLiteral("\" в файл \"") + target + QStringLiteral("\":\r\n") +
                                 SystemErrorMessage(ENOENT) + QStringLiteral(" (CopyFile)");
    // The number after "Line =" is not checked, only what comes before it and the tail.
    EXPECT_TRUE(err.Description.startsWith(QStringLiteral("\r\n[mNVFiles] 2,  Line =")))
        << err.Description.toStdString();
    EXPECT_TRUE(err.Description.endsWith(expectedTail)) << err.Description.toStdString();
}

TEST_F(Files, CopyFileThatCannotTakePlaceLeavesTheDestinationAlone) {
    PutBytes(At("dst.txt"), "keep me");
    // A missing source fails before the destination is touched.
    const ErrorInfo missingSource = RaisedBy([&] { CopyFile(At("missing.txt"), At("dst.txt"), false); });
    EXPECT_EQ(missingSource.Number, ENOENT);
    EXPECT_EQ(FileBytes(At("dst.txt")), QByteArray("keep me"));

    // Copying a file onto itself (here through another spelling of its path)
    // must not delete it first.
    const ErrorInfo ontoItself =
        RaisedBy([&] { CopyFile(At("dst.txt"), dir.path() + QStringLiteral("/./dst.txt"), false); });
    EXPECT_EQ(ontoItself.Number, EINVAL);
    EXPECT_EQ(FileBytes(At("dst.txt")), QByteArray("keep me"));
}
