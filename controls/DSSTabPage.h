#pragma once
// DSSTabPage: an empty container page that always covers the whole of its
// container, so that controls placed on it fill, for example, one page of a
// tab control.

#include "controls/VXExport.h"

#include <QWidget>

namespace vx {

class VX_EXPORT DSSTabPage : public QWidget {
    Q_OBJECT
public:
    explicit DSSTabPage(QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillContainer();
    void WatchContainer();

    QWidget* watchedContainer_ = nullptr;
    bool inFill_ = false;   // re-entry guard: our own resize comes back here
};

}  // namespace vx
