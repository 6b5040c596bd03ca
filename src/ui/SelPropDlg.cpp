/*
 * Edits a selection's requisites and notes in a two-tab dialog bound directly to
 * SelectionPropModel. Most fields write into the model as the user changes them. The NDS rate is
 * parsed only when its field finishes editing, and again on OK. The rate grid goes through
 * FillRateGrid and TakeRateCell, with filling_ guarding programmatic fills. OK first takes the NDS
 * rate and then lets the model's CloseWithOk decide; the dialog closes only when both succeed.
 */
#include "ui/SelPropDlg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/SelectionProperties.h"
#include "common/NumberFormat.h"
#include "common/Prompter.h"
#include "ui/DialogKit.h"
#include "ui/GuardedSlot.h"

namespace ftf::ui {

TSelectionPropDlg::TSelectionPropDlg(SelectionPropModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("SelectionPropDlg"));
    setWindowTitle(QStringLiteral("Выборка"));
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl"));
    // The builders create the widgets whose pointers the tab chain below uses, so they must run
    // first.
    pages_->addTab(BuildRequisites(), QStringLiteral("&Реквизиты"));
    pages_->addTab(BuildNotes(), QStringLiteral("&Примечания"));

    QHBoxLayout* buttons = OkCancelRow(this, ok_, cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    // Reading order: the page's fields top to bottom, then OK and Cancel.
    SetTabChain({number_, date_, name_, nds_, round_, currency_, rates_, currentRates_, memo_, clear_, ok_, cancel_});
    pages_->setCurrentIndex(0);
    number_->setFocus();
    resize(460, 420);
}

QWidget* TSelectionPropDlg::BuildRequisites() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TS_1"));
    auto* form = new QFormLayout(page);
    auto addRow = [&](const char* caption, QWidget* field) {
        auto* label = new QLabel(QString::fromUtf8(caption), page);
        label->setBuddy(field);
        form->addRow(label, field);
        return label;
    };

    number_ = new QLineEdit(Q(model_.SelectionNo), page);
    number_->setObjectName(QStringLiteral("SelectionNoEdit"));
    // textEdited fires only on user edits, so setting the initial text does not write the model.
    connect(number_, &QLineEdit::textEdited, this, GuardedSlot([this](const QString& t) { model_.SelectionNo = S(t); }));
    date_ = new QDateEdit(OleToQDate(model_.SelDate), page);
    date_->setObjectName(QStringLiteral("RegDateEdit"));
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date_->setCalendarPopup(true);
    // Connected after the initial date is set, so construction does not write back the same value.
    connect(date_, &QDateEdit::dateChanged, this, GuardedSlot([this](const QDate& d) { model_.SelDate = QDateToOle(d); }));
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(number_, 1);
    auto* dateLabel = new QLabel(QStringLiteral("&От"), page);
    dateLabel->setBuddy(date_);
    numberRow->addWidget(dateLabel);
    numberRow->addWidget(date_);
    auto* numberLabel = new QLabel(QStringLiteral("&Выборка №"), page);
    numberLabel->setBuddy(number_);
    form->addRow(numberLabel, numberRow);

    name_ = new QLineEdit(Q(model_.SelName), page);
    name_->setObjectName(QStringLiteral("NameEdit"));
    connect(name_, &QLineEdit::textEdited, this, GuardedSlot([this](const QString& t) { model_.SelName = S(t); }));
    addRow("&Наименование", name_);

    // Shown with two decimals; the model sees it again only through TakeNDSTax, once the user has
    // changed the text.
    nds_ = new QLineEdit(Q(FormatFixed(static_cast<long double>(model_.NDSTax), 2)), page);
    nds_->setObjectName(QStringLiteral("NDSTaxEdit"));
    nds_->setMaxLength(9);
    connect(nds_, &QLineEdit::editingFinished, this, GuardedSlot([this] { TakeNDSTax(); }));
    addRow("Ставка &НДС, %", nds_);

    // The price group is hidden but carried: the selection keeps the value it has.
    priceGroup_ = new QComboBox(page);
    // No signal is connected to this combo, so nothing here can change the model's price group.
    priceGroup_->setObjectName(QStringLiteral("PriceGrpNoCombo"));
    for (const std::string& n : model_.PriceGroupNames()) priceGroup_->addItem(Q(n));
    priceGroup_->setCurrentIndex(model_.PriceGroupIndex());
    QLabel* priceLabel = addRow("Расчетная группа скидок", priceGroup_);
    priceGroup_->hide();
    priceLabel->hide();

    round_ = new QComboBox(page);
    round_->setObjectName(QStringLiteral("RoundModeCombo"));
    for (const char* mode : kSelectionRoundModes) round_->addItem(QString::fromUtf8(mode));
    round_->setCurrentIndex(model_.RoundModeIndex());
    // activated fires only on a user choice, not on the setCurrentIndex above.
    connect(round_, &QComboBox::activated, this, GuardedSlot([this](int i) { model_.SetRoundModeIndex(i); }));
    addRow("Режим &округления", round_);

    currency_ = new QComboBox(page);
    currency_->setObjectName(QStringLiteral("CurrencyCombo"));
    connect(currency_, &QComboBox::activated, this, GuardedSlot([this](int i) {
                // Skips activations while FillRates refills the grid and this combo.
                if (!filling_) model_.SetCurrencyIndex(i);
            }));
    addRow("Ва&люта", currency_);

    rates_ = new QTableWidget(0, 2, page);
    rates_->setObjectName(QStringLiteral("ListView"));
    rates_->setHorizontalHeaderLabels({QStringLiteral("Валюта"), QStringLiteral("Курс")});
    rates_->verticalHeader()->hide();
    rates_->horizontalHeader()->setStretchLastSection(true);
    rates_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rates_->setSelectionMode(QAbstractItemView::SingleSelection);
    rates_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Tab leaves the grid for the next field of the tab chain instead of moving between cells.
    rates_->setTabKeyNavigation(false);
    connect(rates_, &QTableWidget::cellChanged, this, GuardedSlot([this](int row, int column) { RateEdited(row, column); }));
    // A double-click anywhere on a row edits its rate, the only column RateEdited takes.
    connect(rates_, &QTableWidget::cellDoubleClicked, this, GuardedSlot([this](int row, int) {
                if (QTableWidgetItem* item = rates_->item(row, 1)) rates_->editItem(item);
            }));
    addRow("&Курсы валют", rates_);

    currentRates_ = new QPushButton(QStringLiteral("&Установить текущий курс"), page);
    currentRates_->setObjectName(QStringLiteral("CurrencyBut"));
    // Not an auto-default button, so Enter in a field does not set the current rates.
    currentRates_->setAutoDefault(false);
    connect(currentRates_, &QPushButton::clicked, this, GuardedSlot([this] {
                model_.SetCurrentRates();
                // Refills the grid so the rates just set by the model show.
                FillRates();
            }));
    form->addRow(QString(), currentRates_);
    FillRates();
    return page;
}

QWidget* TSelectionPropDlg::BuildNotes() {
    const NotesPage notes = BuildNotesPage(
        QStringLiteral("TS_2"), model_.Notes,
        [this](std::vector<std::string> lines) -> std::optional<std::vector<std::string>> {
            model_.Notes = std::move(lines);
            return std::nullopt;
        },
        [this] { model_.ClearNotes(); });
    memo_ = notes.memo;
    clear_ = notes.clear;
    return notes.page;
}

void TSelectionPropDlg::FillRates() {
    filling_ = true;
    FillRateGrid(rates_, currency_, model_.Rates());
    filling_ = false;
}

void TSelectionPropDlg::RateEdited(int row, int column) {
    // Only the rate column is taken, and the changes FillRates makes are ignored.
    if (filling_ || column != 1) return;
    TakeRateCell(this, rates_, model_.Rates(), row);
}

bool TSelectionPropDlg::TakeNDSTax() {
    // An unchanged field passes without parsing, so the formatted initial value is never re-read.
    if (!nds_->isModified()) return true;
    if (model_.SetNDSTaxText(S(nds_->text()))) {
        nds_->setModified(false);
        return true;
    }
    // A refused value keeps focus on the field and returns false, which stops accept.
    ShowWarning(kSelectionNDSTaxRefused);
    nds_->setFocus();
    return false;
}

void TSelectionPropDlg::keyPressEvent(QKeyEvent* event) {
    // When EnterEditsGrid handles the key, the dialog's default key handling, which would press
    // the default button on Enter, is skipped.
    if (EnterEditsGrid(event, rates_, 1)) return;
    QDialog::keyPressEvent(event);
}

void TSelectionPropDlg::accept() {
    bool ok = false;
    Guarded([&] {
        if (!TakeNDSTax()) return;
        // On refusal the first page and the number field are shown, so the user can correct them.
        ok = model_.CloseWithOk();
        if (!ok) {
            pages_->setCurrentIndex(0);
            number_->setFocus();
        }
    });
    // Closes only when both steps succeed; a throw inside Guarded leaves ok false and the dialog
    // open.
    if (ok) QDialog::accept();
}

}  // namespace ftf::ui
