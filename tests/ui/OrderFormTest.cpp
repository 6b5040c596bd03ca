// The order window offscreen: the position list over the controller (rows, ticks, header clicks,
// the space bar, a dropped row), undo and redo, the scoped shortcuts of two windows, the requests
// run after the command that posted them, and the save question on closing.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMdiArea>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include "../app/OrderWindowFixture.h"
#include "UiFixture.h"
#include "documents/Register.h"
#include "ui/MainForm.h"
#include "ui/OrderForm.h"
#include "ui/OrderListModel.h"

namespace ftf::test {
namespace {

using Kind = PromptCall::Kind;
using Texts = std::vector<std::string>;
using ui::OrderListModel;
using ui::TOrderForm;

// Calls EnsureApplication before the base fixture's SetUp. Every test here then builds real
// widgets and drives them with QTest key and mouse events.
class OrderFormTest : public OrderWindowTest {
protected:
    void SetUp() override {
        EnsureApplication();
        OrderWindowTest::SetUp();
    }
    // A window over an order of four ticked positions numbered 001..004, named D..A.
    std::unique_ptr<TOrderForm> OpenFour(ui::FurnSetDialogFn furn = {}) {
        // The lambda edits the order before it is written and names position i "Изделие" plus the
        // letter 'D' - i. For i = 0..3 that gives D, C, B, A, so names run opposite to the numbers
        // 001..004, and a sort by name must reverse the rows.
        const std::string file =
            WriteOrder(orders / "w.ffo370", "w", {{"VF-UP-01"}, {"VF-UP-01"}, {"VF-UP-01"}, {"VF-UP-01"}},
                       [](TftfOrder& o) {
                           for (int i = 0; i < o.Count(); ++i)
                               o.Positions(i).PosName = "Изделие " + std::string(1, static_cast<char>('D' - i));
                       });
        // A null window only records a failure here and is still returned, so each caller checks
        // it (ASSERT_TRUE) before use.
        auto w = TOrderForm::OpenFile(dm, std::move(furn), file);
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Assumes the view's model is the OrderListModel itself, with no proxy between them; otherwise
    // the cast would be wrong.
    static OrderListModel* Model(TOrderForm& w) { return static_cast<OrderListModel*>(w.PositionList()->model()); }
    // Reads display text through the generic model interface, row by row, so the tests see exactly
    // what the view would draw.
    static Texts Column(TOrderForm& w, int column) {
        Texts out;
        QAbstractItemModel* m = w.PositionList()->model();
        for (int r = 0; r < m->rowCount(); ++r) out.push_back(m->index(r, column).data().toString().toStdString());
        return out;
    }
    // A row counts as ticked only when column 0's check state equals Qt::Checked; any other state
    // reads as false.
    static std::vector<bool> Checks(TOrderForm& w) {
        std::vector<bool> out;
        QAbstractItemModel* m = w.PositionList()->model();
        for (int r = 0; r < m->rowCount(); ++r) out.push_back(m->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked);
        return out;
    }
    // Finds the action by object name among the window's children. A missing name fails the test
    // with the name printed, but null is still returned.
    static QAction* Action(TOrderForm& w, const char* name) {
        auto* a = w.findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // Clicks the middle of the section in header viewport coordinates. sectionViewportPosition
    // accounts for horizontal scrolling, so the click hits the section wherever it is.
    static void ClickHeader(TOrderForm& w, int column) {
        QHeaderView* h = w.PositionList()->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }
    // The window must be exposed and active before key events, because focus and window-scoped
    // shortcuts act only in the active window.
    static void Show(QWidget& w) {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
    }
};

TEST_F(OrderFormTest, TheListShowsTheControllersRowsAndHandsTicksBack) {
    auto w = OpenFour();
    ASSERT_TRUE(w);
    QAbstractItemModel* m = w->PositionList()->model();
    ASSERT_EQ(m->rowCount(), 4);
    ASSERT_EQ(m->columnCount(), 8);
    Texts captions;
    for (int c = 0; c < 8; ++c) captions.push_back(m->headerData(c, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(captions, (Texts{"[..]", "Позиция", "Ширина", "Высота", "Кол-во", "Наименование", "Цена", "Стоимость"}));
    // Each visible cell is compared with the controller's row strings, so the model is shown to
    // pass the controller's text through unchanged.
    const auto& rows = w->Controller().Rows();
    for (int r = 0; r < 4; ++r) {
        const OrderRow& row = rows[static_cast<std::size_t>(r)];
        const Texts shown = {Column(*w, 1)[r], Column(*w, 2)[r], Column(*w, 3)[r], Column(*w, 4)[r],
                             Column(*w, 5)[r], Column(*w, 6)[r], Column(*w, 7)[r]};
        EXPECT_EQ(shown, (Texts{row.posNo, row.width, row.height, row.quantity, row.name, row.price, row.total}));
    }
    EXPECT_EQ(Column(*w, 2)[0], "700");
    EXPECT_EQ(Checks(*w), (std::vector<bool>{true, true, true, true}));
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(w->windowTitle().toStdString(), (orders / "w.ffo370").string());

    // A click in the check box column unticks the row; the position follows.
    EXPECT_TRUE(m->setData(m->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    // Unticking through setData reaches the position's Checked field. It pushes exactly one undo
    // command, which also makes the document unsaved.
    EXPECT_FALSE(w->Controller().Order().Positions(1).Checked);
    EXPECT_EQ(Checks(*w), (std::vector<bool>{true, false, true, true}));
    EXPECT_FALSE(w->IsSavedDocument());
    EXPECT_EQ(w->UndoStack()->count(), 1);
    // Setting the state it already has changes nothing.
    EXPECT_FALSE(m->setData(m->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(w->UndoStack()->count(), 1);

    // The space bar turns over the focused row's tick when it is released.
    Show(*w);
    QTableView* list = w->PositionList();
    list->setFocus();
    list->setCurrentIndex(m->index(2, 1));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(w->Controller().Order().Positions(2).Checked);
    EXPECT_EQ(Checks(*w), (std::vector<bool>{true, false, false, true}));
    // The space bar also moves the controller's focused index to the row it toggled.
    EXPECT_EQ(w->Controller().FocusedIndex(), 2);
}

TEST_F(OrderFormTest, HeaderClicksToggleAllTicksAndSortByNumberOrName) {
    auto w = OpenFour();
    Show(*w);
    // All four start ticked, so the first click on column 0 unticks all and the second ticks all
    // again.
    ClickHeader(*w, 0);
    EXPECT_EQ(Checks(*w), (std::vector<bool>{false, false, false, false}));
    ClickHeader(*w, 0);
    EXPECT_EQ(Checks(*w), (std::vector<bool>{true, true, true, true}));
    // Column 5 sorts by name: A..D ascending puts 004 (named A) first.
    ClickHeader(*w, 5);
    EXPECT_EQ(Column(*w, 1), (Texts{"004", "003", "002", "001"}));
    EXPECT_EQ(Column(*w, 5), (Texts{"Изделие A", "Изделие B", "Изделие C", "Изделие D"}));
    ClickHeader(*w, 1);
    EXPECT_EQ(Column(*w, 1), (Texts{"001", "002", "003", "004"}));
    // Other columns do nothing.
    ClickHeader(*w, 3);
    EXPECT_EQ(Column(*w, 1), (Texts{"001", "002", "003", "004"}));
    // Four commands: two tick toggles and two sorts. The click on column 3 pushed none, and the
    // last one on the stack is the sort by number.
    EXPECT_EQ(w->UndoStack()->count(), 4);
    EXPECT_EQ(w->UndoStack()->undoText().toStdString(), "сортировка по позициям");
}

TEST_F(OrderFormTest, ARowDroppedOntoAnotherMovesItsPositionAndUndoPutsItBack) {
    auto w = OpenFour();
    OrderListModel* m = Model(*w);
    // Drag data for row 0 (position 001), taken from column 1.
    std::unique_ptr<QMimeData> mime(m->mimeData({m->index(0, 1)}));
    ASSERT_TRUE(mime);
    // Row 2 with an invalid parent means a drop between rows. Only a drop onto an existing row's
    // index is accepted.
    EXPECT_FALSE(m->canDropMimeData(mime.get(), Qt::MoveAction, 2, 0, QModelIndex()));  // between rows: no target
    EXPECT_TRUE(m->canDropMimeData(mime.get(), Qt::MoveAction, -1, -1, m->index(3, 1)));
    // Dropping 001 onto row 3 moves it to the end: 001,002,003,004 becomes 002,003,004,001. The
    // controller's focus and the view's current row both follow it to row 3.
    m->dropMimeData(mime.get(), Qt::MoveAction, -1, -1, m->index(3, 1));
    EXPECT_EQ(Column(*w, 1), (Texts{"002", "003", "004", "001"}));
    EXPECT_EQ(w->Controller().FocusedIndex(), 3);
    EXPECT_EQ(w->PositionList()->currentIndex().row(), 3);

    Show(*w);
    w->PositionList()->setFocus();
    // Ctrl+Z goes through the window's shortcut, so the list must have focus.
    QTest::keyClick(w->PositionList(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Column(*w, 1), (Texts{"001", "002", "003", "004"}));
    EXPECT_TRUE(w->IsSavedDocument());  // back where the file was
    QTest::keyClick(w->PositionList(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Column(*w, 1), (Texts{"002", "003", "004", "001"}));
    EXPECT_FALSE(w->IsSavedDocument());
    // The undo action's caption is the menu text followed by the last command's text, with &
    // marking the accelerator.
    EXPECT_EQ(Action(*w, "UndoItem")->text().toStdString(), "О&тменить перемещение позиции");
}

TEST_F(OrderFormTest, SavingMarksTheCleanStateOfTheUndoList) {
    auto w = OpenFour();
    Show(*w);
    QAbstractItemModel* m = w->PositionList()->model();
    m->setData(m->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    // Saving marks the undo stack clean. Undoing past that point reads as unsaved, and redoing
    // back reads as saved again.
    ASSERT_TRUE(w->SaveDocument());
    EXPECT_TRUE(w->IsSavedDocument());
    EXPECT_TRUE(w->UndoStack()->isClean());
    w->UndoStack()->undo();
    EXPECT_FALSE(w->IsSavedDocument());
    EXPECT_TRUE(w->Controller().Order().Positions(0).Checked);
    w->UndoStack()->redo();
    EXPECT_TRUE(w->IsSavedDocument());
    // The file holds what was saved, whatever was undone after.
    w->UndoStack()->undo();
    TftfOrder onDisk;
    bool converted = false;
    ASSERT_TRUE(onDisk.LoadFromFile((orders / "w.ffo370").string(), converted));
    EXPECT_FALSE(onDisk.Positions(0).Checked);
}

// Archived and deleted orders are renamed to ".ffo" by the register: such a file is an order
// like any other and opens in an order window.
TEST_F(OrderFormTest, AnOrderTheRegisterMovedToFfoOpens) {
    // The stem holds an extra dot, and the target name below shows it becomes an underscore with
    // the extension ".ffo".
    const std::string file = WriteOrder(orders / "a.b.ffo370", "77", {{"VF-UP-01"}, {"VF-UP-01"}});
    const std::string archive = (root.Path() / "Archive").string();
    std::filesystem::create_directories(archive);
    const std::string moved = RegisterMoveTarget(file, archive);
    ASSERT_EQ(std::filesystem::path(moved).filename(), "a_b.ffo");
    // The test moves the file itself. std::filesystem::rename throws if the file is no longer at
    // its old path.
    std::filesystem::rename(file, moved);
    auto w = TOrderForm::OpenFile(dm, {}, moved);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Controller().Order().OrderNo, "77");
    EXPECT_EQ(w->PositionList()->model()->rowCount(), 2);
}

// Two order windows share one MDI area, so a shortcut not scoped to its window could fire in both.
TEST_F(OrderFormTest, ShortcutsAnswerOnlyInTheWindowThatHasTheFocus) {
    QMdiArea area;
    area.resize(900, 700);
    auto a = OpenFour();
    const std::string second =
        WriteOrder(orders / "v.ffo370", "v", {{"VF-UP-01"}, {"VF-UP-01"}, {"VF-UP-01"}});
    auto b = TOrderForm::OpenFile(dm, {}, second);
    ASSERT_TRUE(a && b);
    TOrderForm* wa = a.get();
    TOrderForm* wb = b.get();
    // The area takes ownership of both windows. wa and wb stay valid only as long as the area
    // does.
    area.addSubWindow(a.release());
    area.addSubWindow(b.release());
    Show(area);
    // Every action with a shortcut must use WidgetWithChildrenShortcut, so a key reaches only the
    // window holding the focus.
    for (TOrderForm* w : {wa, wb})
        for (QAction* act : w->actions())
            if (!act->shortcut().isEmpty()) {
                EXPECT_EQ(act->shortcutContext(), Qt::WidgetWithChildrenShortcut) << act->objectName().toStdString();
            }
    // Qt reports a key two actions claim at once as an ambiguous overload, and runs neither.
    static std::vector<std::string> warnings;
    warnings.clear();
    // The handler collects every Qt message until the previous one is restored at the end of the
    // test.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        warnings.push_back(m.toStdString());
    });

    area.setActiveSubWindow(area.subWindowList().at(0));
    wa->PositionList()->setFocus();
    QTest::keyClick(wa->PositionList(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(wa->Controller().SelectedRows(), (std::vector<int>{0, 1, 2, 3}));
    // Ctrl+A in window a leaves window b's selection at its first row.
    EXPECT_EQ(wb->Controller().SelectedRows(), std::vector<int>{0});

    area.setActiveSubWindow(area.subWindowList().at(1));
    wb->PositionList()->setFocus();
    wb->PositionList()->setCurrentIndex(wb->PositionList()->model()->index(1, 1));
    prompter.AnswerOk(true);
    // Ctrl+Delete asks for confirmation (answered OK) and removes row 1 from b only, so b goes
    // from 3 positions to 2 and a keeps 4.
    QTest::keyClick(wb->PositionList(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(prompter.Texts(Kind::OkCancel), Texts{"Удалить позицию?"});
    EXPECT_EQ(wb->Controller().Order().Count(), 2);
    EXPECT_EQ(wa->Controller().Order().Count(), 4);
    // Insert needs the fittings set dialog, which this window was not given: nothing happens.
    QTest::keyClick(wb->PositionList(), Qt::Key_Insert);
    EXPECT_EQ(wb->Controller().Order().Count(), 2);
    // Without a fittings set dialog, Add is reported disabled.
    EXPECT_FALSE(wb->CommandEnabled(ChildCommand::Add));
    EXPECT_FALSE(wb->CommandEnabled(ChildCommand::Print));
    qInstallMessageHandler(previous);
    // "mbiguous" matches the message whether it starts with a capital or not.
    for (const std::string& m : warnings) EXPECT_EQ(m.find("mbiguous"), std::string::npos) << m;
}

TEST_F(OrderFormTest, EnterAndDoubleClickEditThePositionThroughTheFittingsSetDialog) {
    std::vector<int> edited;
    auto w = OpenFour([&edited](TftfConstruction& p) {
        edited.push_back(p.Quantity);
        p.Quantity = 5;
        return true;
    });
    EXPECT_TRUE(w->CommandEnabled(ChildCommand::Add));
    Show(*w);
    QTableView* list = w->PositionList();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(1, 1));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(edited.size(), 1u);
    EXPECT_EQ(w->Controller().Order().Positions(1).Quantity, 5);
    const QRect cell = list->visualRect(list->model()->index(2, 5));
    // A plain click first makes row 2 current, so the double click that follows edits that row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(edited.size(), 2u);
    EXPECT_EQ(w->Controller().Order().Positions(2).Quantity, 5);
    EXPECT_EQ(w->UndoStack()->undoText().toStdString(), "изменение позиции");
    w->UndoStack()->undo();
    // Undo restores the quantity the position had before the dialog changed it.
    EXPECT_EQ(w->Controller().Order().Positions(2).Quantity, 2);
}

TEST_F(OrderFormTest, ARequestRunsOnlyAfterTheCommandThatPostedItHasReturned) {
    // A new order without a number: "Сохранить" refuses it and posts the properties dialog (1424).
    setup->AutoReg = false;
    // A real main window is needed, because the posted request is handled through its event
    // processing.
    ui::TMainForm main(nullptr);
    Show(main);
    // Ownership of the raw pointer passes to the main window through AddChild.
    auto* w = new TOrderForm(dm, {});
    main.AddChild(std::unique_ptr<ui::DocumentWindow>(w));
    std::vector<std::string> order;
    bool dialogSeen = false;
    // The dialog is closed by the event loop as soon as it shows.
    QTimer poll;
    // A timer fires only while an event loop runs, so no dialog can be seen while SaveDocument is
    // still on the stack.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogSeen = true;
            order.push_back("dialog " + d->windowTitle().toStdString());
            d->reject();
        }
    });
    poll.start(10);
    // SaveDocument fails, shows the error and only queues the properties request, without opening
    // it.
    EXPECT_FALSE(w->SaveDocument());
    order.push_back("save returned");
    EXPECT_EQ(prompter.Texts(Kind::Error), Texts{"Не указан номер заказа!"});
    EXPECT_FALSE(dialogSeen);
    EXPECT_TRUE(w->HasPendingRequests());
    // QTRY_VERIFY spins the event loop, which lets the queued request open the dialog, and then
    // the poll rejects it.
    QTRY_VERIFY(dialogSeen);
    poll.stop();
    // The order proves the dialog ran only after SaveDocument had returned.
    EXPECT_EQ(order, (Texts{"save returned", "dialog Заказ"}));
    EXPECT_FALSE(w->HasPendingRequests());
}

TEST_F(OrderFormTest, ClosingAsksToSaveAnUnsavedOrder) {
    auto w = OpenFour();
    Show(*w);
    QAbstractItemModel* m = w->PositionList()->model();
    m->setData(m->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    // Cancel to the save question refuses the close and leaves the window open.
    prompter.AnswerYesNoCancel(YesNoCancel::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    prompter.AnswerYesNoCancel(YesNoCancel::No);
    // No closes without saving. Both close attempts asked the same question, once each.
    EXPECT_TRUE(w->close());
    EXPECT_EQ(prompter.Texts(Kind::YesNoCancel), (Texts{"Сохранить заказ?", "Сохранить заказ?"}));
}

}  // namespace
}  // namespace ftf::test
