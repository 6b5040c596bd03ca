// ftf export / ftf upload: supplier request files from the command line.
//
//   ftf export tbm|vorne|xml DOC [-o FILE] [--firm-id C] [--firm-name N] [--no N] [--name TEXT]
//              [--date dd.mm.yyyy] [--comment TEXT] [--upload] [--yes]
//   ftf upload FILE
//
// DOC is an order (.ffo370) or a selection (.ffs370). The parameters not given are those the
// export dialog offers (the user's stored ones, the request number increased); they are stored
// again after a successful write. The FTP password comes from FTF_FTP_PASSWORD or the user's
// settings, never from the command line.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "cli/Command.h"
#include "common/Cp1251.h"
#include "common/Dates.h"
#include "common/Error.h"
#include "common/Helpers.h"
#include "common/Prompter.h"
#include "documents/Order.h"
#include "documents/Selection.h"
#include "export/ExportJob.h"
#include "export/FtpUpload.h"
#include "settings/RegistryStore.h"

namespace fs = std::filesystem;

namespace ftf::cli {
namespace {

// Each help text starts with its usage lines. RunVerb puts kSessionOptionsHelp and kStatusHelp
// after it, on standard output for --help and on standard error with status 1 when no verb is
// given.
const char kExportHelp[] =
    "Использование:\n"
    "  ftf export tbm|vorne|xml ДОКУМЕНТ [-o ФАЙЛ] [--firm-id ШИФР] [--firm-name НАИМЕНОВАНИЕ]\n"
    "             [--no НОМЕР] [--name ТЕКСТ] [--date дд.мм.гггг] [--comment ТЕКСТ] [--upload] [--yes]\n"
    "      заявка поставщику из заказа (.ffo370) или выборки (.ffs370): tbm — «ТБМ Навигатор»,\n"
    "      vorne — «Ворне Бела», xml — XML-заказ; без -o файл пишется в папку экспорта под именем\n"
    "      Z<шифр><номер>.txt|.xml; не заданные параметры — как в окне экспорта (номер заявки на 1\n"
    "      больше сохранённого); --upload отправляет файл на FTP, --yes разрешает переписать файл.\n"
    "      --name для xml — список заказов.\n";
const char kUploadHelp[] =
    "Использование:\n"
    "  ftf upload ФАЙЛ\n"
    "      отправляет файл на сервер FTP из настроек (раздел FTP файла FTFurniture.ini);\n"
    "      пароль — из переменной FTF_FTP_PASSWORD или из личных настроек пользователя\n";
const char kStatusHelp[] =
    "Код возврата: 0 — готово, 1 — ошибка (файл не записан или не отправлен), 2 — готово,\n"
    "но были сообщения.\n";

// An empty but set FTF_FTP_PASSWORD still counts as given, because only a null getenv result
// yields nullopt.
std::optional<std::string> EnvironmentPassword() {
    if (const char* p = std::getenv("FTF_FTP_PASSWORD")) return std::string(p);
    return std::nullopt;
}

// The upload with the configuration's settings; the shared file's password is used with a warning.
bool Upload(CliSession& session, const std::string& file) {
    // FtpSettingsFrom fills this in, so the caller learns where the password came from.
    FtpPasswordSource source = FtpPasswordSource::None;
    const FtpSettings ftp = FtpSettingsFrom(session.Setup(), CurrentRegistry(), EnvironmentPassword(), &source);
    // The settings are still used after the warning, and the upload goes ahead with the shared
    // password.
    if (source == FtpPasswordSource::SharedFile) ShowWarning(kSharedFtpPasswordWarning);
    return UploadExportFile(ftp, file);
}

// The extension is compared without regard to case, so "A.FFS370" is a selection. Any other
// extension, or none, is loaded as an order.
bool IsSelectionFile(const std::string& file) {
    return SameTextNoCase(fs::path(file).extension().string(), ".ffs370");
}

// Shared by every export kind. The kind comes from the verb, and the remaining arguments are
// parsed against the session's options plus the export's own.
int Export(ExportKind kind, const std::vector<std::string>& in) {
    const ParsedArgs p = ParseArgs(in,
                                   SessionOptionDefs() + std::vector<OptionDef>{{"-o", true, "--output"},
                                                                                {"--firm-id"}, {"--firm-name"},
                                                                                {"--no"}, {"--name"}, {"--date"},
                                                                                {"--comment"}, Flag("--upload"),
                                                                                Flag("--yes")},
                                   std::string("export ") + ExportKindWord(kind));
    if (p.positional.size() != 1) throw FtfError("Укажите один файл заказа или выборки");
    SessionOptions so = SessionFrom(p);
    so.assumeYes = p.Has("--yes");
    // Refused before anything is loaded: a bad value must not cost a request number.
    std::optional<std::int32_t> number;
    if (auto v = p.Value("--no")) {
        const std::string t = Trim(*v);
        // At most nine digits keeps std::stoi inside int32. For example, 999999999 is accepted,
        // while 1234567890 is refused before it could overflow. A sign, a blank inside the value
        // or an empty value is refused as well.
        if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos || t.size() > 9)
            throw FtfError("Номер заявки должен быть целым неотрицательным числом: «" + Excerpt(*v) + "»");
        number = std::stoi(t);
    }
    std::optional<OleDate> date;
    if (auto v = p.Value("--date")) {
        date = ParseShortDate(*v);
        if (!date) throw FtfError("Дата должна быть в виде дд.мм.гггг: «" + Excerpt(*v) + "»");
    }
    if (kind != ExportKind::Xml && p.Has("--comment")) throw FtfError("--comment есть только у экспорта xml");

    // The session opens the catalogue only after every argument check has passed, so a wrong
    // argument costs no catalogue load.
    CliSession session(so);
    const std::string docFile = AbsoluteFile(p.positional[0]);
    TftfOrder order;
    TftfOrderSelection selection;
    ExportSource source;
    bool converted = false;
    // Declared after order and selection, so it is destroyed before them. That meets the guard's
    // rule of clearing the currency context before the document is freed.
    std::optional<CliSession::CurrencyScope> currency;
    if (IsSelectionFile(docFile)) {
        selection.SetOrdersDir(session.Paths().OrdersDir);
        // A document that does not load ends the command with status 1, and no request number is
        // taken.
        if (!selection.LoadFromFile(docFile, converted)) return 1;
        source.selection = &selection;
        currency.emplace(session.UseCurrencyOf(selection));
    } else {
        if (!order.LoadFromFile(docFile, converted)) return 1;
        source.order = &order;
        currency.emplace(session.UseCurrencyOf(order));
    }

    RegistryStore& registry = CurrentRegistry();
    // These are the dialog's defaults: the stored values with the request number increased. The
    // options that follow override them field by field, and anything left unset keeps its stored
    // value.
    ExportParams params = LoadExportParams(kind, source, session.Setup(), session.Paths().ExportDir, registry);
    if (auto v = p.Value("--firm-id")) params.header.firmId = *v;
    if (auto v = p.Value("--firm-name")) params.header.firmName = *v;
    if (number) params.header.number = *number;
    if (auto v = p.Value("--name")) params.header.name = *v;
    if (auto v = p.Value("--comment")) params.header.comment = *v;
    if (date) params.header.date = *date;
    if (auto v = p.Value("-o")) {
        params.fileName = AbsoluteFile(*v);
        // The output is made absolute before the comparison, so "-o ./doc.ffo370" is refused when
        // it names the document being read.
        RefuseOutputAmongInputs(params.fileName, {docFile});
    } else {
        if (session.Paths().ExportDir.empty()) throw FtfError("Не известна папка экспорта: укажите -o ФАЙЛ");
        // The file name is built from the cleaned firm id and the final request number. A --no
        // given on the command line therefore changes the name as well.
        params.fileName = ExportFileName(kind, session.Paths().ExportDir, CleanExportText(params.header.firmId),
                                         params.header.number);
    }

    const ExportOutcome outcome = RunExport(session.Dm(), kind, source, params, registry);
    // Any outcome other than Written is status 1, and no upload follows.
    if (outcome != ExportOutcome::Written) return 1;
    std::printf("%s\n", params.fileName.c_str());
    // The path is flushed before a possible upload, so the written file is already named on
    // standard output even if the upload then fails.
    std::fflush(stdout);
    if (p.Has("--upload") && !Upload(session, params.fileName)) return 1;
    return session.DoneStatus();
}

int ExportRun(const std::vector<std::string>& args) {
    std::vector<CliVerb> verbs;
    // The lambda captures kind by value, so each verb keeps its own kind after the loop variable
    // has moved on.
    for (ExportKind kind : AllExportKinds())
        verbs.push_back({ExportKindWord(kind), [kind](const std::vector<std::string>& rest) { return Export(kind, rest); }});
    return RunVerb("export", args, verbs, kExportHelp, kStatusHelp, "Неизвестный формат экспорта");
}

int UploadRun(const std::vector<std::string>& args) {
    // upload has no verbs and so does not go through RunVerb. It prints its own help and catches
    // its own errors, reporting them on one line with status 1.
    if (AsksForHelp(args)) {
        std::printf("%s%s%s", kUploadHelp, kSessionOptionsHelp, kStatusHelp);
        return 0;
    }
    try {
        const ParsedArgs p = ParseArgs(args, SessionOptionDefs(), "upload");
        if (p.positional.size() != 1) throw FtfError("Укажите один файл");
        CliSession session(SessionFrom(p));
        if (!Upload(session, AbsoluteFile(p.positional[0]))) return 1;
        return session.DoneStatus();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ftf upload: %s\n", OneLine(e.what()).c_str());
        return 1;
    }
}

// These objects live at namespace scope, so they are constructed before main runs. Each pairs a
// command word and its description with its runner.
const FtfCommand exportReg("export", "заявки поставщикам: tbm, vorne, xml (из заказа или выборки)", ExportRun);
const FtfCommand uploadReg("upload", "отправка файла на сервер FTP", UploadRun);

}  // namespace
}  // namespace ftf::cli
