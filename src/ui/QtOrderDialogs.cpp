#include "ui/QtOrderDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "app/OrderProperties.h"
#include "app/PositionProperties.h"
#include "settings/Setup.h"
#include "ui/OrderPropDlg.h"
#include "ui/PosPropDlg.h"

namespace ftf::ui {

/// "Процесс": a small window with a running bar, shown while the order is recalculated. It takes
/// no input; the window under it is blocked meanwhile.
class TProgressForm final : public QDialog {
public:
    explicit TProgressForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
        setObjectName(QStringLiteral("ProgressForm"));
        setWindowTitle(QStringLiteral("Процесс"));
        setWindowModality(Qt::ApplicationModal);
        auto* layout = new QVBoxLayout(this);
        auto* label = new QLabel(QStringLiteral("Пересчет заказа..."), this);
        bar_ = new QProgressBar(this);
        bar_->setObjectName(QStringLiteral("ProgressBar"));
        bar_->setRange(0, 0);  // runs until the first step names the total
        bar_->setMinimumWidth(260);
        layout->addWidget(label);
        layout->addWidget(bar_);
    }
    void Step(int done, int total) {
        if (total > 0 && bar_->maximum() != total) bar_->setRange(0, total);
        bar_->setValue(done);
    }
    // The recalculation has no way to stop halfway: Escape does not close the window.
    void reject() override {}

private:
    QProgressBar* bar_;
};

namespace {
// The dialogs open over the main window, not over the order window inside the document area: the
// document area takes Ctrl+Tab from every widget below it to switch its windows, and the pages
// of a dialog must get that key.
QWidget* DialogParent(QWidget* form) { return form ? form->window() : nullptr; }
}  // namespace

QtOrderDialogs::QtOrderDialogs(TDM& dm, QWidget* parent, FurnSetDialogFn furnSetDialog)
    : dm_(dm), parent_(parent), furnSet_(std::move(furnSetDialog)) {}

QtOrderDialogs::~QtOrderDialogs() { delete progress_; }

bool QtOrderDialogs::RunOrderDialog(TftfOrder& order, bool& pricesChanged) {
    return RunOrderProperties(dm_, order, CurrentSetup(), [this](OrderPropModel& model) {
        TOrderPropDlg dialog(model, DialogParent(parent_));
        return dialog.exec() == QDialog::Accepted;
    }, pricesChanged);
}

bool QtOrderDialogs::RunPositionDialog(TftfOrder& order, TftfConstruction& position) {
    return RunPositionProperties(order, position, CurrentSetup(), [this](PositionPropModel& model) {
        TSimplePosPropDlg dialog(model, DialogParent(parent_));
        return dialog.exec() == QDialog::Accepted;
    });
}

bool QtOrderDialogs::RunFurnSetDialog(TftfConstruction& position) { return furnSet_ && furnSet_(position); }

void QtOrderDialogs::BeginProgress() {
    delete progress_;
    progress_ = new TProgressForm(DialogParent(parent_));
    progress_->show();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtOrderDialogs::StepProgress(int done, int total) {
    if (!progress_) return;
    progress_->Step(done, total);
    // Only painting: no user input may start another command while the order is recalculated.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtOrderDialogs::EndProgress() {
    delete progress_;
    progress_ = nullptr;
}

}  // namespace ftf::ui
