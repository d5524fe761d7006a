// The temporary-folder keeper: unique folders under $TMPDIR, removed with the
// keeper, and a creation failure passed on.
#include "common/ErrorInfo.h"
#include "common/NVFiles.h"
#include "common/NVTempFolderKeeper.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using namespace nv;

namespace {

// Points $TMPDIR at a folder of the test's own for the fixture's lifetime.
class TempFolderKeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // qgetenv returns an empty value whether TMPDIR is unset or set to empty, so a separate
        // flag records which. TearDown restores the old value or unsets the variable again.
        hadTmpDir = qEnvironmentVariableIsSet("TMPDIR");
        oldTmpDir = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    }
    void TearDown() override {
        if (hadTmpDir)
            qputenv("TMPDIR", oldTmpDir);
        else
            qunsetenv("TMPDIR");
    }
    // tmp is destroyed with the fixture after TearDown, removing everything the keepers left in
    // it.
    QTemporaryDir tmp;
    bool hadTmpDir = false;
    QByteArray oldTmpDir;
};

}  // namespace

TEST_F(TempFolderKeeperTest, FolderIsNamedNvWithSixCharactersUnderTheTempFolder) {
    NVTempFolderKeeper keeper;
    // The expected form is the temp path, "/nv", six lowercase letters or digits and a trailing
    // slash. escape keeps regex characters in the temp path literal.
    const QRegularExpression form(QStringLiteral("^") + QRegularExpression::escape(tmp.path()) +
                                  QStringLiteral("/nv[0-9a-z]{6}/$"));
    EXPECT_TRUE(form.match(keeper.FolderName()).hasMatch()) << keeper.FolderName().toStdString();
    EXPECT_TRUE(mNVFiles::IsFolderExists(keeper.FolderName()));
}

TEST_F(TempFolderKeeperTest, KeepersCreatedAtOnceGetDifferentFolders) {
    // Two threads create 25 keepers each, as fast as they can.
    std::vector<std::unique_ptr<NVTempFolderKeeper>> first, second;
    std::atomic<int> failures{0};
    // Exceptions are counted instead of being allowed to leave the thread, since an uncaught
    // exception in a std::thread calls std::terminate.
    const auto create = [&failures](std::vector<std::unique_ptr<NVTempFolderKeeper>>* keepers) {
        for (int i = 0; i < 25; ++i) {
            try {
                keepers->push_back(std::make_unique<NVTempFolderKeeper>());
            } catch (...) {
                ++failures;
            }
        }
    };
    std::thread a(create, &first), b(create, &second);
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    QStringList names;
    for (const auto* keepers : {&first, &second})
        for (const auto& keeper : *keepers)
            names.append(keeper->FolderName());
    names.removeDuplicates();
    EXPECT_EQ(names.size(), 50);
    // Fifty distinct names and fifty folders on disk show that no keeper reused another's folder.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 50);
}

TEST_F(TempFolderKeeperTest, ReleaseRemovesTheFilesAndTheFolder) {
    QString folder;
    {
        // Held through shared_ptr so that dropping one holder leaves the folder. It goes only when
        // secondHolder ends with the block.
        auto keeper = std::make_shared<NVTempFolderKeeper>();
        folder = keeper->FolderName();
        mNVFiles::WriteStringToFile(QStringLiteral("<Файл/>"), folder + QStringLiteral("NO_NDS.xml"));
        mNVFiles::WriteStringToFile(QStringLiteral("x"), folder + QStringLiteral("no_point"));
        // The folder now also holds an owner-read-only file, a name without a point, and a link
        // whose target does not exist. Release must remove all of them.
        QFile::setPermissions(folder + QStringLiteral("no_point"), QFile::ReadOwner);
        QFile::link(folder + QStringLiteral("gone"), folder + QStringLiteral("dangling.lnk"));
        auto secondHolder = keeper;
        keeper.reset();
        EXPECT_TRUE(mNVFiles::IsFolderExists(folder));   // still held
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(TempFolderKeeperTest, FolderWithASubfolderStaysAfterRelease) {
    QString folder;
    {
        NVTempFolderKeeper keeper;
        folder = keeper.FolderName();
        ASSERT_TRUE(QDir().mkdir(folder + QStringLiteral("sub")));
        mNVFiles::WriteStringToFile(QStringLiteral("x"), folder + QStringLiteral("file.txt"));
    }
    // A subfolder keeps the folder itself in place, yet the files beside it are removed.
    EXPECT_TRUE(mNVFiles::IsFolderExists(folder + QStringLiteral("sub")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("file.txt")));
}

TEST_F(TempFolderKeeperTest, MissingTempFolderFailsTheCreationWithTheChain) {
    // The temp folder does not exist, so the keeper's constructor throws.
    qputenv("TMPDIR", QFile::encodeName(tmp.path() + QStringLiteral("/missing")));
    try {
        NVTempFolderKeeper keeper;
        FAIL() << "created " << keeper.FolderName().toStdString();
    } catch (...) {
        const ErrorInfo err = CurrentError();
        EXPECT_EQ(err.Number, ENOENT);
        EXPECT_EQ(err.Source, QStringLiteral("NVTempFolderKeeper"));
        EXPECT_TRUE(err.Description.startsWith(QStringLiteral("\r\n[NVTempFolderKeeper]  Line =100, ")))
            << err.Description.toStdString();
        // The description carries both nested names, and the folder text names the attempted path
        // under ".../missing/nv".
        EXPECT_TRUE(err.Description.contains(QStringLiteral("(CreateTempFolder) (Class_Initialize)")))
            << err.Description.toStdString();
        EXPECT_TRUE(err.Description.contains(QStringLiteral("Ошибка создания каталога \"") + tmp.path() +
                                             QStringLiteral("/missing/nv")));
    }
    // A failed creation leaves nothing behind in the temp folder.
    EXPECT_TRUE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// A name read from the folder is that entry of the folder, whatever it holds:
// "\" is no separator here, so nothing outside the folder goes with it.
TEST_F(TempFolderKeeperTest, ReleaseNeverTouchesAFileOutsideTheFolder) {
    const QString victim = tmp.path() + QStringLiteral("/victim");
    ASSERT_TRUE(QDir().mkpath(victim));
    mNVFiles::WriteStringToFile(QStringLiteral("ценное"), victim + QStringLiteral("/precious.txt"));
    QString folder;
    {
        NVTempFolderKeeper keeper;
        folder = keeper.FolderName();
        // From the keeper's folder, "../victim/precious.txt" is the victim.
        QFile planted(folder + QStringLiteral("..\\victim\\precious.txt"));
        ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
        planted.close();
        // A link to the victim goes itself; the victim stays.
        ASSERT_TRUE(QFile::link(victim + QStringLiteral("/precious.txt"), folder + QStringLiteral("link.txt")));
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    // After release the planted name and the link are gone with the folder, while the victim file
    // is still there.
    EXPECT_TRUE(QFileInfo::exists(victim + QStringLiteral("/precious.txt")));
}
