/*
 * Builds the order dialog's four pages from the field tables below and ties each widget to
 * OrderPropModel. Every edit goes to the model as it happens, and a text the model refuses is put
 * back from the model. The technical page's combo boxes are rebuilt from the model's choices, and
 * the rate list from its rates, with filling_ set meanwhile so that the handlers ignore what the
 * rebuild triggers. The constructor builds the pages before it assembles the tab chain and page
 * keys, because those look up the widgets the builders stored. OK goes through accept, which
 * leaves the dialog open whenever the model's check refuses.
 */
#include "ui/OrderPropDlg.h"

#include <QCheckBox>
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
#include <QToolButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "app/OrderProperties.h"
#include "common/Prompter.h"
#include "ui/DialogKit.h"
#include "ui/GuardedSlot.h"

namespace ftf::ui {

namespace {

// One text field of the first page: the model's field, the edit's object name, and the label
// caption whose & marks the mnemonic.
struct TextField {
    OrderText field;
    const char* name;
    const char* caption;
};
// The order of the entries is both the form's row order and the tab order the constructor builds.
// The OrderNo entry also gets the last-number button and the date in its row.
const TextField kTexts[] = {
    {OrderText::OrderNo, "OrderNoEdit", "&Заказ №"},
    {OrderText::AltOrderNo, "AltOrderNoEdit", "С&лужебный №"},
    {OrderText::Customer, "CustomerEdit", "За&казчик"},
    {OrderText::ObjectName, "ObjectNameEdit", "&Наименование объекта"},
    {OrderText::Address, "AddressEdit", "&Адрес объекта"},
    {OrderText::Phones, "PhonesEdit", "Контактный тел&ефон"},
    {OrderText::Remark, "RemEdit", "&Метка"},
};

// The labels' mnemonics differ from each other on a page and from the pages' own (Р, Т, В, П).
struct LookupField {
    OrderLookup lookup;
    const char* name;
    const char* caption;
};
// Plays the same role as kTexts for the technical page's combo boxes. The FurnSys handler refills
// ProfSys, FurnColor and Handle through lookups_.at, which throws std::out_of_range for a lookup
// that has no entry here.
const LookupField kLookups[] = {
    {OrderLookup::ProfSys, "ProfSysEdit", "&Система отв. планок"},
    {OrderLookup::InnerProfColor, "InnerProfColorEdit", "Цвет профиля (&изнутри)"},
    {OrderLookup::OuterProfColor, "OuterProfColorEdit", "Цвет профиля (сн&аружи)"},
    {OrderLookup::FurnSys, "FurnSysEdit", "&Фурнитура"},
    {OrderLookup::FurnColor, "FurnColorEdit", "Цвет &декор. накладок"},
    {OrderLookup::Handle, "HandleEdit", "Р&учка"},
    {OrderLookup::FalzType, "FalzCombo", "Параметры фаль&ца: "},
    {OrderLookup::Dornmass, "DornCombo", "Дорн&масс: "},
    {OrderLookup::StulpType, "StulpTypeCombo", "Тип &штульпа: "},
    {OrderLookup::OpenType, "OpenTypeCombo", "Тип створ&ки: "},
    {OrderLookup::Material, "MaterialEdit", "Материа&л"},
};

}  // namespace

// Each Build* call stores its widgets in texts_, lookups_ and the member pointers, so all pages
// must be added before the tab chain below reads them.
TOrderPropDlg::TOrderPropDlg(OrderPropModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("OrderPropDlg"));
    setWindowTitle(QStringLiteral("Заказ"));
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl"));
    pages_->addTab(BuildRequisites(), QStringLiteral("&Реквизиты"));
    pages_->addTab(BuildTechnical(), QStringLiteral("&Тех. данные"));
    pages_->addTab(BuildCurrency(), QStringLiteral("&Валюта"));
    pages_->addTab(BuildNotes(), QStringLiteral("&Примечания"));

    QPushButton* cancel = nullptr;
    QHBoxLayout* buttons = OkCancelRow(this, ok_, cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    // Reading order: the page's fields top to bottom, then OK and Cancel.
    std::vector<QWidget*> chain;
    // The number's row carries three more widgets after its edit, so the chain follows that row
    // left to right before moving on to the next field.
    for (const TextField& t : kTexts) {
        chain.push_back(texts_.at(t.field));
        if (t.field == OrderText::OrderNo) {
            // No member keeps this button, so it is found by the object name BuildRequisites gave
            // it.
            chain.push_back(findChild<QToolButton*>(QStringLiteral("NextNoBut")));
            chain.push_back(dateSet_);
            chain.push_back(date_);
        }
    }
    for (const LookupField& l : kLookups) chain.push_back(lookups_.at(l.lookup));
    // The currency page's widgets and then the notes page's memo and clear button follow in page
    // order. CurrencyBut and ClearBut are also found by their object names.
    chain.insert(chain.end(), {currency_, rates_, findChild<QPushButton*>(QStringLiteral("CurrencyBut")), nds_, memo_,
                               findChild<QPushButton*>(QStringLiteral("ClearBut")), ok_, cancel});
    SetTabChain(chain);

    // Pairs the four pages, in tab order, with the widget that leads each page in the tab chain.
    BindPageKeys(this, pages_, {texts_.at(OrderText::OrderNo), lookups_.at(OrderLookup::ProfSys), currency_, memo_});

    pages_->setCurrentIndex(0);
    texts_.at(OrderText::OrderNo)->setFocus();
    resize(520, 400);
}

// at throws std::out_of_range for a field without an edit; only the fields listed in kTexts get
// one.
QLineEdit* TOrderPropDlg::TextEdit(OrderText field) const { return texts_.at(field); }

QComboBox* TOrderPropDlg::LookupCombo(OrderLookup lookup) const { return lookups_.at(lookup); }

// --- Pages -----------------------------------------------------------------------------------------------

QWidget* TOrderPropDlg::BuildRequisites() {
    // The page is created without a parent; addTab in the constructor reparents it to the tab
    // widget.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TS_1"));
    auto* form = new QFormLayout(page);
    for (const TextField& t : kTexts) {
        auto* edit = new QLineEdit(Q(model_.Text(t.field)), page);
        edit->setObjectName(QString::fromLatin1(t.name));
        edit->setMaxLength(OrderPropModel::MaxLength(t.field));
        texts_[t.field] = edit;
        // textEdited fires only on the user's typing, not on setText, so restoring a refused text
        // below does not run this handler again.
        connect(edit, &QLineEdit::textEdited, this, GuardedSlot([this, edit, field = t.field](const QString& text) {
                    // Text the code page cannot hold is refused as it is typed.
                    if (!model_.SetText(field, S(text))) edit->setText(Q(model_.Text(field)));
                }));
        auto* label = new QLabel(QString::fromUtf8(t.caption), page);
        label->setBuddy(edit);
        if (t.field != OrderText::OrderNo) {
            form->addRow(label, edit);
            continue;
        }
        // "Заказ №" with its button of the last number, and "От" with its check box.
        auto* next = new QToolButton(page);
        next->setObjectName(QStringLiteral("NextNoBut"));
        next->setText(QStringLiteral("..."));
        next->setToolTip(QStringLiteral("Номер последнего заказа"));
        // The button only shows the model's message about the last number and leaves the field as
        // it is.
        connect(next, &QToolButton::clicked, this, GuardedSlot([] { ShowInfo(OrderPropModel::LastNumberMessage()); }));
        dateSet_ = new QCheckBox(QStringLiteral("&От"), page);
        dateSet_->setObjectName(QStringLiteral("RegDateCheck"));
        // The date edit is enabled only while the box is ticked, both at start and on each toggle.
        // Clearing the box changes only RegDateSet and leaves RegDate as it was.
        dateSet_->setChecked(model_.RegDateSet);
        date_ = new QDateEdit(OleToQDate(model_.RegDate), page);
        date_->setObjectName(QStringLiteral("RegDateEdit"));
        date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        date_->setCalendarPopup(true);
        date_->setEnabled(model_.RegDateSet);
        connect(dateSet_, &QCheckBox::toggled, this, GuardedSlot([this](bool on) {
                    model_.RegDateSet = on;
                    date_->setEnabled(on);
                }));
        connect(date_, &QDateEdit::dateChanged, this, GuardedSlot([this](const QDate& d) { model_.RegDate = QDateToOle(d); }));
        // The number edit takes the row's stretch, so the button, check box and date keep their
        // sizes at the right.
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(next);
        row->addSpacing(12);
        row->addWidget(dateSet_);
        row->addWidget(date_);
        form->addRow(label, row);
    }
    return page;
}

QWidget* TOrderPropDlg::BuildTechnical() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TS_2"));
    auto* form = new QFormLayout(page);
    for (const LookupField& l : kLookups) {
        auto* combo = new QComboBox(page);
        combo->setObjectName(QString::fromLatin1(l.name));
        // A fixed minimum of 30 characters keeps the combo's width from following the lengths of
        // the names it is refilled with.
        combo->setMinimumContentsLength(30);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        lookups_[l.lookup] = combo;
        auto* label = new QLabel(QString::fromUtf8(l.caption), page);
        label->setBuddy(combo);
        form->addRow(label, combo);
        // filling_ makes the handler ignore anything that arrives while FillLookup rebuilds a
        // combo, and an index below zero is ignored as well.
        connect(combo, &QComboBox::activated, this, GuardedSlot([this, combo, lookup = l.lookup](int index) {
                    if (filling_ || index < 0) return;
                    // The key is kept as item data, so the model receives the code rather than the
                    // name shown.
                    model_.SetKey(lookup, S(combo->itemData(index).toString()));
                    // The strike-plate systems, decorative colours and handles follow the fittings system.
                    if (lookup == OrderLookup::FurnSys)
                        for (OrderLookup dependent : {OrderLookup::ProfSys, OrderLookup::FurnColor, OrderLookup::Handle})
                            FillLookup(dependent);
                }));
    }
    for (const LookupField& l : kLookups) FillLookup(l.lookup);
    return page;
}

// Rebuilds one combo from the model's Choices and selects the model's current Key. If the key
// appears more than once, the last match is selected, because the loop does not stop at the first.
void TOrderPropDlg::FillLookup(OrderLookup lookup) {
    QComboBox* combo = lookups_.at(lookup);
    const std::string key = model_.Key(lookup);
    std::vector<LookupEntry> entries = model_.Choices(lookup);
    int current = -1;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].key == key) current = static_cast<int>(i);
    // Example: key "12" with choices ("3","A") and ("5","B") puts ("12", KeyName) first and
    // selects it, giving three items at index 0. If KeyName is empty, the name becomes "12". A key
    // of "0" with no name gets an empty item text.
    if (current < 0) {
        // A code the narrowed list does not offer is kept and shown as it is.
        std::string name = model_.KeyName(lookup);
        if (name.empty() && key != "0") name = key;
        entries.insert(entries.begin(), LookupEntry{key, name});
        current = 0;
    }
    // filling_ is raised for the whole rebuild, so that the handlers connected to this combo do
    // not treat clear or setCurrentIndex as the user's choice.
    filling_ = true;
    combo->clear();
    for (const LookupEntry& e : entries) combo->addItem(Q(e.name), Q(e.key));
    combo->setCurrentIndex(current);
    filling_ = false;
}

QWidget* TOrderPropDlg::BuildCurrency() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TS_5"));
    auto* layout = new QGridLayout(page);
    currency_ = new QComboBox(page);
    currency_->setObjectName(QStringLiteral("CurrencyCombo"));
    auto* currencyLabel = new QLabel(QStringLiteral("Ва&люта"), page);
    currencyLabel->setBuddy(currency_);
    // The row number goes to the rate model as it is. Nothing reaches the model while FillRates
    // has filling_ set.
    connect(currency_, &QComboBox::activated, this, GuardedSlot([this](int index) {
                if (!filling_) model_.Rates().SetCurrencyIndex(index);
            }));

    // Two columns, the currency and its rate. RateEdited takes only column 1, and the double click
    // below always edits that column.
    rates_ = new QTableWidget(0, 2, page);
    rates_->setObjectName(QStringLiteral("ListView"));
    rates_->setHorizontalHeaderLabels({QStringLiteral("Валюта"), QStringLiteral("Курс")});
    rates_->verticalHeader()->hide();
    rates_->horizontalHeader()->setStretchLastSection(true);
    rates_->setSelectionBehavior(QAbstractItemView::SelectRows);
    rates_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only a double click or the edit key opens an editor, so moving between rows with the arrows
    // or a single click starts no edit.
    rates_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Tab leaves the list for the next field; the arrows move within it.
    rates_->setTabKeyNavigation(false);
    auto* ratesLabel = new QLabel(QStringLiteral("&Курсы валют"), page);
    ratesLabel->setBuddy(rates_);
    // cellChanged also fires when the list is filled in code, which is why RateEdited checks
    // filling_.
    connect(rates_, &QTableWidget::cellChanged, this, GuardedSlot([this](int row, int column) { RateEdited(row, column); }));
    // A double click anywhere on a row edits its rate.
    connect(rates_, &QTableWidget::cellDoubleClicked, this, GuardedSlot([this](int row, int) {
                // Nothing happens for a row that has no item in the rate column.
                if (QTableWidgetItem* item = rates_->item(row, 1)) rates_->editItem(item);
            }));

    auto* current = new QPushButton(QStringLiteral("&Установить текущий курс"), page);
    current->setObjectName(QStringLiteral("CurrencyBut"));
    // With autoDefault off, Enter while this button has the focus still goes to the default OK
    // button instead of pressing this one.
    current->setAutoDefault(false);
    connect(current, &QPushButton::clicked, this, GuardedSlot([this] {
                // The model's rates are set first, then FillRates redraws the list from them with
                // filling_ raised, so the redraw does not come back as edits.
                model_.Rates().SetCurrentRates();
                FillRates();
            }));

    nds_ = new QLineEdit(Q(model_.NDSTaxText()), page);
    nds_->setObjectName(QStringLiteral("NDSTaxEdit"));
    nds_->setMaxLength(6);
    auto* ndsLabel = new QLabel(QStringLiteral("Ставка &НДС, %"), page);
    ndsLabel->setBuddy(nds_);
    // editingFinished fires on Enter and on losing focus. isModified skips the check when the user
    // only passed through the field.
    connect(nds_, &QLineEdit::editingFinished, this, GuardedSlot([this] {
                if (!nds_->isModified()) return;
                if (model_.SetNDSTaxText(S(nds_->text()))) {
                    // The flag is cleared only on success, so a refused rate stays modified and is
                    // checked again on the next editingFinished and by accept.
                    nds_->setModified(false);
                    return;
                }
                ShowWarning(kNDSTaxRefused);
                // Focus returns to the field with the refused text still in it.
                nds_->setFocus();
            }));

    layout->addWidget(currencyLabel, 0, 0);
    layout->addWidget(currency_, 0, 1);
    layout->addWidget(ratesLabel, 1, 0, Qt::AlignTop);
    layout->addWidget(rates_, 1, 1);
    layout->addWidget(current, 2, 1, Qt::AlignLeft);
    layout->addWidget(ndsLabel, 3, 0);
    layout->addWidget(nds_, 3, 1, Qt::AlignLeft);
    // FillRateGrid is given both rates_ and currency_, so it runs only after both are created.
    FillRates();
    return page;
}

// filling_ brackets the grid fill, so no cellChanged during it reaches the model through
// RateEdited.
void TOrderPropDlg::FillRates() {
    filling_ = true;
    FillRateGrid(rates_, currency_, model_.Rates());
    filling_ = false;
}

void TOrderPropDlg::RateEdited(int row, int column) {
    // Edits in the currency column, and any made while filling, are ignored; only the rate column
    // goes to the model.
    if (filling_ || column != 1) return;
    TakeRateCell(this, rates_, model_.Rates(), row);
}

QWidget* TOrderPropDlg::BuildNotes() {
    // BuildNotesPage gets the notes and two callbacks. The first returns nullopt when the model
    // takes the lines and returns the kept notes when it refuses them. The second clears the
    // model's notes.
    const NotesPage notes = BuildNotesPage(
        QStringLiteral("TS_7"), model_.Notes,
        [this](std::vector<std::string> lines) -> std::optional<std::vector<std::string>> {
            if (model_.SetNotes(std::move(lines))) return std::nullopt;
            return model_.Notes;  // refused: the notes kept are shown again
        },
        [this] { model_.ClearNotes(); });
    // memo_ is kept for the tab chain and page keys that the constructor sets afterwards.
    memo_ = notes.memo;
    return notes.page;
}

// --- Keys and closing ------------------------------------------------------------------------------------

void TOrderPropDlg::keyPressEvent(QKeyEvent* event) {
    // When EnterEditsGrid takes the key, QDialog never sees it, so Enter in the rate list does not
    // press the default OK button.
    if (EnterEditsGrid(event, rates_, 1)) return;
    QDialog::keyPressEvent(event);
}

void TOrderPropDlg::accept() {
    // ok starts false, so any path through the lambda that does not reach CloseWithOk keeps the
    // dialog open.
    bool ok = false;
    Guarded([&] {
        // A VAT rate still being typed is taken first; a refused one keeps the dialog open.
        if (nds_->isModified() && !model_.SetNDSTaxText(S(nds_->text()))) return;
        // CloseWithOk's result alone decides whether QDialog::accept closes the dialog.
        ok = model_.CloseWithOk();
        if (!ok) {
            // Only the number refuses OK: it gets the focus back.
            pages_->setCurrentIndex(0);
            texts_.at(OrderText::OrderNo)->setFocus();
        }
    });
    if (ok) QDialog::accept();
}

}  // namespace ftf::ui
