/*
 * Self-test entry points for an installation checker. The class test builds the wrapper
 * component's ProgIDs from a fixed name list and tries to create each one, reporting every attempt
 * to the tester by calling its members by name.
 */
#include "controls/STVXBasicControlsEx.h"

#include "common/Components.h"
#include "common/ErrorInfo.h"

namespace vx {

STVXBasicControlsEx::STVXBasicControlsEx(QObject* parent) : QObject(parent) {}

QStringList STVXBasicControlsEx::WrapperProgIds() {
    static const char* const kClasses[] = {
        "APICalls",          "APIEnums",           "PictureTools",          "PopupMenuItem",
        "PopupMenuWrapper",  "RegistryTools",      "SubclassingTools",      "TApiBitmapInfoHeader",
        "TApiDevMode",       "TApiDrawItemStruct", "TApiDrawTextParams",    "TApiLargeInteger",
        "TApiLogFont",       "TApiMeasureItemStruct", "TApiMenuItemInfo",   "TApiNonClientMetrics",
        "TApiPoint",         "TApiRect",           "TApiSecurityAttributes", "TApiSecurityDescriptor",
        "TApiSize",          "TApiWindowPlacement", "TApiProcessEntry32",
    };
    QStringList ids;
    for (const char* name : kClasses)
        ids << QStringLiteral("DE_REZIzora.") + QString::fromLatin1(name);
    return ids;
}

void STVXBasicControlsEx::TestClassesRegistration(QObject* aTester) {
    for (const QString& progId : WrapperProgIds()) {
        // Each ProgID gets TryBegin, then exactly one of TrySuccess or TryFailed.
        nv::CallMember(aTester, "TryBegin", {progId});
        QString failure;
        bool created = false;
        try {
            nv::ComponentRef instance = nv::CreateObject(progId);
            created = instance != nullptr;
            // A creation that returns null without throwing still counts as a failure, with a
            // fixed message.
            if (!created)
                failure = QStringLiteral("ActiveX component can't create object");
        } catch (...) {
            // A thrown error's description becomes the failure text, so one bad class does not
            // stop the loop.
            failure = nv::CurrentError().Description;
        }
        if (created)
            nv::CallMember(aTester, "TrySuccess");
        else
            nv::CallMember(aTester, "TryFailed", {failure});
    }
}

void STVXBasicControlsEx::TestControlsRegistartion(QObject*) {}

QVariant STVXBasicControlsEx::TestExecute(QObject*, const QVariantList& aParams) {
    if (!aParams.isEmpty() && aParams.first().toInt() == 1) {
        // The empty test step.
    }
    return {};
}

}  // namespace vx
