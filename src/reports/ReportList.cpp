/*
 * Reads the report rows of one document kind from the configuration's report table, keeps them
 * with any edits the caller makes, and turns a row's stored file name into a template path for a
 * runner the caller supplies. Refresh rebuilds rows_ from a fresh read of the table, filtered by
 * group and, unless showAll_ is on, by USE; SetShowAll calls it, so it drops edits too. RunReport
 * and PrintGroup both find templates through TemplateOf and FindReportTemplate, which try the
 * report folder first and then the standard folder by bare file name.
 */
#include "reports/ReportList.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "catalogue/Store.h"
#include "catalogue/StorageSchema.h"
#include "catalogue/Table.h"
#include "catalogue/TableData.h"
#include "catalogue/Tdm.h"
#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/Prompter.h"
#include "common/StoredPath.h"
#include "documents/DocumentFile.h"

namespace ftf {

TReportList::TReportList(TDM& dm, int group, std::string reportDir, std::string standardDir)
    : dm_(dm), group_(group), reportDir_(std::move(reportDir)), standardDir_(std::move(standardDir)) {}

void TReportList::SetShowAll(bool on) {
    showAll_ = on;
    Refresh();
}

void TReportList::Refresh() {
    // Cleared before the store is checked, so a throw below leaves an empty list rather than the
    // previous one.
    rows_.clear();
    Store* store = dm_.DB_Report.GetStore();
    if (!store) throw FtfError(std::string("База данных ") + dm_.DB_Report.AliasName() + " не подключена");
    const StoredTableDef* def = FindTableDef("Report.db");
    if (!def || !store->HasTable(*def)) return;
    // The whole table is read into memory and walked through a Table opened on that copy, so no
    // query of the live connection stays open.
    auto data = std::make_shared<TableData>(def->view);
    store->ReadTable(*def, *data);
    Table t(data, "Q_ReportList");
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) {
        if (t.AsInt("Group") != group_) continue;
        const bool use = t.AsInt("USE") == 1;
        if (!use && !showAll_) continue;
        rows_.push_back(TReportListRow{t.AsText("Name"), t.AsText("FileName"), t.AsInt("Default") == 1,
                                       static_cast<int>(t.AsInt("Copies")), use});
    }
}

// The pointers point into rows_ and stay valid only until rows_ changes, for instance by Refresh.
std::vector<const TReportListRow*> TReportList::GroupRows() const {
    std::vector<const TReportListRow*> out;
    for (const TReportListRow& r : rows_)
        if (r.Default) out.push_back(&r);
    return out;
}

const TReportListRow* TReportList::FindByName(std::string_view name) const {
    for (const TReportListRow& r : rows_)
        if (SameTextNoCase(r.Name, name)) return &r;
    return nullptr;
}

std::optional<std::string> TReportList::TemplateOf(const TReportListRow& row, std::string* lookedFor) const {
    return FindReportTemplate(row.FileName, reportDir_, standardDir_, lookedFor);
}

bool TReportList::RunReport(const TReportListRow& row, const ReportRunner& run) const {
    std::string lookedFor;
    const auto file = TemplateOf(row, &lookedFor);
    if (!file) {
        ShowError(FillMessage(kMsgReportFileMissing, {lookedFor}));
        return false;
    }
    run(row, *file);
    return true;
}

int TReportList::PrintGroup(const ReportRunner& run) const {
    auto goOn = [](const std::string& text) {
        // Going on is chosen only when the answer is 1, the first button; any other answer stops
        // the group.
        return AskTwoButtons(text, "Продолжить", "Остановить", "Вопрос") == 1;
    };
    int printed = 0;
    for (const TReportListRow* row : GroupRows()) {
        std::string lookedFor;
        const auto file = TemplateOf(*row, &lookedFor);
        if (!file) {
            if (!goOn(kMsgGroupFileMissing + lookedFor)) break;
            continue;
        }
        // Only std::exception is caught here; anything else ends the group print. A report counts
        // as printed only when the runner returns.
        try {
            run(*row, *file);
            ++printed;
        } catch (const std::exception& e) {
            if (!goOn(kMsgGroupPrintFailed + std::string(e.what()))) break;
        }
    }
    return printed;
}

std::string StandardReportsFolder() {
    namespace fs = std::filesystem;
    // A non-empty variable is returned as it stands, even if it names no folder.
    if (const char* env = std::getenv("FTF_REPORTS_DIR"); env && *env) return env;
    std::error_code ec;
    // Uses the Linux /proc link to the running program; where it cannot be read there is no
    // standard folder.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    for (const char* rel : {"../data/reports", "../share/fentorn/reports"}) {
        // For a program at /opt/x/bin/prog this gives /opt/x/data/reports, then
        // /opt/x/share/fentorn/reports.
        const fs::path dir = (exe.parent_path() / rel).lexically_normal();
        if (fs::is_directory(dir, ec)) return dir.string();
    }
    return {};
}

std::string TemplateNameFor(std::string_view fileName) {
    std::string name(fileName);
    // "Bill.FRF" becomes "Bill.xml"; a name shorter than four characters is never changed.
    if (name.size() >= 4 && SameTextNoCase(std::string_view(name).substr(name.size() - 4), ".frf"))
        name.replace(name.size() - 4, 4, ".xml");
    return name;
}

std::optional<std::string> FindReportTemplate(std::string_view fileName, const std::string& reportDir,
                                              const std::string& standardDir, std::string* lookedFor) {
    const std::string name = TemplateNameFor(fileName);
    std::error_code ec;
    const std::string inReports = ResolveStoredPath(name, reportDir);
    // Set before the existence test, so a message always names the report-folder path, even when
    // the standard folder was also tried.
    if (lookedFor) *lookedFor = inReports;
    if (!name.empty() && std::filesystem::is_regular_file(inReports, ec)) return inReports;
    if (!standardDir.empty()) {
        // The cut falls after the last separator, "%" or drive colon, so "%\Forms\Bill.frf" is
        // looked for as "Bill.xml" in the standard folder.
        const std::size_t cut = name.find_last_of("\\/%:");
        const std::string base = cut == std::string::npos ? name : name.substr(cut + 1);
        if (!base.empty()) {
            const std::string standard = ResolveStoredPath(base, standardDir);
            if (std::filesystem::is_regular_file(standard, ec)) return standard;
        }
    }
    return std::nullopt;
}

std::string ResolveReportTemplate(std::string_view fileName, const std::string& reportDir,
                                  const std::string& standardDir) {
    std::string lookedFor;
    if (auto file = FindReportTemplate(fileName, reportDir, standardDir, &lookedFor)) return *file;
    throw FtfError(FillMessage(kMsgReportFileMissing, {lookedFor}));
}

}  // namespace ftf
