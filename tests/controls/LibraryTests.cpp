// Library services: the pictures-allowed setting read once per thread, the
// standard pictures, the component-server exports and the self-test class.

#include "ControlsTestSupport.h"

#include "common/Components.h"
#include "common/Registry.h"
#include "controls/ButtonPicsSetting.h"
#include "controls/ComponentServer.h"
#include "controls/ControlFactory.h"
#include "controls/DButton.h"
#include "controls/STVXBasicControlsEx.h"
#include "controls/StandardPictures.h"

#include <QSet>
#include <gtest/gtest.h>
#include <thread>

using namespace vx;

namespace {

// The setting is written under this current-user key and deleted once the test is done.
const QString kToolbarsKey = QStringLiteral("SOFTWARE\\Maradel\\Travix\\Toolbars");

// The ASSERT inside this void helper returns only from the helper, not from the test that calls
// it.
void SetNoPicsOnButtons(const QString& text) {
    ASSERT_TRUE(nv::RegSetValue(nv::HKEY_CURRENT_USER, kToolbarsKey, QStringLiteral("NoPicsOnButtons"),
                                nv::RegistryValue::FromString(text)));
}

// IsButtonPicsAllowed as a fresh thread sees it.
bool AllowedInNewThread() {
    bool allowed = false;
    // The value is cached per thread, so only a thread that has not yet asked reads the registry
    // again.
    std::thread([&] { allowed = IsButtonPicsAllowed(); }).join();
    return allowed;
}

// Records what the self-test tells it.
class RecordingTester : public QObject {
    Q_OBJECT
public:
    // The recorded lists and counter are public so the checks can read them. The methods are
    // Q_INVOKABLE, which lets them be called by name through Qt's meta-object system.
    QStringList begun;
    QStringList failures;
    int successes = 0;
    Q_INVOKABLE void TryBegin(const QString& progId) { begun << progId; }
    Q_INVOKABLE void TrySuccess() { ++successes; }
    Q_INVOKABLE void TryFailed(const QString& description) { failures << description; }
};

}  // namespace

TEST(ButtonPicsSettingTest, ReadOncePerThreadAndKeptForItsLife) {
    // "YES" switches pictures off. Its reading as false shows the comparison ignores letter case.
    SetNoPicsOnButtons(QStringLiteral("YES"));
    bool first = true, afterChange = true;
    std::thread([&] {
        first = IsButtonPicsAllowed();
        SetNoPicsOnButtons(QStringLiteral("no"));
        afterChange = IsButtonPicsAllowed();
    }).join();
    EXPECT_FALSE(first);
    EXPECT_FALSE(afterChange) << "a change must not reach a thread that has read the setting";
    // A new thread reads "no" and allows pictures, while the old thread kept its earlier answer.
    EXPECT_TRUE(AllowedInNewThread());

    SetNoPicsOnButtons(QStringLiteral("on"));   // neither list: the default, pictures allowed
    EXPECT_TRUE(AllowedInNewThread());
    nv::RegDeleteKey(nv::HKEY_CURRENT_USER, kToolbarsKey);
}

TEST(StandardPicturesTest, TwentyThreeDistinct16By16PicturesUnderTheirKeys) {
    // Keys run from 1 to 23. Indices 0 and 24 fall outside that range and give an empty key.
    EXPECT_EQ(StandardPictureKey(1), QStringLiteral("sp_OK"));
    EXPECT_EQ(StandardPictureKey(23), QStringLiteral("sp_Edit"));
    EXPECT_TRUE(StandardPictureKey(0).isEmpty());
    EXPECT_TRUE(StandardPictureKey(24).isEmpty());
    QSet<QByteArray> distinct;
    for (int i = 1; i <= kStandardPictureCount; ++i) {
        const QImage image = StandardPictureImage(StandardPictureKey(i));
        ASSERT_EQ(image.size(), QSize(16, 16)) << i;
        // Pictures are compared by their raw pixel bytes, so two identical images would collapse
        // into one set entry.
        distinct.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(distinct.size(), kStandardPictureCount);
    EXPECT_TRUE(StandardPictureImage(QStringLiteral("sp_Unknown")).isNull());
}

TEST(ComponentServerTest, ClassObjectsByProgIdAndUnloadOnlyWhenNoneIsAlive) {
    QObject* object = nullptr;
    ASSERT_EQ(DllGetClassObject("VX_BasicControlsEx.DButton", &object), nv::hr::S_OK_);
    ASSERT_NE(qobject_cast<DButton*>(object), nullptr);
    // While any object made by the server is alive, DllCanUnloadNow refuses. Deleting the one
    // object allows unloading.
    EXPECT_EQ(DllCanUnloadNow(), nv::hr::S_FALSE_);
    delete object;
    EXPECT_EQ(DllCanUnloadNow(), nv::hr::S_OK_);

    // An unknown ProgId fails with CLASS_E_CLASSNOTAVAILABLE_ and also sets the out pointer to
    // null.
    EXPECT_EQ(DllGetClassObject("VX_BasicControlsEx.NoSuchControl", &object), nv::hr::CLASS_E_CLASSNOTAVAILABLE_);
    EXPECT_EQ(object, nullptr);
    for (const QString& name : CreatableClassNames()) {
        // Each creatable class name is mapped to its ProgId and created, and its meta-object class
        // name must be that name under vx::.
        std::unique_ptr<QObject> made(CreateByProgId(ProgIdOfClass(name)));
        ASSERT_NE(made, nullptr) << name.toStdString();
        EXPECT_EQ(QString::fromLatin1(made->metaObject()->className()), QStringLiteral("vx::") + name);
    }
}

TEST(ComponentServerTest, RegisteredClassesAreCreatedThroughTheRegistryAndGoneAfterUnregistering) {
    ASSERT_EQ(DllRegisterServer(), nv::hr::S_OK_);
    {
        nv::ComponentRef label = nv::CreateObject(QStringLiteral("VX_BasicControlsEx.DLabel"));
        ASSERT_TRUE(label);
        EXPECT_STREQ(label->metaObject()->className(), "vx::DLabel");
        nv::ComponentRef selfTest = nv::CreateObject(QStringLiteral("VX_BasicControlsEx.STVXBasicControlsEx"));
        EXPECT_TRUE(selfTest);
    }
    ASSERT_EQ(DllUnregisterServer(), nv::hr::S_OK_);
    // After unregistering, TryCreateObject returns null instead of an object.
    EXPECT_EQ(nv::TryCreateObject(QStringLiteral("VX_BasicControlsEx.DLabel")), nullptr);
}

TEST(SelfTestClassTest, MissingWrapperComponentGivesTwentyThreeFailuresAndRaisesNothing) {
    STVXBasicControlsEx selfTest;
    RecordingTester tester;
    // All 23 classes are begun and all 23 fail, each with a non-empty description, without any
    // exception reaching the caller.
    EXPECT_NO_THROW(selfTest.TestClassesRegistration(&tester));
    ASSERT_EQ(tester.begun.size(), 23);
    EXPECT_EQ(tester.begun.first(), QStringLiteral("DE_REZIzora.APICalls"));
    EXPECT_EQ(tester.begun.last(), QStringLiteral("DE_REZIzora.TApiProcessEntry32"));
    EXPECT_EQ(tester.successes, 0);
    ASSERT_EQ(tester.failures.size(), 23);
    for (const QString& description : tester.failures)
        EXPECT_FALSE(description.isEmpty());

    EXPECT_NO_THROW(selfTest.TestControlsRegistartion(&tester));
    // TestExecute returns an invalid QVariant both with an argument and with none.
    EXPECT_FALSE(selfTest.TestExecute(&tester, {1}).isValid());
    EXPECT_FALSE(selfTest.TestExecute(&tester, {}).isValid());
}

#include "LibraryTests.moc"
