// The registry store: import of a file exported on Windows, names without
// case, the classes overlay, changes made by others, damaged files.
#include "TempRegistry.h"

#include "common/Registry.h"

#include <QDir>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

using namespace nv;

namespace {

// Returns the sentinel <missing> when the value is absent, so an assertion can tell a missing
// value from an empty text.
QString TextOf(RegRoot root, const QString& key, const QString& name, int view = regview::Default) {
    const std::optional<RegistryValue> value = RegQueryValue(root, key, name, view);
    return value ? value->Text() : QStringLiteral("<missing>");
}

// Gives an empty array when the file cannot be opened, so the comparison fails rather than the
// helper.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates so that shorter content leaves no tail of the old file. The ASSERT only leaves this
// helper; the calling test goes on.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

}  // namespace

class RegistryStore : public TempRegistry {};

// The export file holds the program's keys under WOW6432Node. Reads in the default view find them
// by the plain SOFTWARE path, while View64 does not look there.
TEST_F(RegistryStore, ImportsAWindowsExportAsItIs) {
    QString error;
    ASSERT_TRUE(RegImportFile(QStringLiteral(REGISTRY_TEST_DATA "/windows_export.reg"), &error)) << error.toStdString();

    // Settings of a 32-bit program on a 64-bit system are found by their plain path.
    const QString general = QStringLiteral("SOFTWARE\\Maradel\\Norvik\\General");
    EXPECT_EQ(TextOf(HKEY_LOCAL_MACHINE, general, QStringLiteral("DataBasePath")), QStringLiteral("D:\\Norvik\\База\\"));
    EXPECT_EQ(TextOf(HKEY_LOCAL_MACHINE, general, QStringLiteral("DataBasePath"), regview::View64),
              QStringLiteral("<missing>"));
    EXPECT_EQ(TextOf(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Maradel\\Norvik"), QString()),
              QStringLiteral("Норвик"));

    // A lower-case path opens the key, and Path reports the stored spelling with the WOW6432Node
    // segment. Value names come back in file order.
    const std::optional<RegKey> key = RegOpenKey(HKEY_LOCAL_MACHINE, general.toLower());
    ASSERT_TRUE(key);
    EXPECT_EQ(key->Path, QStringLiteral("SOFTWARE\\WOW6432Node\\Maradel\\Norvik\\General"));
    EXPECT_EQ(RegValueNames(*key), (QStringList{"DataBasePath", "Версия", "ПутьШаблонов", "Подразделения", "Ключ",
                                                "Счётчик", "Заметка \"важная\""}));

    const auto value = [&](const char* name) { return RegQueryValue(*key, QString::fromUtf8(name)).value_or(RegistryValue{}); };
    // Value lookup ignores case, and the stored dword reads as qint32 -2. A qword has no variant
    // form and is read only through Qword().
    EXPECT_EQ(value("ВЕРСИЯ").ToVariant(), QVariant(qint32(-2)));
    EXPECT_EQ(value("ПутьШаблонов").Type, REG_EXPAND_SZ);
    EXPECT_EQ(value("ПутьШаблонов").ToVariant(), QVariant(QStringLiteral("%USERPROFILE%\\Документы\\Шаблоны")));
    EXPECT_EQ(value("Подразделения").ToVariant(),
              QVariant(QStringList{QStringLiteral("Головной офис"), QStringLiteral("Филиал \"Север\"")}));
    EXPECT_EQ(value("Ключ").ToVariant(), QVariant(QByteArray("\xde\xad\xbe\xef")));
    EXPECT_EQ(value("Счётчик").Qword(), 0x100000000ull);
    EXPECT_FALSE(value("Счётчик").ToVariant().isValid());
    EXPECT_EQ(value("Заметка \"важная\"").Text(), QStringLiteral("Путь C:\\Temp и кавычки \"так\""));

    EXPECT_EQ(TextOf(HKEY_CURRENT_USER, QStringLiteral("Software\\Maradel\\AtrevoXML\\CommonData"),
                     QStringLiteral("DirFilesXML")),
              QStringLiteral("C:\\Отчёты\\2021"));
    // HKEY_CLASSES_ROOT keys nobody has in the user's classes go to the machine's.
    EXPECT_TRUE(RegOpenKey(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Classes\\Norvik.Документ\\InprocServer32")));
    EXPECT_EQ(TextOf(HKEY_CLASSES_ROOT, QStringLiteral("norvik.документ\\InprocServer32"), QStringLiteral("ThreadingModel")),
              QStringLiteral("Apartment"));

    // Exported again, the keys come out as they went in.
    const QString exported = Folder() + QStringLiteral("/export.reg");
    // Exporting from WOW6432Node\Maradel also writes Maradel itself, which the source file does
    // not list. The re-exported keys are therefore offset by one, and only the source's first two
    // keys are compared, values in order and byte for byte.
    ASSERT_TRUE(RegExportKey(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\WOW6432Node\\Maradel"), exported));
    RegFileContent source;
    RegFileContent again;
    ASSERT_TRUE(ParseRegFile(ReadAll(QStringLiteral(REGISTRY_TEST_DATA "/windows_export.reg")), source));
    ASSERT_TRUE(ParseRegFile(ReadAll(exported), again));
    ASSERT_EQ(again.Keys.size(), 3);   // Maradel, Norvik, General
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(again.Keys[k + 1].Path, source.Keys[k].Path);
        ASSERT_EQ(again.Keys[k + 1].Values.size(), source.Keys[k].Values.size());
        for (qsizetype v = 0; v < source.Keys[k].Values.size(); ++v)
            EXPECT_EQ(again.Keys[k + 1].Values[v].Value, source.Keys[k].Values[v].Value);
    }
}

// Three values are stored so the test can check that the deletion file removes exactly one value
// and one subtree.
TEST_F(RegistryStore, ImportAppliesDeletionLinesAndRefusesForeignRoots) {
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, QStringLiteral("Software\\A\\Old\\Deep"), QStringLiteral("x"),
                            RegistryValue::FromDword(1)));
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, QStringLiteral("Software\\A"), QStringLiteral("Gone"),
                            RegistryValue::FromDword(2)));
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, QStringLiteral("Software\\A"), QStringLiteral("Kept"),
                            RegistryValue::FromDword(3)));
    const QString file = Folder() + QStringLiteral("/changes.reg");
    // The deletion line names OLD in upper case, and the key line uses the HKCU abbreviation and
    // lower-case names. The key Old goes together with its subkey Deep, and only Gone is removed.
    WriteAll(file, "REGEDIT4\r\n\r\n[-HKEY_CURRENT_USER\\Software\\A\\OLD]\r\n\r\n[HKCU\\Software\\a]\r\n\"gone\"=-\r\n");
    QString error;
    ASSERT_TRUE(RegImportFile(file, &error)) << error.toStdString();
    EXPECT_FALSE(RegOpenKey(HKEY_CURRENT_USER, QStringLiteral("Software\\A\\Old")));
    EXPECT_FALSE(RegQueryValue(HKEY_CURRENT_USER, QStringLiteral("Software\\A"), QStringLiteral("Gone")));
    EXPECT_TRUE(RegQueryValue(HKEY_CURRENT_USER, QStringLiteral("Software\\A"), QStringLiteral("Kept")));

    // A file naming a root the store does not keep changes nothing.
    WriteAll(file, "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\A]\r\n\"Kept\"=-\r\n[HKEY_USERS\\.DEFAULT]\r\n");
    // The file's first section would delete Kept, yet Kept survives: the whole file is checked
    // before anything is applied.
    EXPECT_FALSE(RegImportFile(file, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("HKEY_USERS")));
    EXPECT_TRUE(RegQueryValue(HKEY_CURRENT_USER, QStringLiteral("Software\\A"), QStringLiteral("Kept")));
    // Nor may a file wipe a whole root.
    WriteAll(file, "REGEDIT4\r\n[-HKEY_CLASSES_ROOT]\r\n[-HKEY_CURRENT_USER]\r\n");
    // Deleting HKEY_CLASSES_ROOT or HKEY_CURRENT_USER as a whole is refused, and Kept is still
    // there afterwards.
    EXPECT_FALSE(RegImportFile(file, &error));
    EXPECT_TRUE(RegQueryValue(HKEY_CURRENT_USER, QStringLiteral("Software\\A"), QStringLiteral("Kept")));
}

// The second write uses upper case and a trailing backslash but reaches the same key. The key and
// the value keep the spelling of the first write, while the data is replaced.
TEST_F(RegistryStore, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Марадел\\Ключ"), QStringLiteral("Имя"),
                            RegistryValue::FromString(QStringLiteral("1"))));
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\МАРАДЕЛ\\КЛЮЧ\\"), QStringLiteral("ИМЯ"),
                            RegistryValue::FromString(QStringLiteral("2"))));
    const std::optional<RegKey> key = RegOpenKey(HKEY_CURRENT_USER, QStringLiteral("software\\марадел\\ключ"));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->Path, QStringLiteral("Software\\Марадел\\Ключ"));
    EXPECT_EQ(RegValueNames(*key), QStringList{QStringLiteral("Имя")});
    EXPECT_EQ(RegQueryValue(*key, QStringLiteral("имя"))->Text(), QStringLiteral("2"));

    // A key's subtree goes with it; a sibling sharing its first letters stays.
    ASSERT_TRUE(RegCreateKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Марадел\\Ключ\\Под")));
    ASSERT_TRUE(RegCreateKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Марадел\\Ключи")));
    EXPECT_EQ(RegSubKeyNames(*RegOpenKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Марадел"))),
              (QStringList{QStringLiteral("Ключ"), QStringLiteral("Ключи")}));
    // Deleting Ключ removes Ключ\Под but leaves Ключи, so the subtree match must stop at a
    // separator, not at a shared prefix.
    EXPECT_TRUE(RegDeleteKey(HKEY_CURRENT_USER, QStringLiteral("software\\марадел\\ключ")));
    EXPECT_FALSE(RegOpenKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Марадел\\Ключ\\Под")));
    EXPECT_TRUE(RegOpenKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Марадел\\Ключи")));
}

// HKEY_CLASSES_ROOT reads the user's Software\Classes copy of a key when one exists, and the
// machine's copy otherwise.
TEST_F(RegistryStore, ClassesRootLaysTheUsersClassesOverTheMachines) {
    const QString server = QStringLiteral("NV.Thing\\InprocServer32");
    ASSERT_TRUE(RegSetValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Classes\\") + server, QString(),
                            RegistryValue::FromString(QStringLiteral("/usr/lib/machine.so"))));
    EXPECT_EQ(TextOf(HKEY_CLASSES_ROOT, server, QString()), QStringLiteral("/usr/lib/machine.so"));

    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Classes\\") + server, QString(),
                            RegistryValue::FromString(QStringLiteral("/home/u/user.so"))));
    EXPECT_EQ(TextOf(HKEY_CLASSES_ROOT, server, QString()), QStringLiteral("/home/u/user.so"));

    // Writes through the overlay go where the key (or its nearest parent) lives.
    ASSERT_TRUE(RegSetValue(HKEY_CLASSES_ROOT, QStringLiteral("NV.Thing\\New"), QStringLiteral("v"),
                            RegistryValue::FromDword(1)));
    // NV.Thing exists in the user's classes, so the new subkey was created there.
    EXPECT_TRUE(RegOpenKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Classes\\NV.Thing\\New")));
    // NV.Other exists nowhere, so it goes to the machine's classes.
    ASSERT_TRUE(RegSetValue(HKEY_CLASSES_ROOT, QStringLiteral("NV.Other"), QStringLiteral("v"),
                            RegistryValue::FromDword(1)));
    EXPECT_TRUE(RegOpenKey(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Classes\\NV.Other")));

    // Removing the user's copy uncovers the machine's value again.
    EXPECT_TRUE(RegDeleteKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Classes\\NV.Thing")));
    EXPECT_EQ(TextOf(HKEY_CLASSES_ROOT, server, QString()), QStringLiteral("/usr/lib/machine.so"));
}

// Each root is kept in its own file, named after the root, in Folder(). The file is written as
// Version5 with its UTF-16 mark.
TEST_F(RegistryStore, SeesChangesMadeOnDiskAndWritesAtomically) {
    const QString key = QStringLiteral("Software\\Maradel\\AtrevoXML\\CommonData");
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key, QStringLiteral("DirFilesXML"),
                            RegistryValue::FromString(QStringLiteral("/first"))));
    const QString storeFile = RegStoreFilePath(HKEY_CURRENT_USER);
    EXPECT_EQ(storeFile, Folder() + QStringLiteral("/HKEY_CURRENT_USER.reg"));
    EXPECT_TRUE(ReadAll(storeFile).startsWith("\xFF\xFE"));

    // Another process replaces the file: the next read sees its content.
    RegFileContent content;
    content.Keys = {{QStringLiteral("HKEY_CURRENT_USER\\") + key,
                     false,
                     {{QStringLiteral("DirFilesXML"), false, RegistryValue::FromString(QStringLiteral("/second"))}}}};
    const QString replacement = Folder() + QStringLiteral("/replacement");
    // The replacement is written as Regedit4, so the store must read either format. Remove and
    // rename give a new file rather than an edited one, and the next read must notice it.
    WriteAll(replacement, WriteRegFile(content, RegFileFormat::Regedit4));
    ASSERT_TRUE(QFile::remove(storeFile));
    ASSERT_TRUE(QFile::rename(replacement, storeFile));
    EXPECT_EQ(TextOf(HKEY_CURRENT_USER, key, QStringLiteral("DirFilesXML")), QStringLiteral("/second"));

    // A write keeps what the other process wrote and leaves no temporary file.
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key, QStringLiteral("Other"), RegistryValue::FromDword(7)));
    // The write must start from the file now on disk, or /second would be lost. The directory
    // listing shows that the write left nothing behind and that the rename consumed the
    // replacement.
    EXPECT_EQ(TextOf(HKEY_CURRENT_USER, key, QStringLiteral("DirFilesXML")), QStringLiteral("/second"));
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files), QStringList{QStringLiteral("HKEY_CURRENT_USER.reg")});
}

// A store file that cannot be parsed makes reads of its root find nothing and writes fail. Its
// bytes stay exactly as they were.
TEST_F(RegistryStore, ADamagedStoreFileIsLeftAsItIs) {
    const QString storeFile = RegStoreFilePath(HKEY_CURRENT_USER);
    const QByteArray damaged = "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Software\\X]\n\"N\"=hex:zz\n";
    WriteAll(storeFile, damaged);
    EXPECT_FALSE(RegOpenKey(HKEY_CURRENT_USER, QStringLiteral("Software\\X")));
    EXPECT_FALSE(RegSetValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Y"), QStringLiteral("N"),
                             RegistryValue::FromDword(1)));
    EXPECT_EQ(ReadAll(storeFile), damaged);
    // The machine's root is a file of its own and still works.
    EXPECT_TRUE(RegSetValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Y"), QStringLiteral("N"),
                            RegistryValue::FromDword(1)));
}

// A line break in a key or value name has no place in the store's lines:
// such a name is refused, and what is stored stays readable for the next
// process.
TEST_F(RegistryStore, NamesWithLineBreaksAreRefusedAndTheStoreStaysReadable) {
    // Kept is stored first so the end of the test can show that the file still parses and still
    // holds it.
    const QString key = QStringLiteral("Software\\Maradel\\AtrevoXML");
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, key, QStringLiteral("Kept"), RegistryValue::FromDword(5)));
    const struct {
        const char* key;
        const char* name;
    } cases[] = {
        {"Software\\Maradel\\AtrevoXML", "Bad\r\n[HKEY_CURRENT_USER\\Evil]"},
        {"Software\\Maradel\\AtrevoXML", "Bad\nName"},
        {"Software\\Maradel\\AtrevoXML", "Bad\rName"},
        {"Software\\Maradel\\Bad\r\nKey", "Name"},
        {"Software\\Maradel\\Bad\nKey", "Name"},
    };
    // Each name with CR, LF or both, in the value name or in a key segment, must be refused. The
    // first case carries text shaped like a key section line.
    for (const auto& c : cases) {
        EXPECT_FALSE(RegSetValue(HKEY_CURRENT_USER, QString::fromUtf8(c.key), QString::fromUtf8(c.name),
                                 RegistryValue::FromString(QStringLiteral("x"))))
            << c.key << " " << c.name;
    }
    EXPECT_FALSE(RegCreateKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Line\nBreak")));
    RegFileContent stored;
    QString error;
    // Parsing the store file must succeed, and no key path may hold a line break or the key name
    // carried by the first case.
    ASSERT_TRUE(ParseRegFile(ReadAll(RegStoreFilePath(HKEY_CURRENT_USER)), stored, &error)) << error.toStdString();
    for (const RegFileKey& k : stored.Keys)
        EXPECT_FALSE(k.Path.contains(QLatin1Char('\n')) || k.Path.contains(QStringLiteral("Evil"))) << k.Path.toStdString();
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, key, QStringLiteral("Kept"))->Dword(), 5u);
}

// An import touching both roots applies nothing when one of them cannot be
// written.
TEST_F(RegistryStore, ImportIsAllOrNothingAcrossRoots) {
    // The machine's store is damaged so that half of the import cannot be written.
    const QByteArray damaged = "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\n\"N\"=hex:zz\n";
    WriteAll(RegStoreFilePath(HKEY_LOCAL_MACHINE), damaged);
    const QString file = Folder() + QStringLiteral("/both.reg");
    WriteAll(file, "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Imported]\r\n\"User\"=dword:00000001\r\n"
                   "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Imported]\r\n\"Machine\"=dword:00000002\r\n");
    QString error;
    // The error names the root at fault. The user's key is not created even though its file is
    // sound, and the damaged file is unchanged.
    EXPECT_FALSE(RegImportFile(file, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("HKEY_LOCAL_MACHINE"))) << error.toStdString();
    EXPECT_FALSE(RegOpenKey(HKEY_CURRENT_USER, QStringLiteral("Software\\Imported")));
    EXPECT_EQ(ReadAll(RegStoreFilePath(HKEY_LOCAL_MACHINE)), damaged);

    // The same file once the machine's root is sound applies to both.
    ASSERT_TRUE(QFile::remove(RegStoreFilePath(HKEY_LOCAL_MACHINE)));
    // With the file removed, the machine's root is treated as empty and the import writes to both
    // roots.
    ASSERT_TRUE(RegImportFile(file, &error)) << error.toStdString();
    EXPECT_EQ(RegQueryValue(HKEY_CURRENT_USER, QStringLiteral("Software\\Imported"), QStringLiteral("User"))->Dword(), 1u);
    EXPECT_EQ(RegQueryValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Imported"), QStringLiteral("Machine"))->Dword(), 2u);
}

// Four children each write 15 names into one key at the same time, and all 60 names must be found
// afterwards. Each write therefore has to take in what other processes wrote in between.
TEST_F(RegistryStore, WritersInSeveralProcessesLoseNothing) {
    constexpr int kProcesses = 4;
    constexpr int kValuesEach = 15;
    const QString key = QStringLiteral("Software\\Race");
    QList<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = true;
            // The call is on the left of && so a failed write does not skip the later ones; ok
            // records any failure.
            for (int i = 0; i < kValuesEach; ++i)
                ok = RegSetValue(HKEY_CURRENT_USER, key, QStringLiteral("p%1_%2").arg(p).arg(i),
                                 RegistryValue::FromDword(static_cast<quint32>(i))) && ok;
            // _exit ends the child without running exit handlers or the test framework's teardown.
            // The status tells the parent whether all of the child's writes succeeded.
            _exit(ok ? 0 : 1);
        }
        children.append(child);
    }
    for (pid_t child : children) {
        int status = 0;
        // Waits for each child in turn; a child that crashed or reported a failed write fails the
        // test.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::optional<RegKey> race = RegOpenKey(HKEY_CURRENT_USER, key);
    ASSERT_TRUE(race);
    EXPECT_EQ(RegValueNames(*race).size(), kProcesses * kValuesEach);
}
