// ftf report run / ftf report group: a document's reports laid out from their templates and
// written as PDF.
//
//   ftf report run (ШАБЛОН.xml | --name НАИМЕНОВАНИЕ) ДОКУМЕНТ -o ФАЙЛ.pdf [--reports ПАПКА]
//   ftf report group ДОКУМЕНТ -o ПАПКА [--reports ПАПКА]
//
// A template that fails to load is not run; a run that fails (an article missing from the
// catalogue while the material list is built) writes nothing.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/CliSession.h"
#include "cli/Command.h"
#include "common/Error.h"
#include "common/Prompter.h"
#include "common/TSpecStream.h"
#include "documents/DocumentFile.h"
#include "documents/Order.h"
#include "documents/Selection.h"
#include "render/ReportOutput.h"
#include "reports/ReportList.h"
#include "reports/ReportProvider.h"
#include "reports/ReportRun.h"

namespace fs = std::filesystem;

namespace ftf::cli {
namespace {

// Usage text for `report run`. The template comes before the document, and RunOne relies on that
// order when it takes positional.front() as the template and positional.back() as the document.
const char kRunHelp[] =
    "Использование: ftf report run (ШАБЛОН.xml | --name НАИМЕНОВАНИЕ) ДОКУМЕНТ -o ФАЙЛ.pdf\n"
    "                              [--reports ПАПКА]\n"
    "Строит отчет по заказу или выборке и записывает его в PDF.\n"
    "\n"
    "  ШАБЛОН.xml       файл шаблона отчета\n"
    "  --name ИМЯ       отчет из списка отчетов документа по наименованию (столбец «Документ»)\n"
    "  -o ФАЙЛ.pdf      файл результата\n"
    "  --reports ПАПКА  папка отчетов (по умолчанию — папка отчетов конфигурации)\n";
// Usage text for `report group`. Each PDF is named from the stem of the resolved template, not
// from the row's name.
const char kGroupHelp[] =
    "Использование: ftf report group ДОКУМЕНТ -o ПАПКА [--reports ПАПКА]\n"
    "Печать группы: каждый отчет списка документа, отмеченный для печати группы, записывается\n"
    "в ПАПКУ как PDF с именем шаблона (order_items.xml -> order_items.pdf).\n"
    "\n"
    "  -o ПАПКА         папка результатов (создается при необходимости)\n"
    "  --reports ПАПКА  папка отчетов (по умолчанию — папка отчетов конфигурации)\n";
// Exit status text shared by both verbs; RunVerb receives it along with each verb's usage text.
const char kStatusHelp[] =
    "Код возврата: 0 — готово, 1 — ошибка (ничего не записано для отчета с ошибкой),\n"
    "2 — готово, но были сообщения (например, не найден шаблон в печати группы).\n";

// The document of a run, an order or a selection, loaded from its file.
struct Document {
    // LoadDocument sets exactly one of these two pointers. Group() relies on that: a null order
    // means the document is a selection.
    std::unique_ptr<TftfOrder> order;
    std::unique_ptr<TftfOrderSelection> selection;
    int Group() const { return order ? kOrderReportGroup : kSelectionReportGroup; }
};

// Reads the file once into a stream only to check its signature, then loads it again through the
// class that signature selects. Any signature other than the selection's counts as an order, so
// older order signatures still load.
Document LoadDocument(const std::string& file) {
    TSpecStream stream;
    ReadDocumentFile(file, stream);
    Document d;
    bool converted = false;
    // The first text in the stream is the signature; only an exact match with the selection
    // signature picks the selection branch.
    if (ReadText(stream) == kSelectionSignature) {
        d.selection = std::make_unique<TftfOrderSelection>();
        if (!d.selection->LoadFromFile(file, converted)) throw FtfError("Выборка не загружена: " + file);
    } else {
        d.order = std::make_unique<TftfOrder>();
        if (!d.order->LoadFromFile(file, converted)) throw FtfError("Заказ не загружен: " + file);
    }
    return d;
}

// The report folder comes from --reports, or else from the configuration. If neither is set the
// command stops before any report is built; the result is always absolute.
std::string ReportDirOf(const ParsedArgs& a, const CliSession& session) {
    std::string dir = a.ValueOr("--reports");
    if (dir.empty()) dir = session.Paths().ReportDir;
    if (dir.empty()) throw FtfError("Не задана папка отчетов: укажите --reports ПАПКА или конфигурацию");
    return AbsoluteFile(dir);
}

TReportList ReadReportList(CliSession& session, const std::string& reportDir, int group) {
    TDM& dm = session.Dm();
    // The report database must point at reportDir before the list is constructed, because the list
    // reads its rows through dm.
    dm.ConfigureDatabase(dm.DB_Report, reportDir);
    TReportList list(dm, group);
    // Shows every row, including unused ones, so that --name can find any report. RunGroup turns
    // this back off.
    list.SetShowAll(true);
    return list;
}

// Builds the report for whichever document pointer is set; a failure during the build throws, so
// the caller never reaches the PDF write.
TPreparedReport MakeReport(TDM_Report& provider, Document& doc, const std::string& templateFile) {
    return doc.order ? RunReportFor(provider, *doc.order, templateFile, ReportTextMetrics())
                     : RunReportFor(provider, *doc.selection, templateFile, ReportTextMetrics());
}

int RunOne(const std::vector<std::string>& args) {
    const ParsedArgs a = ParseArgs(args, SessionOptionDefs() + std::vector<OptionDef>{{"--name"}, {"-o"}, {"--reports"}},
                                   "report run");
    const bool byName = a.Has("--name");
    // With --name the only positional is the document; without it there are two, the template then
    // the document. Any other count is an error.
    if (a.positional.size() != (byName ? 1u : 2u))
        throw FtfError(byName ? "Укажите файл заказа или выборки" : "Укажите файл шаблона и файл заказа или выборки");
    const std::string out = a.ValueOr("-o");
    if (out.empty()) throw FtfError("Не указан файл результата (-o ФАЙЛ.pdf)");
    const std::string outFile = AbsoluteFile(out);
    const std::string document = AbsoluteFile(a.positional.back());
    std::string templateFile = byName ? std::string() : AbsoluteFile(a.positional.front());
    // The output must not name one of the inputs; the template is checked only when it was given
    // as a file.
    RefuseOutputAmongInputs(outFile, byName ? std::vector<std::string>{document} : std::vector<std::string>{document, templateFile});

    // The session is opened before the document is loaded, so loading runs with the configuration
    // in place.
    CliSession session(SessionFrom(a));
    Document doc = LoadDocument(document);
    if (byName) {
        const std::string reportDir = ReportDirOf(a, session);
        const TReportList list = ReadReportList(session, reportDir, doc.Group());
        const TReportListRow* row = list.FindByName(a.Required("--name"));
        if (!row) throw FtfError("В списке отчетов группы " + std::to_string(doc.Group()) + " нет отчета «" + a.Required("--name") + "»");
        // The row's file name is looked up first in the report folder and then among the installed
        // standard templates.
        templateFile = ResolveReportTemplate(row->FileName, reportDir, StandardReportsFolder());
    }
    // Held in a named local so that it lives until the function returns, which covers the whole
    // build and write.
    const auto currency = doc.order ? session.UseCurrencyOf(*doc.order) : session.UseCurrencyOf(*doc.selection);
    TDM_Report provider(session.Dm(), session.Setup(), session.Paths());
    const TPreparedReport report = MakeReport(provider, doc, templateFile);
    // Written only after MakeReport returns, so a failed build leaves no file at outFile.
    WriteReportPdf(report, outFile);
    std::printf("Отчет записан: %s (страниц: %zu)\n", outFile.c_str(), report.Pages.size());
    return session.DoneStatus();
}

int RunGroup(const std::vector<std::string>& args) {
    const ParsedArgs a = ParseArgs(args, SessionOptionDefs() + std::vector<OptionDef>{{"-o"}, {"--reports"}}, "report group");
    if (a.positional.size() != 1) throw FtfError("Укажите один файл заказа или выборки");
    const std::string out = a.ValueOr("-o");
    if (out.empty()) throw FtfError("Не указана папка результатов (-o ПАПКА)");
    const std::string outDir = AbsoluteFile(out);
    const std::string document = AbsoluteFile(a.positional[0]);

    CliSession session(SessionFrom(a));
    Document doc = LoadDocument(document);
    const std::string reportDir = ReportDirOf(a, session);
    TReportList list = ReadReportList(session, reportDir, doc.Group());
    // Only rows in use are considered; GroupRows then yields those marked for group printing.
    list.SetShowAll(false);
    std::error_code ec;
    fs::create_directories(outDir, ec);
    // Either a creation error or a path that exists but is not a folder stops the command before
    // any report is built.
    if (ec || !fs::is_directory(outDir)) throw FtfError("Не удалось создать папку «" + outDir + "»");

    const auto currency = doc.order ? session.UseCurrencyOf(*doc.order) : session.UseCurrencyOf(*doc.selection);
    TDM_Report provider(session.Dm(), session.Setup(), session.Paths());
    bool failed = false;
    int written = 0;
    for (const TReportListRow* row : list.GroupRows()) {
        std::string templateFile;
        try {
            // A template that cannot be resolved is reported and its row skipped; this does not
            // set failed, so the exit status comes from DoneStatus.
            templateFile = ResolveReportTemplate(row->FileName, reportDir, StandardReportsFolder());
        } catch (const FtfError& e) {
            // The dialog asks whether to go on; the command line goes on and says so.
            ShowError(e.what());
            continue;
        }
        // For example, a template order_items.xml and the folder out give out/order_items.pdf.
        const std::string pdf = (fs::path(outDir) / (fs::path(templateFile).stem().string() + ".pdf")).string();
        try {
            const TPreparedReport report = MakeReport(provider, doc, templateFile);
            WriteReportPdf(report, pdf);
            std::printf("%s: %s (страниц: %zu)\n", row->Name.c_str(), pdf.c_str(), report.Pages.size());
            ++written;
        } catch (const FtfError& e) {
            ShowError("Ошибка печати группы отчетов!\r\n" + row->Name + ": " + e.what());
            failed = true;
        }
    }
    std::printf("Записано отчетов: %d\n", written);
    // Status 1 takes precedence over the session's 0 or 2 whenever any report failed to print.
    return failed ? 1 : session.DoneStatus();
}

// Puts the verb back in front of the arguments so that RunVerb can dispatch on it, using a table
// with that single verb.
int Run(const std::vector<std::string>& args, const char* verb, const char* help, int (*fn)(const std::vector<std::string>&)) {
    // The verb is already part of the command's name; the shared runner sees it once more.
    std::vector<std::string> withVerb{verb};
    withVerb.insert(withVerb.end(), args.begin(), args.end());
    return RunVerb("report", withVerb, {{verb, fn}}, help, kStatusHelp, "Неизвестная команда отчетов");
}

const FtfCommand regRun("report run", "отчет документа по шаблону в PDF",
                        [](const std::vector<std::string>& args) { return Run(args, "run", kRunHelp, RunOne); });
const FtfCommand regGroup("report group", "печать группы отчетов документа в PDF",
                          [](const std::vector<std::string>& args) { return Run(args, "group", kGroupHelp, RunGroup); });

}  // namespace
}  // namespace ftf::cli
