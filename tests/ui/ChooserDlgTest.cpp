// The list chooser the calculation opens when several articles fit: its explanation, the row it
// starts on, the keys that confirm, and F3 between row and cell selection.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include "ui/ChooserDlg.h"
#include "UiFixture.h"

namespace ftf::test {
namespace {

// Builds a request with three rows and two columns. The explanation defaults to a non-empty
// prompt, and an empty text lets a test check that the label is hidden. initialRow is passed on
// unchanged, so out-of-range values reach the dialog.
ChoiceRequest Articles(int initialRow, std::string text = "Укажите артикул для элемента RK") {
    ChoiceRequest r;
    r.caption = "Выбор артикула";
    r.text = std::move(text);
    r.columns = {"Артикул", "Наименование"};
    r.rows = {{"A-1", "Ручка белая"}, {"A-2", "Ручка коричневая"}, {"A-3", "Ручка бронза"}};
    r.initialRow = initialRow;
    return r;
}

TEST(ChooserDlg, StartsOnTheGivenRowWithTheExplanationAboveTheGrid) {
    EnsureApplication();
    struct Case { int initial; int expected; };
    // Each case pairs a requested start row with the row the dialog lands on. Rows 1 and 2 are
    // kept, while -1 and 7 lie outside rows 0..2 and both fall back to 0. Row() and the grid's
    // current row are both checked so that the two agree.
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{-1, 0}, Case{7, 0}}) {
        ui::TChooserDlg d(Articles(c.initial), nullptr);
        EXPECT_EQ(d.Row(), c.expected) << c.initial;
        EXPECT_EQ(d.Grid()->currentRow(), c.expected) << c.initial;
    }
    ui::TChooserDlg d(Articles(0), nullptr);
    EXPECT_EQ(d.Explanation()->text(), QStringLiteral("Укажите артикул для элемента RK"));
    EXPECT_TRUE(d.Explanation()->font().bold());
    EXPECT_FALSE(d.Explanation()->isHidden());
    EXPECT_EQ(d.Grid()->item(2, 1)->text(), QStringLiteral("Ручка бронза"));
    // With an empty text the label is hidden rather than shown empty.
    ui::TChooserDlg plain(Articles(0, ""), nullptr);
    EXPECT_TRUE(plain.Explanation()->isHidden());
}

TEST(ChooserDlg, EnterInTheGridConfirmsTheRowTheCursorRestsOn) {
    EnsureApplication();
    ui::TChooserDlg d(Articles(0), nullptr);
    d.show();
    // The test waits until the window is exposed so that the key clicks reach a mapped grid.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.Grid()->setFocus();
    // Two Down presses from row 0 leave the cursor on row 2, the last row. Return in the grid then
    // accepts the dialog with that row.
    QTest::keyClick(d.Grid(), Qt::Key_Down);
    QTest::keyClick(d.Grid(), Qt::Key_Down);
    QTest::keyClick(d.Grid(), Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Row(), 2);
}

TEST(ChooserDlg, F3SwitchesBetweenRowAndCellSelection) {
    EnsureApplication();
    ui::TChooserDlg d(Articles(1), nullptr);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    // The window is activated and the grid given focus so that F3 is delivered to the grid.
    d.activateWindow();
    d.Grid()->setFocus();
    EXPECT_EQ(d.Grid()->selectionBehavior(), QAbstractItemView::SelectRows);
    // F3 switches to cell selection without moving the current row, which stays 1. A second F3
    // switches back to row selection.
    QTest::keyClick(d.Grid(), Qt::Key_F3);
    EXPECT_EQ(d.Grid()->selectionBehavior(), QAbstractItemView::SelectItems);
    EXPECT_EQ(d.Row(), 1);
    QTest::keyClick(d.Grid(), Qt::Key_F3);
    EXPECT_EQ(d.Grid()->selectionBehavior(), QAbstractItemView::SelectRows);
}

}  // namespace
}  // namespace ftf::test
