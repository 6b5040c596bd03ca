/*
 * Builds the print dialog for an order or a selection and runs its reports. The TReportList
 * created in the constructor supplies the rows. Fill copies them into the grid, and grid edits
 * write the tick and copies back into those in-memory rows. Preview, print and group print pass
 * through the list, which calls back with a row and a template file. RunRow then lays the report
 * out through run_ and hands it to output_, which previews or prints it. RunFor builds the runner
 * so that each report gets its own data provider for the document.
 */
#include "ui/ReportListDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Error.h"
#include "common/Prompter.h"
#include "documents/Order.h"
#include "documents/Selection.h"
#include "render/ReportOutput.h"
#include "reports/ReportProvider.h"
#include "reports/ReportRun.h"
#include "settings/AppPaths.h"
#include "settings/Setup.h"
#include "ui/DialogKit.h"
#include "ui/GuardedSlot.h"
#include "ui/ReportPreview.h"

namespace ftf::ui {

namespace {
// Column indices follow the header labels set in the constructor.
enum Column { ColPrint, ColCopies, ColName };
}  // namespace

TReportListDlg::TReportListDlg(TDM& dm, int group, Runner run, QWidget* parent)
    : QDialog(parent),
      list_(std::make_unique<TReportList>(dm, group, AppPaths().ReportDir, StandardReportsFolder())),
      run_(std::move(run)) {
    setObjectName(QStringLiteral("ReportListDlg"));
    setWindowTitle(QStringLiteral("Печать"));
    // Default output. A preview opens modally with the row's copies proposed. Printing goes
    // straight to the printer named in the combo, which is empty only when the system lists no
    // printers.
    output_ = [this](TPreparedReport report, const TReportListRow& row, bool preview, const QString& printer) {
        if (preview) {
            TReportPreview(std::move(report), row.Copies, this).exec();
            return;
        }
        if (printer.isEmpty()) throw FtfError("Принтер не выбран: в системе нет ни одного принтера");
        QPrinter device(QPrinter::HighResolution);
        device.setPrinterName(printer);
        PrintReport(report, device, row.Copies);
    };

    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->setColumnCount(3);
    grid_->setHorizontalHeaderLabels({QStringLiteral("Печать"), QStringLiteral("Копий"), QStringLiteral("Документ")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setAlternatingRowColors(true);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setColumnWidth(ColPrint, 64);
    grid_->setColumnWidth(ColCopies, 56);
    // AnyKeyPressed lets typing start an edit. Only the copies cells can be edited, because Fill
    // leaves the editable flag off the tick and name cells.
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);

    printers_ = new QComboBox(this);
    printers_->setObjectName(QStringLiteral("PrinterCombo"));
    printers_->addItems(QPrinterInfo::availablePrinterNames());
    // setCurrentText only selects an existing entry, so without a matching default printer the
    // first listed one stays current.
    printers_->setCurrentText(QPrinterInfo::defaultPrinterName());
    auto* printerLabel = new QLabel(QStringLiteral("&Принтер"), this);
    printerLabel->setBuddy(printers_);
    showAll_ = new QCheckBox(QStringLiteral("Показать &все"), this);
    showAll_->setObjectName(QStringLiteral("ShowAllCheck"));

    auto* print = new QPushButton(QStringLiteral("П&ечать"), this);
    print->setObjectName(QStringLiteral("PrintBut"));
    auto* preview = new QPushButton(QStringLiteral("П&росмотр"), this);
    preview->setObjectName(QStringLiteral("PreviewBut"));
    preview->setDefault(true);
    auto* groupPrint = new QPushButton(QStringLiteral("Печать &группы"), this);
    groupPrint->setObjectName(QStringLiteral("PrintGroupBut"));
    auto* options = new QPushButton(QStringLiteral("Настройка..."), this);
    options->setObjectName(QStringLiteral("OptionsBut"));
    // The settings button stays disabled and has no connection.
    options->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("CancelBut"));

    auto* top = new QHBoxLayout;
    top->addWidget(printerLabel);
    top->addWidget(printers_, 1);
    top->addWidget(showAll_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {print, preview, groupPrint, options}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
    SetTabChain({grid_, printers_, showAll_, print, preview, groupPrint, cancel});

    connect(print, &QPushButton::clicked, this, GuardedSlot([this] { PrintCurrent(); }));
    connect(preview, &QPushButton::clicked, this, GuardedSlot([this] { PreviewCurrent(); }));
    connect(groupPrint, &QPushButton::clicked, this, GuardedSlot([this] { PrintGroupNow(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, GuardedSlot([this](int, int column) {
                if (column == ColName) PreviewCurrent();
            }));
    connect(showAll_, &QCheckBox::toggled, this, GuardedSlot([this](bool on) {
                list_->SetShowAll(on);
                Fill();
            }));
    // The edits steer this dialog's runs only; the list is never written back.
    connect(grid_, &QTableWidget::itemChanged, this, GuardedSlot([this](QTableWidgetItem* item) {
                // Skips the changes Fill makes while building the items, and the copies rewrite
                // below.
                if (filling_) return;
                auto& rows = list_->Rows();
                if (item->row() < 0 || item->row() >= static_cast<int>(rows.size())) return;
                TReportListRow& row = rows[static_cast<std::size_t>(item->row())];
                if (item->column() == ColPrint) row.Default = item->checkState() == Qt::Checked;
                if (item->column() == ColCopies) {
                    bool ok = false;
                    const int copies = item->text().toInt(&ok);
                    // Accepts 1 to 999; anything else, such as "0" or "abc", keeps the previous
                    // value. The cell is rewritten with the kept value either way, so "007" shows
                    // as "7".
                    if (ok && copies >= 1 && copies <= 999) row.Copies = copies;
                    // The guard keeps the rewrite from re-entering this slot.
                    filling_ = true;
                    item->setText(QString::number(row.Copies));
                    filling_ = false;
                }
            }));

    list_->Refresh();
    Fill();
    resize(620, 360);
    grid_->setFocus();
}

void TReportListDlg::Fill() {
    // The guard keeps the itemChanged slot from treating the items set here as user edits.
    filling_ = true;
    const auto& rows = list_->Rows();
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TReportListRow& row = rows[static_cast<std::size_t>(r)];
        auto* tick = new QTableWidgetItem;
        tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        tick->setCheckState(row.Default ? Qt::Checked : Qt::Unchecked);
        grid_->setItem(r, ColPrint, tick);
        auto* copies = new QTableWidgetItem(QString::number(row.Copies));
        copies->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid_->setItem(r, ColCopies, copies);
        auto* name = new QTableWidgetItem(Q(row.Name));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid_->setItem(r, ColName, name);
    }
    // The first report becomes current in the name column, so Просмотр and Печать act on it
    // without a click.
    if (!rows.empty()) grid_->setCurrentCell(0, ColName);
    filling_ = false;
}

// The printer is read at the moment of each run, so changing the combo affects the next run.
void TReportListDlg::RunRow(const TReportListRow& row, const std::string& templateFile, bool preview) {
    TPreparedReport report = run_(templateFile);
    output_(std::move(report), row, preview, printers_->currentText());
}

void TReportListDlg::RunCurrent(bool preview) {
    // With no current row, nothing runs.
    const int r = grid_->currentRow();
    const auto& rows = list_->Rows();
    if (r < 0 || r >= static_cast<int>(rows.size())) return;
    const TReportListRow& row = rows[static_cast<std::size_t>(r)];
    // The list decides whether the callback runs and with which row and file; the row it passes is
    // the one used.
    list_->RunReport(row, [&](const TReportListRow& which, const std::string& file) { RunRow(which, file, preview); });
}

void TReportListDlg::PreviewCurrent() { RunCurrent(true); }

void TReportListDlg::PrintCurrent() { RunCurrent(false); }

// Each report the list hands back is printed, never previewed, with its row's copies; the count
// returned comes from the list.
int TReportListDlg::PrintGroupNow() {
    return list_->PrintGroup([&](const TReportListRow& row, const std::string& file) { RunRow(row, file, false); });
}

namespace {

// Shared by both overloads; opening and running the dialog happen inside Guarded.
template <class Document>
void RunFor(QWidget* parent, TDM& dm, Document& document, int group) {
    Guarded([&] {
        const TftfSetup* setup = CurrentSetup();
        // Without a setup no provider can be built, so the dialog is not opened at all.
        if (!setup) throw FtfError("Настройки программы не загружены");
        // The runner captures dm and document by reference and setup by pointer; they stay valid
        // because the dialog lives only within this call.
        TReportListDlg dialog(dm, group, [&dm, &document, setup](const std::string& templateFile) {
            // One provider per run: it is given the document and released on every way out.
            TDM_Report provider(dm, *setup, AppPaths());
            return RunReportFor(provider, document, templateFile, ReportTextMetrics());
        }, parent);
        dialog.exec();
    });
}

}  // namespace

void RunReportListDialog(QWidget* parent, TDM& dm, TftfOrder& order) { RunFor(parent, dm, order, kOrderReportGroup); }

void RunReportListDialog(QWidget* parent, TDM& dm, TftfOrderSelection& selection) {
    RunFor(parent, dm, selection, kSelectionReportGroup);
}

}  // namespace ftf::ui
