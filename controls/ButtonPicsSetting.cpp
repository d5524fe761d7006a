/*
 * Caches the answer per thread. The first call reads NoPicsOnButtons and stores its negation, and
 * later calls return the stored value. A failure goes to PropagateError with the step reached.
 */
#include "controls/ButtonPicsSetting.h"

#include "common/ErrorHandling.h"
#include "common/VXRegistryParams.h"

#include <optional>

namespace vx {

namespace {

// Empty until the thread's first call and never reset, so a later change of the setting is not
// seen by that thread.
thread_local std::optional<bool> t_picsAllowed;

bool ReadNoPicsOnButtons() {
    return nv::mVXRegistryParams::GetProductSetting_Boolean(false, QStringLiteral("Toolbars"),
                                                            QStringLiteral("NoPicsOnButtons"), false);
}

}  // namespace

bool IsButtonPicsAllowed() {
    int step = 0;
    try {
        step = 100;
        if (!t_picsAllowed) {
            step = 110;
            t_picsAllowed = !ReadNoPicsOnButtons();
        }
        return *t_picsAllowed;
    } catch (...) {
        nv::PropagateError(nv::CurrentError(step), QStringLiteral("miBasicControlsEx"),
                           QStringLiteral("IsButtonPicsAllowed"));
    }
}

}  // namespace vx
