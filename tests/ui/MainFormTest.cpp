// The main window offscreen: its menus and shortcuts, the bands per current child, dispatch to
// the current child while a modal box has the focus, posted requests, status panels, closing.

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusTipEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <memory>

#include "UiFixture.h"
#include "common/Error.h"
#include "common/ScriptedPrompter.h"
#include "settings/AppPaths.h"
#include "settings/Setup.h"
#include "ui/MainForm.h"

namespace ftf {
namespace {

using test::FakeChild;
using Cmd = ChildCommand;

// Each test gets a fresh, shown main window with setup installed as the current setup. TearDown
// destroys the window before uninstalling setup, so the window never outlives it. log collects
// FakeChild events in order, and made numbers the children the factory creates.
class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureApplication();
        SetCurrentSetup(&setup);
        main = std::make_unique<ui::TMainForm>(nullptr);
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    }
    void TearDown() override {
        main.reset();
        SetCurrentSetup(nullptr);
    }

    // Adds a FakeChild that writes to log and returns a raw pointer to it. The main form takes
    // ownership, so the pointer is used only while the child is open.
    FakeChild* Add(ChildKind kind, const std::string& name) {
        auto child = std::make_unique<FakeChild>(kind, name, log);
        FakeChild* raw = child.get();
        main->AddChild(std::move(child));
        return raw;
    }
    // Registers a factory for the kind. It logs "make " plus the requested file name, which is
    // empty for a new document, and creates children named new1, new2 and so on, with Requisites
    // and Add enabled.
    void UseFactory(ChildKind kind) {
        main->SetChildFactory(kind, [this, kind](const std::string& file) {
            log.push_back("make " + file);
            auto child = std::make_unique<FakeChild>(kind, "new" + std::to_string(++made), log);
            child->enabled = {Cmd::Requisites, Cmd::Add};
            return child;
        });
    }
    // EXPECT_NE rather than ASSERT, so a missing name fails the test but still returns null.
    // Callers that dereference the result must check it first.
    QAction* Action(const char* name) const {
        auto* a = main->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    // isVisibleTo(main) asks whether the band is shown relative to the main window itself.
    bool BandShown(const char* name) const {
        return main->findChild<QToolBar*>(QString::fromLatin1(name))->isVisibleTo(main.get());
    }
    QString Panel(int i) const { return main->findChild<QLabel*>(QStringLiteral("Panel%1").arg(i))->text(); }

    TftfSetup setup;
    ScriptedPrompter prompter;
    ScopedPrompter guard{prompter};
    std::vector<std::string> log;
    int made = 0;
    std::unique_ptr<ui::TMainForm> main;
};

TEST_F(MainFormTest, MenusCarryTheirCaptionsAndShortcuts) {
    struct Case {
        const char* name;
        const char* text;
        QKeySequence shortcut;
    };
    // & marks each mnemonic, and an empty QKeySequence means no shortcut. Captions are compared
    // exactly, including the trailing space of SaveBtn.
    const Case cases[] = {
        {"RegisterItem", "&Реестр заказов...", {}},
        {"NewItem", "&Новый", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"NewOrderItem", "&Заказ", {}},
        {"NewSelectionItem", "&Выборка", {}},
        {"OpenItem", "&Открыть...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"SaveItem", "Со&хранить", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"SaveAsItem", "&Сохранить как...", {}},
        {"SaveAllItem", "&Сохранить все", {}},
        {"PrintItem", "Пе&чать...", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"CloseItem", "&Закрыть", {}},
        {"CloseAllItem", "З&акрыть все", {}},
        {"ExitItem", "&Выход", QKeySequence(Qt::ALT | Qt::Key_X)},
        {"CascadeItem", "&Каскад", {}},
        {"TileItem", "&Мозайка", {}},
        {"ArrangeItem", "&Сортировать иконки", {}},
        {"MinimizeAllItem", "Ми&нимизировать все", {}},
        {"DebugItem", "&Режим отладки", {}},
        {"SaveBtn", "Сохранить ", {}},
        {"PrintBtn", "Печать", {}},
        {"RequisitesBtn", "Реквизиты", {}},
        {"ArchiveBtn", "В архив", {}},
        {"NavFirst", "Первая", {}},
        {"NavRefresh", "Обновить данные", {}},
    };
    for (const Case& c : cases) {
        const QAction* a = Action(c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text().toStdString(), c.text) << c.name;
        EXPECT_EQ(a->shortcut(), c.shortcut) << c.name;
    }
    // Only the prefix of the currency item is checked: rfind from position 0 returns 0 just when
    // the text starts with it.
    const std::string currency = Action("CurrencyItem")->text().toStdString();
    EXPECT_EQ(currency.rfind("&Курсы валют на ", 0), 0u) << currency;
    EXPECT_TRUE(Action("DebugItem")->isCheckable());
}

TEST_F(MainFormTest, EveryMenuItemHasAMnemonicAndNoShortcutIsTakenTwice) {
    std::vector<QKeySequence> shortcuts;
    // Walks each menu and submenu recursively, skipping separators. Every item must carry a
    // mnemonic, and each non-empty shortcut is collected.
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->isSeparator()) continue;
            EXPECT_NE(a->text().indexOf(QLatin1Char('&')), -1) << a->text().toStdString();
            if (!a->shortcut().isEmpty()) shortcuts.push_back(a->shortcut());
            if (a->menu()) walk(a->menu());
        }
    };
    for (QAction* top : main->menuBar()->actions()) {
        EXPECT_NE(top->text().indexOf(QLatin1Char('&')), -1) << top->text().toStdString();
        walk(top->menu());
    }
    // After sorting, adjacent_find returns end only if no two neighbours are equal, so no shortcut
    // is used twice. The count then pins the set at five.
    std::sort(shortcuts.begin(), shortcuts.end());
    EXPECT_EQ(std::adjacent_find(shortcuts.begin(), shortcuts.end()), shortcuts.end());
    EXPECT_EQ(shortcuts.size(), 5u);  // Ctrl+N, Ctrl+O, Ctrl+S, Ctrl+P, Alt+X
}

TEST_F(MainFormTest, BandsFollowTheKindOfTheCurrentChild) {
    EXPECT_TRUE(BandShown("MainToolBar"));
    EXPECT_FALSE(BandShown("OrderToolBar"));
    EXPECT_FALSE(BandShown("OrderLstToolBar"));
    EXPECT_FALSE(Action("SaveItem")->isEnabled());
    struct Case {
        ChildKind kind;
        bool band1, band2;
    };
    // Order and Selection children show the order band, and a Register child shows the order-list
    // band. Each child added becomes current, so the bands follow the last one added.
    const Case cases[] = {
        {ChildKind::Order, true, false},
        {ChildKind::Register, false, true},
        {ChildKind::Selection, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        Add(c.kind, "child" + std::to_string(++n));
        EXPECT_TRUE(BandShown("MainToolBar"));
        EXPECT_EQ(BandShown("OrderToolBar"), c.band1) << n;
        EXPECT_EQ(BandShown("OrderLstToolBar"), c.band2) << n;
    }
    // Once all children are closed and pending events have run, there is no current child and both
    // bands are hidden again.
    main->Controller().CloseAll();
    QCoreApplication::processEvents();
    EXPECT_FALSE(BandShown("OrderToolBar"));
    EXPECT_FALSE(BandShown("OrderLstToolBar"));
}

TEST_F(MainFormTest, CommandsGoToTheCurrentChildWhileAModalBoxHasTheFocus) {
    FakeChild* a = Add(ChildKind::Order, "A");
    FakeChild* b = Add(ChildKind::Order, "B");
    // Both children enable only Add. UpdateMenuItems refreshes the actions from B, the current
    // child because it was added last. The log is cleared so that only the modal phase counts.
    a->enabled = b->enabled = {Cmd::Add};
    main->UpdateMenuItems();
    ASSERT_EQ(main->CurrentChild(), b);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    log.clear();

    bool checked = false;
    // The zero timer fires inside box.exec's event loop, once the message box is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(QTest::qWaitForWindowActive(box));
        // What a desktop does as the focus leaves the main window (the offscreen platform leaves
        // it out): the main window is deactivated and no sub-window is active any more.
        QApplication::setActiveWindow(box);
        // With no active sub-window, B must still be current, its band must stay, and AddBtn must
        // reach it.
        main->MdiArea()->setActiveSubWindow(nullptr);
        EXPECT_EQ(main->MdiArea()->activeSubWindow(), nullptr);
        EXPECT_EQ(main->CurrentChild(), b);
        EXPECT_TRUE(BandShown("OrderToolBar"));
        Action("AddBtn")->trigger();
        checked = true;
        box->accept();
    });
    QMessageBox box(QMessageBox::Information, QStringLiteral("Окно"), QStringLiteral("модальное"), QMessageBox::Ok,
                    main.get());
    box.exec();
    EXPECT_TRUE(checked);
    // The single entry "B run 1" shows that the command reached B and that no child was activated
    // in between.
    EXPECT_EQ(log, (std::vector<std::string>{"B run 1"}));  // no re-activation, no flip to A
    EXPECT_TRUE(BandShown("OrderToolBar"));
}

// Ctrl+N calls the factory with an empty file name and activates the new child at once. The
// requisites command, logged as run 0, waits until the posted event is processed, after the key
// handler has returned.
TEST_F(MainFormTest, ANewDocumentOpensItsRequisitesOnceTheCommandHasReturned) {
    UseFactory(ChildKind::Order);
    QTest::keyClick(main.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(log, (std::vector<std::string>{"make ", "new1 activated"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"make ", "new1 activated", "new1 run 0"}));
    EXPECT_TRUE(BandShown("OrderToolBar"));
}

// New and Open stay disabled until a factory exists for their kind. An Order factory enables New
// order and Open, but not New selection.
TEST_F(MainFormTest, WithoutAFactoryAKindIsNotOffered) {
    EXPECT_FALSE(Action("NewOrderItem")->isEnabled());
    EXPECT_FALSE(Action("OpenItem")->isEnabled());
    EXPECT_FALSE(Action("RegisterBtn")->isEnabled());
    UseFactory(ChildKind::Order);
    EXPECT_TRUE(Action("NewOrderItem")->isEnabled());
    EXPECT_TRUE(Action("OpenItem")->isEnabled());
    EXPECT_FALSE(Action("NewSelectionItem")->isEnabled());
    EXPECT_FALSE(Action("PrintBtn")->isEnabled());  // no reports yet
}

// onRun sets pending during the command. The main form acts on it only after the command has
// returned, and it is logged as "A requests 1" once events run.
TEST_F(MainFormTest, AChildsPostedRequestsRunAfterTheCommandAndNotForAClosedChild) {
    FakeChild* a = Add(ChildKind::Order, "A");
    a->enabled = {Cmd::Requisites};
    a->onRun = [a](Cmd) { a->pending = 1; };
    main->UpdateMenuItems();
    log.clear();
    Action("RequisitesBtn")->trigger();
    EXPECT_EQ(log, (std::vector<std::string>{"A run 0"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"A run 0", "A requests 1"}));

    log.clear();
    // Here the child is closed before events run, so its posted request is dropped and only "A
    // closes" follows the run.
    Action("RequisitesBtn")->trigger();
    main->Controller().CloseCurrent();
    QCoreApplication::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"A run 0", "A closes"}));
}

TEST_F(MainFormTest, AFailingCommandIsShownAndTheProgramGoesOn) {
    FakeChild* a = Add(ChildKind::Order, "A");
    a->enabled = {Cmd::Edit};
    // An FtfError thrown by the command is shown with its message as an error box through the
    // prompter, and the main window stays up.
    a->onRun = [](Cmd) { throw FtfError("Сбой расчёта"); };
    main->UpdateMenuItems();
    Action("EditBtn")->trigger();
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::Error), std::vector<std::string>{"Сбой расчёта"});
    EXPECT_TRUE(main->isVisible());
}

TEST_F(MainFormTest, StatusPanelsShowTheCurrentChildAndHintsTakeTheFirst) {
    FakeChild* a = Add(ChildKind::Order, "A");
    a->panels = {"1001", "Иванов", "Дача", ""};
    main->UpdateMenuItems();
    EXPECT_EQ(Panel(0), QStringLiteral("1001"));
    EXPECT_EQ(Panel(2), QStringLiteral("Дача"));
    // A status tip replaces panel 0 only, and panel 1 keeps the child's text. An empty tip gives
    // panel 0 back to the child's own text.
    QStatusTipEvent tip(QStringLiteral("Первая"));
    QCoreApplication::sendEvent(main.get(), &tip);
    EXPECT_EQ(Panel(0), QStringLiteral("Первая"));
    EXPECT_EQ(Panel(1), QStringLiteral("Иванов"));
    QStatusTipEvent none{QString()};
    QCoreApplication::sendEvent(main.get(), &none);
    EXPECT_EQ(Panel(0), QStringLiteral("1001"));
    // Closing the only child empties the panels, while the label widths stay fixed at 290, 135,
    // 135 and 50.
    main->Controller().CloseCurrent();
    EXPECT_EQ(Panel(2), QString());
    const int widths[] = {290, 135, 135, 50};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(main->findChild<QLabel*>(QStringLiteral("Panel%1").arg(i))->width(), widths[i]);
}

TEST_F(MainFormTest, AChildThatRefusesToCloseKeepsTheProgramOpen) {
    FakeChild* a = Add(ChildKind::Order, "A");
    FakeChild* b = Add(ChildKind::Order, "B");
    // A refuses to close and B is unsaved. close() reaches B first, which closes, then A, which
    // refuses, so the window stays open. Activation entries are removed because only the closing
    // order is checked. Once A allows it, close succeeds.
    a->refuseClose = true;
    b->saved = false;
    log.clear();
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    std::erase_if(log, [](const std::string& s) { return s.ends_with("activated"); });
    EXPECT_EQ(log, (std::vector<std::string>{"B closes", "A refuses"}));
    a->refuseClose = false;
    EXPECT_TRUE(main->close());
}

TEST_F(MainFormTest, TheWindowMenuListsTheChildren) {
    Add(ChildKind::Order, "1001.ffo370");
    Add(ChildKind::Register, "Реестр");
    QMenu* menu = main->findChild<QMenu*>(QStringLiteral("WindowMenu"));
    // aboutToShow is emitted twice, and both times the list must hold exactly the two children.
    // They are numbered &1 and &2 in the order added, and the current one, the Register added
    // last, is checked.
    for (int round = 0; round < 2; ++round) {  // rebuilt, not appended, on every opening
        emit menu->aboutToShow();
        QStringList texts;
        QAction* checked = nullptr;
        bool list = false;
        for (QAction* a : menu->actions()) {
            if (list) {
                texts << a->text();
                if (a->isChecked()) checked = a;
            }
            // list is set after the check, so the first separator itself is left out and only the
            // actions after it are collected.
            if (a->isSeparator()) list = true;
        }
        EXPECT_EQ(texts, (QStringList{QStringLiteral("&1 1001.ffo370"), QStringLiteral("&2 Реестр")}));
        ASSERT_NE(checked, nullptr);
        EXPECT_EQ(checked->text(), QStringLiteral("&2 Реестр"));
    }
}

TEST_F(MainFormTest, ANewChildOpensWhollyInsideTheDocumentArea) {
    // The pending events are processed so the viewport has its final size before room is read.
    main->resize(900, 700);
    QApplication::processEvents();
    auto* area = main->findChild<QMdiArea*>();
    ASSERT_NE(area, nullptr);
    const QSize room = area->viewport()->size();
    // Four children, each two thirds of the viewport in width and height, are added. Every
    // sub-window must then lie wholly inside the viewport, so stacking must not push later windows
    // past its edge.
    for (int i = 0; i < 4; ++i) {
        auto child = std::make_unique<FakeChild>(ChildKind::Order, "c" + std::to_string(i), log);
        child->resize(room.width() * 2 / 3, room.height() * 2 / 3);
        main->AddChild(std::move(child));
    }
    const QRect inside(QPoint(0, 0), room);
    for (QMdiSubWindow* sub : area->subWindowList()) {
        const QRect g = sub->geometry();
        EXPECT_TRUE(inside.contains(g)) << g.x() << "," << g.y() << " " << g.width() << "x" << g.height();
    }
}

TEST_F(MainFormTest, TheCurrentChildsMenuJoinsTheMenuBarAfterFile) {
    auto titles = [this] {
        QStringList t;
        for (QAction* a : main->menuBar()->actions()) t << a->text();
        return t;
    };
    const QStringList own{QStringLiteral("&Файл"), QStringLiteral("&Установки"), QStringLiteral("&Окно"),
                          QStringLiteral("&Помощь")};
    EXPECT_EQ(titles(), own);
    FakeChild* a = Add(ChildKind::Order, "A");
    // The menu is parented to the child, so it is destroyed with it.
    a->menu = new QMenu(QStringLiteral("&Заказ"), a);
    main->UpdateMenuItems();
    EXPECT_EQ(titles(), (QStringList{QStringLiteral("&Файл"), QStringLiteral("&Заказ"), QStringLiteral("&Установки"),
                                     QStringLiteral("&Окно"), QStringLiteral("&Помощь")}));
    // The new current child has no menu, so the bar falls back to the main form's four menus, as
    // it does again after CloseAll.
    Add(ChildKind::Register, "R");  // no menu of its own
    EXPECT_EQ(titles(), own);
    main->Controller().CloseAll();
    EXPECT_EQ(titles(), own);
}

TEST_F(MainFormTest, DebugModeFollowsTheTick) {
    QAction* debug = Action("DebugItem");
    EXPECT_FALSE(debug->isChecked());
    // Each trigger flips the tick and copies it into DebugMode on the installed setup.
    debug->trigger();
    EXPECT_TRUE(setup.DebugMode);
    debug->trigger();
    EXPECT_FALSE(setup.DebugMode);
}

}  // namespace
}  // namespace ftf
