// ftf report: the reports of a document.
//
//   ftf report list DOC [--all] [--reports DIR]    the document's report list and its templates
//   ftf report load-list FILE --into DIR [--if-empty]  a report list from INSERT statements
//
// The document's kind (order or selection, by the file's signature) chooses the list: group 11
// for orders, 12 for selections. The report list and the templates live in the configuration's
// report folder, or in --reports DIR; templates missing there are taken from the installed
// standard templates.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/SqliteStore.h"
#include "catalogue/StorageSchema.h"
#include "catalogue/TableData.h"
#include "cli/CliSession.h"
#include "cli/Command.h"
#include "common/Error.h"
#include "common/Prompter.h"
#include "common/TSpecStream.h"
#include "documents/DocumentFile.h"
#include "documents/Selection.h"
#include "reports/ReportList.h"

namespace fs = std::filesystem;

namespace ftf::cli {
namespace {

const char kHelp[] =
    "Использование:\n"
    "  ftf report list ДОКУМЕНТ [--all] [--reports ПАПКА]\n"
    "      список отчетов документа (заказ — группа 11, выборка — группа 12): отметка печати\n"
    "      группы, число копий, наименование и файл шаблона; --all — также отчеты, которые\n"
    "      не используются («Показать все»)\n"
    "  ftf report load-list ФАЙЛ --into ПАПКА [--if-empty]\n"
    "      загружает список отчетов (таблица Report) из файла операторов INSERT (UTF-8)\n"
    "      в папку отчетов; прежний список заменяется целиком, с --if-empty — только\n"
    "      когда списка ещё нет\n"
    "Папка отчетов — --reports или папка отчетов конфигурации. Шаблон ищется в ней, затем\n"
    "среди стандартных шаблонов; имя «.frf» означает шаблон с тем же именем и «.xml».\n";
const char kStatusHelp[] =
    "Код возврата: 0 — готово, 1 — ошибка, 2 — готово, но были сообщения\n"
    "(например, не найден файл шаблона).\n";

// The report group of a document file, by the signature it begins with (orders of old versions
// carry varying signatures, so anything but a selection's counts as an order).
int ReportGroupOfFile(const std::string& file) {
    TSpecStream stream;
    ReadDocumentFile(file, stream);
    std::string signature;
    try {
        signature = ReadText(stream);
    } catch (const std::exception& e) {
        throw FtfError("Файл " + file + " не является файлом заказа или выборки (" + e.what() + ")");
    }
    return signature == kSelectionSignature ? kSelectionReportGroup : kOrderReportGroup;
}

// The report folder of the command: --reports, else the configuration's.
std::string ReportFolder(const ParsedArgs& a, const CliSession& session) {
    std::string dir = a.ValueOr("--reports");
    if (dir.empty()) dir = session.Paths().ReportDir;
    if (dir.empty()) throw FtfError("Не задана папка отчетов: укажите --reports ПАПКА или конфигурацию");
    return AbsoluteFile(dir);
}

// The report list of the document's group, read from the report folder's database; templates
// missing there come from the installed standard ones.
TReportList OpenReportList(CliSession& session, const std::string& reportDir, int group, bool all) {
    TDM& dm = session.Dm();
    dm.ConfigureDatabase(dm.DB_Report, reportDir);
    TReportList list(dm, group, reportDir, StandardReportsFolder());
    list.SetShowAll(all);
    return list;
}

int List(const std::vector<std::string>& args) {
    const ParsedArgs a =
        ParseArgs(args, SessionOptionDefs() + std::vector<OptionDef>{Flag("--all"), {"--reports"}}, "report list");
    if (a.positional.size() != 1) throw FtfError("Укажите один файл заказа или выборки");
    const std::string document = AbsoluteFile(a.positional[0]);
    const int group = ReportGroupOfFile(document);
    CliSession session(SessionFrom(a));
    const std::string reportDir = ReportFolder(a, session);
    const TReportList list = OpenReportList(session, reportDir, group, a.Has("--all"));

    std::ostringstream out;
    out << "Группа отчетов: " << group << "\n";
    out << "Печать\tКопий\tДокумент\tФайл\tШаблон\n";
    for (const TReportListRow& row : list.Rows()) {
        std::string lookedFor;
        const auto file = list.TemplateOf(row, &lookedFor);
        if (!file) ShowError(FillMessage(kMsgReportFileMissing, {lookedFor}));
        out << (row.Default ? "[x]" : "[ ]") << "\t" << row.Copies << "\t" << row.Name << "\t" << row.FileName
            << "\t" << file.value_or("-") << "\n";
    }
    std::cout << out.str();
    std::cout.flush();
    return session.DoneStatus();
}

int LoadList(const std::vector<std::string>& args) {
    const ParsedArgs a = ParseArgs(args, {{"--into"}, Flag("--if-empty")}, "report load-list");
    if (a.positional.size() != 1) throw FtfError("Укажите один файл SQL");
    const std::string into = a.Required("--into");
    std::error_code ec;
    fs::create_directories(into, ec);
    SqliteStore store(into, DbAlias::Report);
    if (a.Has("--if-empty")) {
        const StoredTableDef* def = FindTableDef("Report.db");
        TableData data(def->view);
        if (store.HasTable(*def)) store.ReadTable(*def, data);
        if (data.RowCount() > 0) {
            std::printf("Список отчетов уже заполнен: %s\n", into.c_str());
            return 0;
        }
    }
    const long rows = store.LoadSqlFile(a.positional[0]);
    std::printf("Загружено записей: %ld\n", rows);
    return 0;
}

int Run(const std::vector<std::string>& args) {
    // One verb per way of using the report list; printing verbs join this table.
    const std::vector<CliVerb> verbs = {
        {"list", List},
        {"load-list", LoadList},
    };
    return RunVerb("report", args, verbs, kHelp, kStatusHelp, "Неизвестная команда отчетов");
}

const FtfCommand reg("report", "отчеты документа: list (список отчетов), load-list", Run);

}  // namespace
}  // namespace ftf::cli
