/*
 * Builds three Qt dialogs (firm details, options and about) and the functions that show them. The
 * firm and options dialogs make their rows from the kFirmFields and kOptionFields tables,
 * addressing the model by each row's position, so the model's Text/Value indexes must match the
 * table order. Every edit or toggle goes straight into the model through a GuardedSlot-wrapped
 * handler. The Run functions fetch the current setup and return false if there is none. Otherwise
 * they pass a callback that shows the dialog on the model it receives and reports whether the
 * dialog closed with OK.
 */
#include "ui/SettingsDlgs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <map>

#include "app/SettingsDialogs.h"
#include "settings/Setup.h"
#include "ui/DialogKit.h"
#include "ui/GuardedSlot.h"

namespace ftf::ui {

// --- "Реквизиты фирмы" ----------------------------------------------------------------------------

TFirmInfoDlg::TFirmInfoDlg(FirmInfoModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setObjectName(QStringLiteral("FirmInfoDlg"));
    setWindowTitle(QStringLiteral("Реквизиты фирмы"));
    auto* form = new QFormLayout;
    std::vector<QWidget*> chain;
    for (std::size_t i = 0; i < kFirmFields.size(); ++i) {
        auto* edit = new QLineEdit(Q(model_.Text(i)), this);
        edit->setObjectName(QString::fromLatin1(kFirmFields[i].control));
        edits_.push_back(edit);
        // Each keystroke goes to the model. If SetText rejects it, the edit is reset to the
        // model's text so the field never shows a value the model refused. Edits to the logo field
        // also redraw the preview.
        connect(edit, &QLineEdit::textEdited, this, GuardedSlot([this, edit, i](const QString& text) {
                    if (!model_.SetText(i, S(text))) edit->setText(Q(model_.Text(i)));
                    if (i == kFirmLogoField) ShowPreview();
                }));
        auto* label = new QLabel(QString::fromUtf8(kFirmFields[i].label), this);
        label->setBuddy(edit);
        chain.push_back(edit);
        // Only the logo field gets a "..." chooser beside it; every other field is a plain label
        // and edit row.
        if (i != kFirmLogoField) {
            form->addRow(label, edit);
            continue;
        }
        logoButton_ = new QPushButton(QStringLiteral("..."), this);
        logoButton_->setObjectName(QStringLiteral("LogoBut"));
        logoButton_->setAutoDefault(false);
        logoButton_->setToolTip(QStringLiteral("Выбрать файл логотипа"));
        connect(logoButton_, &QPushButton::clicked, this, GuardedSlot([this, edit] {
                    // If ChooseLogo returns false, the edit and preview stay as they were.
                    // Otherwise the edit shows the model's new logo text. setText does not emit
                    // textEdited, so the slot above does not write it back again.
                    if (!model_.ChooseLogo()) return;
                    edit->setText(Q(model_.Text(kFirmLogoField)));
                    ShowPreview();
                }));
        chain.push_back(logoButton_);
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(logoButton_);
        form->addRow(label, row);
    }
    preview_ = new QLabel(this);
    preview_->setObjectName(QStringLiteral("Image"));
    preview_->setFixedSize(160, 80);
    preview_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    preview_->setScaledContents(true);  // stretched, as the old preview was
    form->addRow(QString(), preview_);
    // Shows the logo already in the model before any edit is made.
    ShowPreview();

    QPushButton* cancel = nullptr;
    QHBoxLayout* buttons = OkCancelRow(this, ok_, cancel);
    chain.push_back(ok_);
    chain.push_back(cancel);
    // Tab order follows the build order: each edit, the logo button right after the logo edit,
    // then OK and Cancel.
    SetTabChain(chain);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // The focus call uses front(), so it relies on kFirmFields having at least one entry; the same
    // holds for kOptionFields and checks_ below.
    edits_.front()->setFocus();
    // Wide enough for a bank account line with its correspondent account and bank code.
    resize(640, sizeHint().height());
}

// An empty preview name, or a file that fails to load, leaves a null pixmap, which clears the
// label.
void TFirmInfoDlg::ShowPreview() {
    const std::string file = model_.LogoPreviewFile();
    QPixmap picture;
    if (!file.empty()) picture.load(Q(file));
    preview_->setPixmap(picture);
}

// --- "Параметры" ----------------------------------------------------------------------------------

TOptionsDlg::TOptionsDlg(OptionsModel& model, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OptionsDlg"));
    setWindowTitle(QStringLiteral("Параметры"));
    auto* layout = new QVBoxLayout(this);
    std::map<std::string, QVBoxLayout*> groups;
    std::vector<QWidget*> chain;
    for (std::size_t i = 0; i < kOptionFields.size(); ++i) {
        const OptionField& f = kOptionFields[i];
        // operator[] creates a null entry the first time a group name is seen, and that is when
        // the box is made. Later fields with the same name join that box, so boxes appear in the
        // order their groups first occur in the table.
        QVBoxLayout*& group = groups[f.group];
        if (!group) {
            auto* box = new QGroupBox(QString::fromUtf8(f.group), this);
            group = new QVBoxLayout(box);
            layout->addWidget(box);
        }
        auto* check = new QCheckBox(QString::fromUtf8(f.caption), this);
        check->setObjectName(QString::fromLatin1(f.control));
        check->setChecked(model.Value(i));
        // Captures the model by reference. This is sound because the dialog is a temporary built
        // inside the callback that holds the model.
        connect(check, &QCheckBox::toggled, this, GuardedSlot([&model, i](bool on) { model.SetValue(i, on); }));
        group->addWidget(check);
        checks_.push_back(check);
        chain.push_back(check);
    }
    auto* service = new QGroupBox(QStringLiteral("Сервис"), this);
    auto* serviceLayout = new QVBoxLayout(service);
    auto* exportCheck = new QCheckBox(QStringLiteral("Команды экспорта заявок поставщику в окнах заказов и выборок"), this);
    exportCheck->setObjectName(QStringLiteral("ShowExportMenuCheck"));
    exportCheck->setChecked(model.ShowExportMenu);
    // ShowExportMenu is a plain field set directly, outside the indexed option table.
    connect(exportCheck, &QCheckBox::toggled, this, GuardedSlot([&model](bool on) { model.ShowExportMenu = on; }));
    serviceLayout->addWidget(exportCheck);
    layout->addWidget(service);
    chain.push_back(exportCheck);
    QPushButton* cancel = nullptr;
    layout->addLayout(OkCancelRow(this, ok_, cancel));
    chain.push_back(ok_);
    chain.push_back(cancel);
    SetTabChain(chain);
    checks_.front()->setFocus();
}

// --- "О программе" --------------------------------------------------------------------------------

TAboutDlg::TAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(QStringLiteral("О программе"));
    auto* layout = new QVBoxLayout(this);
    auto* product = new QLabel(QString::fromUtf8(kAboutProductName), this);
    product->setObjectName(QStringLiteral("ProductName"));
    QFont big = product->font();
    // Scales the product name to 1.6 times the default size, for example 9 pt becomes 14.4 pt, and
    // makes it bold.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    product->setFont(big);
    product->setAlignment(Qt::AlignCenter);
    layout->addWidget(product);
    auto* table = new QGridLayout;
    int row = 0;
    // One grid row per AboutRows pair: the label goes in column 0 and a mouse-selectable value in
    // column 1.
    for (const auto& [label, value] : AboutRows()) {
        table->addWidget(new QLabel(Q(label), this), row, 0);
        auto* v = new QLabel(Q(value), this);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        table->addWidget(v, row, 1);
        ++row;
    }
    layout->addLayout(table);
    QStringList contacts;
    // All contact lines are joined with newlines into one sunken label.
    for (const std::string& l : AboutContacts()) contacts << Q(l);
    auto* maker = new QLabel(contacts.join(QLatin1Char('\n')), this);
    maker->setObjectName(QStringLiteral("Contacts"));
    maker->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    layout->addWidget(maker);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OkBut"));
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok_, 0, Qt::AlignRight);
    ok_->setFocus();
}

// --- Running them ---------------------------------------------------------------------------------

bool RunFirmInfoDialog(QWidget* parent) {
    TftfSetup* setup = CurrentSetup();
    if (!setup) return false;
    // Returns true only when the modal dialog ends Accepted.
    return RunFirmDialog(*setup, [parent](FirmInfoModel& m) { return TFirmInfoDlg(m, parent).exec() == QDialog::Accepted; });
}

bool RunOptionsDialog(QWidget* parent) {
    TftfSetup* setup = CurrentSetup();
    if (!setup) return false;
    // Qualified with ftf:: because the unqualified name would resolve to this ftf::ui function
    // itself.
    return ftf::RunOptionsDialog(*setup, [parent](OptionsModel& m) { return TOptionsDlg(m, parent).exec() == QDialog::Accepted; });
}

// Has no model, and the result of exec is ignored.
void RunAboutDialog(QWidget* parent) { TAboutDlg(parent).exec(); }

}  // namespace ftf::ui
