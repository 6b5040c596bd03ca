#include "ui/DocumentWindow.h"

#include <QMdiSubWindow>

#include "settings/Setup.h"

namespace ftf::ui {

void DocumentWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The next document window opens in the state the user last gave one (normal, minimised,
    // maximised); order and selection windows share it.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    TftfSetup* setup = CurrentSetup();
    if (!sub || !setup || !isVisible()) return;
    setup->DovuruzadOrderWinState = sub->isMinimized() ? 1 : sub->isMaximized() ? 2 : 0;
}

}  // namespace ftf::ui

// The interface has a signal: its meta-object code is generated here.
#include "moc_DocumentWindow.cpp"
