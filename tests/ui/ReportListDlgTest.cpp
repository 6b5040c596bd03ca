// The print dialog over the demo report list: the rows of the document's group, "Показать все",
// the grid's edits steering the runs, and what preview, print and the group print hand on.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>

#include "../common/TempDir.h"
#include "UiFixture.h"
#include "catalogue/SqliteStore.h"
#include "catalogue/Tdm.h"
#include "common/ScriptedPrompter.h"
#include "settings/AppPaths.h"
#include "ui/ReportListDlg.h"

namespace ftf::test {
namespace {

// One output call as the test records it. It pairs the template name remembered from the most
// recent prepare callback with the row's caption and copies, and with whether it was a preview.
struct ReportRunSeen {
    std::string file;   // the template's file name
    std::string name;   // the row's caption
    int copies = 0;
    bool preview = false;
};

class ReportListDlgTest : public ::testing::Test {
protected:
    // Builds the demo report database in a temporary directory and points dm's report alias and
    // AppPaths' report directory at it. It also sets FTF_REPORTS_DIR to the source tree's
    // templates. AppPaths is copied before it is changed so that the destructor can put it back.
    ReportListDlgTest() {
        EnsureApplication();
        {
            // The store lives in its own block, so it goes out of scope before dm is configured on
            // the same directory.
            SqliteStore store(dir.Str(), DbAlias::Report);
            store.LoadSqlFile(FTF_SOURCE_DIR "/data/demo/Report.sql");
        }
        dm.ConfigureDatabase(dm.DB_Report, dir.Str());
        saved = AppPaths();
        AppPaths().ReportDir = dir.Str();
        ::setenv("FTF_REPORTS_DIR", FTF_SOURCE_DIR "/data/reports", 1);
    }
    ~ReportListDlgTest() override {
        AppPaths() = saved;
        ::unsetenv("FTF_REPORTS_DIR");
    }

    // Makes the dialog for one report group. The prepare hook only remembers the template's file
    // name and returns an empty prepared report. The output hook records that name together with
    // the row it is handed. Each recorded file name is therefore right only if prepare runs before
    // output for the same row.
    std::unique_ptr<ui::TReportListDlg> Dialog(int group) {
        auto d = std::make_unique<ui::TReportListDlg>(dm, group, [this](const std::string& file) {
            lastTemplate = std::filesystem::path(file).filename().string();
            return TPreparedReport{};
        });
        d->SetOutput([this](TPreparedReport, const TReportListRow& row, bool preview, const QString&) {
            runs.push_back({lastTemplate, row.Name, row.Copies, preview});
        });
        return d;
    }
    // Keeps only the template names of the recorded runs, in run order, so a test can compare
    // which reports ran.
    static std::vector<std::string> Files(const std::vector<ReportRunSeen>& runs) {
        std::vector<std::string> out;
        for (const ReportRunSeen& r : runs) out.push_back(r.file);
        return out;
    }

    // Declared first, so the temporary directory is built before dm uses it and destroyed after
    // everything else.
    TempDir dir;
    TDM dm;
    AppPathsRecord saved;
    ScriptedPrompter prompter;
    // Built after the prompter it refers to, and so destroyed before it.
    ScopedPrompter prompterGuard{prompter};
    std::string lastTemplate;
    std::vector<ReportRunSeen> runs;
};

// Each case gives a group's row count, then its count once "Показать все" is ticked. The order
// group goes from 4 to 5 rows; the selection group stays at 1. Both keep the preview button as the
// default, with the options button disabled.
TEST_F(ReportListDlgTest, TheDocumentsGroupIsListedAndShowAllAddsTheReportsNotInUse) {
    struct Case {
        int group;
        int rows;
        int allRows;
    };
    for (const Case c : {Case{kOrderReportGroup, 4, 5}, Case{kSelectionReportGroup, 1, 1}}) {
        auto d = Dialog(c.group);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Печать"));
        EXPECT_EQ(d->Grid()->rowCount(), c.rows) << c.group;
        d->ShowAll()->setChecked(true);
        EXPECT_EQ(d->Grid()->rowCount(), c.allRows) << c.group;
        EXPECT_TRUE(d->findChild<QPushButton*>("PreviewBut")->isDefault());
        EXPECT_FALSE(d->findChild<QPushButton*>("OptionsBut")->isEnabled());
    }
}

// Row 2 of the order group is invoice.xml, and the preview runs it once. Typing 3 into its copies
// cell makes the print use 3 copies. The text "много" is refused and the cell goes back to "3", so
// the third run also prints 3 copies.
TEST_F(ReportListDlgTest, PreviewAndPrintRunTheCurrentRowWithItsCopies) {
    auto d = Dialog(kOrderReportGroup);
    d->Grid()->setCurrentCell(2, 2);
    d->PreviewCurrent();
    d->Grid()->item(2, 1)->setText("3");
    d->PrintCurrent();
    d->Grid()->item(2, 1)->setText("много");  // refused: the copies stay
    d->PrintCurrent();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].file, "invoice.xml");
    EXPECT_TRUE(runs[0].preview);
    EXPECT_EQ(runs[1].copies, 3);
    EXPECT_FALSE(runs[1].preview);
    EXPECT_EQ(runs[2].copies, 3);
    EXPECT_EQ(d->Grid()->item(2, 1)->text(), QStringLiteral("3"));
}

// The group print runs only the ticked rows, in grid order, and returns how many ran. At first
// that gives order_items then invoice. Unticking row 0 and ticking row 3 gives invoice then
// order_matlist. Those grid ticks do not outlive the dialog: a new one for the same group prints
// the first pair again.
TEST_F(ReportListDlgTest, TicksInTheGridSteerTheGroupPrintWhileTheDialogIsOpen) {
    {
        auto d = Dialog(kOrderReportGroup);
        EXPECT_EQ(d->PrintGroupNow(), 2);
        EXPECT_EQ(Files(runs), (std::vector<std::string>{"order_items.xml", "invoice.xml"}));
        runs.clear();
        d->Grid()->item(0, 0)->setCheckState(Qt::Unchecked);
        d->Grid()->item(3, 0)->setCheckState(Qt::Checked);
        EXPECT_EQ(d->PrintGroupNow(), 2);
        EXPECT_EQ(Files(runs), (std::vector<std::string>{"invoice.xml", "order_matlist.xml"}));
    }
    runs.clear();
    auto again = Dialog(kOrderReportGroup);  // the stored ticks again
    again->PrintGroupNow();
    EXPECT_EQ(Files(runs), (std::vector<std::string>{"order_items.xml", "invoice.xml"}));
}

}  // namespace
}  // namespace ftf::test
