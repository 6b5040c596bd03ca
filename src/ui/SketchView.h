#pragma once
// The sketch area of a window (the order window's summary, the position dialog's figure): a
// position drawn fitted into the widget with its dimension rows. It draws what it is given and
// keeps nothing of it.

#include <QWidget>
#include <functional>

#include "model/Sizing.h"

namespace ftf {
class TftfConstruction;
}

namespace ftf::ui {

class TSketchView final : public QWidget {
    Q_OBJECT
public:
    explicit TSketchView(QWidget* parent = nullptr);

    /// The position to draw (not owned; nullptr draws an empty area). The caller sets it again,
    /// or to nullptr, before the position goes away.
    void SetPosition(const TftfConstruction* position);
    void SetFlags(TSizeFlags flags) { flags_ = std::move(flags); }
    /// A click on the area.
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const TftfConstruction* position_ = nullptr;
    TSizeFlags flags_{0, 1, 2};
};

}  // namespace ftf::ui
