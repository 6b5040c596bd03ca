// The register window offscreen: the grid over the register table, the keys of the grid, the
// record page bound to the current record, and the open request left to the main window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <filesystem>

#include "../common/TempDir.h"
#include "UiFixture.h"
#include "catalogue/Table.h"
#include "catalogue/Tdm.h"
#include "common/ScriptedPrompter.h"
#include "documents/Order.h"
#include "ui/OrderListForm.h"
#include "ui/TableGridModel.h"
#include "ui/TableGridView.h"

namespace fs = std::filesystem;

namespace ftf::test {
namespace {

using Kind = PromptCall::Kind;

// Members are set up in declaration order: root exists before the paths built from it, and
// prompter before the guard that takes it by reference. SetUp creates both folders and points the
// registry database at the Registry one.
class OrderListFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        fs::create_directories(orders);
        fs::create_directories(registry);
        dm.ConfigureDatabase(dm.DB_Registry, registry);
    }

    // Writes a minimal order file, named by its number, holding the number, the customer and an
    // object named "Дом " plus the number. The find test searches that object text.
    std::string Save(const std::string& no, const std::string& customer) {
        TftfOrder order;
        order.OrderNo = no;
        order.Customer = customer;
        order.ObjectName = "Дом " + no;
        const std::string file = orders + "/" + no + ".ffo370";
        EXPECT_TRUE(order.SaveToFile(file));
        return file;
    }

    // The open callback only records file paths in `opened`, so a test can see whether and when an
    // open was requested.
    std::unique_ptr<ui::TOrderListForm> Window() {
        auto w = std::make_unique<ui::TOrderListForm>(
            dm, RegisterFolders{orders, root.Str() + "/Recycled", root.Str() + "/Archive"},
            [this](const std::string& file) { opened.push_back(file); });
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // The order number of the register table's current record.
    std::string Current(ui::TOrderListForm& w) { return w.Controller().Register().Records().AsText("No"); }

    TempDir root;
    std::string orders = root.Str() + "/Orders";
    std::string registry = root.Str() + "/Registry";
    ScriptedPrompter prompter;
    ScopedPrompter guard{prompter};
    TDM dm;
    std::vector<std::string> opened;
};

TEST_F(OrderListFormTest, AnEmptyRegisterShowsNothingEditable) {
    auto w = Window();
    EXPECT_EQ(w->Pages()->tabText(0), QStringLiteral("Реестр заказов"));
    EXPECT_EQ(w->Pages()->tabText(1), QStringLiteral("Реквизиты"));
    EXPECT_EQ(w->StatusPanels()[0], "Заказов: 0");
    EXPECT_TRUE(w->OrderFileEdit()->isReadOnly());
    EXPECT_TRUE(w->Memo()->isReadOnly());
    EXPECT_TRUE(w->GridModel()->ReadOnly());
    EXPECT_TRUE(w->CommandEnabled(ChildCommand::RegisterFiles));
    for (ChildCommand c : {ChildCommand::OpenCurrent, ChildCommand::DeleteRecord, ChildCommand::Archive, ChildCommand::NavNext})
        EXPECT_FALSE(w->CommandEnabled(c));
    // With no records, Enter queues nothing: handling the pending requests opens no file and shows
    // no prompt.
    QTest::keyClick(w->Grid(), Qt::Key_Return);
    w->HandlePendingRequests();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(prompter.Calls().empty());
}

TEST_F(OrderListFormTest, RegisteredFilesShowAndOpenThroughTheRequest) {
    const std::vector<std::string> files = {Save("12", "Петров"), Save("120", "Андреев"), Save("7", "Сидоров")};
    auto w = Window();
    // Scripts the file chooser's answer, so RegisterFiles registers these three files.
    prompter.AnswerOpenFiles(files);
    w->RunCommand(ChildCommand::RegisterFiles);
    EXPECT_EQ(w->StatusPanels()[0], "Заказов: 3");
    EXPECT_EQ(w->GridModel()->rowCount(), 3);
    EXPECT_FALSE(w->OrderFileEdit()->isReadOnly());

    // Enter asks for the current order; the main window opens it once the key has been handled.
    w->Grid()->setFocus();
    // Making a grid row current moves the register table's current record, here to order "120".
    w->Grid()->setCurrentIndex(w->GridModel()->index(1, 1));
    EXPECT_EQ(Current(*w), "120");
    // Enter only queues the open. The callback runs only when HandlePendingRequests is called.
    QTest::keyClick(w->Grid(), Qt::Key_Return);
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(w->HasPendingRequests());
    w->HandlePendingRequests();
    EXPECT_EQ(opened, std::vector<std::string>{files[1]});

    // The record page shows the current record (the page shown and the file's reference).
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Customer"))->text(), QStringLiteral("Андреев"));
    // Moving the model's current row rebinds the record page, so its Customer field shows the new
    // record.
    w->GridModel()->SetCurrentRow(2);
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("Customer"))->text(), QStringLiteral("Сидоров"));
}

TEST_F(OrderListFormTest, FindSearchesTheSelectedColumnAndTheGridFollows) {
    auto w = Window();
    prompter.AnswerOpenFiles({Save("120", "Андреев"), Save("12", "Петров"), Save("7", "Сидоров")});
    w->Execute(RegisterCommand::RegisterFiles);
    // Each case gives the column to search, the typed text, the expected prompt caption and the
    // order number that should become current.
    struct Case {
        int column;
        const char* text;
        const char* prompt;
        const char* found;
    };
    const Case cases[] = {
        {3, "сид", "Заказчик", "7"},
        {1, "12", "Номер заказа", "12"},
        {2, "7", "Номер заказа", "7"},  // a date column searches by number
        {4, "дом 12", "Объект", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each search starts again from the first record.
        w->GridModel()->SetCurrentRow(0);
        w->Grid()->setCurrentIndex(w->GridModel()->index(0, c.column));
        prompter.ClearCalls();
        prompter.AnswerInput(c.text);
        // Ctrl+F asks for input once, captioned with the column's search field. Lowercase "сид"
        // finds "Сидоров" and "дом 12" finds "Дом 12", so case is ignored.
        QTest::keyClick(w->Grid(), Qt::Key_F, Qt::ControlModifier);
        ASSERT_EQ(prompter.Calls().size(), 1u);
        EXPECT_EQ(prompter.Calls()[0].text, c.prompt);
        EXPECT_EQ(Current(*w), c.found);
        // The view's current row must follow the record the search found.
        EXPECT_EQ(w->Grid()->currentIndex().row(), w->GridModel()->CurrentRow());
    }
}

TEST_F(OrderListFormTest, TitlesSortOrMarkAndCtrlDelDeletesAtOnce) {
    auto w = Window();
    prompter.AnswerOpenFiles({Save("1", "Яковлев"), Save("2", "Андреев"), Save("3", "Петров")});
    w->Execute(RegisterCommand::RegisterFiles);
    Table& t = w->Controller().Register().Records();
    QHeaderView* titles = w->Grid()->horizontalHeader();

    // Emitting the header signal directly skips mouse geometry and tests only the reaction to the
    // click.
    emit titles->sectionClicked(3);  // Заказчик
    EXPECT_EQ(w->Controller().State().sort, RegisterSort::ByCustomer);
    EXPECT_EQ(w->GridModel()->data(w->GridModel()->index(0, 3), Qt::DisplayRole).toString(), QStringLiteral("Андреев"));
    EXPECT_TRUE(w->findChild<QAction*>(QStringLiteral("SortItem2"))->isChecked());
    emit titles->sectionClicked(5);  // Стоимость: back to the number
    EXPECT_EQ(w->Controller().State().sort, RegisterSort::ByNumber);

    // Column 0's title toggles the marks: all three marked, then none.
    emit titles->sectionClicked(0);  // [...]: all marked, then none
    EXPECT_EQ(t.Marks().size(), 3u);
    emit titles->sectionClicked(0);
    EXPECT_TRUE(t.Marks().empty());

    w->GridModel()->SetCurrentRow(1);
    // Ctrl+Delete removes the current record at once, without an OK/Cancel prompt, and the count
    // drops from 3 to 2.
    QTest::keyClick(w->Grid(), Qt::Key_Delete, Qt::ControlModifier);

    EXPECT_EQ(w->StatusPanels()[0], "Заказов: 2");
    EXPECT_TRUE(prompter.Texts(Kind::OkCancel).empty());
    EXPECT_EQ(w->GridModel()->rowCount(), 2);

    // Ctrl+C copies no cell text into the system clipboard: the grid's own copy is gone.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(w->Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    // Ctrl+click marks one record, Shift+click marks from the current one to the clicked one.
    QWidget* cells = w->Grid()->viewport();
    // Centre of a row's column 1 cell, in viewport coordinates for mouse clicks.
    auto at = [&](int row) { return w->Grid()->visualRect(w->GridModel()->index(row, 1)).center(); };
    w->GridModel()->SetCurrentRow(0);
    // Ctrl+click marks only row 1, and the current record stays at row 0.
    QTest::mouseClick(cells, Qt::LeftButton, Qt::ControlModifier, at(1));
    EXPECT_EQ(t.Marks().size(), 1u);
    EXPECT_EQ(w->GridModel()->CurrentRow(), 0);  // marking moves no cursor
    t.ClearMarks();
    // Shift+click marks the span from current row 0 to clicked row 1, both ends included: two
    // records.
    QTest::mouseClick(cells, Qt::LeftButton, Qt::ShiftModifier, at(1));
    EXPECT_EQ(t.Marks().size(), 2u);
}

// A selection made from the register takes the marked records in marking order, marks released.
TEST_F(OrderListFormTest, MarkedRecordsAreHandedOverInMarkingOrder) {
    auto w = Window();
    const std::vector<std::string> files = {Save("1", "Яковлев"), Save("2", "Андреев"), Save("3", "Петров")};
    prompter.AnswerOpenFiles(files);
    w->Execute(RegisterCommand::RegisterFiles);
    // Marks row 2 (order "3") first, then row 0 (order "1"); the handed-over list keeps that
    // order, not row order.
    ASSERT_TRUE(w->GridModel()->setData(w->GridModel()->index(2, 0), Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(w->GridModel()->setData(w->GridModel()->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(w->MarkedCount(), 2);
    // Taking the marked orders returns number and file pairs and clears every mark, so the count
    // drops to 0 and row 2 shows unchecked.
    const std::vector<MarkedOrder> taken = w->TakeMarkedOrders();
    EXPECT_EQ(taken, (std::vector<MarkedOrder>{{"3", files[2]}, {"1", files[0]}}));
    EXPECT_EQ(w->MarkedCount(), 0);
    EXPECT_EQ(w->GridModel()->data(w->GridModel()->index(2, 0), Qt::CheckStateRole).toInt(), Qt::Unchecked);
}

TEST_F(OrderListFormTest, TheFileReferenceAndTheNoteAreEditsOfTheCurrentRecord) {
    auto w = Window();
    prompter.AnswerOpenFiles({Save("1", "Яковлев"), Save("2", "Андреев")});
    w->Execute(RegisterCommand::RegisterFiles);
    Table& t = w->Controller().Register().Records();
    w->GridModel()->SetCurrentRow(0);
    w->Pages()->setCurrentIndex(1);
    // Typing into the note puts the table into Edit. Post becomes available and Edit does not, as
    // the record is already being edited.
    w->Memo()->insertPlainText(QStringLiteral("звонить после 18"));
    EXPECT_EQ(t.State(), TableState::Edit);
    EXPECT_TRUE(w->CommandEnabled(ChildCommand::NavPost));
    EXPECT_FALSE(w->CommandEnabled(ChildCommand::NavEdit));
    w->RunCommand(ChildCommand::NavPost);
    EXPECT_EQ(t.State(), TableState::Browse);
    EXPECT_EQ(t.AsText("Note"), "звонить после 18");

    w->OrderFileEdit()->selectAll();
    // Cancel throws the typed reference away, and both the table and the edit show the stored
    // "%1.FFO370" again.
    QTest::keyClicks(w->OrderFileEdit(), QStringLiteral("%X.FFO370"));
    w->RunCommand(ChildCommand::NavCancel);
    EXPECT_EQ(t.AsText("OrderFile"), "%1.FFO370");
    EXPECT_EQ(w->OrderFileEdit()->text(), QStringLiteral("%1.FFO370"));

    // Moving to the next record posts a pending edit, and the page shows the next record.
    w->Memo()->moveCursor(QTextCursor::End);
    QTest::keyClicks(w->Memo(), QStringLiteral("!"));
    w->RunCommand(ChildCommand::NavNext);
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("No"))->text(), QStringLiteral("2"));
    EXPECT_TRUE(w->Memo()->toPlainText().isEmpty());
    EXPECT_EQ(t.Lookup("No", {Value("1")}, "Note")->AsText(), "звонить после 18!");
}

}  // namespace
}  // namespace ftf::test
