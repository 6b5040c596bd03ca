#pragma once
// "Печать": the report list of an order or a selection. The grid shows the group's reports with
// the group-print tick and the copies (edits live while the dialog is open); Просмотр runs the
// current report into the preview, Печать prints it on the chosen printer, Печать группы prints
// every ticked one. Each run gets the document through the report data provider and releases it.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "reports/PreparedPage.h"
#include "reports/ReportList.h"

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;

namespace ftf {
class TDM;
class TftfOrder;
class TftfOrderSelection;
}  // namespace ftf

namespace ftf::ui {

class TReportListDlg final : public QDialog {
public:
    /// Lays a report of the list out for the document.
    using Runner = std::function<TPreparedReport(const std::string& templateFile)>;
    /// What becomes of a laid-out report: the preview, or printing on `printer` with `copies`.
    using Output = std::function<void(TPreparedReport report, const TReportListRow& row, bool preview,
                                      const QString& printer)>;

    /// Reads the list of `group` from the data module's report database; throws FtfError when it
    /// cannot be read.
    TReportListDlg(TDM& dm, int group, Runner run, QWidget* parent = nullptr);

    /// Replaces the preview window and the printer (tests).
    void SetOutput(Output output) { output_ = std::move(output); }

    TReportList& List() { return *list_; }
    QTableWidget* Grid() const { return grid_; }
    QCheckBox* ShowAll() const { return showAll_; }

    void PreviewCurrent();
    void PrintCurrent();
    /// Returns how many reports were printed.
    int PrintGroupNow();

private:
    void Fill();
    void RunCurrent(bool preview);
    void RunRow(const TReportListRow& row, const std::string& templateFile, bool preview);

    std::unique_ptr<TReportList> list_;
    Runner run_;
    Output output_;
    QTableWidget* grid_ = nullptr;
    QComboBox* printers_ = nullptr;
    QCheckBox* showAll_ = nullptr;
    bool filling_ = false;
};

/// Runs the print dialog of an order or a selection (the document of the window that asks).
void RunReportListDialog(QWidget* parent, TDM& dm, TftfOrder& order);
void RunReportListDialog(QWidget* parent, TDM& dm, TftfOrderSelection& selection);

}  // namespace ftf::ui
