// The catalogue grid dialogs offscreen: what is typed into a cell goes with Cancel and stays
// with OK; the catalogue browser's print button waits for the reports.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "../support/MemoryCatalogue.h"
#include "UiFixture.h"
#include "common/NumberFormat.h"
#include "common/ScriptedPrompter.h"
#include "ui/CatalogueGridDlgs.h"
#include "ui/ReportPreview.h"
#include "ui/TableGridModel.h"
#include "ui/TableGridView.h"

namespace ftf::test {
namespace {

using ui::TableGridModel;

class CatalogueGridDlgsTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        OpenEmpty(dm);
        Put(dm.T_PriceGrp(), {{{"GroupID", Value(1)}, {"Name", Value("Розница")}}, {{"GroupID", Value(2)}, {"Name", Value("Опт")}}});
    }

    // Opens the cell editor of row 0, column "Наименование", and types into it; with `leave` the
    // editor is left (Tab), as a click on a button leaves it, and the text reaches the record.
    void Type(ui::TPriceGroupDlg& dlg, const QString& text, bool leave) {
        ui::TableGridView* grid = dlg.Grid();
        const QModelIndex cell = dlg.GridModel()->index(0, 1);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        if (leave) QTest::keyClick(editor, Qt::Key_Tab);
    }

    std::string Name(int id) { return dm.T_PriceGrp().Lookup("GroupID", {Value(id)}, "Name")->AsText(); }

    TDM dm;
    ScriptedPrompter prompter;
    ScopedPrompter installed{prompter};
};

TEST_F(CatalogueGridDlgsTest, CancelDiscardsWhatIsTypedAndOkKeepsIt) {
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "editor left" : "editor open");
        {
            ui::TPriceGroupDlg dlg(dm);
            dlg.show();
            Type(dlg, QStringLiteral("Забыть"), leave);
            EXPECT_EQ(dlg.Model().Groups().State(), leave ? TableState::Edit : TableState::Browse);
            dlg.reject();
            EXPECT_EQ(dlg.Model().Groups().State(), TableState::Browse);
        }
        EXPECT_EQ(Name(1), "Розница");
    }
    for (bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "editor left" : "editor open");
        {
            ui::TPriceGroupDlg dlg(dm);
            dlg.show();
            Type(dlg, leave ? QStringLiteral("Опт-1") : QStringLiteral("Опт-2"), leave);
            dlg.accept();
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
        }
        EXPECT_EQ(Name(1), leave ? "Опт-1" : "Опт-2");
    }
}

TEST_F(CatalogueGridDlgsTest, TheBrowserIsEditableAndPrintsItsListing) {
    Put(dm.T_Catalog(), {{{"ID", Value("A1")}, {"Article", Value("101")}, {"Name", Value("Петля")}}});
    ScopedNumberFormat keptFormats;
    CurrentFormats().currencyString = "руб.";
    ui::TCatalogDlg dlg(dm);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Справочник комплектующих"));
    EXPECT_EQ(CurrentFormats().currencyString, " ");  // prices carry their own currency's name
    EXPECT_EQ(dlg.GridModel()->data(dlg.GridModel()->index(0, 7), Qt::DisplayRole).toString(), QStringLiteral("Петля"));
    EXPECT_TRUE(dlg.GridModel()->flags(dlg.GridModel()->index(0, 7)) & Qt::ItemIsEditable);

    // The print button shows the listing in the preview.
    ASSERT_TRUE(dlg.PrintButton()->isEnabled());
    int pages = -1;
    QTimer::singleShot(0, [&] {
        if (auto* preview = dynamic_cast<ui::TReportPreview*>(QApplication::activeModalWidget())) {
            pages = preview->PageCount();
            preview->reject();
        }
    });
    dlg.PrintButton()->click();
    EXPECT_EQ(pages, 1);
}

// The currency of an article is chosen from the currencies by name; its code is what is written.
TEST_F(CatalogueGridDlgsTest, ALookupColumnIsChosenFromItsSource) {
    Put(dm.T_Currency(), {{{"ID", Value(1)}, {"Name", Value("RUB")}}, {{"ID", Value(2)}, {"Name", Value("EUR")}}});
    Put(dm.T_Catalog(), {{{"ID", Value("A1")}, {"Currency", Value(1)}, {"Name", Value("Петля")}}});
    ui::TCatalogDlg dlg(dm);
    TableGridModel& m = *dlg.GridModel();
    const QModelIndex currency = m.index(0, 5);
    EXPECT_EQ(m.data(currency, Qt::DisplayRole).toString(), QStringLiteral("RUB"));
    EXPECT_EQ(m.Choices(5), (std::vector<std::string>{"RUB", "EUR"}));
    EXPECT_TRUE(m.Choices(7).empty());

    EXPECT_FALSE(m.setData(currency, QStringLiteral("USD"), Qt::EditRole));
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::Error).size(), 1u);
    ASSERT_TRUE(m.setData(currency, QStringLiteral("EUR"), Qt::EditRole));
    EXPECT_EQ(m.data(currency, Qt::DisplayRole).toString(), QStringLiteral("EUR"));
    dlg.accept();
    EXPECT_EQ(dm.T_Catalog().Lookup("ID", {Value("A1")}, "Currency")->AsInt(), 2);
}

}  // namespace
}  // namespace ftf::test
