/*
 * Shows one selection in a window: a Qt table model over the controller's rows, a QTableView on
 * it, the "&Выборка" menu of named actions, and the DocumentWindow overrides that pass the main
 * window's calls to the controller. Every user command goes through SelectionFormView::Run. Run
 * refuses while another command is running, runs the command under Guarded, and then calls Sync.
 * Sync rebuilds the model from the controller, restores the controller's selected row, retitles
 * the window and enables or disables actions from the controller's command state. Ticks and
 * dropped rows do not edit the model: they reach the controller through the model's onCheck and
 * onMove callbacks. The syncing flag stops the row changes the view raises while Sync redraws from
 * being sent back to the controller as a user's choice.
 */
#include "ui/SelectionForm.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTableView>
#include <QVBoxLayout>
#include <map>

#include "documents/Selection.h"
#include "ui/DialogKit.h"
#include "ui/ExportDlg.h"
#include "ui/GuardedSlot.h"
#include "ui/SelPropDlg.h"

namespace ftf::ui {

namespace {

// A MIME type used only by this list. canDropMimeData accepts nothing else, so drags from other
// widgets are refused. The payload is the dragged row's number as decimal text.
const char* const kRowMime = "application/x-fentorn-selection-row";
// The column count comes from the same array headerData reads, so the header and the model cannot
// disagree on how many columns there are.
constexpr int kColumns = static_cast<int>(kSelectionColumns.size());

// The entries as a Qt model: row i shows the controller's row i. A tick and a dropped row are
// handed to the window, which runs the controller's command and redraws.
class SelectionListModel final : public QAbstractTableModel {
public:
    // c_ is a reference: the controller must outlive the model, which is why the window's
    // destructor deletes the model before the view's controller goes.
    SelectionListModel(const SelectionController& c, QObject* parent) : QAbstractTableModel(parent), c_(c) {}

    // Build sets both callbacks. While either is empty, setData or dropMimeData returns false and
    // nothing changes.
    std::function<void(int row, bool checked)> onCheck;
    std::function<void(int from, int to)> onMove;

    // rows_ is cached at each reset, so rowCount only changes inside a reset the view is told
    // about. Controller changes between resets appear only when Sync calls this.
    void Reset() {
        beginResetModel();
        rows_ = static_cast<int>(c_.Rows().size());
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : kColumns; }

    QVariant data(const QModelIndex& index, int role) const override {
        // The row is checked against the live controller row count as well. A row that has gone
        // since the last Reset yields an empty value rather than a read past the end.
        if (!index.isValid() || index.row() >= static_cast<int>(c_.Rows().size())) return {};
        const SelectionRow& r = c_.Rows()[static_cast<std::size_t>(index.row())];
        // Column 0 holds only the tick: it has a check state and no text, alignment or display
        // value.
        if (index.column() == 0) {
            if (role == Qt::CheckStateRole) return r.checked ? Qt::Checked : Qt::Unchecked;
            return {};
        }
        if (role == Qt::TextAlignmentRole) {
            // Columns 3 to 5 are numbers and align right; for example column 4 gives
            // AlignRight|AlignVCenter, while column 6 gives AlignLeft|AlignVCenter.
            const bool number = index.column() >= 3 && index.column() <= 5;
            return QVariant::fromValue((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        if (role != Qt::DisplayRole) return {};
        return Q(r.cells[static_cast<std::size_t>(index.column())]);
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns) return {};
        return QString::fromUtf8(kSelectionColumns[static_cast<std::size_t>(section)]);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // An invalid index is the empty space of the view. It is marked drop-enabled, but
        // canDropMimeData still refuses there because the parent is invalid.
        if (!index.isValid()) return Qt::ItemIsDropEnabled;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
        if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
        return f;
    }

    // The tick is not stored here. It goes to onCheck, whose Run redraws from the controller.
    // Returning true tells the view the change was taken.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole || !onCheck) return false;
        onCheck(index.row(), value.toInt() == Qt::Checked);
        return true;
    }

    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    QStringList mimeTypes() const override { return {QString::fromLatin1(kRowMime)}; }
    // Only the first index's row is written. With SelectRows and SingleSelection every dragged
    // index lies in the same row. Qt's drag takes ownership of the returned object.
    QMimeData* mimeData(const QModelIndexList& indexes) const override {
        if (indexes.isEmpty()) return nullptr;
        auto* mime = new QMimeData;
        mime->setData(QString::fromLatin1(kRowMime), QByteArray::number(indexes.front().row()));
        return mime;
    }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int, int, const QModelIndex& parent) const override {
        // Only onto a row of this list: a drop needs a target row.
        return data && action == Qt::MoveAction && data->hasFormat(QString::fromLatin1(kRowMime)) && parent.isValid();
    }
    // The target is the row dropped onto (parent.row()); the row and column arguments are not
    // used. Example: dragging row 2 onto row 5 calls onMove(2, 5).
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override {
        if (!canDropMimeData(data, action, row, column, parent) || !onMove) return false;
        bool ok = false;
        // A payload that does not parse as an integer leaves ok false, and nothing moves.
        const int from = data->data(QString::fromLatin1(kRowMime)).toInt(&ok);
        if (ok) onMove(from, parent.row());
        // The window has redrawn the rows: nothing is left for the view to remove.
        return false;
    }

private:
    const SelectionController& c_;
    int rows_ = 0;
};

}  // namespace

// Window-side state of one selection window: the controller, and widgets the form owns as Qt
// children. busy counts running commands; syncing marks Sync's own redraw.
class SelectionFormView {
public:
    SelectionFormView(TOrderSelectionForm& f, TDM& dm, SelectionFolders folders)
        : form(f), controller(dm, std::move(folders)) {}

    TOrderSelectionForm& form;
    SelectionController controller;
    SelectionListModel* model = nullptr;
    QTableView* list = nullptr;
    QMenu* menu = nullptr;
    std::map<std::string, QAction*> actions;
    // A command is running (a dialog's event loop may deliver other events meanwhile).
    int busy = 0;
    // True while Sync rewrites the model and the current index. The currentRowChanged slot then
    // does not call SelectRow.
    bool syncing = false;

    void Build();
    // Actions are also filed by name in actions. Sync and RunCommand look them up with at(), which
    // throws if a name was never registered.
    QAction* Action(QMenu* into, const char* name, const QString& text, const QKeySequence& key, std::function<void()> run);
    /// Runs one command of the controller, then redraws.
    void Run(const std::function<void()>& command);
    void Sync();
};

// Order matters: the selection model exists only after setModel, so the connections come after it.
// The menu's actions must exist before Sync enables them.
void SelectionFormView::Build() {
    form.setObjectName(QStringLiteral("OrderSelectionForm"));
    // The controller calls this to show the requisites dialog. It counts as accepted only when the
    // dialog returns Accepted and the model also reports Accepted(). The dialog lives on the stack
    // for the one exec.
    controller.SetPropertiesDialog([this](SelectionPropModel& m) {
        TSelectionPropDlg dialog(m, &form);
        return dialog.exec() == QDialog::Accepted && m.Accepted();
    });

    model = new SelectionListModel(controller, &form);
    // Both the tick and SyncChecks run inside one Run, so the list is redrawn once.
    model->onCheck = [this](int row, bool checked) {
        Run([&] {
            controller.SetRowChecked(row, checked);
            controller.SyncChecks();
        });
    };
    model->onMove = [this](int from, int to) { Run([&] { controller.MoveItem(from, to); }); };

    list = new QTableView(&form);
    list->setObjectName(QStringLiteral("ListView"));
    list->setModel(model);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->setDropIndicatorShown(true);
    // InternalMove with overwrite mode makes a drop land on a row rather than between rows. This
    // matches canDropMimeData, which needs a valid parent.
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setDragDropOverwriteMode(true);
    list->setDefaultDropAction(Qt::MoveAction);
    list->setWordWrap(false);
    list->setShowGrid(true);
    list->verticalHeader()->hide();
    // Row height is the font's line height plus 6 pixels.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->horizontalHeader()->setSectionsClickable(true);
    list->horizontalHeader()->setHighlightSections(false);
    list->horizontalHeader()->setStretchLastSection(true);
    // Column 6 starts at 220 pixels; Sync resizes only columns 0 to 5, so this width stays.
    list->setColumnWidth(6, 220);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The form filters the list's key events; see eventFilter for the space bar.
    list->installEventFilter(&form);
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);

    // A header click becomes the controller's ColumnClick inside Run, which then redraws in the
    // new order.
    QObject::connect(list->horizontalHeader(), &QHeaderView::sectionClicked, &form,
                     GuardedSlot([this](int column) { Run([&] { controller.ColumnClick(column); }); }));
    // A row change is reported directly, not through Run, because the view already shows it.
    // StateChanged lets the main window re-read status and commands. An invalid current index
    // reports -1.
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, &form,
                     GuardedSlot([this](const QModelIndex& current, const QModelIndex&) {
                         if (syncing) return;
                         controller.SelectRow(current.isValid() ? current.row() : -1);
                         emit form.StateChanged();
                     }));
    QObject::connect(list, &QWidget::customContextMenuRequested, &form,
                     GuardedSlot([this](const QPoint& p) { menu->exec(list->viewport()->mapToGlobal(p)); }));

    SelectionController& c = controller;
    menu = new QMenu(QStringLiteral("&Выборка"), &form);
    menu->setObjectName(QStringLiteral("SelectionMenu"));
    Action(menu, "PropertyItem", QStringLiteral("&Реквизиты..."), {}, [this, &c] {
        Run([&c] { c.EditSelectionRequisites(); });
    });
    menu->addSeparator();
    Action(menu, "AddOrderItem", QStringLiteral("Добавить заказ..."), QKeySequence(Qt::Key_Insert),
           [this, &c] { Run([&c] { c.AddOrders(); }); });
    Action(menu, "DeletePosItem", QStringLiteral("&Удалить позицию"), QKeySequence(Qt::CTRL | Qt::Key_Delete),
           [this, &c] { Run([&c] { c.RemoveItem(); }); });
    Action(menu, "RefreshSelectionItem", QStringLiteral("Обновить данные"), {},
           [this, &c] { Run([&c] { c.RefreshSelection(); }); });
    menu->addSeparator();
    QMenu* sort = menu->addMenu(QStringLiteral("Сортировать позиции"));
    sort->setObjectName(QStringLiteral("SortMenu"));
    // Each entry gives the action's object name, its caption and the sort key. how is captured by
    // value, so each action keeps its own key.
    const std::pair<const char*, std::pair<const char*, SelectionSort>> sorts[] = {
        {"SortOrderItem", {"По заказам", SelectionSort::ByOrder}},
        {"SortPosItem", {"По позициям", SelectionSort::ByPos}},
        {"SortNameItem", {"По изделиям", SelectionSort::ByName}},
        {"SortFileNameItem", {"По файлам", SelectionSort::ByFile}},
    };
    for (const auto& [name, item] : sorts) {
        const SelectionSort how = item.second;
        Action(sort, name, QString::fromUtf8(item.first), {}, [this, &c, how] { Run([&c, how] { c.SortItems(how); }); });
    }
    // Supplier exports: shown only where the user's option turns them on.
    AddExportMenu(menu, &form, [this, &c](ExportKind kind) {
        Run([this, &c, kind] {
            QtExportUi ui(&form);
            c.Export(kind, ui);
        });
    });
    // The first Sync fills the list and sets the actions' enabled state from
    // controller.Commands().
    Sync();
}

QAction* SelectionFormView::Action(QMenu* into, const char* name, const QString& text, const QKeySequence& key,
                                   std::function<void()> run) {
    auto* a = new QAction(text, &form);
    a->setObjectName(QString::fromLatin1(name));
    // An empty key sequence leaves the action without a shortcut.
    if (!key.isEmpty()) a->setShortcut(key);
    // Other document windows use the same keys: each answers only while the focus is inside it.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(a, &QAction::triggered, &form, GuardedSlot(std::move(run)));
    // The action is added to the form so that its shortcut works while the menu is closed.
    form.addAction(a);
    into->addAction(a);
    // A repeated name replaces the earlier entry in the map.
    actions[name] = a;
    return a;
}

// A modal dialog inside a command runs a nested event loop. A second command arriving there is
// dropped without a Sync. Sync follows every command that ran, so the window shows whatever state
// the controller was left in.
void SelectionFormView::Run(const std::function<void()>& command) {
    if (busy > 0) return;
    ++busy;
    Guarded(command);
    --busy;
    Sync();
}

void SelectionFormView::Sync() {
    Guarded([&] {
        syncing = true;
        // The reset drops the view's current index, which may emit currentRowChanged; syncing
        // keeps that from reaching the controller.
        model->Reset();
        // The check box and the short columns take their content's width; the name and the
        // file keep theirs.
        for (int c = 0; c <= 5; ++c) list->resizeColumnToContents(c);
        const int selected = controller.SelectedRow();
        // A selected row of -1 or past the end sets no current index, so the list shows no
        // selection.
        if (selected >= 0 && selected < model->rowCount()) {
            list->selectionModel()->setCurrentIndex(model->index(selected, 1),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            list->scrollTo(model->index(selected, 1));
        }
        syncing = false;
        form.setWindowTitle(Q(controller.Caption()));
        const SelectionCommandState& s = controller.Commands();
        // Both names are registered in Build; at() would throw for a missing one.
        actions.at("AddOrderItem")->setEnabled(s.addOrderEnabled);
        actions.at("DeletePosItem")->setEnabled(s.deleteEnabled);
    });
    // Cleared again after Guarded: if the body stops early, syncing must not stay true, or every
    // later row change by the user would be ignored.
    syncing = false;
    // Emitted on every Sync, so the main window re-reads commands and status after each command.
    emit form.StateChanged();
}

// --- The window ------------------------------------------------------------------------------------------

TOrderSelectionForm::TOrderSelectionForm(TDM& dm, SelectionFolders folders, QWidget* parent)
    : DocumentWindow(parent), view_(std::make_unique<SelectionFormView>(*this, dm, std::move(folders))) {
    // Build runs before the window is shown; the initial size is 640 × 320.
    view_->Build();
    resize(640, 320);
}

TOrderSelectionForm::~TOrderSelectionForm() {
    // The list and its model go before the controller they read.
    view_->syncing = true;
    delete view_->list;
    delete view_->model;
}

// The window is built as a new selection first, then loaded. If loading fails or stops early,
// opened stays false and the unique_ptr deletes the window.
std::unique_ptr<TOrderSelectionForm> TOrderSelectionForm::OpenFile(TDM& dm, SelectionFolders folders,
                                                                   const std::string& file, QWidget* parent) {
    auto form = std::make_unique<TOrderSelectionForm>(dm, std::move(folders), parent);
    bool opened = false;
    Guarded([&] { opened = form->view_->controller.OpenSelectionFile(file); });
    if (!opened) return nullptr;
    // The load ran outside Run, so the redraw is called here.
    form->view_->Sync();
    return form;
}

// A new selection has no file, so this returns an empty string.
std::string TOrderSelectionForm::DocumentFile() const {
    return view_->controller.IsNew() ? std::string() : view_->controller.FileName();
}
bool TOrderSelectionForm::IsNewDocument() const { return view_->controller.IsNew(); }
bool TOrderSelectionForm::IsSavedDocument() const { return view_->controller.Saved(); }

// Goes through Run: while another command is running, Run drops the save and false is returned.
bool TOrderSelectionForm::SaveDocument() {
    bool saved = false;
    view_->Run([&] { saved = view_->controller.SaveDocument(); });
    return saved;
}

bool TOrderSelectionForm::SaveDocumentAs() {
    bool saved = false;
    view_->Run([&] { saved = view_->controller.SaveSelectionAs(); });
    return saved;
}

// Runs outside Run, so activation redraws even while a command is busy.
void TOrderSelectionForm::Activated() {
    Guarded([&] { view_->controller.Activate(); });
    view_->Sync();
}

// Requisites are always available; adding and removing follow the controller's command state, and
// every other command is off.
bool TOrderSelectionForm::CommandEnabled(ChildCommand command) const {
    const SelectionCommandState& s = view_->controller.Commands();
    switch (command) {
    case ChildCommand::Requisites: return true;
    case ChildCommand::Add: return s.addOrderEnabled;
    case ChildCommand::Remove: return s.deleteEnabled;
    // "Изменить" has nothing to change here; printing comes with the reports.
    default: return false;
    }
}

// Triggers the same QAction the menu uses, so the command takes the same guarded path through Run.
// A disabled command returns before the lookup.
void TOrderSelectionForm::RunCommand(ChildCommand command) {
    if (!CommandEnabled(command)) return;
    const char* action = nullptr;
    switch (command) {
    case ChildCommand::Requisites: action = "PropertyItem"; break;
    case ChildCommand::Add: action = "AddOrderItem"; break;
    case ChildCommand::Remove: action = "DeletePosItem"; break;
    default: return;
    }
    view_->actions.at(action)->trigger();
}

// Only the first two status panels carry text; the other two are empty.
std::array<std::string, 4> TOrderSelectionForm::StatusPanels() const {
    return {view_->controller.StatusPanel(0), view_->controller.StatusPanel(1), std::string(), std::string()};
}

// Reports nothing while a command runs, so the main window handles requests only after the posting
// command has returned.
bool TOrderSelectionForm::HasPendingRequests() const {
    return view_->busy == 0 && !view_->controller.PendingRequests().empty();
}

void TOrderSelectionForm::HandlePendingRequests() {
    view_->Run([&] { view_->controller.ProcessRequests(); });
}

QMenu* TOrderSelectionForm::ChildMenu() const { return view_->menu; }

void TOrderSelectionForm::SetSourceOrders(std::vector<MarkedOrder> orders) {
    view_->controller.SetSourceOrders(std::move(orders));
}

// A running command blocks closing: the window is not destroyed under a command still on the
// stack. WindowCloses turns the controller's answer into yes or no.
bool TOrderSelectionForm::CanClose() {
    if (view_->busy > 0) return false;
    bool may = false;
    view_->Run([&] { may = WindowCloses(view_->controller.QueryClose()); });
    return may;
}

SelectionController& TOrderSelectionForm::Controller() { return view_->controller; }
QTableView* TOrderSelectionForm::List() const { return view_->list; }

void TOrderSelectionForm::SetFileHeldElsewhere(std::function<bool(const std::string& file)> check) {
    view_->controller.SetFileHeldElsewhere(std::move(check));
}

void TOrderSelectionForm::closeEvent(QCloseEvent* event) {
    if (CanClose())
        event->accept();
    else
        event->ignore();
}

bool TOrderSelectionForm::eventFilter(QObject* watched, QEvent* event) {
    SelectionFormView& v = *view_;
    if (watched != v.list || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return DocumentWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Both press and release of a plain space are consumed, so the view's own space handling never
    // runs. The tick flips only on a release that is not an auto-repeat, so holding the bar flips
    // it once. The new value is read from the controller's row.
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        // Releasing the space bar turns over the focused row's tick, which SyncChecks then stores.
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) {
            const int row = v.list->currentIndex().row();
            if (row >= 0 && row < static_cast<int>(v.controller.Rows().size())) {
                const bool now = !v.controller.Rows()[static_cast<std::size_t>(row)].checked;
                v.Run([&] {
                    v.controller.SetRowChecked(row, now);
                    v.controller.SyncChecks();
                });
            }
        }
        return true;
    }
    return DocumentWindow::eventFilter(watched, event);
}

}  // namespace ftf::ui
