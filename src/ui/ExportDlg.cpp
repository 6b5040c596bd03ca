/*
 * Two dialogs over models plus the hooks that run them. The export dialog writes each field into
 * its ExportDialogModel as it is edited and shows the file name again after each firm-code or
 * number change, since the model derives that name. The FTP dialog starts from the FtpSetupModel's
 * fields but copies them back only on OK, where Apply decides whether the dialog may close.
 * QtExportUi shows the export dialog and opens a written file with the desktop's viewer.
 * AddExportMenu builds the "Сервис" export submenu, and RunFtpSetup runs the FTP dialog over the
 * current registry.
 */
#include "ui/ExportDlg.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QUrl>
#include <QVBoxLayout>

#include "common/Prompter.h"
#include "settings/RegistryStore.h"
#include "settings/Setup.h"
#include "ui/DialogKit.h"
#include "ui/GuardedSlot.h"

namespace ftf::ui {

TFMExportDlg::TFMExportDlg(ExportDialogModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setWindowTitle(Q(model.Caption()));
    auto* form = new QFormLayout;
    firmId_ = new QLineEdit(this);
    firmId_->setObjectName(QStringLiteral("FirmIDEdit"));
    firmName_ = new QLineEdit(this);
    firmName_->setObjectName(QStringLiteral("FirmNameEdit"));
    number_ = new QLineEdit(this);
    number_->setObjectName(QStringLiteral("OrderNoEdit"));
    // The validator and the maximum length let through up to four digits, including an empty
    // field.
    number_->setMaxLength(4);
    number_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), number_));
    name_ = new QLineEdit(this);
    // The object name depends on the same model flag that adds the comment and upload rows.
    name_->setObjectName(model.HasCommentAndUpload() ? QStringLiteral("OrderListEdit") : QStringLiteral("OrderNameEdit"));
    date_ = new QDateEdit(this);
    date_->setObjectName(QStringLiteral("OrderDateEdit"));
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date_->setCalendarPopup(true);
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName(QStringLiteral("FileNameEdit"));
    fileName_->setMinimumWidth(380);
    form->addRow(QStringLiteral("Шифр фирмы"), firmId_);
    form->addRow(QStringLiteral("Наименование фирмы"), firmName_);
    form->addRow(QStringLiteral("Номер заявки"), number_);
    form->addRow(Q(model.NameLabel()), name_);
    form->addRow(QStringLiteral("Дата"), date_);
    form->addRow(QStringLiteral("Файл экспорта"), fileName_);
    // Only this kind of model gets the comment and upload fields. Otherwise comment_ stays null,
    // which both Load and the connections below check.
    if (model.HasCommentAndUpload()) {
        comment_ = new QLineEdit(this);
        comment_->setObjectName(QStringLiteral("OrderCommentEdit"));
        upload_ = new QCheckBox(QStringLiteral("Загружать файл экспорта на FTP"), this);
        upload_->setObjectName(QStringLiteral("UploadFTPCheck"));
        form->addRow(QStringLiteral("Комментарии"), comment_);
        form->addRow(upload_);
    }
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(OkCancelRow(this, ok, cancel));
    // The fields are loaded before the signals are connected. setDate emits dateChanged, which
    // would otherwise call SetDate with the value it was just read from.
    Load();

    // The file name follows the firm code and the number; the model keeps the rule.
    connect(firmId_, &QLineEdit::textEdited, this, GuardedSlot([this](const QString& t) {
                model_.SetFirmId(S(t));
                // setText does not emit textEdited, so showing the derived name does not write it
                // back through SetFileName.
                fileName_->setText(Q(model_.FileName()));
            }));
    connect(number_, &QLineEdit::textEdited, this, GuardedSlot([this](const QString& t) {
                model_.SetNumberText(S(t));
                fileName_->setText(Q(model_.FileName()));
            }));
    connect(firmName_, &QLineEdit::textEdited, this, GuardedSlot([this](const QString& t) { model_.SetFirmName(S(t)); }));
    connect(name_, &QLineEdit::textEdited, this, GuardedSlot([this](const QString& t) { model_.SetName(S(t)); }));
    connect(fileName_, &QLineEdit::textEdited, this, GuardedSlot([this](const QString& t) { model_.SetFileName(S(t)); }));
    // dateChanged fires for the calendar popup and for typed changes alike, so every date change
    // reaches the model.
    connect(date_, &QDateEdit::dateChanged, this, GuardedSlot([this](const QDate& d) { model_.SetDate(QDateToOle(d)); }));
    if (comment_) {
        connect(comment_, &QLineEdit::textEdited, this, GuardedSlot([this](const QString& t) { model_.SetComment(S(t)); }));
        connect(upload_, &QCheckBox::toggled, this, GuardedSlot([this](bool on) { model_.SetUpload(on); }));
    }
}

// Fills every field from the model. The comment and upload fields are read only when they exist.
void TFMExportDlg::Load() {
    firmId_->setText(Q(model_.FirmId()));
    firmName_->setText(Q(model_.FirmName()));
    number_->setText(Q(model_.NumberText()));
    name_->setText(Q(model_.Name()));
    date_->setDate(OleToQDate(model_.Date()));
    fileName_->setText(Q(model_.FileName()));
    if (comment_) {
        comment_->setText(Q(model_.Comment()));
        upload_->setChecked(model_.Upload());
    }
}

TFTPSetupDlg::TFTPSetupDlg(FtpSetupModel& model, QWidget* parent) : QDialog(parent), model_(model) {
    setWindowTitle(QStringLiteral("Настройка FTP"));
    auto* form = new QFormLayout;
    // Each edit starts with the model's current value.
    auto edit = [this](const char* name, const std::string& text) {
        auto* e = new QLineEdit(Q(text), this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    host_ = edit("HostEdit", model.host);
    port_ = edit("PortEdit", model.portText);
    port_->setMaxLength(8);
    // The port is typed as text of up to eight digits. The model converts it in SetPortText.
    port_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), port_));
    user_ = edit("UserNameEdit", model.user);
    password_ = edit("PasswordEdit", model.password);
    password_->setEchoMode(QLineEdit::Password);
    dir_ = edit("ftpDirEdit", model.dir);
    upload_ = new QCheckBox(QStringLiteral("Загружать файл экспорта на FTP"), this);
    upload_->setObjectName(QStringLiteral("UploadFTPCheck"));
    upload_->setChecked(model.upload);
    form->addRow(QStringLiteral("Сервер"), host_);
    form->addRow(QStringLiteral("Порт"), port_);
    form->addRow(QStringLiteral("Пользователь"), user_);
    form->addRow(QStringLiteral("Пароль"), password_);
    form->addRow(QStringLiteral("Папка"), dir_);
    form->addRow(upload_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // The warning label is added only when the model reports that the password comes from the
    // shared file.
    if (model.PasswordFromSharedFile()) {
        auto* warning = new QLabel(Q(kSharedFtpPasswordWarning), this);
        warning->setWordWrap(true);
        layout->addWidget(warning);
    }
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    layout->addLayout(OkCancelRow(this, ok, cancel));
}

// Every field is copied into the model before Apply checks it. On an error the message is shown
// and the dialog stays open, but the copied values remain in the model.
void TFTPSetupDlg::accept() {
    model_.host = S(host_->text());
    model_.SetPortText(S(port_->text()));
    model_.user = S(user_->text());
    model_.password = S(password_->text());
    model_.dir = S(dir_->text());
    model_.upload = upload_->isChecked();
    if (auto error = model_.Apply()) {
        ShowError(*error);
        return;
    }
    QDialog::accept();
}

// True only when the dialog closed through OK.
bool QtExportUi::ShowExportDialog(ExportDialogModel& model) {
    TFMExportDlg dlg(model, parent_);
    return dlg.exec() == QDialog::Accepted;
}

// The file is opened by whatever application the desktop associates with its type.
void QtExportUi::OpenInViewer(const std::string& file) { QDesktopServices::openUrl(QUrl::fromLocalFile(Q(file))); }

QMenu* AddExportMenu(QMenu* menu, QWidget* owner, std::function<void(ExportKind)> run) {
    QMenu* service = menu->addMenu(QStringLiteral("Сервис"));
    service->setObjectName(QStringLiteral("ServiceMenu"));
    QMenu* formats = service->addMenu(QStringLiteral("Экспорт в специальном формате"));
    const std::pair<ExportKind, const char*> items[] = {{ExportKind::Tbm, "Формат \"ТБМ Навигатор\""},
                                                       {ExportKind::Vorne, "Формат \"ВорнеБела\""},
                                                       {ExportKind::Xml, "Формат XML"}};
    for (const auto& [kind, text] : items) {
        QAction* a = formats->addAction(QString::fromUtf8(text));
        // kind is captured by copy under its own name because a C++17 lambda cannot capture a
        // structured binding.
        QObject::connect(a, &QAction::triggered, owner, GuardedSlot([run, kind = kind] { run(kind); }));
    }
    // The workshops that send requests turn the commands on in their options.
    service->menuAction()->setVisible(ExportMenuShown());
    // The visibility is checked again each time the parent menu opens, so a changed setting shows
    // without rebuilding the menu.
    QObject::connect(menu, &QMenu::aboutToShow, service,
                     [service] { service->menuAction()->setVisible(ExportMenuShown()); });
    return service;
}

// The model lives only on this stack frame, so it must finish its writes by the time Apply
// returns.
bool RunFtpSetup(TftfSetup& setup, QWidget* parent) {
    FtpSetupModel model(setup, CurrentRegistry());
    TFTPSetupDlg dlg(model, parent);
    return dlg.exec() == QDialog::Accepted;
}

}  // namespace ftf::ui
