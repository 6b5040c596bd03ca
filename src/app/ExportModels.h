#pragma once
// Widget-free models of the supplier export dialog and the FTP set-up dialog, and the export
// command the order and selection windows run. The Qt dialogs only show these models.

#include <optional>
#include <string>

#include "export/ExportJob.h"
#include "export/FtpUpload.h"

namespace ftf {

class RegistryStore;
class TDM;
class TftfSetup;

/// The export dialog: its fields, the file name that follows the firm code and the request
/// number until the user edits it, and what OK does.
class ExportDialogModel {
public:
    /// Loads the parameters offered (LoadExportParams); reports a registry failure.
    ExportDialogModel(TDM& dm, ExportKind kind, const ExportSource& source, const TftfSetup& setup,
                      std::string exportDir, RegistryStore& registry);

    ExportKind Kind() const { return kind_; }
    std::string Caption() const { return ExportDialogCaption(kind_); }
    /// The label of the name field: "Наименование заявки", or "Список заказов" for XML.
    const char* NameLabel() const;
    /// Comment and upload exist only in the XML dialog.
    bool HasCommentAndUpload() const { return kind_ == ExportKind::Xml; }

    const std::string& FirmId() const { return params_.header.firmId; }
    /// Also derives the file name anew.
    void SetFirmId(std::string text);
    const std::string& FirmName() const { return params_.header.firmName; }
    void SetFirmName(std::string text) { params_.header.firmName = std::move(text); }
    /// The request number as the field shows it.
    std::string NumberText() const;
    /// Keeps the digits of `text`, at most four (the field's limit); empty counts as 0. Also
    /// derives the file name anew.
    void SetNumberText(const std::string& text);
    const std::string& Name() const { return params_.header.name; }
    void SetName(std::string text) { params_.header.name = std::move(text); }
    OleDate Date() const { return params_.header.date; }
    void SetDate(OleDate date) { params_.header.date = date; }
    const std::string& FileName() const { return params_.fileName; }
    /// The user's own file name; kept until the firm code or the number changes.
    void SetFileName(std::string text) { params_.fileName = std::move(text); }
    const std::string& Comment() const { return params_.header.comment; }
    void SetComment(std::string text) { params_.header.comment = std::move(text); }
    bool Upload() const { return params_.upload; }
    void SetUpload(bool on) { params_.upload = on; }

    const ExportParams& Params() const { return params_; }

    /// OK: writes the file (RunExport); uploads it when the XML dialog's upload box is on and the
    /// file was written in this run. Returns the outcome of the write.
    ExportOutcome Accept(const FtpSettings& ftp, const FtpLimits& limits = {});

private:
    void DeriveFileName();

    TDM& dm_;
    ExportKind kind_;
    ExportSource source_;
    std::string exportDir_;
    RegistryStore& registry_;
    ExportParams params_;
};

/// What the export command needs from the window's side: the dialog shown modally (true on OK)
/// and the system viewer for a file.
class ExportUi {
public:
    virtual ~ExportUi() = default;
    virtual bool ShowExportDialog(ExportDialogModel& model) = 0;
    virtual void OpenInViewer(const std::string& file) = 0;
};

/// The export command of an order or selection window: nothing without ticked positions; the
/// format's question ("Экспортировать данные в формат "…"?"); with AlertIfNotFull and some
/// positions not ticked, the window's partial-calculation question; then the dialog, and on OK
/// the file is written (and uploaded). After the XML export the file is offered for viewing.
/// The FTP password: the user's own, else the shared file's with a warning. True on OK.
bool RunExportCommand(TDM& dm, ExportKind kind, const ExportSource& source, ExportUi& ui);

/// The per-user option that shows the export commands ("Сервис") in the document windows; off
/// unless the user turned it on.
bool ExportMenuShown();
void SetExportMenuShown(bool shown);

/// The FTP set-up dialog ("Настройка FTP"): host, port, user, password, folder and the upload
/// default. OK writes the five shared values into the settings (saved with them) and the
/// password into the user's own store only.
class FtpSetupModel {
public:
    FtpSetupModel(TftfSetup& setup, RegistryStore& registry);

    std::string host, portText, user, password, dir;
    bool upload = false;

    /// The password shown came from the shared settings file (readable by every user of the
    /// catalogue folder): the dialog shows kSharedFtpPasswordWarning.
    bool PasswordFromSharedFile() const { return sharedPassword_; }
    /// Keeps the digits of `text`, at most eight (the field's limit).
    void SetPortText(const std::string& text);
    /// Checks and applies; returns the error to show (and changes nothing) when the port is not
    /// 1 to 65535 or a field holds a line break.
    std::optional<std::string> Apply();

private:
    TftfSetup& setup_;
    RegistryStore& registry_;
    bool sharedPassword_ = false;
    std::string shownPassword_;
};

}  // namespace ftf
