/*
 * Keeps the page at 0, 0, covering the whole of its parent. It re-fits the page when the page
 * itself is resized, when it moves to another parent, and when the parent resizes, which an event
 * filter on the parent reports.
 */
#include "controls/DSSTabPage.h"

#include "controls/ErrorTrap.h"

#include <QEvent>

namespace vx {

DSSTabPage::DSSTabPage(QWidget* parent) : QWidget(parent) {
    WatchContainer();
    FillContainer();
}

void DSSTabPage::FillContainer() {
    // setGeometry below resizes the page, and the resulting resizeEvent would otherwise call back
    // in.
    if (inFill_)
        return;
    inFill_ = true;
    IgnoringTrap([this] {
        // With no parent there is nothing to fill.
        if (QWidget* container = parentWidget())
            setGeometry(0, 0, container->width(), container->height());
    });
    inFill_ = false;
}

// The container's resizes reach the page through this filter, so the page
// follows it also when nobody resizes the page itself.
void DSSTabPage::WatchContainer() {
    QWidget* container = parentWidget();
    // Skipping an unchanged parent keeps the filter from being installed twice.
    if (container == watchedContainer_)
        return;
    if (watchedContainer_)
        watchedContainer_->removeEventFilter(this);
    watchedContainer_ = container;
    if (watchedContainer_)
        watchedContainer_->installEventFilter(this);
}

void DSSTabPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FillContainer();
}

bool DSSTabPage::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        WatchContainer();
        FillContainer();
    }
    return QWidget::event(event);
}

bool DSSTabPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedContainer_ && event->type() == QEvent::Resize)
        FillContainer();
    // The event is passed on, never consumed, so the parent still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx
