// The catalogue grid dialogs offscreen: what is typed into a cell goes with Cancel and stays
// with OK; the catalogue browser's print button waits for the reports.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "../support/MemoryCatalogue.h"
#include "UiFixture.h"
#include "common/ScriptedPrompter.h"
#include "ui/CatalogueGridDlgs.h"
#include "ui/TableGridModel.h"
#include "ui/TableGridView.h"

namespace ftf::test {
namespace {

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

TEST_F(CatalogueGridDlgsTest, TheBrowserIsEditableAndItsPrintWaits) {
    Put(dm.T_Catalog(), {{{"ID", Value("A1")}, {"Article", Value("101")}, {"Name", Value("Петля")}}});
    ui::TCatalogDlg dlg(dm);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Справочник комплектующих"));
    EXPECT_FALSE(dlg.PrintButton()->isEnabled());
    EXPECT_FALSE(dlg.PrintButton()->toolTip().isEmpty());
    EXPECT_EQ(dlg.GridModel()->data(dlg.GridModel()->index(0, 7), Qt::DisplayRole).toString(), QStringLiteral("Петля"));
    EXPECT_TRUE(dlg.GridModel()->flags(dlg.GridModel()->index(0, 7)) & Qt::ItemIsEditable);
}

}  // namespace
}  // namespace ftf::test
