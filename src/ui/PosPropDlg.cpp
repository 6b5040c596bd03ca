/*
 * Builds the new-position dialog: the number, quantity, name and product type, a scroll bar
 * choosing the figure with its picture, and five size fields, each tied to PositionPropModel.
 * Typing hands the text to the model at once. ShowSizes then redraws the enabled state and text of
 * every size from the model, sparing the field being typed in. Changing the figure takes the
 * model's name again, redraws the picture and shows all sizes anew. The picture draws sample_, a
 * construction the dialog owns, so the view is detached before sample_ is replaced or destroyed.
 */
#include "ui/PosPropDlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/PositionProperties.h"
#include "model/Construction.h"
#include "ui/DialogKit.h"
#include "ui/GuardedSlot.h"
#include "ui/SketchView.h"

namespace ftf::ui {

namespace {

// One size field: the model's size, the edit's object name and its caption with mnemonic. The
// table's order is the form's row order.
struct SizeField {
    PositionSize field;
    const char* name;
    const char* caption;
};
const SizeField kSizes[] = {
    {PositionSize::Width, "WidthEdit", "Размер &B"},   {PositionSize::Height, "HeightEdit", "Размер &H"},
    {PositionSize::X, "HXEdit", "Размер &X"},         {PositionSize::Y, "HYEdit", "Размер &Y"},
    {PositionSize::Radius, "RadiusEdit", "Радиус &R"},
};

// The picture of a figure: its outline at sizes that show its shape.
std::unique_ptr<TftfConstruction> FigureSample(int figure) {
    // The construction is handed to the caller, and the dialog keeps it in sample_ for as long as
    // the picture shows it.
    auto p = std::make_unique<TftfConstruction>();
    TFigure f;
    f.Figure = figure;
    f.B = 1000;
    f.H = 1000;
    switch (figure) {
    case 1: f.X = 400, f.Y = 600; break;
    case 2: f.X = 600, f.Y = 400; break;
    case 3:
    case 4: f.X = 450; break;
    case kArchFigure:
        f.H = 1300;
        f.X = f.R = f.R2 = 500;
        break;
    default: break;
    }
    p->BuildContours(f, 0);
    return p;
}

}  // namespace

// Number and name texts the model refuses are replaced by the model's text. The quantity text is
// stored as typed.
TSimplePosPropDlg::TSimplePosPropDlg(PositionPropModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("SimplePosPropDlg"));
    setWindowTitle(QStringLiteral("Новая позиция"));

    posNo_ = new QLineEdit(Q(model_.PosNo), this);
    posNo_->setObjectName(QStringLiteral("PosNoEdit"));
    posNo_->setMaxLength(30);
    connect(posNo_, &QLineEdit::textEdited, this, GuardedSlot([this](const QString& t) {
                if (!model_.SetPosNo(S(t))) posNo_->setText(Q(model_.PosNo));
            }));
    quantity_ = new QLineEdit(Q(model_.Quantity), this);
    quantity_->setObjectName(QStringLiteral("NumEdit"));
    // The validator allows only whole numbers up to 999999, but an empty field still passes as
    // intermediate input and reaches the model as it is.
    quantity_->setValidator(new QIntValidator(0, 999999, quantity_));
    connect(quantity_, &QLineEdit::textEdited, this, GuardedSlot([this](const QString& t) { model_.Quantity = S(t); }));
    name_ = new QLineEdit(Q(model_.Name), this);
    name_->setObjectName(QStringLiteral("NameEdit"));
    connect(name_, &QLineEdit::textEdited, this, GuardedSlot([this](const QString& t) {
                if (!model_.SetName(S(t))) name_->setText(Q(model_.Name));
            }));
    type_ = new QComboBox(this);
    type_->setObjectName(QStringLiteral("ObjTypeCombo"));
    for (const char* t : kObjectTypes) type_->addItem(QString::fromUtf8(t));
    // The combo's row number is the model's object type, so kObjectTypes must list the types in
    // the model's order.
    type_->setCurrentIndex(model_.ObjectType());
    connect(type_, &QComboBox::activated, this, GuardedSlot([this](int i) { model_.SetObjectType(i); }));

    figure_ = new QScrollBar(Qt::Horizontal, this);
    figure_->setObjectName(QStringLiteral("FigScroll"));
    // One step per figure, from 0 to kFigureCount - 1. A page step of 1 makes a click on the
    // trough move by one figure only.
    figure_->setRange(0, kFigureCount - 1);
    figure_->setPageStep(1);
    figure_->setValue(model_.Figure());
    // StrongFocus lets the scroll bar take focus by Tab, so the arrow keys can change the figure.
    figure_->setFocusPolicy(Qt::StrongFocus);
    picture_ = new TSketchView(this);
    picture_->setObjectName(QStringLiteral("FigImage"));
    picture_->SetFlags({});
    picture_->setFixedSize(130, 130);
    // Connected after setValue above, so the starting value does not run the handler. The
    // constructor shows the picture and sizes itself further down.
    connect(figure_, &QScrollBar::valueChanged, this, GuardedSlot([this](int f) {
                model_.SetFigure(f);
                // The model may give the position a new name for the figure, so the name edit is
                // set from it.
                name_->setText(Q(model_.Name));
                ShowFigure();
                ShowSizes(nullptr);
            }));

    // Digits with one decimal place at most; a sign is let through for the check on OK to refuse.
    auto* sizeValidator =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^-?\\d{0,6}([.,]\\d?)?$")), this);
    auto* sizesForm = new QFormLayout;
    for (const SizeField& s : kSizes) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(s.name));
        // One validator serves all five edits. For example, "-12,5" is accepted, while "12.55" or
        // a seventh digit is refused as it is typed.
        edit->setValidator(sizeValidator);
        sizes_[s.field] = edit;
        auto* label = new QLabel(QString::fromUtf8(s.caption), this);
        label->setBuddy(edit);
        sizesForm->addRow(label, edit);
        // SetText gets every keystroke. ShowSizes(edit) then updates the coupled sizes without
        // touching this edit's text and cursor.
        connect(edit, &QLineEdit::textEdited, this, GuardedSlot([this, edit, field = s.field](const QString& t) {
                    model_.SetText(field, S(t));
                    ShowSizes(edit);
                }));
    }
    // Leaving the radius field lets the model settle it. Every size, this one included, is then
    // shown again.
    connect(sizes_.at(PositionSize::Radius), &QLineEdit::editingFinished, this, GuardedSlot([this] {
                model_.LeaveRadius();
                ShowSizes(nullptr);
            }));

    auto* top = new QFormLayout;
    auto label = [this](const char* caption, QWidget* buddy) {
        auto* l = new QLabel(QString::fromUtf8(caption), this);
        l->setBuddy(buddy);
        return l;
    };
    top->addRow(label("&Позиция №", posNo_), posNo_);
    top->addRow(label("&Кол-во, комп.", quantity_), quantity_);
    top->addRow(label("&Наименование", name_), name_);
    top->addRow(label("Тип &изделия", type_), type_);

    auto* figureBox = new QVBoxLayout;
    figureBox->addWidget(label("&Тип", figure_));
    figureBox->addWidget(picture_, 0, Qt::AlignHCenter);
    figureBox->addWidget(figure_);
    auto* middle = new QHBoxLayout;
    middle->addLayout(figureBox);
    middle->addSpacing(16);
    middle->addLayout(sizesForm);

    QPushButton* cancel = nullptr;
    QHBoxLayout* buttons = OkCancelRow(this, ok_, cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    SetTabChain({posNo_, quantity_, name_, type_, figure_, sizes_.at(PositionSize::Width), sizes_.at(PositionSize::Height),
                 sizes_.at(PositionSize::X), sizes_.at(PositionSize::Y), sizes_.at(PositionSize::Radius), ok_, cancel});
    // The first picture and sizes are shown here, because the figure's handler was connected after
    // its starting value was set.
    ShowFigure();
    ShowSizes(nullptr);
    posNo_->setFocus();
    posNo_->selectAll();
}

// sample_ is destroyed with the members before the base class deletes the child widgets, so the
// view is detached first and holds no pointer to a freed construction.
TSimplePosPropDlg::~TSimplePosPropDlg() { picture_->SetPosition(nullptr); }

// Every size gets its enabled state from the model. Text is set only where it differs, which
// leaves the typed field and any unchanged field with their cursors.
void TSimplePosPropDlg::ShowSizes(const QLineEdit* typed) {
    for (const auto& [field, edit] : sizes_) {
        edit->setEnabled(model_.Enabled(field));
        // The field being typed into keeps its text and cursor.
        if (edit != typed && edit->text() != Q(model_.Text(field))) edit->setText(Q(model_.Text(field)));
    }
}

// The view is cleared before the assignment frees the old construction, so it never draws from a
// freed one.
void TSimplePosPropDlg::ShowFigure() {
    picture_->SetPosition(nullptr);
    sample_ = FigureSample(model_.Figure());
    picture_->SetPosition(sample_.get());
}

void TSimplePosPropDlg::accept() {
    // ok starts false, so the dialog stays open unless CloseWithOk returns true.
    bool ok = false;
    Guarded([&] { ok = model_.CloseWithOk(); });
    if (ok) QDialog::accept();
}

}  // namespace ftf::ui
