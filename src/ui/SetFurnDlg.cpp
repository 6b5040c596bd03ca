/*
 * Runs the SetFurnDlg dialog over a SetFurnModel, and the list pickers and item editor it opens.
 * The dialog's controls either write straight into model fields or call model setters. After a
 * change that can affect other choices, Reload re-reads every control from the model, with signals
 * blocked so the refill does not loop back. The specification page is filled only when it is
 * entered, and the model may refuse entry. The free functions at the end build a model on the
 * stack, run the matching dialog modally, and return a result only when it is accepted.
 */
#include "ui/SetFurnDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>

#include "app/Pickers.h"
#include "catalogue/Tdm.h"
#include "common/Prompter.h"
#include "documents/Order.h"
#include "model/Construction.h"
#include "model/Sketch.h"
#include "render/QtCanvas.h"
#include "settings/Setup.h"
#include "ui/DialogKit.h"
#include "ui/GuardedSlot.h"

namespace ftf::ui {

namespace {

/// The working copy drawn to fit the widget.
class SketchView final : public QWidget {
public:
    // Holds a reference to the model's working copy, so each repaint draws its current state; the
    // model must outlive the view.
    explicit SketchView(const TftfConstruction& position, QWidget* parent)
        : QWidget(parent), position_(position) {
        setMinimumSize(220, 260);
    }

protected:
    // White is painted before the guarded draw, so a failed draw still leaves a clean background.
    // The position is drawn in the widget's rect inset by 4 pixels; the shift and offset outputs
    // are not used.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        Guarded([&] {
            painter.setRenderHint(QPainter::Antialiasing);
            TQtTextMetrics metrics(logicalDpiY());
            TQtCanvas canvas(painter, metrics);
            std::int32_t shiftX = 0, shiftY = 0, left = 0, top = 0;
            DrawPosition(position_, canvas, {4, 4, width() - 4, height() - 4}, TSizeFlags{}, 1, shiftX, shiftY, left,
                         top);
        });
    }

private:
    const TftfConstruction& position_;
};

// Both arrays are indexed by part number and must stay in the same order; & marks each label's
// mnemonic letter.
constexpr const char* kPartNames[kFurnPartCount] = {"ComplectCombo", "HandleCombo",   "HingeCombo", "LockCombo",
                                                    "CylinderCombo", "DriveCombo", "LatchCombo"};
constexpr const char* kPartLabels[kFurnPartCount] = {"&Комплект:", "Р&учка:",    "П&етли:",     "&Замок:",
                                                     "Цили&ндр:",  "Д&оводчик:", "Шпин&галеты:"};

class SetFurnDlg final : public QDialog {
public:
    // The pages are built before Reload because Reload writes into every widget. OK is wired to
    // OnOk rather than to accept, so the model can keep the dialog open.
    SetFurnDlg(QWidget* parent, TDM& dm, SetFurnModel& model) : QDialog(parent), dm_(dm), m_(model) {
        setWindowTitle("Фурнитура");
        auto* root = new QVBoxLayout(this);
        tabs_ = new QTabWidget(this);
        tabs_->setObjectName("Pages");
        root->addWidget(tabs_);
        BuildMainPage();
        BuildExtraPage();
        BuildSpecPage();
        auto* buttons = new QDialogButtonBox(this);
        ok_ = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
        auto* cancel = buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
        ok_->setDefault(true);
        ok_->setAutoDefault(true);
        root->addWidget(buttons);
        connect(ok_, &QPushButton::clicked, this, [this] { Guarded([this] { OnOk(); }); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(tabs_, &QTabWidget::currentChanged, this, [this](int page) { Guarded([this, page] { OnPage(page); }); });
        BindPageKeys(this, tabs_, {posNo_, extras_, spec_});
        // The first page when the dialog opens, and only then: coming back from a message box or
        // the item editor leaves the user where they were.
        tabs_->setCurrentIndex(0);
        Reload();
        posNo_->setFocus();
    }

private:
    // --- building ------------------------------------------------------------------------------
    QComboBox* Combo(QWidget* parent) {
        // Every combo keeps room for at least 24 characters, so short lists do not narrow the
        // grid.
        auto* c = new QComboBox(parent);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(24);
        return c;
    }

    void BuildMainPage() {
        auto* page = new QWidget;
        auto* split = new QHBoxLayout(page);
        auto* left = new QVBoxLayout;
        split->addLayout(left, 3);

        auto* head = new QHBoxLayout;
        auto* posNoLabel = new QLabel("Поз&иция №:", page);
        head->addWidget(posNoLabel);
        posNo_ = new QLineEdit(page);
        posNo_->setObjectName("PosNoEdit");
        posNoLabel->setBuddy(posNo_);
        head->addWidget(posNo_);
        auto* quantityLabel = new QLabel("Ко&л-во, комп.:", page);
        head->addWidget(quantityLabel);
        quantity_ = new QSpinBox(page);
        quantityLabel->setBuddy(quantity_);
        quantity_->setRange(1, 99999);
        head->addWidget(quantity_);
        leftSash_ = new QRadioButton(page);
        rightSash_ = new QRadioButton(page);
        leftSash_->setObjectName("LeftSashRadio");
        rightSash_->setObjectName("RightSashRadio");
        head->addWidget(leftSash_);
        head->addWidget(rightSash_);
        left->addLayout(head);

        auto* form = new QGridLayout;
        // Each call fills two grid cells: the label in column col*2 and the widget in col*2+1. The
        // buddy makes the label's mnemonic focus the widget.
        auto addRow = [&](int row, int col, const char* label, QWidget* w) {
            auto* l = new QLabel(label, page);
            l->setBuddy(w);
            form->addWidget(l, row, col * 2);
            form->addWidget(w, row, col * 2 + 1);
        };
        furnSys_ = Combo(page);
        profSys_ = Combo(page);
        color_ = Combo(page);
        falz_ = Combo(page);
        stulp_ = Combo(page);
        dorn_ = Combo(page);
        open_ = Combo(page);
        profWidth_ = new QLineEdit(page);
        profThickness_ = new QLineEdit(page);
        addRow(0, 0, "&Фурнитура: ", furnSys_);
        addRow(0, 1, "Отв. &планка:", profSys_);
        addRow(1, 0, "&Цвет накладок: ", color_);
        addRow(1, 1, "Ф&альц: ", falz_);
        addRow(2, 0, "Тип &штульпа: ", stulp_);
        addRow(2, 1, "&Дорнмасс: ", dorn_);
        addRow(3, 0, "Тип ст&ворки: ", open_);
        addRow(3, 1, "Ши&рина профиля:", profWidth_);
        addRow(4, 1, "&Толщина профиля:", profThickness_);
        // Parts fill two per row from row 5: p=0 goes to row 5 column 0, and p=3 to row 6 column
        // 1.
        for (int p = 0; p < kFurnPartCount; ++p) {
            parts_[p] = Combo(page);
            parts_[p]->setObjectName(kPartNames[p]);
            addRow(5 + p / 2, p % 2, kPartLabels[p], parts_[p]);
        }
        left->addLayout(form);

        auto* heightRow = new QHBoxLayout;
        userHeight_ = new QCheckBox("Определить свою в&ысоту ручки", page);
        height_ = new QSpinBox(page);
        height_->setRange(0, 9999);
        sizeLabel_ = new QLabel(page);
        heightRow->addWidget(userHeight_);
        heightRow->addWidget(height_);
        heightRow->addStretch();
        heightRow->addWidget(sizeLabel_);
        left->addLayout(heightRow);

        props_ = new QTreeWidget(page);
        props_->setColumnCount(2);
        props_->setHeaderLabels({"Свойство", "Значение"});
        props_->setMinimumHeight(140);
        left->addWidget(props_);
        extraHint_ = new QLabel(">> Смотри также дополнительную комплектацию <<", page);
        left->addWidget(extraHint_);

        sketch_ = new SketchView(m_.WorkingCopy(), page);
        split->addWidget(sketch_, 2);
        tabs_->addTab(page, "Фурнитура");

        // Only the radio that becomes checked acts (1 = left, 2 = right). Reload blocks both
        // radios, so its setChecked does not come back here.
        connect(leftSash_, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Guarded([this] { m_.SwitchSash(1); Reload(); });
        });
        connect(rightSash_, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Guarded([this] { m_.SwitchSash(2); Reload(); });
        });
        // activated fires only on the user's choice, not on Fill's setCurrentIndex, so the Reload
        // here cannot re-trigger it.
        connect(furnSys_, &QComboBox::activated, this, [this] {
            Guarded([this] { m_.SetFurnSys(S(furnSys_->currentData().toString())); Reload(); });
        });
        // These choices are written straight into the model's field by reference, and no Reload
        // follows, so other controls are not refreshed by them.
        auto bindCode = [this](QComboBox* c, std::string& field) {
            connect(c, &QComboBox::activated, this, [this, c, &field] {
                field = S(c->currentData().toString());
            });
        };
        bindCode(profSys_, m_.ProfSys);
        bindCode(color_, m_.Color);
        auto bindNumber = [this](QComboBox* c, std::int32_t& field) {
            connect(c, &QComboBox::activated, this, [c, &field] { field = c->currentData().toInt(); });
        };
        bindNumber(falz_, m_.FalzType);
        bindNumber(stulp_, m_.StulpType);
        bindNumber(open_, m_.OpenType);
        // The Dornmass value goes into the current sash's record, not a dialog-wide field.
        connect(dorn_, &QComboBox::activated, this, [this] { m_.Current().Dornmass = dorn_->currentData().toInt(); });
        for (int p = 0; p < kFurnPartCount; ++p) {
            // A part choice goes through SetComplect, then Reload redraws every list and the
            // property tree from the model.
            connect(parts_[p], &QComboBox::activated, this, [this, p] {
                Guarded([this, p] {
                    m_.SetComplect(p, S(parts_[p]->currentData().toString()));
                    Reload();
                });
            });
            // Delete empties the complect field.
            auto* del = new QShortcut(QKeySequence(Qt::Key_Delete), parts_[p], nullptr, nullptr,
                                      Qt::WidgetShortcut);
            // An empty code is passed to SetComplect. The shortcut is widget-scoped, so it acts
            // only while that combo has focus.
            connect(del, &QShortcut::activated, this, [this, p] {
                Guarded([this, p] { m_.SetComplect(p, ""); Reload(); });
            });
        }
        connect(userHeight_, &QCheckBox::toggled, this, [this](bool on) {
            Guarded([this, on] { m_.SetUserHeight(on); Reload(); });
        });
        // The height is stored only when editing finishes. Just the sketch repaints; the other
        // controls are not reloaded.
        connect(height_, &QSpinBox::editingFinished, this, [this] {
            Guarded([this] { m_.SetHandleHeight(height_->value()); sketch_->update(); });
        });
        // textEdited fires only on typing, so Reload's setText does not write back. The quantity
        // spin uses valueChanged instead, which is why Reload blocks its signals.
        connect(posNo_, &QLineEdit::textEdited, this, [this](const QString& t) { m_.PosNo = S(t); });
        connect(quantity_, &QSpinBox::valueChanged, this, [this](int v) { m_.Quantity = v; });
        connect(profWidth_, &QLineEdit::textEdited, this, [this](const QString& t) { m_.ProfileWidthText = S(t); });
        connect(profThickness_, &QLineEdit::textEdited, this,
                [this](const QString& t) { m_.ProfileThicknessText = S(t); });
    }

    void BuildExtraPage() {
        auto* page = new QWidget;
        auto* lay = new QVBoxLayout(page);
        extras_ = new QListWidget(page);
        lay->addWidget(extras_);
        auto* row = new QHBoxLayout;
        auto* add = new QPushButton("&Добавить", page);
        auto* del = new QPushButton("&Удалить", page);
        row->addWidget(add);
        row->addWidget(del);
        row->addStretch();
        lay->addLayout(row);
        tabs_->addTab(page, "Доп. комплектация");
        auto addExtra = [this] {
            Guarded([this] {
                // A cancelled pick returns no id and changes nothing. After a pick, the new extra
                // is selected as the last row.
                if (const auto id = PickComplect(this, dm_)) {
                    m_.AddExtra(*id);
                    Reload();
                    extras_->setCurrentRow(extras_->count() - 1);
                }
            });
        };
        auto delExtra = [this] {
            Guarded([this] {
                // The model removes the current row and returns the row to select next. The list
                // is rebuilt by Reload before that row is selected. With no current row, -1 is
                // passed as is.
                const int next = m_.RemoveExtra(extras_->currentRow());
                Reload();
                extras_->setCurrentRow(next);
            });
        };
        connect(add, &QPushButton::clicked, this, addExtra);
        connect(del, &QPushButton::clicked, this, delExtra);
        // Insert and Delete act only while the extras list has focus.
        connect(new QShortcut(QKeySequence(Qt::Key_Insert), extras_, nullptr, nullptr, Qt::WidgetShortcut),
                &QShortcut::activated, this, addExtra);
        connect(new QShortcut(QKeySequence(Qt::Key_Delete), extras_, nullptr, nullptr, Qt::WidgetShortcut),
                &QShortcut::activated, this, delExtra);
    }

    void BuildSpecPage() {
        auto* page = new QWidget;
        auto* lay = new QVBoxLayout(page);
        spec_ = new QTableWidget(page);
        spec_->setObjectName("SpecGrid");
        // Eleven columns, in the same order as the cells FillSpec writes.
        spec_->setColumnCount(11);
        spec_->setHorizontalHeaderLabels({"№", "Артикул #1", "Артикул #2", "Длина, мм", "Сторона №", "Кол.",
                                          "Наименование", "Цена", "Стоимость", "Комплект", "Комментарий"});
        spec_->setSelectionBehavior(QAbstractItemView::SelectRows);
        spec_->setSelectionMode(QAbstractItemView::SingleSelection);
        spec_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        spec_->verticalHeader()->hide();
        lay->addWidget(spec_);
        auto* row = new QHBoxLayout;
        auto* add = new QPushButton("&Добавить", page);
        auto* edit = new QPushButton("&Изменить", page);
        auto* del = new QPushButton("&Удалить", page);
        noRecalc_ = new QCheckBox("Не пересчитывать комплект", page);
        total_ = new QLabel(page);
        row->addWidget(add);
        row->addWidget(edit);
        row->addWidget(del);
        row->addWidget(noRecalc_);
        row->addStretch();
        row->addWidget(new QLabel("ИТОГО:", page));
        row->addWidget(total_);
        lay->addLayout(row);
        tabs_->addTab(page, "Спецификация");
        // A new item starts from empty values. A cancelled edit or an empty article adds nothing.
        // The item is added at the current row, which is -1 when none is selected.
        connect(add, &QPushButton::clicked, this, [this] {
            Guarded([this] {
                TFurnItemValues v;
                if (!EditFurnItem(this, dm_, v) || v.ArticleId.empty()) return;
                m_.AddSpecItem(spec_->currentRow(), v);
                FillSpec();
            });
        });
        // When the row has no values (no valid selection) or the edit is cancelled, nothing
        // changes. The row is reselected because FillSpec replaces every cell.
        auto editRow = [this] {
            Guarded([this] {
                const int row = spec_->currentRow();
                TFurnItemValues v;
                if (!m_.SpecItemValues(row, v) || !EditFurnItem(this, dm_, v) || v.ArticleId.empty()) return;
                m_.EditSpecItem(row, v);
                FillSpec();
                spec_->selectRow(row);
            });
        };
        connect(edit, &QPushButton::clicked, this, editRow);
        connect(spec_, &QTableWidget::cellDoubleClicked, this, editRow);
        // Deletes the current row; -1 goes to the model when nothing is selected.
        connect(del, &QPushButton::clicked, this, [this] {
            Guarded([this] {
                m_.DeleteSpecItem(spec_->currentRow());
                FillSpec();
            });
        });
        connect(noRecalc_, &QCheckBox::toggled, this, [this](bool on) { m_.NoRecalc = on; });
    }

    // --- showing the model ------------------------------------------------------------------
    static void Fill(QComboBox* c, const std::vector<TFurnChoice>& list, const std::string& code, bool empty) {
        const QSignalBlocker block(c);
        c->clear();
        if (empty) c->addItem("", QString());
        for (const TFurnChoice& e : list) c->addItem(Q(e.Name), Q(e.Code));
        c->setCurrentIndex(c->findData(Q(code)));
    }

    // The blockers cover only this scope; Fill blocks each combo itself. posNo_ and height_ need
    // no blocking: setText does not emit textEdited, and setValue does not emit editingFinished.
    void Reload() {
        {
            const QSignalBlocker b1(leftSash_), b2(rightSash_), b3(userHeight_), b4(quantity_);
            posNo_->setText(Q(m_.PosNo));
            quantity_->setValue(m_.Quantity);
            leftSash_->setText(Q(m_.LeftCaption()));
            rightSash_->setText(Q(m_.RightCaption()));
            leftSash_->setChecked(m_.CurrentSash() == 1);
            rightSash_->setChecked(m_.CurrentSash() == 2);
            // The sash radios, the stulp combo and the latch combo are enabled or disabled
            // together from the model's SashChoiceEnabled.
            for (QWidget* w : {static_cast<QWidget*>(leftSash_), static_cast<QWidget*>(rightSash_),
                               static_cast<QWidget*>(stulp_), static_cast<QWidget*>(parts_[kPartLatch])})
                w->setEnabled(m_.SashChoiceEnabled());
            profWidth_->setText(Q(m_.ProfileWidthText));
            profThickness_->setText(Q(m_.ProfileThicknessText));
            userHeight_->setEnabled(m_.UserHeightEnabled());
            userHeight_->setChecked(m_.Current().UserHandleHeight);
            height_->setEnabled(m_.Current().UserHandleHeight);
            height_->setValue(m_.Current().HandleHeight);
            sizeLabel_->setText(Q(m_.SizeLabel()));
        }
        Fill(furnSys_, m_.FurnSysList(), m_.FurnSys, false);
        Fill(profSys_, m_.ProfSysList(), m_.ProfSys, false);
        Fill(color_, m_.ColorList(), m_.Color, false);
        Fill(falz_, m_.FalzList(), std::to_string(m_.FalzType), false);
        Fill(stulp_, m_.StulpList(), std::to_string(m_.StulpType), false);
        Fill(dorn_, m_.DornList(), std::to_string(m_.Current().Dornmass), false);
        Fill(open_, m_.OpenList(), std::to_string(m_.OpenType), false);
        for (int p = 0; p < kFurnPartCount; ++p) Fill(parts_[p], m_.ComplectList(p), m_.Complect(p), true);
        FillProps();
        extras_->clear();
        for (const std::string& line : m_.ExtraLines()) extras_->addItem(Q(line));
        extraHint_->setVisible(m_.ExtraHintVisible());
        sketch_->update();
    }

    // Groups are created only for parts that have rows, in the order their first row appears. Each
    // row gets its own combo, and a choice sends the row's index in PropRows with the chosen value
    // index.
    void FillProps() {
        props_->clear();
        QTreeWidgetItem* groups[kFurnPartCount] = {};
        const auto& rows = m_.PropRows();
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const TFurnPropRow& r = rows[static_cast<std::size_t>(i)];
            if (!groups[r.Part]) {
                groups[r.Part] = new QTreeWidgetItem(props_, {Q(kFurnPartCaptions[r.Part])});
                groups[r.Part]->setExpanded(true);
            }
            auto* item = new QTreeWidgetItem(groups[r.Part], {Q(r.Caption)});
            auto* values = new QComboBox(props_);
            for (const std::string& v : r.ValueNames) values->addItem(Q(v));
            values->setCurrentIndex(r.Selected);
            props_->setItemWidget(item, 1, values);
            connect(values, &QComboBox::activated, this, [this, i](int v) { Guarded([this, i, v] { m_.SelectPropValue(i, v); }); });
        }
        props_->expandAll();
        // The property names are the row's meaning: they are shown whole, the values take the rest.
        props_->resizeColumnToContents(0);
    }

    // Rebuilds every row from the model's SpecRows, then the total. noRecalc_ is blocked so
    // showing the model's flag is not written back.
    void FillSpec() {
        const auto rows = m_.SpecRows();
        spec_->setRowCount(static_cast<int>(rows.size()));
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            const TFurnSpecRow& r = rows[static_cast<std::size_t>(i)];
            const std::string cells[11] = {r.No,  r.Article1, r.Article2, r.Length,   r.SideNo, r.Count,
                                           r.Name, r.Price,   r.Cost,     r.Complect, r.Comment};
            for (int c = 0; c < 11; ++c) {
                auto* cell = new QTableWidgetItem(Q(cells[c]));
                // Lengths, sides, counts and money read by their last digits.
                if (c == 3 || c == 4 || c == 5 || c == 7 || c == 8) cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                spec_->setItem(i, c, cell);
            }
        }
        spec_->resizeColumnsToContents();
        total_->setText(Q(m_.SpecTotal()));
        const QSignalBlocker block(noRecalc_);
        noRecalc_->setChecked(m_.NoRecalc);
    }

    // --- actions ------------------------------------------------------------------------------
    void OnPage(int page) {
        if (page != 2) return;
        if (!m_.EnterSpecification()) {
            const QSignalBlocker block(tabs_);
            tabs_->setCurrentIndex(0);
            return;
        }
        FillSpec();
        spec_->setFocus();
    }

    // When the model refuses, the dialog stays open.
    void OnOk() {
        if (m_.CloseWithOk()) accept();
    }

    TDM& dm_;
    // Not owned; the model must outlive the dialog.
    SetFurnModel& m_;
    QTabWidget* tabs_ = nullptr;
    QPushButton* ok_ = nullptr;
    QLineEdit* posNo_ = nullptr;
    QSpinBox* quantity_ = nullptr;
    QRadioButton* leftSash_ = nullptr;
    QRadioButton* rightSash_ = nullptr;
    QComboBox *furnSys_ = nullptr, *profSys_ = nullptr, *color_ = nullptr, *falz_ = nullptr, *stulp_ = nullptr,
              *dorn_ = nullptr, *open_ = nullptr;
    QLineEdit *profWidth_ = nullptr, *profThickness_ = nullptr;
    // One combo per part, indexed by part number like kPartNames.
    QComboBox* parts_[kFurnPartCount] = {};
    QCheckBox* userHeight_ = nullptr;
    QSpinBox* height_ = nullptr;
    QLabel* sizeLabel_ = nullptr;
    QTreeWidget* props_ = nullptr;
    QLabel* extraHint_ = nullptr;
    SketchView* sketch_ = nullptr;
    QListWidget* extras_ = nullptr;
    QTableWidget* spec_ = nullptr;
    QCheckBox* noRecalc_ = nullptr;
    QLabel* total_ = nullptr;
};

// --- pickers ----------------------------------------------------------------------------------

/// A list picker's window: a tree of categories on the left, the grid on the right, OK and
/// "Отмена". Enter or a double click in the grid confirms; F3 switches row and cell selection.
class PickerDlg : public QDialog {
public:
    // Each node's Parent is the index of an earlier node, or negative for a top-level node. items
    // is indexed by node number, so a parent must come before its children. The node number kept
    // in UserRole is passed to selectNode_ when the current item changes, and then the grid is
    // refilled.
    PickerDlg(QWidget* parent, ListPickerModel& model, const std::vector<TPickerNode>& nodes,
              std::function<void(int)> selectNode)
        : QDialog(parent), m_(model), selectNode_(std::move(selectNode)) {
        setWindowTitle(Q(model.Caption()));
        auto* root = new QVBoxLayout(this);
        body_ = new QHBoxLayout;
        root->addLayout(body_);
        tree_ = new QTreeWidget(this);
        tree_->setHeaderHidden(true);
        std::vector<QTreeWidgetItem*> items;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const TPickerNode& n = nodes[i];
            auto* it = n.Parent < 0 ? new QTreeWidgetItem(tree_, {Q(n.Caption)})
                                    : new QTreeWidgetItem(items[static_cast<std::size_t>(n.Parent)], {Q(n.Caption)});
            it->setData(0, Qt::UserRole, static_cast<int>(i));
            items.push_back(it);
        }
        tree_->expandAll();
        body_->addWidget(tree_, 1);
        grid_ = new QTableWidget(this);
        grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid_->setSelectionMode(QAbstractItemView::SingleSelection);
        grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid_->verticalHeader()->hide();
        // The dialog filters the grid's keys so that Enter confirms.
        grid_->installEventFilter(this);
        right_ = new QVBoxLayout;
        right_->addWidget(grid_);
        body_->addLayout(right_, 3);
        auto* buttons = new QDialogButtonBox(this);
        auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
        auto* cancel = buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
        ok->setDefault(true);
        root->addWidget(buttons);
        // OK and a double click both go through Confirm, so the model decides whether the dialog
        // closes.
        connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { Confirm(); });
        connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* it) {
            if (!it) return;
            Guarded([this, it] {
                selectNode_(it->data(0, Qt::UserRole).toInt());
                FillGrid();
            });
        });
        // F3 works anywhere in the dialog: it flips the model's RowSelect and switches the grid
        // between row and cell selection.
        connect(new QShortcut(QKeySequence(Qt::Key_F3), this), &QShortcut::activated, this, [this] {
            m_.ToggleRowSelect();
            grid_->setSelectionBehavior(m_.RowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        });
        resize(720, 480);
        // In the base constructor, SortMarkColumn resolves to PickerDlg's own version (-1), so no
        // mark appears yet; a derived dialog refills the grid itself.
        FillGrid();
        grid_->setFocus();
    }

protected:
    // Enter in the grid is consumed and confirms, rather than reaching the grid.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == grid_ && e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Confirm();
                return true;
            }
        }
        return QDialog::eventFilter(o, e);
    }

    // clear removes the cells and the header labels, so both are rebuilt. The sort column gets "
    // ▲". The model's current row is selected, raised to 0 when it is -1; for example, 3 rows with
    // current -1 select row 0.
    void FillGrid() {
        const auto rows = m_.Rows();
        const auto& cols = m_.Columns();
        grid_->clear();
        grid_->setColumnCount(static_cast<int>(cols.size()));
        QStringList labels;
        for (std::size_t c = 0; c < cols.size(); ++c)
            labels << Q(cols[c].Label) + (static_cast<int>(c) == SortMarkColumn() ? " ▲" : "");
        grid_->setHorizontalHeaderLabels(labels);
        grid_->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < static_cast<int>(rows.size()); ++r)
            for (int c = 0; c < static_cast<int>(cols.size()); ++c)
                grid_->setItem(r, c, new QTableWidgetItem(Q(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])));
        grid_->resizeColumnsToContents();
        if (!rows.empty()) grid_->selectRow(std::max(0, m_.CurrentRow()));
    }

    virtual int SortMarkColumn() const { return -1; }

    // The grid's row is copied into the model only when one is current; the model's Accept decides
    // whether the dialog closes.
    void Confirm() {
        Guarded([this] {
            if (grid_->currentRow() >= 0) m_.SetCurrentRow(grid_->currentRow());
            if (m_.Accept()) accept();
        });
    }

    ListPickerModel& m_;
    std::function<void(int)> selectNode_;
    QHBoxLayout* body_ = nullptr;
    QVBoxLayout* right_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QTableWidget* grid_ = nullptr;
};

// Adds a bar above the grid with the filter name, the search column and the search text.
class ArticlePickerDlg final : public PickerDlg {
public:
    ArticlePickerDlg(QWidget* parent, ArticlePickerModel& model)
        : PickerDlg(parent, model, ArticlePickerModel::Nodes(), [&model](int n) { model.SelectNode(n); }),
          a_(model) {
        auto* bar = new QHBoxLayout;
        filterName_ = new QLabel(this);
        bar->addWidget(new QLabel("Текущий фильтр:", this));
        bar->addWidget(filterName_);
        bar->addStretch();
        bar->addWidget(new QLabel("Искать по", this));
        searchBy_ = new QComboBox(this);
        for (const std::string& e : model.SearchEntries()) searchBy_->addItem(Q(e));
        bar->addWidget(searchBy_);
        bar->addWidget(new QLabel("Найти", this));
        find_ = new QLineEdit(this);
        find_->installEventFilter(this);
        bar->addWidget(find_);
        // Inserted at index 0 of the right column, above the grid.
        right_->insertLayout(0, bar);
        connect(searchBy_, &QComboBox::activated, this, [this](int i) { a_.SetSearchColumn(i); });
        // Each keystroke searches; a hit selects the model's current row.
        connect(find_, &QLineEdit::textEdited, this, [this](const QString& t) {
            Guarded([this, t] {
                if (a_.Find(S(t))) grid_->selectRow(a_.CurrentRow());
            });
        });
        // A header click sorts through the model. On refusal nothing changes; otherwise the search
        // combo is set to the model's search column and the grid is redrawn.
        connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
            Guarded([this, column] {
                if (!a_.SortByColumn(column)) return;
                const QSignalBlocker block(searchBy_);
                searchBy_->setCurrentIndex(a_.SearchColumn());
                FillGrid();
            });
        });
        // Connected after the base class's slot for the same signal; Qt calls slots in connection
        // order, so the node is already selected when the new filter name is read.
        connect(tree_, &QTreeWidget::currentItemChanged, this, [this] { filterName_->setText(Q(a_.FilterName())); });
        filterName_->setText(Q(a_.FilterName()));
        // The grid is refilled here because the base constructor's fill could not show the sort
        // mark.
        FillGrid();
        find_->setFocus();
    }

protected:
    // Up or Down in the search field moves focus to the grid. The key press itself is consumed, so
    // the grid's row does not move on that press.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == find_ && e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                grid_->setFocus();
                return true;
            }
        }
        return PickerDlg::eventFilter(o, e);
    }
    int SortMarkColumn() const override { return a_.SortColumn(); }

private:
    ArticlePickerModel& a_;
    QLabel* filterName_ = nullptr;
    QComboBox* searchBy_ = nullptr;
    QLineEdit* find_ = nullptr;
};

// The fields start from the model's strings. On OK every field is copied back into the model, and
// the model's Accept fills values and decides whether the dialog closes.
class ItemEditorDlg final : public QDialog {
public:
    ItemEditorDlg(QWidget* parent, TDM& dm, ItemEditorModel& model) : QDialog(parent), m_(model) {
        setWindowTitle("Изменить");
        auto* form = new QFormLayout(this);
        auto* articleRow = new QHBoxLayout;
        article_ = new QLineEdit(Q(model.Article), this);
        auto* pick = new QPushButton("...", this);
        articleRow->addWidget(article_);
        articleRow->addWidget(pick);
        form->addRow("&Артикул", articleRow);
        count_ = new QLineEdit(Q(model.Count), this);
        length_ = new QLineEdit(Q(model.Length), this);
        comment_ = new QLineEdit(Q(model.Comment), this);
        side_ = new QLineEdit(Q(model.SideNo), this);
        form->addRow("&Количество", count_);
        form->addRow("&L, мм", length_);
        form->addRow("&Комментарий", comment_);
        form->addRow("&Сторона №", side_);
        auto* buttons = new QDialogButtonBox(this);
        auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
        auto* cancel = buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
        ok->setDefault(true);
        form->addRow(buttons);
        // "..." opens the article picker; a chosen id replaces the article text, and a cancel
        // leaves it.
        connect(pick, &QPushButton::clicked, this, [this, &dm] {
            Guarded([this, &dm] {
                if (const auto id = PickArticle(this, dm)) article_->setText(Q(*id));
            });
        });
        connect(ok, &QPushButton::clicked, this, [this] {
            Guarded([this] {
                m_.Article = S(article_->text());
                m_.Count = S(count_->text());
                m_.Length = S(length_->text());
                m_.Comment = S(comment_->text());
                m_.SideNo = S(side_->text());
                if (m_.Accept(values)) accept();
            });
        });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        article_->setFocus();
    }
    // Filled by the model's Accept; EditFurnItem reads it after the dialog is accepted.
    TFurnItemValues values;

private:
    ItemEditorModel& m_;
    QLineEdit *article_, *count_, *length_, *comment_, *side_;
};

}  // namespace

// Returns true only when the dialog is accepted; a rejected dialog makes the model Cancel.
bool RunSetFurnDialog(QWidget* parent, TDM& dm, SetFurnModel& model) {
    bool ok = false;
    Guarded([&] {
        SetFurnDlg dlg(parent, dm, model);
        ok = dlg.exec() == QDialog::Accepted;
        if (!ok) model.Cancel();
    });
    return ok;
}

bool RunSetFurnDialog(QWidget* parent, TDM& dm, TftfConstruction& position) {
    std::unique_ptr<SetFurnModel> model;
    // If building the model fails, model stays null and no dialog is shown.
    Guarded([&] { model = std::make_unique<SetFurnModel>(dm, &position, TftfOrder::OfPosition(position), CurrentSetup()); });
    // The result is false without a dialog when the model is null.
    return model && RunSetFurnDialog(parent, dm, *model);
}

// The picker's result is returned only when the dialog is accepted; a cancel gives nullopt.
std::optional<std::string> PickComplect(QWidget* parent, TDM& dm) {
    ComplectPickerModel model(dm.T_FrnComp());
    PickerDlg dlg(parent, model, ComplectPickerModel::Nodes(), [&model](int n) { model.SelectNode(n); });
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return model.Result();
}

std::optional<std::string> PickArticle(QWidget* parent, TDM& dm) {
    ArticlePickerModel model(dm.T_Catalog());
    ArticlePickerDlg dlg(parent, model);
    if (dlg.exec() != QDialog::Accepted) return std::nullopt;
    return model.Result();
}

bool EditFurnItem(QWidget* parent, TDM& dm, TFurnItemValues& values) {
    ItemEditorModel model(values);
    ItemEditorDlg dlg(parent, dm, model);
    if (dlg.exec() != QDialog::Accepted) return false;
    values = dlg.values;
    return true;
}

}  // namespace ftf::ui
