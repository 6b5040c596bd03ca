#pragma once
// The report list of a document: the templates registered for its kind in the configuration's
// Report.db (group 11 for orders, 12 for selections), each with its caption, its template file,
// whether it belongs to the group print and how many copies to print. Edits of Default and
// Copies stay in this object (they steer one print dialog) and are never written back.
//
// Template files. A listed FileName is a stored path resolved against the report folder ("%"
// or a relative name lies there). A name ending ".frf" (the old engine's binary templates, which
// we do not read) stands for our template of the same stem with ".xml"; the old file itself is
// never opened. A template missing from the report folder is looked for by its file name in the
// folder of the installed standard templates.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ftf {

class TDM;

inline constexpr int kOrderReportGroup = 11;
inline constexpr int kSelectionReportGroup = 12;

inline constexpr const char* kMsgReportFileMissing = "Невозможно найти файл отчета!\r\nФайл: %s.";
inline constexpr const char* kMsgGroupFileMissing = "Невозможно найти файл отчета!\r\n";
inline constexpr const char* kMsgGroupPrintFailed = "Ошибка печати группы отчетов!\r\n";

struct TReportListRow {
    std::string Name;      ///< caption of the document
    std::string FileName;  ///< as stored
    bool Default = false;  ///< belongs to the group print
    int Copies = 1;
    bool Use = false;      ///< listed without "Показать все"
};

/// Prints (or previews) one report of the list from its template file, with the row's copies.
/// Throws what the run throws.
using ReportRunner = std::function<void(const TReportListRow& row, const std::string& templateFile)>;

class TReportList {
public:
    /// `dm` is not owned; its DB_Report connection must be open when the list is read. Templates
    /// are looked for in `reportDir`, then in `standardDir` (see ResolveReportTemplate).
    TReportList(TDM& dm, int group, std::string reportDir = {}, std::string standardDir = {});

    int Group() const { return group_; }
    bool ShowAll() const { return showAll_; }
    /// "Показать все": re-reads the list, with the reports not in use when on.
    void SetShowAll(bool on);
    /// Reads the group's rows anew in the table's order, dropping every edit. A report folder
    /// without a report list gives no rows; one that cannot be read throws FtfError.
    void Refresh();

    std::vector<TReportListRow>& Rows() { return rows_; }
    const std::vector<TReportListRow>& Rows() const { return rows_; }
    /// The rows of the group print (Default as edited), in list order.
    std::vector<const TReportListRow*> GroupRows() const;
    /// The first row whose caption equals `name` without regard to case; nullptr when none.
    const TReportListRow* FindByName(std::string_view name) const;

    /// The template of a row; nullopt when there is none (`lookedFor` names the file sought).
    std::optional<std::string> TemplateOf(const TReportListRow& row, std::string* lookedFor = nullptr) const;
    /// Preview or print of one row: a missing template is shown as an error
    /// ("Невозможно найти файл отчета!\r\nФайл: %s.") and nothing runs (false); otherwise the
    /// runner's failures propagate.
    bool RunReport(const TReportListRow& row, const ReportRunner& run) const;
    /// The group print: every row of GroupRows in order. A missing template, or a run that
    /// fails, asks whether to go on ("Продолжить") or stop ("Остановить"); stopping ends the
    /// group print. Returns how many reports were printed.
    int PrintGroup(const ReportRunner& run) const;

private:
    TDM& dm_;
    int group_;
    std::string reportDir_;
    std::string standardDir_;
    bool showAll_ = false;
    std::vector<TReportListRow> rows_;
};

/// The folder of the installed standard templates: $FTF_REPORTS_DIR when set; else, beside the
/// running program, "../data/reports" (a build tree) or "../share/fentorn/reports" (an
/// installation), the first that exists; "" when none does.
std::string StandardReportsFolder();

/// The name of our template for a listed file name: a trailing ".frf" (any case) becomes ".xml",
/// any other name stays.
std::string TemplateNameFor(std::string_view fileName);

/// The native path of the template of a listed file name, or nullopt; `lookedFor` (when given)
/// gets the template's path in `reportDir`, the one a message names.
std::optional<std::string> FindReportTemplate(std::string_view fileName, const std::string& reportDir,
                                              const std::string& standardDir, std::string* lookedFor = nullptr);

/// The native path of the template of a listed file name: in `reportDir` (the stored path
/// resolved there), else by its file name in `standardDir` (skipped when empty). Throws FtfError
/// "Невозможно найти файл отчета!\r\nФайл: %s." naming the template looked for in `reportDir`.
std::string ResolveReportTemplate(std::string_view fileName, const std::string& reportDir,
                                  const std::string& standardDir);

}  // namespace ftf
