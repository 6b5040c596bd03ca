#include "ui/CurrencyDlg.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <string>

#include "app/CurrencyRates.h"
#include "app/DataModules.h"
#include "common/Dates.h"
#include "common/Prompter.h"
#include "ui/GuardedSlot.h"

namespace ftf::ui {

namespace {

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// The grid's rows: "Валюта" and "Курс" of the model, both editable.
class RatesTable final : public QAbstractTableModel {
public:
    RatesTable(CurrencyRatesModel& model, std::function<void(const std::string&)> refused, QObject* parent)
        : QAbstractTableModel(parent), model_(model), refused_(std::move(refused)) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : model_.Count(); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return Q(index.column() == 0 ? model_.Name(index.row()) : model_.RateText(index.row()));
        if (role == Qt::TextAlignmentRole && index.column() == 1)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return section == 0 ? QStringLiteral("Валюта") : QStringLiteral("Курс");
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::EditRole) return false;
        bool taken = false;
        Guarded([&] {
            const std::string text = value.toString().toStdString();
            const std::string refusal =
                index.column() == 0 ? model_.SetName(index.row(), text) : model_.SetRateText(index.row(), text);
            if (!refusal.empty()) {
                refused_(refusal);
                return;
            }
            taken = true;
            emit dataChanged(index, index);
        });
        return taken;
    }

private:
    CurrencyRatesModel& model_;
    std::function<void(const std::string&)> refused_;
};

bool IsEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

}  // namespace

TCurrencyDlg::TCurrencyDlg(CurrencyRatesModel& model, const QString& caption, QWidget* parent)
    : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("CurrencyDlg"));
    setWindowTitle(caption);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("CurrencyGrid"));
    // A refused cell is reported once its editor has closed: a message box opened while the
    // editor commits would take its focus and make it commit again.
    auto refused = [this](const std::string& text) {
        refusal_ = text;
        QTimer::singleShot(0, this, [this] {
            const std::string message = std::move(refusal_);
            refusal_.clear();
            if (!message.empty()) ShowError(message);
        });
    };
    grid_->setModel(new RatesTable(model_, refused, grid_));
    grid_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    // Arrows move between the cells; Tab leaves the list for the buttons.
    grid_->setTabKeyNavigation(false);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(0, 90);
    if (model_.Count() > 0) grid_->setCurrentIndex(grid_->model()->index(0, 1));

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OkBtn"));
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    resize(300, 260);

    setTabOrder(grid_, ok_);
    setTabOrder(ok_, cancel);
    grid_->setFocus();
}

void TCurrencyDlg::keyPressEvent(QKeyEvent* event) {
    // Enter in the rate list edits the cell (or ends the edit); it never closes the dialog.
    QWidget* focus = focusWidget();
    if (IsEnter(event) && focus && (focus == grid_ || grid_->isAncestorOf(focus))) {
        // On the grid itself the cell's editor opens; inside an editor the delegate has taken the
        // key to end the edit.
        if (focus == grid_ && grid_->currentIndex().isValid()) grid_->edit(grid_->currentIndex());
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TCurrencyDlg::accept() {
    // A cell refused as the editor closed (OK pressed with a wrong rate typed): the message
    // follows, and the dialog stays.
    if (!refusal_.empty()) return;
    Guarded([this] {
        if (model_.Ok(Today())) QDialog::accept();
    });
}

bool RunCurrencyDialog(QWidget* parent, const QString& caption) {
    CurrencyRatesModel model(CatalogueModule());
    TCurrencyDlg dialog(model, caption, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace ftf::ui
