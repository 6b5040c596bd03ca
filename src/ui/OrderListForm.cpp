/*
 * Builds the register window's two pages, its menu and a two-second polling timer, and keeps these
 * widgets in step with the RegisterController. Menu commands, Enter, title clicks and Ctrl+Del go
 * through Execute or TitleClicked, which call the controller, then Redraw and emit StateChanged so
 * the main window re-reads the enabled commands and the status text. Redraw applies the
 * controller's State to the model, the edits and the menu items, and ends in ShowRecord.
 * ShowRecord copies the current record into the page fields while showing_ is set, so the edits'
 * change signals do not write the text back. Typed changes to the file reference and the note go
 * into the register table through WriteRecordText, and Execute and closeEvent post them first.
 */
#include "ui/OrderListForm.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "catalogue/Table.h"
#include "settings/Setup.h"
#include "ui/GuardedSlot.h"
#include "ui/TableGridModel.h"
#include "ui/TableGridView.h"

namespace ftf::ui {

namespace {

// Converts the tables' UTF-8 text to a QString, taking the length from the string's size.
QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// The reverse of Q: the edit's text as UTF-8 bytes for the register table.
std::string S(const QString& s) {
    const QByteArray b = s.toUtf8();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// The register grid's columns, left to right; the first one, "Selected", is the mark column.
std::vector<GridColumn> RegisterColumns() {
    return {{"Selected", "[...]", false},     {"No", "Номер заказа", false}, {"RegDate", "Дата", false},
            {"Customer", "Заказчик", false},  {"Object", "Объект", false},   {"Cost", "Стоимость", false}};
}

// The read-only fields of the page "Реквизиты", in the page's order.
struct RecordField {
    const char* field;
    const char* label;
    const char* name;
};
// Five entries, matching fields_[5] and the loops in the constructor and ShowRecord: field is the
// table field that is read, label the form caption, name the edit's object name.
const RecordField kRecordFields[5] = {
    {"No", "Номер заказа", "No"},        {"Customer", "Заказчик", "Customer"}, {"Phone", "Телефон", "Phone"},
    {"Object", "Объект", "Object"},      {"Address", "Адрес", "Address"},
};

// The menu's commands, in the order of commandItems_.
struct CommandItem {
    const char* name;
    const char* text;
    RegisterCommand command;
};
// Seven entries, matching commandItems_[7] and the enabled array in Redraw, which depends on this
// order: Open, Delete, Archive and Refresh take their state from the controller, and the other
// three stay enabled.
const CommandItem kCommandItems[7] = {
    {"RegisterFilesItem", "&Зарегистрировать заказ", RegisterCommand::RegisterFiles},
    {"OpenOrderItem", "&Открыть заказ", RegisterCommand::Open},
    {"DeleteOrderItem", "&Удалить заказ", RegisterCommand::Delete},
    {"ArchiveItem", "Перенести в &архив", RegisterCommand::Archive},
    {"RefreshItem", "Обновить &данные", RegisterCommand::Refresh},
    {"FindItem", "&Найти...", RegisterCommand::Find},
    {"ClearItem", "О&чистить реестр", RegisterCommand::Clear},
};

// Indexed by RegisterSort: sort item s calls Sort(static_cast<RegisterSort>(s)), and Redraw checks
// sortItems_[static_cast<int>(s.sort)], so the order here must follow the enum.
const char* const kSortItems[4] = {"По &номеру заказа", "По &дате", "По &Ф.И.О. заказчика", "По наименованию &объекта"};

}  // namespace

TOrderListForm::TOrderListForm(TDM& dm, RegisterFolders folders, OpenOrderFn openOrder, QWidget* parent)
    : DocumentWindow(parent), controller_(dm, std::move(folders)), openOrder_(std::move(openOrder)) {
    setObjectName(QStringLiteral("OrderListForm"));
    setWindowTitle(QStringLiteral("Реестр заказов"));
    // controller_ is constructed before this body runs, so Records() here is the register table
    // the controller has opened for the window.
    model_ = std::make_unique<TableGridModel>(controller_.Register().Records(), RegisterColumns());

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PC"));
    // Created without a parent; addTab then puts it under the tab widget, which owns it.
    grid_ = new TableGridView;
    grid_->setObjectName(QStringLiteral("OrderGrid"));
    grid_->SetGridModel(model_.get());
    // Widths for the first five columns only; the Cost column keeps the view's default width.
    grid_->setColumnWidth(0, 40);
    grid_->setColumnWidth(1, 110);
    grid_->setColumnWidth(2, 80);
    grid_->setColumnWidth(3, 160);
    grid_->setColumnWidth(4, 160);
    // Opening from the grid goes through Execute, so a pending edit is posted before the order
    // file is looked up.
    grid_->onOpen = [this] { Execute(RegisterCommand::Open); };
    // onKey gets true back when GridKey has handled the key itself, and false to leave it to the
    // grid.
    grid_->onKey = [this](QKeyEvent* e) { return GridKey(e); };
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            GuardedSlot([this](int column) { TitleClicked(column); }));
    pages_->addTab(grid_, QStringLiteral("Реестр заказов"));

    auto* order = new QWidget;
    order->setObjectName(QStringLiteral("TS_Order"));
    auto* form = new QFormLayout(order);
    for (int i = 0; i < 5; ++i) {
        fields_[i] = new QLineEdit;
        fields_[i]->setObjectName(QString::fromLatin1(kRecordFields[i].name));
        fields_[i]->setReadOnly(true);
        form->addRow(QString::fromUtf8(kRecordFields[i].label), fields_[i]);
    }
    fileEdit_ = new QLineEdit;
    fileEdit_->setObjectName(QStringLiteral("OrderFileEdit"));
    form->addRow(QStringLiteral("Файл заказа"), fileEdit_);
    memo_ = new QPlainTextEdit;
    memo_->setObjectName(QStringLiteral("Memo"));
    form->addRow(QStringLiteral("Примечание"), memo_);
    pages_->addTab(order, QStringLiteral("Реквизиты"));
    // textEdited, unlike textChanged, is not emitted by setText, so ShowRecord filling this edit
    // never reaches WriteRecordText. The memo has no such signal, so its textChanged from
    // setPlainText is held off by showing_.
    connect(fileEdit_, &QLineEdit::textEdited, this,
            GuardedSlot([this](const QString& text) { WriteRecordText("OrderFile", S(text)); }));
    connect(memo_, &QPlainTextEdit::textChanged, this,
            GuardedSlot([this] { WriteRecordText("Note", S(memo_->toPlainText())); }));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pages_);

    // The record shown follows the cursor; a change of the number of records changes the
    // status panel and the enabled commands.
    connect(model_.get(), &TableGridModel::CurrentRowChanged, this, GuardedSlot([this] { ShowRecord(); }));
    // A reset follows a change of the rows shown (sorting, refreshing, deleting), so the commands
    // and the panels are recomputed here.
    connect(model_.get(), &QAbstractItemModel::modelReset, this, GuardedSlot([this] {
                controller_.UpdateCommands();
                Redraw();
                emit StateChanged();
            }));
    // Index 0 is the grid page; the only other page is "Реквизиты".
    connect(pages_, &QTabWidget::currentChanged, this, GuardedSlot([this](int page) {
                controller_.ShowPage(page == 0 ? RegisterPage::OrderList : RegisterPage::Order);
            }));

    // BuildMenu must come before Redraw, which enables commandItems_ and checks sortItems_.
    BuildMenu();
    resize(640, 360);
    Redraw();

    // A register on a database server shows the other workstations' changes by itself; a record
    // being edited here is never re-read under the user's hands.
    auto* watch = new QTimer(this);
    // Polls only while the table is in Browse, so a record in Edit or Insert is never re-read. It
    // redraws only when RefreshOnOthersChange reports that something changed.
    connect(watch, &QTimer::timeout, this, GuardedSlot([this] {
                if (controller_.Register().Records().State() != TableState::Browse) return;
                if (controller_.RefreshOnOthersChange()) {
                    Redraw();
                    emit StateChanged();
                }
            }));
    watch->start(2000);
}

TOrderListForm::~TOrderListForm() {
    // The model lets go of the table before the controller closes it.
    grid_->setModel(nullptr);
    model_.reset();
}

void TOrderListForm::BuildMenu() {
    menu_ = new QMenu(QStringLiteral("&Реестр заказов"), this);
    menu_->setObjectName(QStringLiteral("OrderListMenu"));
    for (int i = 0; i < 7; ++i) {
        const CommandItem& c = kCommandItems[i];
        // The resulting menu is: the first five commands, a separator, Find, the "&Сортировать"
        // submenu, a separator, then Clear.
        if (c.command == RegisterCommand::Find) menu_->addSeparator();
        if (c.command == RegisterCommand::Clear) {
            QMenu* sort = menu_->addMenu(QStringLiteral("&Сортировать"));
            sort->setObjectName(QStringLiteral("SortMenu"));
            // A QActionGroup is exclusive by default, so checking one sort item unchecks the other
            // three.
            auto* group = new QActionGroup(this);
            for (int s = 0; s < 4; ++s) {
                QAction* a = sort->addAction(QString::fromUtf8(kSortItems[s]));
                a->setObjectName(QStringLiteral("SortItem%1").arg(s));
                a->setCheckable(true);
                group->addAction(a);
                // Sorting redraws but does not emit StateChanged, since the enabled commands and
                // the status do not depend on the sort.
                connect(a, &QAction::triggered, this, GuardedSlot([this, s] {
                            controller_.Sort(static_cast<RegisterSort>(s));
                            Redraw();
                        }));
                sortItems_[s] = a;
            }
            menu_->addSeparator();
        }
        QAction* a = menu_->addAction(QString::fromUtf8(c.text));
        a->setObjectName(QString::fromLatin1(c.name));
        if (c.command == RegisterCommand::Find) {
            // The window itself gets this action too, so Ctrl+F works while the focus is anywhere
            // inside the window, even when the menu is not open.
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        const RegisterCommand command = c.command;
        connect(a, &QAction::triggered, this, GuardedSlot([this, command] { Execute(command); }));
        commandItems_[i] = a;
    }
}

void TOrderListForm::Execute(RegisterCommand command) {
    // A pending edit of the file reference or the note is posted before a command looks at it.
    Table& t = controller_.Register().Records();
    if (t.IsOpen() && t.State() == TableState::Edit) t.Post();
    // The second argument is the field of the grid's current column, or empty when there is no
    // current cell. Find searches by that column.
    controller_.Execute(command, SelectedColumnField());
    // After files are registered, the grid page is shown with the new records.
    if (command == RegisterCommand::RegisterFiles) pages_->setCurrentIndex(0);
    Redraw();
    emit StateChanged();
}

std::string TOrderListForm::SelectedColumnField() const {
    const QModelIndex i = grid_->currentIndex();
    if (!i.isValid()) return {};
    return model_->Column(i.column()).field;
}

void TOrderListForm::TitleClicked(int column) {
    controller_.TitleClick(model_->Column(column).field);
    Redraw();
    emit StateChanged();
}

bool TOrderListForm::GridKey(QKeyEvent* e) {
    // Only Ctrl+Del without Shift is handled; Ctrl+Shift+Del and a plain Del are left to the grid.
    if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::ShiftModifier)) {
        Execute(RegisterCommand::DeleteAtOnce);
        return true;
    }
    return false;
}

void TOrderListForm::Redraw() {
    const RegisterCommandState& s = controller_.State();
    model_->SetReadOnly(s.readOnly);
    fileEdit_->setReadOnly(s.readOnly);
    memo_->setReadOnly(s.readOnly);
    // Same order as kCommandItems: RegisterFiles, Open, Delete, Archive, Refresh, Find, Clear.
    const bool enabled[7] = {true, s.openEnabled, s.deleteEnabled, s.archiveEnabled, s.refreshEnabled, true, true};
    for (int i = 0; i < 7; ++i) commandItems_[i]->setEnabled(enabled[i]);
    sortItems_[static_cast<int>(s.sort)]->setChecked(true);
    ShowRecord();
}

void TOrderListForm::ShowRecord() {
    Table& t = controller_.Register().Records();
    // Nothing is shown when the table is closed, when it is empty, or while a new record is being
    // inserted; the fields are cleared in those cases.
    const bool any = t.IsOpen() && !t.IsEmpty() && t.State() != TableState::Insert;
    showing_ = true;
    // Leaves an edit untouched when its text is already current.
    auto show = [](QLineEdit* e, const QString& text) {
        if (e->text() != text) e->setText(text);
    };
    for (int i = 0; i < 5; ++i) show(fields_[i], any ? Q(t.AsText(kRecordFields[i].field)) : QString());
    show(fileEdit_, any ? Q(t.AsText("OrderFile")) : QString());
    const QString note = any ? Q(t.AsText("Note")) : QString();
    if (memo_->toPlainText() != note) memo_->setPlainText(note);
    showing_ = false;
}

void TOrderListForm::WriteRecordText(const char* field, const std::string& text) {
    // Skips the echo of ShowRecord's own setPlainText.
    if (showing_) return;
    Table& t = controller_.Register().Records();
    // Nothing is written into a closed or empty table, or while the register is read-only.
    if (!t.IsOpen() || t.IsEmpty() || controller_.State().readOnly) return;
    // An unchanged text does not put the record into Edit.
    if (t.AsText(field) == text) return;
    // A record already in Edit or Insert keeps its state; only Browse is switched to Edit.
    if (t.State() == TableState::Browse) t.Edit();
    t.Set(field, Value(text));
    emit StateChanged();
}

// --- DocumentWindow -----------------------------------------------------------------------------------

void TOrderListForm::Activated() {
    controller_.Activate();
    if (pages_->currentIndex() == 0) grid_->setFocus();
    Redraw();
}

bool TOrderListForm::CommandEnabled(ChildCommand command) const {
    const RegisterCommandState& s = controller_.State();
    const Table& t = const_cast<RegisterController&>(controller_).Register().Records();
    // Edit and Insert both count as editing: Edit is offered only outside them, and Post and
    // Cancel only inside them.
    const bool editing = t.IsOpen() && t.State() != TableState::Browse;
    switch (command) {
    case ChildCommand::RegisterFiles: return true;
    case ChildCommand::OpenCurrent: return s.openEnabled;
    case ChildCommand::DeleteRecord: return s.deleteEnabled;
    case ChildCommand::Archive: return s.archiveEnabled;
    case ChildCommand::NavFirst:
    case ChildCommand::NavPrior:
    case ChildCommand::NavNext:
    case ChildCommand::NavLast:
    case ChildCommand::NavRefresh: return s.navigatorEnabled;
    case ChildCommand::NavEdit: return s.navigatorEnabled && !editing;
    case ChildCommand::NavPost:
    case ChildCommand::NavCancel: return s.navigatorEnabled && editing;
    default: return false;
    }
}

void TOrderListForm::RunCommand(ChildCommand command) {
    // Rechecks the state, so a command reaching the window while disabled does nothing.
    if (!CommandEnabled(command)) return;
    switch (command) {
    // The first four commands return at once because Execute redraws and emits on its own; the
    // navigator cases break to the shared redraw below.
    case ChildCommand::RegisterFiles: Execute(RegisterCommand::RegisterFiles); return;
    case ChildCommand::OpenCurrent: Execute(RegisterCommand::Open); return;
    case ChildCommand::DeleteRecord: Execute(RegisterCommand::Delete); return;
    case ChildCommand::Archive: Execute(RegisterCommand::Archive); return;
    case ChildCommand::NavFirst: controller_.Navigate(NavButton::First); break;
    case ChildCommand::NavPrior: controller_.Navigate(NavButton::Prior); break;
    case ChildCommand::NavNext: controller_.Navigate(NavButton::Next); break;
    case ChildCommand::NavLast: controller_.Navigate(NavButton::Last); break;
    case ChildCommand::NavEdit: controller_.Navigate(NavButton::Edit); break;
    case ChildCommand::NavPost: controller_.Navigate(NavButton::Post); break;
    case ChildCommand::NavCancel: controller_.Navigate(NavButton::Cancel); break;
    case ChildCommand::NavRefresh: controller_.Navigate(NavButton::Refresh); break;
    default: return;
    }
    Redraw();
    emit StateChanged();
}

// Only the first of the four panels carries text: the controller's status.
std::array<std::string, 4> TOrderListForm::StatusPanels() const { return {controller_.State().statusText, "", "", ""}; }

int TOrderListForm::MarkedCount() const {
    const Table& t = const_cast<RegisterController&>(controller_).Register().Records();
    // A closed table counts as no marks.
    return t.IsOpen() ? static_cast<int>(t.Marks().size()) : 0;
}

std::vector<MarkedOrder> TOrderListForm::TakeMarkedOrders() {
    // The marks are taken from the register, so the window is redrawn with the changed table.
    std::vector<MarkedOrder> out = ftf::TakeMarkedOrders(controller_.Register());
    Redraw();
    return out;
}

bool TOrderListForm::HasPendingRequests() const { return controller_.OpenRequested(); }

void TOrderListForm::HandlePendingRequests() {
    // TakeOpenRequest clears the request; without an openOrder_ callback the request is dropped.
    const std::optional<std::string> file = controller_.TakeOpenRequest();
    if (file && openOrder_) openOrder_(*file);
}

void TOrderListForm::closeEvent(QCloseEvent* event) {
    Guarded([&] {
        Table& t = controller_.Register().Records();
        // Any record still in Edit or Insert is posted; the window closes whatever the outcome.
        if (t.IsOpen() && t.State() != TableState::Browse) t.Post();
    });
    event->accept();
}

void TOrderListForm::resizeEvent(QResizeEvent* event) {
    DocumentWindow::resizeEvent(event);
    // Sizing the register while it shows sets the window state the order windows open with, as
    // sizing an order window does.
    if (!isVisible()) return;
    // Writes 2 for maximized, 1 for minimized and 0 otherwise, and only when the window sits in an
    // MDI subwindow and a setup is loaded.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && CurrentSetup())
        CurrentSetup()->DovuruzadOrderWinState = sub->isMaximized() ? 2 : sub->isMinimized() ? 1 : 0;
}

void TOrderListForm::showEvent(QShowEvent* event) {
    DocumentWindow::showEvent(event);
    // The register window opens at the top left corner of the document area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->move(0, 0);
}

}  // namespace ftf::ui
