/*
 * Runs the program's main window, which holds the document windows as sub-windows of an MDI area
 * and builds the menus, the three tool bands and four status panels around them. Each sub-window
 * gets an integer id in a property, and the MainController reaches the children only by these ids
 * through the host methods (Children, Current, Create, Save, Close, Run, Post and the rest). Every
 * action is made by NewAction, which runs it guarded and then calls UpdateMenuItems; that method
 * reads one MainCommandState snapshot from the controller and from it enables the actions, shows
 * the bands and puts the current child's menu and panel texts in place. A closed sub-window
 * carries a flag until its deferred deletion, and every lookup skips it. DesktopShell shows the
 * splash form during start-up and then creates this window.
 */
#include "ui/MainForm.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QtDebug>
#include <algorithm>

#include "app/CurrencyRates.h"
#include "app/RecentFiles.h"
#include "common/Dates.h"
#include "settings/AppPaths.h"
#include "settings/Setup.h"
#include "settings/RegistryStore.h"
#include "app/DataModules.h"
#include "ui/CatalogueGridDlgs.h"
#include "ui/CurrencyDlg.h"
#include "ui/ExportDlg.h"
#include "ui/GuardedSlot.h"
#include "ui/SettingsDlgs.h"
#include "ui/StartupForms.h"

namespace ftf::ui {

namespace {

// The size is passed explicitly, so the string needs no terminating null and every byte it counts
// is converted as UTF-8.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// Holds the id AddChild gives each sub-window; ids come from nextId_, which only grows, so no two
// sub-windows of one form share an id.
const char* const kChildIdProperty = "ftfChildId";
// Set by Close once a sub-window has agreed to close; the sub-window stays in the area's list
// until it is deleted later, and SubWindow, Children, Current, IsChild, OnCurrentChanged and
// FillWindowList all treat it as gone from then on.
const char* const kClosedProperty = "ftfClosed";

// Pixel widths of the four status panels, by the same index as panels_; panel 0 is widest because
// it shows both the hints and the child's first text.
constexpr int kPanelWidths[4] = {290, 135, 135, 50};

// The register navigator's buttons and their hints, in the navigator's order.
struct NavButton {
    // Sent through the controller's Dispatch when the button is pressed, and enabled by s.Command
    // of the same value.
    ChildCommand command;
    // Becomes the action's object name and its key in actions_.
    const char* name;
    // Serves as the button's text, tool tip and status tip at once; the status tip reaches panel 0
    // through event().
    const char* hint;
    QStyle::StandardPixmap icon;
};
// Each entry becomes one CommandAction on the register band, with the buttons added in this
// array's order.
const NavButton kNavButtons[] = {
    {ChildCommand::NavFirst, "NavFirst", "Первая", QStyle::SP_MediaSkipBackward},
    {ChildCommand::NavPrior, "NavPrior", "Предыдущая", QStyle::SP_MediaSeekBackward},
    {ChildCommand::NavNext, "NavNext", "Следующая", QStyle::SP_MediaSeekForward},
    {ChildCommand::NavLast, "NavLast", "Последняя", QStyle::SP_MediaSkipForward},
    {ChildCommand::NavEdit, "NavEdit", "Редактировать", QStyle::SP_FileDialogContentsView},
    {ChildCommand::NavPost, "NavPost", "Записать изменения", QStyle::SP_DialogApplyButton},
    {ChildCommand::NavCancel, "NavCancel", "Отменить изменения", QStyle::SP_DialogCancelButton},
    {ChildCommand::NavRefresh, "NavRefresh", "Обновить данные", QStyle::SP_BrowserReload},
};

}  // namespace

// The controller is built with this form as its host before any widget exists, so it must not call
// back into the form while it is constructed.
TMainForm::TMainForm(SettingsSession* settings) : settings_(settings), controller_(*this) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(Q(MainWindowCaption(AppPaths().ConfigName)));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("MdiArea"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    // Set before BuildMenus, which uses it as the text of the currency item.
    currencyCaption_ = Q(CurrencyRatesCaption(Today()));
    BuildMenus();
    BuildToolBars();
    BuildStatusBar();
    // The signal also comes (with no window) when a modal dialog takes the focus; the handler
    // looks at the current sub-window, which stays put then.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, GuardedSlot([this] { OnCurrentChanged(); }));
    // A normal window takes most of the screen: an order's list, its sketch and a dialog beside
    // them need the room; the saved state may still maximise it.
    setMinimumSize(640, 480);
    // With no primary screen the window falls back to its minimum size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Four fifths of the free area, never below the minimum: a 1920x1040 area gives 1536x832,
        // a 700x500 one gives 640x480.
        resize(std::max(640, area.width() * 4 / 5), std::max(480, area.height() * 4 / 5));
        // Centres the window in the free area of that screen.
        move(area.center() - rect().center());
    } else {
        resize(640, 480);
    }
    // Comes last: it looks every action up by name with at(), and uses bands_ and panels_, so run
    // before the three Build calls it would throw or reach null pointers.
    UpdateMenuItems();
}

TMainForm::~TMainForm() {
    // The children go after this object's members: none of their signals may reach it then.
    // Closed children still waiting for their deletion are among them.
    mdiArea_->disconnect(this);
    // This also covers the queued `destroyed` connection made in AddChild, which could otherwise
    // arrive after this object is gone.
    for (QMdiSubWindow* sub : mdiArea_->findChildren<QMdiSubWindow*>()) sub->disconnect(this);
    for (DocumentWindow* w : mdiArea_->findChildren<DocumentWindow*>()) w->disconnect(this);
}

// --- Building ---------------------------------------------------------------------------------------

QAction* TMainForm::NewAction(const char* name, const QString& text, std::function<void()> run) {
    // Parented to the form, so it lives as long as the window; after `run` the whole command state
    // is refreshed, since any command may change it.
    auto* a = new QAction(text, this);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, GuardedSlot([this, run = std::move(run)] {
                run();
                UpdateMenuItems();
            }));
    // A second action made under the same name replaces the first here, so UpdateMenuItems would
    // no longer reach the first; names must stay unique.
    actions_[name] = a;
    return a;
}

// Also recorded in commandActions_, where UpdateMenuItems enables it from s.Command(command)
// rather than by name; "PrintItem" is a plain NewAction and follows s.print instead.
QAction* TMainForm::CommandAction(const char* name, const QString& text, ChildCommand command) {
    QAction* a = NewAction(name, text, [this, command] { controller_.Dispatch(command); });
    commandActions_[command] = a;
    return a;
}

// The lambdas capture the controller by reference; it is a member of this form and outlives every
// action, which the form owns.
void TMainForm::BuildMenus() {
    MainController& c = controller_;
    QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->addAction(NewAction("RegisterItem", QStringLiteral("&Реестр заказов..."), [&c] { c.ShowRegister(); }));
    QMenu* newMenu = file->addMenu(QStringLiteral("&Новый"));
    newMenu->setObjectName(QStringLiteral("NewMenu"));
    // Ctrl+N on the submenu's own item makes what the "Новый" button makes.
    QAction* newItem = newMenu->menuAction();
    newItem->setObjectName(QStringLiteral("NewItem"));
    newItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // The submenu's own action is wired by hand rather than by NewAction, so it repeats the
    // refresh after the command itself.
    connect(newItem, &QAction::triggered, this, GuardedSlot([this] {
                controller_.NewDocument();
                UpdateMenuItems();
            }));
    // Registered by hand so that UpdateMenuItems can enable it as "NewItem".
    actions_["NewItem"] = newItem;
    newMenu->addAction(NewAction("NewOrderItem", QStringLiteral("&Заказ"), [&c] { c.NewOrder(); }));
    newMenu->addAction(NewAction("NewSelectionItem", QStringLiteral("&Выборка"), [&c] { c.NewSelection(); }));
    QAction* open = NewAction("OpenItem", QStringLiteral("&Открыть..."), [&c] { c.OpenFiles(); });
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    file->addAction(open);
    file->addSeparator();
    QAction* save = NewAction("SaveItem", QStringLiteral("Со&хранить"), [&c] { c.Save(); });
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addAction(save);
    file->addAction(NewAction("SaveAsItem", QStringLiteral("&Сохранить как..."), [&c] { c.SaveAs(); }));
    file->addAction(NewAction("SaveAllItem", QStringLiteral("&Сохранить все"), [&c] { c.SaveAll(); }));
    file->addSeparator();
    // The tool bar's "Печать" from the keyboard.
    QAction* print = NewAction("PrintItem", QStringLiteral("Пе&чать..."), [&c] { c.Dispatch(ChildCommand::Print); });
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addAction(print);
    file->addSeparator();
    file->addAction(NewAction("CloseItem", QStringLiteral("&Закрыть"), [&c] { c.CloseCurrent(); }));
    file->addAction(NewAction("CloseAllItem", QStringLiteral("З&акрыть все"), [&c] { c.CloseAll(); }));
    file->addSeparator();
    // Goes through closeEvent, so every child is asked to close before the program ends.
    QAction* exit = NewAction("ExitItem", QStringLiteral("&Выход"), [this] { close(); });
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    file->addAction(exit);
    // Inserts the recent-files submenu and a separator above "Выход".
    AddRecentFilesMenu(file, exit);

    // Kept so that ShowChildMenu can insert the current child's menu right before "Установки".
    QMenu* setup = setupMenu_ = menuBar()->addMenu(QStringLiteral("&Установки"));
    setup->setObjectName(QStringLiteral("SetupMenu"));
    // The text is the currency caption with a leading mnemonic; the item is handled as a main
    // request by the controller.
    setup->addAction(NewAction("CurrencyItem", QStringLiteral("&") + currencyCaption_,
                               [&c] { c.HandleRequest(MainRequest::CurrencyRates); }));
    // Added now and pushed down later: AddSettingsItems inserts its items right after the currency
    // item, ahead of these.
    AddCatalogueGridItems(setup);

    windowMenu_ = menuBar()->addMenu(QStringLiteral("&Окно"));
    windowMenu_->setObjectName(QStringLiteral("WindowMenu"));
    windowMenu_->addAction(NewAction("CascadeItem", QStringLiteral("&Каскад"), [this] { mdiArea_->cascadeSubWindows(); }));
    windowMenu_->addAction(NewAction("TileItem", QStringLiteral("&Мозайка"), [this] { mdiArea_->tileSubWindows(); }));
    windowMenu_->addAction(NewAction("ArrangeItem", QStringLiteral("&Сортировать иконки"), [this] { ArrangeIcons(); }));
    windowMenu_->addAction(NewAction("MinimizeAllItem", QStringLiteral("Ми&нимизировать все"), [this] {
        for (QMdiSubWindow* sub : mdiArea_->subWindowList()) sub->showMinimized();
    }));
    // Everything after this separator is the children list that FillWindowList rebuilds.
    windowMenu_->addSeparator();
    // The list is built each time the menu opens, so it always matches the open children.
    connect(windowMenu_, &QMenu::aboutToShow, this, GuardedSlot([this] { FillWindowList(); }));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Помощь"));
    help->setObjectName(QStringLiteral("HelpMenu"));
    // Made by hand because it reacts to `toggled` with the new state, and it needs no menu refresh
    // afterwards; GuardedSlot passes the bool on because the lambda takes it.
    QAction* debug = new QAction(QStringLiteral("&Режим отладки"), this);
    debug->setObjectName(QStringLiteral("DebugItem"));
    debug->setCheckable(true);
    debug->setChecked(controller_.DebugMode());
    connect(debug, &QAction::toggled, this, GuardedSlot([this](bool on) { controller_.SetDebugMode(on); }));
    actions_["DebugItem"] = debug;
    help->addAction(debug);
    // Runs last in BuildMenus: it needs the currency item registered in actions_ and both menus
    // built.
    AddSettingsItems(setup, help);
}

void TMainForm::AddRecentFilesMenu(QMenu* file, QAction* before) {
    RegistryStore* store = nullptr;
    try {
        // Only a std::exception is caught here; anything else leaves the constructor.
        store = &CurrentRegistry();
    } catch (const std::exception&) {
        // Without the per-user store the list lives only for this run.
    }
    // A null store is passed on when the per-user store could not be reached.
    recent_ = std::make_unique<RecentFiles>(store);
    // Owned by the File menu, so it is deleted with it.
    QMenu* menu = new QMenu(QStringLiteral("&Последние файлы"), file);
    menu->setObjectName(QStringLiteral("RecentFilesMenu"));
    file->insertMenu(before, menu);
    file->insertSeparator(before);
    // The submenu is cleared and refilled on every opening from the list RecentFiles offers at
    // that moment.
    connect(menu, &QMenu::aboutToShow, this, GuardedSlot([this, menu] {
                menu->clear();
                int n = 0;
                for (const std::string& f : recent_->Offered()) {
                    ++n;
                    // Numbered from 1 in the order offered, with the number as mnemonic.
                    QAction* a = menu->addAction(QStringLiteral("&%1 ").arg(n) + Q(f));
                    // The path is captured by value, so each item keeps its own file even after
                    // the list changes.
                    connect(a, &QAction::triggered, this, GuardedSlot([this, f] {
                                controller_.OpenArguments({f});
                                UpdateMenuItems();
                            }));
                }
                // An empty list shows one disabled "(нет)" entry instead of an empty submenu.
                if (n == 0) menu->addAction(QStringLiteral("(нет)"))->setEnabled(false);
            }));
}

// New documents and windows without a file name are not remembered; AddChild, Save and SaveAs call
// this after their step succeeds.
void TMainForm::RememberFile(const DocumentWindow* window) {
    if (recent_ && window && !window->IsNewDocument() && !window->DocumentFile().empty())
        recent_->Add(window->DocumentFile());
}

void TMainForm::AddSettingsItems(QMenu* setup, QMenu* help) {
    // Right after the currency rates, before the catalogue's grids, whatever was added meanwhile.
    const QList<QAction*> items = setup->actions();
    // at() here requires BuildMenus to have registered the currency item already.
    const qsizetype currency = items.indexOf(actions_.at("CurrencyItem"));
    // When the currency item is missing or last, `before` is null and insertAction appends.
    // Example: with [Currency, Catalog, PriceGroup], index 0 gives Catalog, and the three items
    // end up between Currency and Catalog in insertion order.
    QAction* before = currency >= 0 && currency + 1 < items.size() ? items[currency + 1] : nullptr;
    setup->insertAction(before, NewAction("FirmInfoItem", QStringLiteral("Реквизиты &фирмы..."), [this] { RunFirmInfoDialog(this); }));
    setup->insertAction(before, NewAction("OptionsItem", QStringLiteral("&Настройка параметров..."), [this] { RunOptionsDialog(this); }));
    // The supplier's FTP server is set up once by whoever installs the workstation.
    setup->insertAction(before, NewAction("FtpSetupItem", QStringLiteral("Настройка &FTP..."), [this] {
                            // No setup object, no dialog; the result of the dialog is not used
                            // here.
                            if (TftfSetup* settings = CurrentSetup()) RunFtpSetup(*settings, this);
                        }));
    help->addSeparator();
    help->addAction(NewAction("AboutItem", QStringLiteral("&О программе..."), [this] { RunAboutDialog(this); }));
}

// The price groups and, in developer mode, the catalogue browser: grids over the shared catalogue.
void TMainForm::AddCatalogueGridItems(QMenu* setup) {
    // Without a catalogue module the item does nothing; the dialog gets the document area's
    // rectangle in screen coordinates.
    setup->addAction(NewAction("CatalogItem", QStringLiteral("Справ&очник комплектующих..."), [this] {
        if (HasCatalogueModule()) RunCatalogDialog(this, CatalogueModule(), QRect(mdiArea_->mapToGlobal(QPoint(0, 0)), mdiArea_->size()));
    }));
    setup->addAction(NewAction("PriceGroupItem", QStringLiteral("Ценовые &группы..."), [this] {
        if (HasCatalogueModule()) RunPriceGroupDialog(this, CatalogueModule());
    }));
}

void TMainForm::BuildToolBars() {
    MainController& c = controller_;
    QStyle* st = style();
    // Every band is fixed in place with text beside icons; bands_[1] and bands_[2] are shown or
    // hidden later by UpdateMenuItems, while band 0 is never hidden there.
    auto band = [this](int i, const char* name, const QString& title) {
        // The document bands take a row of their own: beside the main band they would not fit
        // the window's smallest width.
        if (i == 1) addToolBarBreak();
        QToolBar* b = addToolBar(title);
        b->setObjectName(QString::fromLatin1(name));
        b->setMovable(false);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bands_[i] = b;
        return b;
    };
    QToolBar* main = band(0, "MainToolBar", QStringLiteral("Главная"));
    QAction* reg = NewAction("RegisterBtn", QStringLiteral("Реестр"), [&c] { c.ShowRegister(); });
    reg->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    main->addAction(reg);

    // "Новый" and "Открыть": a click runs the button, its arrow shows "Заказ" and "Выборка".
    auto dropDown = [&](const char* name, const QString& text, QStyle::StandardPixmap icon, std::function<void()> run,
                        const char* orderName, std::function<void()> order, const char* selName,
                        std::function<void()> sel) {
        // The button's own action runs `run`; the two menu entries are separate actions with their
        // own names, so each is enabled on its own.
        QAction* a = NewAction(name, text, std::move(run));
        a->setIcon(st->standardIcon(icon));
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
        menu->addAction(NewAction(orderName, QStringLiteral("&Заказ"), std::move(order)));
        menu->addAction(NewAction(selName, QStringLiteral("&Выборка"), std::move(sel)));
        a->setMenu(menu);
        main->addAction(a);
        // widgetForAction only finds the button after addAction; MenuButtonPopup splits it into a
        // click part and an arrow part.
        if (auto* button = qobject_cast<QToolButton*>(main->widgetForAction(a)))
            button->setPopupMode(QToolButton::MenuButtonPopup);
    };
    dropDown("NewBtn", QStringLiteral("Новый"), QStyle::SP_FileIcon, [&c] { c.NewDocument(); }, "NewBtnOrder",
             [&c] { c.NewOrder(); }, "NewBtnSelection", [&c] { c.NewSelection(); });
    dropDown("OpenBtn", QStringLiteral("Открыть"), QStyle::SP_DialogOpenButton, [&c] { c.OpenFiles(); },
             "OpenBtnOrder", [&c] { c.OpenFiles(OpenEntry::Order); }, "OpenBtnSelection",
             [&c] { c.OpenFiles(OpenEntry::Selection); });
    // A separate action from "SaveItem", though UpdateMenuItems enables both from s.save.
    QAction* save = NewAction("SaveBtn", QStringLiteral("Сохранить "), [&c] { c.Save(); });
    save->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    main->addAction(save);
    // Unlike "PrintItem", this button goes through CommandAction and follows s.Command(Print).
    main->addAction(CommandAction("PrintBtn", QStringLiteral("Печать"), ChildCommand::Print));

    QToolBar* order = band(1, "OrderToolBar", QStringLiteral("Документ"));
    order->addAction(CommandAction("RequisitesBtn", QStringLiteral("Реквизиты"), ChildCommand::Requisites));
    order->addAction(CommandAction("AddBtn", QStringLiteral("Добавить"), ChildCommand::Add));
    order->addAction(CommandAction("EditBtn", QStringLiteral("Изменить"), ChildCommand::Edit));
    order->addAction(CommandAction("RemoveBtn", QStringLiteral("Удалить"), ChildCommand::Remove));

    QToolBar* reglist = band(2, "OrderLstToolBar", QStringLiteral("Реестр заказов"));
    reglist->addAction(CommandAction("RegisterFilesBtn", QStringLiteral("Регистрация"), ChildCommand::RegisterFiles));
    reglist->addAction(CommandAction("OpenRecordBtn", QStringLiteral("Открыть"), ChildCommand::OpenCurrent));
    reglist->addAction(CommandAction("DeleteRecordBtn", QStringLiteral("Удалить"), ChildCommand::DeleteRecord));
    reglist->addAction(CommandAction("ArchiveBtn", QStringLiteral("В архив"), ChildCommand::Archive));
    reglist->addSeparator();
    // The navigation buttons follow the register band's separator in the array's order, icon only,
    // with their text left to the tool tip.
    for (const NavButton& n : kNavButtons) {
        QAction* a = CommandAction(n.name, QString::fromUtf8(n.hint), n.command);
        a->setIcon(st->standardIcon(n.icon));
        a->setToolTip(QString::fromUtf8(n.hint));
        a->setStatusTip(QString::fromUtf8(n.hint));
        reglist->addAction(a);
        if (auto* button = qobject_cast<QToolButton*>(reglist->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

// Panels 1 to 3 get the current child's texts in UpdateMenuItems; panel 0 is written only by
// ShowPanel0.
void TMainForm::BuildStatusBar() {
    statusBar()->setObjectName(QStringLiteral("StatusBar"));
    for (int i = 0; i < 4; ++i) {
        auto* label = new QLabel(statusBar());
        label->setObjectName(QStringLiteral("Panel%1").arg(i));
        label->setFixedWidth(kPanelWidths[i]);
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        statusBar()->addWidget(label);
        panels_[static_cast<std::size_t>(i)] = label;
    }
}

// An empty factory counts as none for CanCreate; the refresh lets the new-document items follow
// what can now be made.
void TMainForm::SetChildFactory(ChildKind kind, ChildFactory factory) {
    factories_[kind] = std::move(factory);
    UpdateMenuItems();
}

// Stored in the controller, then the menus are refreshed from its new state.
void TMainForm::SetReportsAvailable(bool on) {
    controller_.SetReportsAvailable(on);
    UpdateMenuItems();
}

// --- State --------------------------------------------------------------------------------------------

void TMainForm::UpdateMenuItems() {
    // All enabling below comes from this single snapshot; each name passed to at() must exist in
    // actions_, or std::out_of_range is thrown.
    const MainCommandState s = controller_.Commands();
    auto enable = [this](const char* name, bool on) { actions_.at(name)->setEnabled(on); };
    enable("CloseItem", s.close);
    enable("CloseAllItem", s.closeAll);
    enable("SaveItem", s.save);
    enable("SaveBtn", s.save);
    enable("SaveAsItem", s.saveAs);
    enable("SaveAllItem", s.saveAll);
    enable("PrintItem", s.print);
    enable("NewItem", s.newButton);
    enable("NewBtn", s.newButton);
    enable("NewOrderItem", s.newOrder);
    enable("NewBtnOrder", s.newOrder);
    enable("NewSelectionItem", s.newSelection);
    enable("NewBtnSelection", s.newSelection);
    // Opening is offered while either kind of document can be opened; each arrow entry follows
    // only its own kind.
    enable("OpenItem", s.openOrders || s.openSelections);
    enable("OpenBtn", s.openOrders || s.openSelections);
    enable("OpenBtnOrder", s.openOrders);
    enable("OpenBtnSelection", s.openSelections);
    enable("RegisterItem", s.registerWindow);
    enable("RegisterBtn", s.registerWindow);
    // The catalogue browser is hidden, not just disabled, outside developer mode.
    actions_.at("CatalogItem")->setVisible(s.developerItems);
    // Cascading, tiling, arranging and minimising follow the same flag as "Закрыть все".
    for (const char* name : {"CascadeItem", "TileItem", "ArrangeItem", "MinimizeAllItem"}) enable(name, s.closeAll);
    for (const auto& [command, action] : commandActions_) action->setEnabled(s.Command(command));
    bands_[1]->setVisible(s.band1);
    bands_[2]->setVisible(s.band2);
    // Looked up with find, so a missing FTP item is simply skipped here.
    if (const auto ftp = actions_.find("FtpSetupItem"); ftp != actions_.end()) ftp->second->setVisible(s.developerItems);

    const DocumentWindow* child = CurrentChild();
    ShowChildMenu(child ? child->ChildMenu() : nullptr);
    // With no current child all texts are empty, which clears panels 1 to 3 and the child's part
    // of panel 0.
    const std::array<std::string, 4> texts = child ? child->StatusPanels() : std::array<std::string, 4>{};
    // Kept apart from panel 0 so that a hint can cover it and the child's text comes back when the
    // hint ends.
    childPanel0_ = Q(texts[0]);
    for (std::size_t i = 1; i < 4; ++i) panels_[i]->setText(Q(texts[i]));
    ShowPanel0();
}

// Nothing changes when the same menu comes again; the previous child's menu is only taken off the
// menu bar, not deleted.
void TMainForm::ShowChildMenu(QMenu* menu) {
    if (menu == childMenu_) return;
    if (childMenu_) menuBar()->removeAction(childMenu_->menuAction());
    childMenu_ = menu;
    if (menu) menuBar()->insertMenu(setupMenu_->menuAction(), menu);
}

// A non-empty hint wins; the empty tip sent when the pointer leaves an item brings the child's
// text back.
void TMainForm::ShowPanel0() { panels_[0]->setText(hint_.isEmpty() ? childPanel0_ : hint_); }

bool TMainForm::event(QEvent* e) {
    // Hints go to the first panel; QMainWindow would show them over all four.
    if (e->type() == QEvent::StatusTip) {
        // Eaten here with true, so QMainWindow never writes the tip across the whole status bar.
        hint_ = static_cast<QStatusTipEvent*>(e)->tip();
        ShowPanel0();
        return true;
    }
    return QMainWindow::event(e);
}

void TMainForm::OnCurrentChanged() {
    QMdiSubWindow* sub = mdiArea_->currentSubWindow();
    // A closed sub-window still reported as current counts as no current window.
    if (sub && sub->property(kClosedProperty).toBool()) sub = nullptr;
    // Activated is called only when the current window really changes, so repeated signals for the
    // same window do not activate it again; the menus are refreshed either way.
    if (sub != lastCurrent_) {
        lastCurrent_ = sub;
        if (DocumentWindow* w = sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr) w->Activated();
    }
    UpdateMenuItems();
}

// False for null, for a window not in the area and for one already closed; posted work uses this
// to see whether its window is still there.
bool TMainForm::IsChild(const DocumentWindow* window) const {
    if (!window) return false;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList())
        if (sub->widget() == window) return !sub->property(kClosedProperty).toBool();
    return false;
}

void TMainForm::AfterChildCommand(DocumentWindow* window) {
    // Posts one step per round: the posted step checks the window again, handles its pending
    // requests and calls back here, so the rounds go on in separate events until nothing is
    // pending.
    if (window && window->HasPendingRequests()) {
        QPointer<DocumentWindow> w(window);
        requests_.Post(window, [this, w] {
            // A window closed but not yet deleted takes no more requests.
            if (!IsChild(w) || !w->HasPendingRequests()) return;
            w->HandlePendingRequests();
            AfterChildCommand(w);
        });
    }
    UpdateMenuItems();
}

int TMainForm::AddChild(std::unique_ptr<DocumentWindow> window) {
    DocumentWindow* w = window.get();
    // The area takes ownership of the window; WA_DeleteOnClose makes a closed sub-window delete
    // itself together with it.
    QMdiSubWindow* sub = mdiArea_->addSubWindow(window.release());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(style()->standardIcon(QStyle::SP_FileIcon));
    const int id = nextId_++;
    sub->setProperty(kChildIdProperty, id);
    // The controller is asked with this window's own id, so its own file does not count as held by
    // another window.
    w->SetFileHeldElsewhere([this, id](const std::string& file) { return controller_.FileHeldByAnother(id, file); });
    // The QPointer turns null if the window is deleted before the signal runs, and
    // AfterChildCommand(null) only refreshes the menus.
    connect(w, &DocumentWindow::StateChanged, this, GuardedSlot([this, p = QPointer<DocumentWindow>(w)] {
                AfterChildCommand(p);
            }));
    // A closed child leaves: the next current one (or none) takes over once it is gone. Queued:
    // while `destroyed` is emitted the sub-window is half destroyed and still in the area's list.
    connect(sub, &QObject::destroyed, this, GuardedSlot([this] { OnCurrentChanged(); }), Qt::QueuedConnection);
    // The sub-window opens at the size its document window asked for (the document area would
    // give it only its size hint), as far as the area holds it.
    const QSize wanted = w->size();
    sub->show();
    // The frame is the sub-window's size minus its widget's, measured after show. Example: wanted
    // 800x600, frame 10x30, viewport 1000x500 gives 810x500.
    const QSize frame = sub->size() - sub->widget()->size();
    const QSize area = mdiArea_->viewport()->size();
    sub->resize((wanted + frame).boundedTo(area));
    // The area placed the window at its first, smaller size: grown, it stays inside the area.
    const QRect placed = sub->geometry();
    // Keeps the window inside the viewport: 810 wide at x=300 in a 1000-wide area moves to x=190;
    // a window wider than the area goes to 0.
    sub->move(std::clamp(placed.x(), 0, std::max(0, area.width() - placed.width())),
              std::clamp(placed.y(), 0, std::max(0, area.height() - placed.height())));
    mdiArea_->setActiveSubWindow(sub);
    // Called directly so the new window is activated and the menus refreshed right away, without
    // waiting for the area's signal.
    OnCurrentChanged();
    // Only a window opened from an existing file enters the recent files list.
    RememberFile(w);
    return id;
}

DocumentWindow* TMainForm::CurrentChild() const {
    const std::optional<int> id = Current();
    return id ? Window(*id) : nullptr;
}

int TMainForm::IdOf(const QMdiSubWindow* sub) { return sub->property(kChildIdProperty).toInt(); }

// A linear search in creation order; a closed sub-window that still exists gives null for its id.
QMdiSubWindow* TMainForm::SubWindow(int id) const {
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder))
        if (IdOf(sub) == id && !sub->property(kClosedProperty).toBool()) return sub;
    return nullptr;
}

DocumentWindow* TMainForm::Window(int id) const {
    QMdiSubWindow* sub = SubWindow(id);
    // Null too when the sub-window holds something other than a DocumentWindow.
    return sub ? qobject_cast<DocumentWindow*>(sub->widget()) : nullptr;
}

// --- MainWindowHost -----------------------------------------------------------------------------------

std::vector<ChildInfo> TMainForm::Children() const {
    // The controller's snapshot of the open documents, in creation order; bit i of `commands` is
    // whether the ChildCommand with value i is enabled in that window.
    std::vector<ChildInfo> out;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        const auto* w = qobject_cast<const DocumentWindow*>(sub->widget());
        if (!w || sub->property(kClosedProperty).toBool()) continue;
        ChildInfo c;
        c.id = IdOf(sub);
        c.kind = w->Kind();
        c.isNew = w->IsNewDocument();
        c.saved = w->IsSavedDocument();
        c.file = w->DocumentFile();
        c.marked = w->MarkedCount();
        for (std::size_t i = 0; i < kChildCommandCount; ++i)
            c.commands.set(i, w->CommandEnabled(static_cast<ChildCommand>(i)));
        out.push_back(std::move(c));
    }
    return out;
}

std::optional<int> TMainForm::Current() const {
    QMdiSubWindow* sub = mdiArea_->currentSubWindow();
    // Also empty when the current sub-window holds no DocumentWindow.
    if (!sub || sub->property(kClosedProperty).toBool() || !qobject_cast<DocumentWindow*>(sub->widget()))
        return std::nullopt;
    return IdOf(sub);
}

bool TMainForm::CanCreate(ChildKind kind) const {
    const auto it = factories_.find(kind);
    // A factory registered but empty counts as absent.
    return it != factories_.end() && it->second;
}

std::optional<int> TMainForm::Create(ChildKind kind, const std::string& file) {
    if (!CanCreate(kind)) return std::nullopt;
    // The factory may give null, for example when it cannot make a window for the file; no id is
    // used up then.
    std::unique_ptr<DocumentWindow> w = factories_.at(kind)(file);
    if (!w) return std::nullopt;
    return AddChild(std::move(w));
}

void TMainForm::Activate(int id) {
    if (QMdiSubWindow* sub = SubWindow(id)) {
        // A minimised window is restored first, so activating it shows it.
        if (sub->isMinimized()) sub->showNormal();
        mdiArea_->setActiveSubWindow(sub);
        OnCurrentChanged();
    }
}

void TMainForm::SetChildWindowState(int id, int state) {
    QMdiSubWindow* sub = SubWindow(id);
    if (!sub) return;
    // Codes as in ApplyWindowState: 1 minimised, 2 maximised, any other value normal.
    switch (state) {
        case 1: sub->showMinimized(); break;
        case 2: sub->showMaximized(); break;
        default: sub->showNormal(); break;
    }
}

bool TMainForm::Save(int id) {
    DocumentWindow* w = Window(id);
    // An unknown id gives false without any dialog; the menus are refreshed either way.
    const bool saved = w && w->SaveDocument();
    if (saved) RememberFile(w);
    AfterChildCommand(w);
    return saved;
}

bool TMainForm::SaveAs(int id) {
    DocumentWindow* w = Window(id);
    const bool saved = w && w->SaveDocumentAs();
    if (saved) RememberFile(w);
    AfterChildCommand(w);
    return saved;
}

bool TMainForm::Close(int id) {
    QMdiSubWindow* sub = SubWindow(id);
    // An id with no open window counts as already closed.
    if (!sub) return true;
    // The window may refuse to close, and then it stays a child and false is returned.
    if (!sub->close()) return false;
    // Deleted later: until then it is no child any more.
    sub->setProperty(kClosedProperty, true);
    OnCurrentChanged();
    return true;
}

// Runs the command at once; Post below does the same later from the event queue.
void TMainForm::Run(int id, ChildCommand command) {
    DocumentWindow* w = Window(id);
    if (!w) return;
    w->RunCommand(command);
    AfterChildCommand(w);
}

void TMainForm::Post(int id, ChildCommand command) {
    DocumentWindow* w = Window(id);
    if (!w) return;
    // By the time this runs the window may have closed or been deleted; the QPointer and IsChild
    // turn the request into nothing then.
    requests_.Post(w, [this, w = QPointer<DocumentWindow>(w), command] {
        if (!IsChild(w)) return;
        w->RunCommand(command);
        AfterChildCommand(w);
    });
}

void TMainForm::PostMain(MainRequest request) {
    // Runs the main request later from the event queue, then refreshes the menus.
    requests_.Post(this, [this, request] {
        controller_.HandleRequest(request);
        UpdateMenuItems();
    });
}

void TMainForm::RunCurrencyRates() { RunCurrencyDialog(this, currencyCaption_); }

std::vector<MarkedOrder> TMainForm::TakeMarkedOrders(int id) {
    DocumentWindow* w = Window(id);
    // No window gives an empty list.
    return w ? w->TakeMarkedOrders() : std::vector<MarkedOrder>{};
}

void TMainForm::SetSourceOrders(int id, std::vector<MarkedOrder> orders) {
    if (DocumentWindow* w = Window(id)) w->SetSourceOrders(std::move(orders));
}

// --- Start requests -------------------------------------------------------------------------------------

void TMainForm::DrainRequests(StartupRequestQueue& queue) {
    // The queue is emptied now; each request only runs later, as a posted event on this form.
    while (!queue.Empty()) {
        const StartupRequest r = queue.Take();
        requests_.Post(this, [this, r] { HandleStartupRequest(r); });
    }
}

void TMainForm::HandleStartupRequest(StartupRequest request) {
    switch (request) {
        case StartupRequest::OpenRegister:
            // The register opens only when a register factory was set; otherwise the request is
            // logged and dropped.
            if (CanCreate(ChildKind::Register))
                controller_.ShowRegister();
            else
                qInfo().noquote() << QStringLiteral("fentorn: окна реестра заказов пока нет в программе; "
                                                    "запрос на его открытие при запуске пропущен");
            break;
        case StartupRequest::CurrencyRates:
            controller_.HandleRequest(MainRequest::CurrencyRates);
            break;
        case StartupRequest::ShowPresentation:
        case StartupRequest::RefreshNews:
            // The supplier presentation and the news panel are not part of this program.
            break;
    }
    UpdateMenuItems();
}

// --- The window menu ---------------------------------------------------------------------------------

void TMainForm::FillWindowList() {
    // The list of children follows the last separator; it is rebuilt each time the menu opens.
    const QList<QAction*> items = windowMenu_->actions();
    // Every action after a separator is removed; `items` is a copy, so the menu can be changed
    // while it is walked, and the removed actions are deleted later rather than at once.
    bool list = false;
    for (QAction* a : items) {
        if (list) {
            windowMenu_->removeAction(a);
            a->deleteLater();
        }
        if (a->isSeparator()) list = true;
    }
    const QMdiSubWindow* current = mdiArea_->currentSubWindow();
    int n = 0;
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (sub->property(kClosedProperty).toBool()) continue;
        ++n;
        // Only the first nine windows get a mnemonic digit; the tenth and later show a plain
        // number.
        const QString prefix = n < 10 ? QStringLiteral("&%1 ").arg(n) : QStringLiteral("%1 ").arg(n);
        QAction* a = windowMenu_->addAction(prefix + sub->windowTitle());
        a->setCheckable(true);
        a->setChecked(sub == current);
        // The id is captured, not the pointer, so picking a window that has closed meanwhile finds
        // nothing and does nothing.
        const int id = IdOf(sub);
        connect(a, &QAction::triggered, this, GuardedSlot([this, id] { Activate(id); }));
    }
}

void TMainForm::ArrangeIcons() {
    // Minimised children in a row along the bottom of the document area, in creation order.
    int x = 0;
    const int bottom = mdiArea_->viewport()->height();
    for (QMdiSubWindow* sub : mdiArea_->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized()) continue;
        // A window that would pass the right edge starts again at the left edge, unless it is the
        // first one placed. Example: 160 wide in a 500-wide area gives x = 0, 160, 320, then 0.
        if (x > 0 && x + sub->width() > mdiArea_->viewport()->width()) x = 0;
        sub->move(x, bottom - sub->height());
        x += sub->width();
    }
}

// --- Window state and closing --------------------------------------------------------------------------

void TMainForm::ApplyWindowState(int state) {
    // The same codes as SetChildWindowState and StoredWindowState: 1 minimised, 2 maximised,
    // others normal.
    switch (state) {
        case 1: setWindowState(Qt::WindowMinimized); break;
        case 2: setWindowState(Qt::WindowMaximized); break;
        default: setWindowState(Qt::WindowNoState); break;
    }
}

int TMainForm::StoredWindowState() const {
    // Minimised is tested first, so a window flagged both minimised and maximised is stored as 1.
    if (windowState() & Qt::WindowMinimized) return 1;
    if (windowState() & Qt::WindowMaximized) return 2;
    return 0;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Ignored first, so that an exception inside Guarded or a refused close leaves the program
    // running; only a full success below accepts it.
    event->ignore();
    Guarded([&] {
        // Every child is asked to close, the last first; one that stays open keeps the program running.
        if (!controller_.CloseAll()) {
            UpdateMenuItems();
            return;
        }
        // The state is stored before the window goes away; with no settings session nothing is
        // stored.
        if (settings_) settings_->SetMainWinState(StoredWindowState());
        event->accept();
    });
}

// --- Start-up windows -------------------------------------------------------------------------------------

DesktopShell::DesktopShell(std::function<SettingsSession*()> settings) : settings_(std::move(settings)) {}
DesktopShell::~DesktopShell() = default;

void DesktopShell::ShowSplash() {
    // The splash form is made anew on each call; a previous one is replaced.
    splash_ = std::make_unique<TSplashForm>();
    splash_->show();
    // Lets the splash paint before the loading that follows keeps the event loop busy.
    QApplication::processEvents();
}

// Calls before ShowSplash or after HideSplash do nothing.
void DesktopShell::SetProgress(int percent) {
    if (splash_) splash_->SetProgress(percent);
}

void DesktopShell::SetLoadLabel(const std::string& text) {
    if (splash_) splash_->SetLoadLabel(Q(text));
}

void DesktopShell::HideSplash() {
    if (splash_) splash_->hide();
    // The splash is destroyed, not only hidden, so later progress calls are ignored.
    splash_.reset();
}

// The application name, not its display name: Qt would append a display name to every window title.
void DesktopShell::SetApplicationTitle(const std::string& title) { QApplication::setApplicationName(Q(title)); }

// The settings function is called once, here; an empty function gives the form no session.
void DesktopShell::CreateMainWindow() { mainForm_ = std::make_unique<TMainForm>(settings_ ? settings_() : nullptr); }

void DesktopShell::RestoreMainWindowState(int state) {
    // Does nothing before CreateMainWindow.
    if (mainForm_) {
        mainForm_->ApplyWindowState(state);
        mainForm_->update();
    }
}

}  // namespace ftf::ui
