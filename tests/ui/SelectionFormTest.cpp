// The selection window offscreen: its list over the controller (ticks by click and space bar,
// header clicks, a dropped row), the requisites dialog's focus, tab order and refusal of an empty
// number, the chain "new selection from the register → requisites → the marked orders added"
// through the main window's event loop, and the save question on closing.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <utility>

#include "../app/SelectionFixtures.h"
#include "UiFixture.h"
#include "app/SelectionProperties.h"
#include "documents/Selection.h"
#include "ui/MainForm.h"
#include "ui/SelPropDlg.h"
#include "ui/SelectionForm.h"

namespace ftf::test {
namespace {

using Kind = PromptCall::Kind;
using Texts = std::vector<std::string>;
using ui::TOrderSelectionForm;

class SelectionFormTest : public SelectionWindowTest {
protected:
    SelectionFormTest() { EnsureApplication(); }
    SelectionFolders Folders() const { return {ordersDir, selectionDir}; }

    // A window holding the three positions of two orders: З-2/1 "Балкон", З-1/1 "Окно", З-1/2 "Дверь".
    std::unique_ptr<TOrderSelectionForm> Three() {
        auto w = std::make_unique<TOrderSelectionForm>(dm, Folders());
        w->Controller().AddOrderFile(PutOrder("b.ffo370", "З-2", {Pos("1", "Балкон", 1, 700, 2000)}));
        w->Controller().AddOrderFile(
            PutOrder("a.ffo370", "З-1", {Pos("1", "Окно", 2, 1000, 1400), Pos("2", "Дверь", 1, 900, 2000)}));
        w->HandlePendingRequests();  // redraws
        return w;
    }
    static Texts Column(TOrderSelectionForm& w, int column) {
        Texts out;
        QAbstractItemModel* m = w.List()->model();
        for (int r = 0; r < m->rowCount(); ++r) out.push_back(m->index(r, column).data().toString().toStdString());
        return out;
    }
    static std::vector<bool> Ticks(TOrderSelectionForm& w) {
        std::vector<bool> out;
        for (int i = 0; i < w.Controller().Selection().Count(); ++i) out.push_back(w.Controller().Selection().Items(i).Checked);
        return out;
    }
    static void ClickHeader(TOrderSelectionForm& w, int column) {
        QHeaderView* h = w.List()->horizontalHeader();
        const QPoint p(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }
    static void Show(QWidget& w) {
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
    }
};

TEST_F(SelectionFormTest, TicksHeaderClicksAndDropsReachTheSelection) {
    auto w = Three();
    Show(*w);
    QAbstractItemModel* m = w->List()->model();
    ASSERT_EQ(m->rowCount(), 3);
    Texts captions;
    for (int c = 0; c < 8; ++c) captions.push_back(m->headerData(c, Qt::Horizontal).toString().toStdString());
    EXPECT_EQ(captions, (Texts{"[..]", "Заказ", "Позиция", "Ширина", "Высота", "Кол-во", "Наименование", "Файл"}));
    EXPECT_EQ(Column(*w, 6), (Texts{"Балкон", "Окно", "Дверь"}));
    EXPECT_EQ(Column(*w, 7), (Texts{"%B.FFO370", "%A.FFO370", "%A.FFO370"}));

    // A click in the check box column stores the tick in the entry.
    EXPECT_TRUE(m->setData(m->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(Ticks(*w), (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(w->IsSavedDocument());

    // Releasing the space bar turns over the focused row's tick.
    QTableView* list = w->List();
    list->setFocus();
    list->setCurrentIndex(m->index(2, 1));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(Ticks(*w), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(m->index(2, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);

    // Column 0 toggles all by the first row's opposite; columns 1 and 6 sort; 3 does nothing.
    ClickHeader(*w, 0);
    EXPECT_EQ(Ticks(*w), (std::vector<bool>{false, false, false}));
    ClickHeader(*w, 1);
    EXPECT_EQ(Column(*w, 1), (Texts{"З-1", "З-1", "З-2"}));
    EXPECT_EQ(Column(*w, 3), (Texts{"1000,0", "900,0", "700,0"}));
    ClickHeader(*w, 6);
    EXPECT_EQ(Column(*w, 6), (Texts{"Балкон", "Дверь", "Окно"}));
    ClickHeader(*w, 3);
    EXPECT_EQ(Column(*w, 6), (Texts{"Балкон", "Дверь", "Окно"}));

    // A row dropped on another takes its place.
    QMimeData* drag = m->mimeData({m->index(0, 1)});
    ASSERT_NE(drag, nullptr);
    EXPECT_FALSE(m->canDropMimeData(drag, Qt::MoveAction, -1, -1, QModelIndex()));
    m->dropMimeData(drag, Qt::MoveAction, -1, -1, m->index(2, 1));
    delete drag;
    EXPECT_EQ(Column(*w, 6), (Texts{"Дверь", "Окно", "Балкон"}));
    EXPECT_EQ(w->Controller().Selection().Items(2).PosName, "Балкон");
    EXPECT_EQ(list->currentIndex().row(), 2);
}

TEST_F(SelectionFormTest, TheRequisitesDialogOpensInTheNumberAndRefusesOkWithoutOne) {
    TftfOrderSelection selection;
    selection.SelName = "Неделя";
    SelectionPropModel model(dm, selection, setup.get());
    ui::TSelectionPropDlg d(model);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QApplication::setActiveWindow(&d);
    EXPECT_EQ(QApplication::focusWidget(), d.NumberEdit());
    EXPECT_TRUE(d.OkButton()->isDefault());
    // Tab walks the first page in reading order.
    Texts chain{"SelectionNoEdit"};
    while (chain.size() < 5) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* f = QApplication::focusWidget();
        // The date edit's own line edit stands for it; Tab walks its day, month and year first.
        if (f && f->parentWidget() == d.DateEdit()) f = d.DateEdit();
        const std::string name = f ? f->objectName().toStdString() : "";
        if (name != chain.back()) chain.push_back(name);
    }
    EXPECT_EQ(chain, (Texts{"SelectionNoEdit", "RegDateEdit", "NameEdit", "NDSTaxEdit", "RoundModeCombo"}));
    EXPECT_EQ(d.NameEdit()->text().toStdString(), "Неделя");
    EXPECT_EQ(d.RateList()->rowCount(), model.RateCount());

    // OK with an empty number: the warning, and the dialog stays with the focus in the number.
    QTest::keyClick(d.NumberEdit(), Qt::Key_Return);
    EXPECT_EQ(prompter.Texts(Kind::Warning), Texts{"Не указан номер выборки!"});
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(model.Accepted());

    QTest::keyClicks(d.NumberEdit(), QStringLiteral(" B-7 "));
    d.NDSTaxEdit()->setText(QStringLiteral("123456"));
    d.NDSTaxEdit()->setModified(true);
    QTest::keyClick(d.NumberEdit(), Qt::Key_Return);
    EXPECT_EQ(prompter.Texts(Kind::Warning).back(), ui::kSelectionNDSTaxRefused);
    EXPECT_TRUE(d.isVisible());
    d.NDSTaxEdit()->setText(QStringLiteral("10,5"));
    d.NDSTaxEdit()->setModified(true);
    QTest::keyClick(d.NumberEdit(), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    ASSERT_TRUE(model.Accepted());
    model.ApplyTo(selection);
    EXPECT_EQ(selection.SelectionNo, "B-7");
    EXPECT_FLOAT_EQ(selection.NDSTax, 10.5f);
}

// The register window as the main window sees it: its marked records, handed over once.
class RegisterStub final : public ui::DocumentWindow {
public:
    explicit RegisterStub(std::vector<MarkedOrder> marks) : marks_(std::move(marks)) {}
    ChildKind Kind() const override { return ChildKind::Register; }
    int MarkedCount() const override { return static_cast<int>(marks_.size()); }
    std::vector<MarkedOrder> TakeMarkedOrders() override { return std::exchange(marks_, {}); }

private:
    std::vector<MarkedOrder> marks_;
};

// "Выборка" with the register current: after the question the window is made with the marked
// orders, its requisites dialog opens from the event loop, and only when that has ended are the
// orders added (one missing file reported). The register closes before that: its list was copied.
TEST_F(SelectionFormTest, ASelectionFromTheRegisterAddsTheMarkedOrdersAfterItsRequisites) {
    const std::string f1 = PutOrder("one.ffo370", "1", {Pos("1", "Окно", 1, 1000, 1000), Pos("2", "Окно", 1, 600, 600)});
    const std::string f3 = PutOrder("three.ffo370", "3", {Pos("1", "Балкон", 1, 700, 2000)});
    const std::string missing = ordersDir + "/two.ffo370";

    ui::TMainForm main(nullptr);
    main.SetChildFactory(ChildKind::Selection, [this](const std::string&) -> std::unique_ptr<ui::DocumentWindow> {
        return std::make_unique<TOrderSelectionForm>(dm, Folders());
    });
    Show(main);
    auto* reg = new RegisterStub({{"3", f3}, {"2", missing}, {"1", f1}});
    main.AddChild(std::unique_ptr<ui::DocumentWindow>(reg));
    Texts seen;
    std::size_t entriesWhileDialog = 99;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<ui::TSelectionPropDlg*>(QApplication::activeModalWidget());
        if (!d) return;
        seen.push_back(d->windowTitle().toStdString());
        auto* w = qobject_cast<TOrderSelectionForm*>(main.CurrentChild());
        entriesWhileDialog = w ? static_cast<std::size_t>(w->Controller().Selection().Count()) : 99;
        delete reg->parentWidget();  // the register window closes meanwhile
        reg = nullptr;
        QTest::keyClicks(d->NumberEdit(), QStringLiteral("R-1"));
        d->accept();
    });
    poll.start(10);
    prompter.AnswerOk(true);
    main.Controller().NewSelection();
    EXPECT_EQ(prompter.Texts(Kind::OkCancel), Texts{"Создать выборку на основании выделенных заказов?"});
    auto* w = qobject_cast<TOrderSelectionForm*>(main.CurrentChild());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Controller().Selection().Count(), 0);
    QTRY_COMPARE(w->Controller().Selection().Count(), 3);
    poll.stop();
    EXPECT_EQ(seen, Texts{"Выборка"});
    EXPECT_EQ(reg, nullptr);
    EXPECT_EQ(entriesWhileDialog, 0u);
    EXPECT_EQ(Column(*w, 1), (Texts{"3", "1", "1"}));
    EXPECT_EQ(prompter.Texts(Kind::Error), Texts{"Невозможно найти файл заказа № 2!\r\nФайл: " + missing + "."});
    EXPECT_EQ(w->Controller().Selection().SelectionNo, "R-1");
    EXPECT_FALSE(w->HasPendingRequests());
    // The selection's status panels reach the main window.
    EXPECT_EQ(w->StatusPanels()[0], "R-1");
    prompter.AnswerYesNoCancel(YesNoCancel::No);
}

TEST_F(SelectionFormTest, ClosingAsksToSaveAnUnsavedSelection) {
    auto w = Three();
    Show(*w);
    prompter.AnswerYesNoCancel(YesNoCancel::Cancel);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    prompter.AnswerYesNoCancel(YesNoCancel::No);
    EXPECT_TRUE(w->close());
    EXPECT_EQ(prompter.Texts(Kind::YesNoCancel), (Texts{"Сохранить выборку?", "Сохранить выборку?"}));
}

}  // namespace
}  // namespace ftf::test
