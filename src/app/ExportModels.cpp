/*
 * Runs the export command. RunExportCommand checks the checked positions and the settings, asks
 * the user, and builds an ExportDialogModel whose parameters LoadExportParams fills. On
 * confirmation it runs the export and may upload an XML file by FTP. The dialog model re-derives
 * the file name whenever the firm id or the number changes. The FTP setup model copies the
 * settings into editable fields and writes them back only when Apply's check passes.
 */
#include "app/ExportModels.h"

#include "common/Error.h"
#include "common/Helpers.h"
#include "common/Prompter.h"
#include "documents/Order.h"
#include "documents/Selection.h"
#include "settings/AppPaths.h"
#include "settings/RegistryStore.h"
#include "settings/Setup.h"

namespace ftf {
namespace {

constexpr const char* kExportMenuValue = "ShowExportMenu";

// Keeps only ASCII digits, at most `most` of them. Example: "12a345" with 4 gives "1234".
std::string Digits(const std::string& text, std::size_t most) {
    std::string out;
    for (char c : text)
        if (c >= '0' && c <= '9' && out.size() < most) out += c;
    return out;
}

}  // namespace

ExportDialogModel::ExportDialogModel(TDM& dm, ExportKind kind, const ExportSource& source, const TftfSetup& setup,
                                     std::string exportDir, RegistryStore& registry)
    : dm_(dm), kind_(kind), source_(source), exportDir_(std::move(exportDir)), registry_(registry),
      params_(LoadExportParams(kind, source, setup, exportDir_, registry)) {}

const char* ExportDialogModel::NameLabel() const {
    return kind_ == ExportKind::Xml ? "Список заказов" : "Наименование заявки";
}

void ExportDialogModel::SetFirmId(std::string text) {
    params_.header.firmId = std::move(text);
    DeriveFileName();
}

std::string ExportDialogModel::NumberText() const { return std::to_string(params_.header.number); }

void ExportDialogModel::SetNumberText(const std::string& text) {
    const std::string digits = Digits(text, 4);
    // With at most four digits stoi cannot overflow; no digits gives 0.
    params_.header.number = digits.empty() ? 0 : std::stoi(digits);
    DeriveFileName();
}

void ExportDialogModel::DeriveFileName() {
    params_.fileName = ExportFileName(kind_, exportDir_, CleanExportText(params_.header.firmId), params_.header.number);
}

ExportOutcome ExportDialogModel::Accept(const FtpSettings& ftp, const FtpLimits& limits) {
    const ExportOutcome outcome = RunExport(dm_, kind_, source_, params_, registry_);
    // The upload happens only for a written XML file with upload requested; other outcomes and
    // kinds skip it.
    if (outcome == ExportOutcome::Written && kind_ == ExportKind::Xml && params_.upload)
        UploadExportFile(ftp, params_.fileName, limits);
    return outcome;
}

bool RunExportCommand(TDM& dm, ExportKind kind, const ExportSource& source, ExportUi& ui) {
    const bool isSelection = source.selection != nullptr;
    // A selection takes precedence over an order. With neither, checked is 0 and the command
    // returns false.
    const int checked = isSelection ? source.selection->CheckedCount() : source.order ? source.order->CheckedCount() : 0;
    const int count = isSelection ? source.selection->Count() : source.order ? source.order->Count() : 0;
    if (checked == 0) return false;
    if (!AskOkCancel(std::string("Экспортировать данные в формат \"") + ExportSupplierName(kind) + "\"?"))
        return false;
    const TftfSetup* setup = CurrentSetup();
    if (!setup) return false;  // the program always has its settings; a bare test does not export
    // The second question is asked only for a partial source with AlertIfNotFull set.
    if (setup->AlertIfNotFull && checked < count &&
        !AskOkCancel(isSelection ? "Выборка включена в расчет не полностью!\r\nПродолжать работу с частью позиций?"
                                 : "Заказ включен в расчет не полностью!\r\nПродолжать работу с выборкой?"))
        return false;

    const TftfSetup& s = *setup;
    ExportDialogModel model(dm, kind, source, s, AppPaths().ExportDir, CurrentRegistry());
    if (!ui.ShowExportDialog(model)) return false;

    FtpSettings ftp;
    if (kind == ExportKind::Xml && model.Upload()) {
        FtpPasswordSource from = FtpPasswordSource::None;
        // FTP settings are built only for an XML upload; otherwise Accept gets a default
        // FtpSettings.
        ftp = FtpSettingsFrom(s, CurrentRegistry(), std::nullopt, &from);
        // A password read from the shared file draws a warning before the upload.
        if (from == FtpPasswordSource::SharedFile) ShowWarning(kSharedFtpPasswordWarning);
    }
    const ExportOutcome outcome = model.Accept(ftp);
    if (outcome == ExportOutcome::Written && kind == ExportKind::Xml &&
        AskTwoButtons("Откыть файл экспорта для просмотра?", "Открыть", "Не открывать", "Вопрос") == 1)
        ui.OpenInViewer(model.FileName());
    return true;
}

bool ExportMenuShown() {
    try {
        // A missing value counts as 0, which means off.
        return CurrentRegistry().ReadInteger(kSetupRegistryKey, kExportMenuValue).value_or(0) != 0;
    } catch (const std::exception&) {
        return false;  // a value of another type: the option counts as off
    }
}

void SetExportMenuShown(bool shown) {
    CurrentRegistry().WriteInteger(kSetupRegistryKey, kExportMenuValue, shown ? 1 : 0);
    // The value is written and flushed in one step.
    CurrentRegistry().Flush();
}

FtpSetupModel::FtpSetupModel(TftfSetup& setup, RegistryStore& registry) : setup_(setup), registry_(registry) {
    host = setup.ftpHost;
    portText = std::to_string(setup.ftpPort);
    user = setup.ftpUserName;
    dir = setup.ftpDir;
    upload = setup.ftpUpload;
    FtpPasswordSource from = FtpPasswordSource::None;
    // The password's source decides whether Apply must copy it into the user's own store.
    password = FtpSettingsFrom(setup, registry, std::nullopt, &from).password;
    sharedPassword_ = from == FtpPasswordSource::SharedFile;
    shownPassword_ = password;
}

void FtpSetupModel::SetPortText(const std::string& text) { portText = Digits(text, 8); }

std::optional<std::string> FtpSetupModel::Apply() {
    // portText holds at most 8 digits, so it reads as a number, or as 0 when empty.
    const int port = StrToIntOrZero(portText);
    // No server at all is allowed: the upload is then simply not set up.
    FtpSettings check{host.empty() ? "-" : host, port, user, password, dir};
    try {
        CheckFtpRequest(check, "x");
        // The password goes to the user's own store; one shown from the shared file is copied
        // there too, so that it is the user's from now on.
        if (password != shownPassword_ || sharedPassword_ || !UserFtpPassword(registry_))
            if (!password.empty() || UserFtpPassword(registry_)) StoreFtpPassword(registry_, password);
    } catch (const std::exception& e) {
        return std::string(e.what());
    }
    // The settings change only after the check and the password store succeed; on an error setup_
    // stays as it was and the message is returned.
    setup_.ftpHost = host;
    setup_.ftpPort = port;
    setup_.ftpUserName = user;
    setup_.ftpDir = dir;
    setup_.ftpUpload = upload;
    // After a save the shown password counts as the user's own, so a later Apply without changes
    // stores it again only if the user's store has no password.
    sharedPassword_ = false;
    shownPassword_ = password;
    return std::nullopt;
}

}  // namespace ftf
