/*
 * Paints the whole area white, then, when a position is set, the sketch through PaintSketch at the
 * widget's size with the current flags; a left click released inside the area calls onClick
 * through Guarded.
 */
#include "ui/SketchView.h"

#include <QMouseEvent>
#include <QPainter>
#include <exception>

#include "model/Construction.h"
#include "render/SketchFile.h"
#include "ui/GuardedSlot.h"

namespace ftf::ui {

TSketchView::TSketchView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(120, 120);
    // This holds because every paint fills the whole area white before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TSketchView::SetPosition(const TftfConstruction* position) {
    position_ = position;
    update();
}

void TSketchView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!position_) return;
    try {
        PaintSketch(painter, *position_, width(), height(), flags_);
    } catch (const std::exception&) {
        // A sketch that cannot be drawn is simply not shown; the window's data is unaffected.
        painter.fillRect(rect(), Qt::white);
    }
}

void TSketchView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
        Guarded(onClick);
    QWidget::mouseReleaseEvent(event);
}

}  // namespace ftf::ui
