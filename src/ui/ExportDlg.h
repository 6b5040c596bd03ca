#pragma once
// The supplier export dialog ("Экспорт "ТБМ Навигатор"", "Экспорт "Ворне Бела"", "Экспорт XML"),
// the FTP set-up dialog ("Настройка FTP"), the window side of the export command, and the
// export menu of the document windows. The dialogs only show the models of app/ExportModels.h.

#include <QDialog>

#include "app/ExportModels.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QWidget;

namespace ftf::ui {

class TFMExportDlg final : public QDialog {
    Q_OBJECT
public:
    TFMExportDlg(ExportDialogModel& model, QWidget* parent = nullptr);

private:
    void Load();
    ExportDialogModel& model_;
    QLineEdit* firmId_;
    QLineEdit* firmName_;
    QLineEdit* number_;
    QLineEdit* name_;
    QDateEdit* date_;
    QLineEdit* fileName_;
    QLineEdit* comment_ = nullptr;
    QCheckBox* upload_ = nullptr;
};

class TFTPSetupDlg final : public QDialog {
    Q_OBJECT
public:
    TFTPSetupDlg(FtpSetupModel& model, QWidget* parent = nullptr);
    void accept() override;

private:
    FtpSetupModel& model_;
    QLineEdit* host_;
    QLineEdit* port_;
    QLineEdit* user_;
    QLineEdit* password_;
    QLineEdit* dir_;
    QCheckBox* upload_;
};

/// The export command's window side: the dialog over `parent`, the system viewer for a file.
class QtExportUi final : public ExportUi {
public:
    explicit QtExportUi(QWidget* parent) : parent_(parent) {}
    bool ShowExportDialog(ExportDialogModel& model) override;
    void OpenInViewer(const std::string& file) override;

private:
    QWidget* parent_;
};

/// Adds the submenu "Сервис" → "Экспорт в специальном формате" with the three formats to `menu`;
/// `run` runs the chosen format. The submenu is shown only while the user's option is on.
QMenu* AddExportMenu(QMenu* menu, QWidget* owner, std::function<void(ExportKind)> run);

/// "Настройка FTP...": the dialog over the settings; true on OK.
bool RunFtpSetup(TftfSetup& setup, QWidget* parent);

}  // namespace ftf::ui
