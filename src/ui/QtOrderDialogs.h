#pragma once
// The order window's dialogs in the desktop: the order properties ("Заказ"), the position
// properties ("Новая позиция"), the fittings set dialog handed in by whoever builds it, and the
// small progress window "Процесс" of the recalculation.

#include <QPointer>
#include <functional>

#include "app/OrderDialogs.h"

class QWidget;

namespace ftf {
class TDM;
}

namespace ftf::ui {

class TProgressForm;

/// The fittings set dialog as the order window runs it on a position: true on OK (the sets are
/// calculated and priced), false on Cancel with the position as it was. While it is empty the
/// commands that need it ("Новая позиция...", "Изменить позицию ...") are disabled.
using FurnSetDialogFn = std::function<bool(TftfConstruction&)>;

class QtOrderDialogs final : public OrderDialogs {
public:
    /// `dm` must outlive the object; the dialogs open over `parent`.
    QtOrderDialogs(TDM& dm, QWidget* parent, FurnSetDialogFn furnSetDialog);
    ~QtOrderDialogs() override;

    bool HasFurnSetDialog() const { return static_cast<bool>(furnSet_); }

    bool RunOrderDialog(TftfOrder& order, bool& pricesChanged) override;
    bool RunPositionDialog(TftfOrder& order, TftfConstruction& position) override;
    /// False without a fittings set dialog (the commands needing it are disabled then).
    bool RunFurnSetDialog(TftfConstruction& position) override;
    void BeginProgress() override;
    void StepProgress(int done, int total) override;
    void EndProgress() override;

private:
    TDM& dm_;
    QPointer<QWidget> parent_;
    FurnSetDialogFn furnSet_;
    TProgressForm* progress_ = nullptr;
};

}  // namespace ftf::ui
