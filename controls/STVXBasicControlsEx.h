#pragma once
// The library's self-test class for an installation checker. The checker
// passes in a tester object with the members TryBegin(progId), TrySuccess()
// and TryFailed(description).

#include "controls/VXExport.h"

#include <QObject>
#include <QVariant>
#include <QVariantList>

namespace vx {

class VX_EXPORT STVXBasicControlsEx : public QObject {
    Q_OBJECT
public:
    explicit STVXBasicControlsEx(QObject* parent = nullptr);

    // Tries to create every class of the outside graphics wrapper component,
    // reporting each attempt to aTester; raises nothing itself.
    Q_INVOKABLE void TestClassesRegistration(QObject* aTester);
    // Spelled as the checkers call it. Does nothing.
    Q_INVOKABLE void TestControlsRegistartion(QObject* aTester);
    // Runs an empty test step when aParams starts with 1; the result is always empty.
    Q_INVOKABLE QVariant TestExecute(QObject* aTester, const QVariantList& aParams);

    // The ProgIDs TestClassesRegistration tries, in order.
    static QStringList WrapperProgIds();
};

}  // namespace vx
