/*
 * Builds and runs the order document window: a position table, a sketch with a summary text, the
 * "&Заказ" menu and an undo list of up to 100 steps. TOrderForm owns one OrderFormView, which
 * holds the widgets, the OrderController and the QUndoStack. Each menu action goes through Edit,
 * which records the change with RecordOrderEdit and pushes it as an OrderUndoCommand, or through
 * Plain, which records nothing; both refuse to run while another command is busy, and both finish
 * with Sync, which redraws from the controller. Selection flows both ways: Sync writes the
 * controller's selection into the table with `syncing` set, and SelectionFromView hands the
 * table's changes back only while `syncing` is clear. Requests the controller queues during
 * commands are run later by HandlePendingRequests, each recorded as a whole-order edit.
 */
#include "ui/OrderForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

#include "app/OrderUndo.h"
#include "documents/Order.h"
#include "ui/DialogKit.h"
#include "ui/ExportDlg.h"
#include "ui/GuardedSlot.h"
#include "ui/OrderListModel.h"
#include "ui/QtOrderDialogs.h"
#include "ui/SketchView.h"

namespace ftf::ui {

namespace {

// The captions of the undo list: what "Отменить" / "Повторить" name.
const char* const kRequisitesEdit = "изменение реквизитов";
const char* const kRecalcEdit = "пересчет заказа";

// A Recalculate request is captioned as a recalculation; every other request is captioned as a
// requisites edit.
const char* RequestText(OrderRequest r) { return r == OrderRequest::Recalculate ? kRecalcEdit : kRequisitesEdit; }

}  // namespace

// The widgets, the controller and the undo stack of one window.
class OrderFormView {
public:
    // Only stores the form and builds the dialogs and the controller; the widget pointers below
    // stay unset until Build runs.
    OrderFormView(TOrderForm& form, TDM& dm, FurnSetDialogFn furnSet);

    TOrderForm& form;
    QtOrderDialogs dialogs;
    OrderController controller;
    // The undo stack, the model and the list are parented to the form, but ~TOrderForm deletes
    // them explicitly before the controller goes.
    QUndoStack* undo;
    OrderListModel* model;
    QTableView* list;
    TSketchView* sketch;
    QPlainTextEdit* info;
    QMenu* menu;
    // Filled by Action under each object name; UpdateActions and RunCommand look names up with
    // at(), which throws for a name never added.
    std::map<std::string, QAction*> actions;
    // Commands running: a dialog's event loop may deliver other events meanwhile, and a request
    // must not run inside the command that posted it.
    int busy = 0;
    // While the view is set from the controller, its selection signals are not handed back.
    bool syncing = false;

    void Build();
    void BuildMenu();
    QAction* Action(const char* name, const QString& text, const QKeySequence& key, std::function<void()> run);

    /// Runs a command that may change the order, recorded for undo; the window is redrawn after.
    void Edit(OrderEditScope scope, const char* text, const std::function<void()>& command, int index = -1, int to = -1);
    /// Runs a command that changes no content of the order (copy, select all, register).
    void Plain(const std::function<void()>& command);
    /// Puts an undo command for a recorded edit on the stack.
    void Push(std::optional<OrderEdit> edit);
    /// Redraws from the controller: rows (afresh when `rows`), selection, summary, sketch, caption,
    /// enabled commands; tells the main window.
    void Sync(bool rows);
    void SelectionFromView();
    void UpdateActions();
    int RowCount() const { return static_cast<int>(controller.Rows().size()); }
};

// One recorded edit on the undo stack. Pushing it does nothing: the command has already run.
class OrderUndoCommand final : public QUndoCommand {
public:
    OrderUndoCommand(OrderFormView& view, OrderEdit edit)
        : QUndoCommand(Q(edit.Text())), view_(view), edit_(std::move(edit)) {}

    void undo() override {
        // The stack's index moves after this returns: the state is the saved one when the clean
        // index is the one below.
        const bool saved = view_.undo->cleanIndex() == view_.undo->index() - 1;
        // A step that fails inside Guarded marks the command obsolete, and QUndoStack then drops
        // it from the list; the view is redrawn either way.
        if (!Guarded([&] { UndoOrderEdit(view_.controller, edit_, saved); })) setObsolete(true);
        view_.Sync(true);
    }
    void redo() override {
        // QUndoStack::push calls redo() at once, and Edit has already run the command, so that
        // first call only clears the flag.
        if (first_) {
            first_ = false;
            return;
        }
        // The index has not moved yet: with index 1 and clean index 2, this redo reaches the saved
        // state.
        const bool saved = view_.undo->cleanIndex() == view_.undo->index() + 1;
        if (!Guarded([&] { RedoOrderEdit(view_.controller, edit_, saved); })) setObsolete(true);
        view_.Sync(true);
    }

private:
    OrderFormView& view_;
    OrderEdit edit_;
    bool first_ = true;
};

OrderFormView::OrderFormView(TOrderForm& f, TDM& dm, FurnSetDialogFn furnSet)
    : form(f), dialogs(dm, &f, std::move(furnSet)), controller(dm, dialogs) {}

void OrderFormView::Build() {
    form.setObjectName(QStringLiteral("OrderForm"));
    // Closing must not delete the window: OpenFile hands it out through a unique_ptr, which owns
    // it.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    undo = new QUndoStack(&form);
    undo->setUndoLimit(100);

    model = new OrderListModel(controller, &form);
    // The model hands over the whole tick vector; Edit runs the command before returning, so
    // capturing `checks` by reference holds.
    model->onChecks = [this](const std::vector<bool>& checks) {
        Edit(OrderEditScope::Checks, "отметка позиции", [&] { controller.SyncChecks(checks); });
    };
    model->onMove = [this](int from, int to) {
        // `from` and `to` go to the recorder as the index range of the move.
        Edit(OrderEditScope::Moved, "перемещение позиции", [&] { controller.MovePosition(from, to); }, from, to);
    };

    list = new QTableView(&form);
    list->setObjectName(QStringLiteral("ListView"));
    list->setModel(model);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setDragEnabled(true);
    list->setAcceptDrops(true);
    list->setDropIndicatorShown(true);
    list->setDragDropMode(QAbstractItemView::DragDrop);
    list->setDragDropOverwriteMode(true);
    // A drag inside the list is a move by default; the model reports it through onMove, which
    // records it for undo.
    list->setDefaultDropAction(Qt::MoveAction);
    list->setWordWrap(false);
    list->verticalHeader()->hide();
    // The rows are the font's height plus 6 pixels, so a 16-pixel font gives 22-pixel rows.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
    list->horizontalHeader()->setSectionsClickable(true);
    list->horizontalHeader()->setHighlightSections(false);
    list->setColumnWidth(OrderListModel::Name, 300);
    list->setColumnWidth(OrderListModel::Price, 120);
    list->setColumnWidth(OrderListModel::Total, 150);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The form's eventFilter takes the list's Space and Enter keys (see TOrderForm::eventFilter).
    list->installEventFilter(&form);

    sketch = new TSketchView(&form);
    sketch->setObjectName(QStringLiteral("PaintBox"));
    // A click on the sketch opens the requisites, recorded like the menu item.
    sketch->onClick = [this] { Edit(OrderEditScope::Whole, kRequisitesEdit, [this] { controller.EditRequisites(); }); };
    info = new QPlainTextEdit(&form);
    info->setObjectName(QStringLiteral("ConstructionInfo"));
    info->setReadOnly(true);
    info->setTabChangesFocus(true);

    auto* summary = new QSplitter(Qt::Vertical, &form);
    summary->setObjectName(QStringLiteral("SummaryPanel"));
    summary->addWidget(sketch);
    summary->addWidget(info);
    // The sketch takes three parts of the extra height and the text two.
    summary->setStretchFactor(0, 3);
    summary->setStretchFactor(1, 2);
    // The summary's lines stay readable however narrow the window is made.
    summary->setMinimumWidth(220);
    auto* split = new QSplitter(Qt::Horizontal, &form);
    split->addWidget(list);
    split->addWidget(summary);
    // The list takes three quarters of the extra width and the summary one quarter.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    QObject::connect(list->horizontalHeader(), &QHeaderView::sectionClicked, &form, GuardedSlot([this](int column) {
                         // The Check header ticks or clears every row, and the PosNo and Name
                         // headers sort; clicks on any other column do nothing.
                         if (column == OrderListModel::Check)
                             Edit(OrderEditScope::Checks, "отметка позиций", [this] { controller.ToggleAllChecks(); });
                         else if (column == OrderListModel::PosNo)
                             Edit(OrderEditScope::Whole, "сортировка по позициям",
                                  [this] { controller.SortPositions(PositionSort::ByNumber); });
                         else if (column == OrderListModel::Name)
                             Edit(OrderEditScope::Whole, "сортировка по изделиям",
                                  [this] { controller.SortPositions(PositionSort::ByName); });
                     }));
    QObject::connect(list, &QTableView::doubleClicked, &form, GuardedSlot([this](const QModelIndex& index) {
                         // A double click on the check box only ticks it.
                         if (index.column() != OrderListModel::Check) actions.at("EditPosItem")->trigger();
                     }));
    // The current row and the selection can each change without the other, so both signals feed
    // SelectionFromView.
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, &form,
                     GuardedSlot([this] { SelectionFromView(); }));
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, &form,
                     GuardedSlot([this] { SelectionFromView(); }));
    QObject::connect(list, &QWidget::customContextMenuRequested, &form,
                     GuardedSlot([this](const QPoint& p) { menu->exec(list->viewport()->mapToGlobal(p)); }));
    // Every push, undo and redo moves the index, which refreshes the undo and redo captions and
    // their enabled state.
    QObject::connect(undo, &QUndoStack::indexChanged, &form, GuardedSlot([this] { UpdateActions(); }));

    BuildMenu();
    // Sync comes after BuildMenu because its UpdateActions looks up the actions with at().
    Sync(true);
}

QAction* OrderFormView::Action(const char* name, const QString& text, const QKeySequence& key, std::function<void()> run) {
    auto* a = new QAction(text, &form);
    a->setObjectName(QString::fromLatin1(name));
    // An empty key sequence leaves the action without a shortcut.
    if (!key.isEmpty()) a->setShortcut(key);
    // Several order windows (and the register window) share these keys: each one answers only
    // while the focus is inside it.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(a, &QAction::triggered, &form, GuardedSlot(std::move(run)));
    form.addAction(a);
    actions[name] = a;
    return a;
}

void OrderFormView::BuildMenu() {
    OrderController& c = controller;
    menu = new QMenu(QStringLiteral("&Заказ"), &form);
    menu->setObjectName(QStringLiteral("OrderMenu"));
    menu->addAction(Action("RequisitesItem", QStringLiteral("&Реквизиты..."), {}, [this, &c] {
        Edit(OrderEditScope::Whole, kRequisitesEdit, [&c] { c.EditRequisites(); });
    }));
    menu->addSeparator();
    menu->addAction(Action("NewPosItem", QStringLiteral("&Новая позиция..."), QKeySequence(Qt::Key_Insert), [this, &c] {
        Edit(OrderEditScope::Appended, "добавление позиции", [&c] { c.NewPosition(); });
    }));
    menu->addAction(Action("EditPosItem", QStringLiteral("&Изменить позицию ..."), {}, [this, &c] {
        // The index is read before the command runs, so the record gets the position it started
        // from.
        const int index = c.SelectedIndex();
        Edit(OrderEditScope::Position, "изменение позиции", [&c] { c.EditPosition(); }, index);
    }));
    menu->addAction(Action("DelPosItem", QStringLiteral("&Удалить позицию"), QKeySequence(Qt::CTRL | Qt::Key_Delete), [this, &c] {
        const int index = c.SelectedIndex();
        Edit(OrderEditScope::Removed, "удаление позиции", [&c] { c.RemovePosition(); }, index);
    }));
    menu->addAction(Action("ClearItem", QStringLiteral("&Очистить "), {}, [this, &c] {
        Edit(OrderEditScope::Whole, "очистка заказа", [&c] { c.ClearOrder(); });
    }));
    menu->addSeparator();
    menu->addAction(Action("RecalcItem", QStringLiteral("&Пересчитать"), QKeySequence(Qt::CTRL | Qt::Key_R), [this, &c] {
        Edit(OrderEditScope::Whole, kRecalcEdit, [&c] { c.RecalcOrder(); });
    }));
    menu->addAction(Action("RegisterItem", QStringLiteral("&Зарегистрировать"), {}, [this, &c] {
        // Registration goes through Plain, so it adds no step to the undo list.
        Plain([&c] { c.RegisterOrder(false); });
    }));
    QMenu* sort = menu->addMenu(QStringLiteral("&Сортировать"));
    sort->setObjectName(QStringLiteral("SortMenu"));
    sort->addAction(Action("SortByNoItem", QStringLiteral("По &позициям"), {}, [this, &c] {
        Edit(OrderEditScope::Whole, "сортировка по позициям", [&c] { c.SortPositions(PositionSort::ByNumber); });
    }));
    sort->addAction(Action("SortByNameItem", QStringLiteral("По &изделиям"), {}, [this, &c] {
        Edit(OrderEditScope::Whole, "сортировка по изделиям", [&c] { c.SortPositions(PositionSort::ByName); });
    }));
    menu->addSeparator();
    menu->addAction(Action("CopyItem", QStringLiteral("&Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C), [this, &c] {
        Plain([&c] { c.CopyPositions(); });
    }));
    menu->addAction(Action("PasteItem", QStringLiteral("&Вставить"), QKeySequence(Qt::CTRL | Qt::Key_V), [this, &c] {
        Edit(OrderEditScope::Appended, "вставка позиций", [&c] { c.PastePositions(); });
    }));
    menu->addAction(Action("SelectAllItem", QStringLiteral("&Выделить все"), QKeySequence(Qt::CTRL | Qt::Key_A), [this, &c] {
        Plain([&c] { c.SelectAll(); });
    }));
    menu->addAction(Action("MergeItem", QStringLiteral("&Добавить из файла..."), {}, [this, &c] {
        Edit(OrderEditScope::Appended, "добавление из файла", [&c] { c.AddFromFile(); });
    }));
    menu->addSeparator();
    menu->addAction(Action("UndoItem", QStringLiteral("О&тменить"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] {
        // While a command runs, a dialog's event loop could deliver this key; the undo is refused
        // so the order is not rewound under the command.
        if (busy == 0) undo->undo();
    }));
    menu->addAction(Action("RedoItem", QStringLiteral("Повторит&ь"), QKeySequence(Qt::CTRL | Qt::Key_Y), [this] {
        // Refused while busy, for the same reason as the undo.
        if (busy == 0) undo->redo();
    }));
    // Supplier exports: shown only where the user's option turns them on.
    AddExportMenu(menu, &form, [this, &c](ExportKind kind) {
        // Each export runs as a Plain command with a new QtExportUi parented to the form.
        Plain([this, &c, kind] {
            QtExportUi ui(&form);
            c.Export(kind, ui);
        });
    });
}

void OrderFormView::Edit(OrderEditScope scope, const char* text, const std::function<void()>& command, int index, int to) {
    // A call that arrives while a command runs is dropped: nothing runs and nothing is redrawn.
    if (busy > 0) return;
    ++busy;
    // The command runs inside RecordOrderEdit; if Guarded stops it, Push is never reached and the
    // undo list is unchanged.
    Guarded([&] { Push(RecordOrderEdit(controller, scope, text, command, index, to)); });
    --busy;
    // The redraw runs even after a failure, so the view shows whatever state the controller was
    // left in.
    Sync(true);
}

void OrderFormView::Plain(const std::function<void()>& command) {
    if (busy > 0) return;
    ++busy;
    Guarded(command);
    --busy;
    // Sync(false) refreshes the rows without a reset and keeps the column widths.
    Sync(false);
}

void OrderFormView::Push(std::optional<OrderEdit> edit) {
    // An empty optional pushes nothing; a pushed command belongs to the stack from then on.
    if (edit) undo->push(new OrderUndoCommand(*this, std::move(*edit)));
}

void OrderFormView::Sync(bool rows) {
    Guarded([&] {
        // Reset, Refresh and select all raise selection signals; the flag keeps SelectionFromView
        // from handing them back to the controller.
        syncing = true;
        if (rows)
            model->Reset();
        else
            model->Refresh();
        if (rows) {
            // Only the columns from Check through Quantity, in the model's column order, are
            // fitted to their contents, and only after a reset.
            for (int c = OrderListModel::Check; c <= OrderListModel::Quantity; ++c) list->resizeColumnToContents(c);
        }
        // The selection and the focused row as the controller keeps them.
        QItemSelectionModel* sel = list->selectionModel();
        QItemSelection selection;
        for (int r : controller.SelectedRows())
            selection.select(model->index(r, 0), model->index(r, OrderListModel::ColumnCount - 1));
        sel->select(selection, QItemSelectionModel::ClearAndSelect);
        const int focused = controller.FocusedIndex();
        // A focus outside the rows, such as -1 on an empty order, leaves the current index alone
        // and scrolls nowhere.
        if (focused >= 0 && focused < RowCount()) {
            // NoUpdate moves the current index without touching the selection just set.
            sel->setCurrentIndex(model->index(focused, OrderListModel::PosNo), QItemSelectionModel::NoUpdate);
            list->scrollTo(model->index(focused, OrderListModel::PosNo));
        }
        syncing = false;

        QStringList lines;
        for (const std::string& l : controller.SummaryLines()) lines << Q(l);
        info->setPlainText(lines.join(QLatin1Char('\n')));
        sketch->SetPosition(controller.FocusedPosition());
        form.setWindowTitle(Q(controller.Caption()));
        UpdateActions();
    });
    // The flag is cleared again outside Guarded, so a failure before the first clearing does not
    // leave selection signals ignored.
    syncing = false;
    // StateChanged goes out even after a failure, so the main window always refreshes its state.
    emit form.StateChanged();
}

void OrderFormView::SelectionFromView() {
    // Skips the signals raised by Sync itself.
    if (syncing) return;
    const QModelIndex current = list->currentIndex();
    std::vector<int> rows;
    for (const QModelIndex& i : list->selectionModel()->selectedRows()) rows.push_back(i.row());
    controller.FocusRow(current.isValid() ? current.row() : -1);
    controller.SetSelection(std::move(rows));
    // Only the summary, the sketch and the commands are redrawn; the model is not reset, so the
    // table's own selection stays as the user made it.
    info->setPlainText([&] {
        QStringList lines;
        for (const std::string& l : controller.SummaryLines()) lines << Q(l);
        return lines.join(QLatin1Char('\n'));
    }());
    sketch->SetPosition(controller.FocusedPosition());
    UpdateActions();
    emit form.StateChanged();
}

void OrderFormView::UpdateActions() {
    const OrderCommandState& s = controller.Commands();
    const bool open = controller.IsOpen();
    // Adding or changing a position needs the furniture-set dialog; without one both stay
    // disabled.
    const bool furn = dialogs.HasFurnSetDialog();
    actions.at("RequisitesItem")->setEnabled(open);
    actions.at("NewPosItem")->setEnabled(s.newPosition && furn);
    actions.at("EditPosItem")->setEnabled(s.editPosition && furn);
    actions.at("DelPosItem")->setEnabled(s.removePosition);
    // Clearing needs an open order with at least one position.
    actions.at("ClearItem")->setEnabled(open && controller.Order().Count() > 0);
    actions.at("RecalcItem")->setEnabled(s.recalc);
    actions.at("RegisterItem")->setEnabled(open);
    actions.at("SortByNoItem")->setEnabled(open);
    actions.at("SortByNameItem")->setEnabled(open);
    actions.at("CopyItem")->setEnabled(s.copy);
    actions.at("PasteItem")->setEnabled(s.paste);
    actions.at("SelectAllItem")->setEnabled(s.selectAll);
    actions.at("MergeItem")->setEnabled(s.addFromFile);
    QAction* u = actions.at("UndoItem");
    u->setEnabled(undo->canUndo());
    // The caption names the step, for example "О&тменить пересчет заказа".
    u->setText(undo->canUndo() ? QStringLiteral("О&тменить ") + undo->undoText() : QStringLiteral("О&тменить"));
    QAction* r = actions.at("RedoItem");
    r->setEnabled(undo->canRedo());
    r->setText(undo->canRedo() ? QStringLiteral("Повторит&ь ") + undo->redoText() : QStringLiteral("Повторит&ь"));
}

// --- The window ------------------------------------------------------------------------------------------

TOrderForm::TOrderForm(TDM& dm, FurnSetDialogFn furnSetDialog, QWidget* parent)
    : DocumentWindow(parent), view_(std::make_unique<OrderFormView>(*this, dm, std::move(furnSetDialog))) {
    // The widgets are built here, so every window has its menu and actions before any file is
    // loaded.
    view_->Build();
    resize(760, 420);
}

void TOrderForm::SetFileHeldElsewhere(std::function<bool(const std::string& file)> check) {
    // The check is handed straight to the controller.
    Controller().SetFileHeldElsewhere(std::move(check));
}

TOrderForm::~TOrderForm() {
    // The list, its model and the undo list go before the controller they refer to.
    view_->syncing = true;
    // The sketch drops its position before the controller that holds it goes.
    view_->sketch->SetPosition(nullptr);
    delete view_->list;
    delete view_->model;
    // The undo commands refer to the view, so they go here, before view_ is destroyed after this
    // body.
    delete view_->undo;
}

std::unique_ptr<TOrderForm> TOrderForm::OpenFile(TDM& dm, FurnSetDialogFn furnSetDialog, const std::string& file,
                                                 QWidget* parent) {
    // The window is built before the file is read, so a failed load also runs the destructor.
    auto form = std::make_unique<TOrderForm>(dm, std::move(furnSetDialog), parent);
    OrderFormView& v = *form->view_;
    bool opened = false;
    Guarded([&] { opened = v.controller.OpenOrderFile(file); });
    // Null when the load fails or Guarded stops it.
    if (!opened) return nullptr;
    // A converted file is not as saved: no state of the undo list is the saved one.
    if (!v.controller.Saved()) v.undo->resetClean();
    v.Sync(true);
    return form;
}

// A new document reports an empty file name.
std::string TOrderForm::DocumentFile() const { return view_->controller.IsNew() ? std::string() : view_->controller.FileName(); }

bool TOrderForm::IsNewDocument() const { return view_->controller.IsNew(); }

bool TOrderForm::IsSavedDocument() const { return view_->controller.Saved(); }

bool TOrderForm::SaveDocument() {
    bool saved = false;
    // Plain refuses while a command runs, and `saved` then stays false.
    view_->Plain([&] { saved = view_->controller.Save(); });
    // The current undo index becomes the saved state, so undoing back to it later reports the
    // order as saved.
    if (saved) view_->undo->setClean();
    // Plain redrew before setClean, so the actions are refreshed once more.
    view_->UpdateActions();
    return saved;
}

bool TOrderForm::SaveDocumentAs() {
    bool saved = false;
    view_->Plain([&] { saved = view_->controller.SaveDocumentAs(); });
    if (saved) view_->undo->setClean();
    view_->UpdateActions();
    return saved;
}

void TOrderForm::Activated() {
    // Activation runs inside Guarded; the redraw below runs whether or not it fails.
    Guarded([&] { view_->controller.Activate(); });
    // The money columns follow the currency symbol and decimals just set.
    view_->Sync(false);
}

bool TOrderForm::CommandEnabled(ChildCommand command) const {
    // Follows the same rules as UpdateActions for the four commands the main window can run.
    const OrderCommandState& s = view_->controller.Commands();
    const bool furn = view_->dialogs.HasFurnSetDialog();
    switch (command) {
    case ChildCommand::Requisites: return view_->controller.IsOpen();
    case ChildCommand::Add: return s.newPosition && furn;
    case ChildCommand::Edit: return s.editPosition && furn;
    case ChildCommand::Remove: return s.removePosition;
    // Printing comes with the reports.
    default: return false;
    }
}

void TOrderForm::RunCommand(ChildCommand command) {
    // A disabled command does nothing.
    if (!CommandEnabled(command)) return;
    const char* action = nullptr;
    switch (command) {
    case ChildCommand::Requisites: action = "RequisitesItem"; break;
    case ChildCommand::Add: action = "NewPosItem"; break;
    case ChildCommand::Edit: action = "EditPosItem"; break;
    case ChildCommand::Remove: action = "DelPosItem"; break;
    default: return;
    }
    // Triggering the action takes the same Edit path as the menu, so the change is recorded for
    // undo.
    view_->actions.at(action)->trigger();
}

std::array<std::string, 4> TOrderForm::StatusPanels() const { return view_->controller.StatusPanels(); }

bool TOrderForm::HasPendingRequests() const {
    // Not while a command runs: its requests wait until it has returned.
    return view_->busy == 0 && !view_->controller.PendingRequests().empty();
}

void TOrderForm::HandlePendingRequests() {
    OrderFormView& v = *view_;
    if (v.busy > 0) return;
    // `busy` is held across the whole loop, so Edit and Plain calls raised while the requests run
    // are dropped.
    ++v.busy;
    // Requests queued while the taken ones run are picked up in further rounds until the queue is
    // empty.
    while (!v.controller.PendingRequests().empty()) {
        for (OrderRequest r : v.controller.TakeRequests()) {
            Guarded([&] {
                // Each request becomes one whole-order step on the undo list, captioned by
                // RequestText.
                v.Push(RecordOrderEdit(v.controller, OrderEditScope::Whole, RequestText(r),
                                       [&] { v.controller.HandleRequest(r); }));
            });
            v.Sync(true);
        }
    }
    --v.busy;
    // A final redraw after `busy` drops sends StateChanged with the settled state.
    v.Sync(true);
}

bool TOrderForm::CanClose() {
    // A close that arrives during a command's dialog is refused.
    if (view_->busy > 0) return false;
    bool may = false;
    // The controller may ask about unsaved changes; if Guarded stops it, `may` stays false and the
    // window stays open.
    view_->Plain([&] { may = view_->controller.CanClose(); });
    return may;
}

QMenu* TOrderForm::OrderMenu() const { return view_->menu; }
OrderController& TOrderForm::Controller() { return view_->controller; }
const OrderController& TOrderForm::Controller() const { return view_->controller; }
QUndoStack* TOrderForm::UndoStack() const { return view_->undo; }
QTableView* TOrderForm::PositionList() const { return view_->list; }
TSketchView* TOrderForm::Sketch() const { return view_->sketch; }

void TOrderForm::closeEvent(QCloseEvent* event) {
    // The close goes ahead only when CanClose agrees.
    if (CanClose())
        event->accept();
    else
        event->ignore();
}

bool TOrderForm::eventFilter(QObject* watched, QEvent* event) {
    OrderFormView& v = *view_;
    // Only the list's key presses and releases are handled here; everything else gets the default
    // handling.
    if (watched != v.list || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return DocumentWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Both the press and the release of a bare Space are consumed, so the table does not act on
    // them itself.
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
        // Releasing the space bar turns over the focused row's tick.
        if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) {
            const int row = v.list->currentIndex().row();
            if (row >= 0)
                v.Edit(OrderEditScope::Checks, "отметка позиции",
                       [&] { v.controller.SyncChecks(v.model->ChecksWithToggled(row)); });
        }
        return true;
    }
    // Return or Enter opens the focused position; a disabled action ignores the trigger, and the
    // key is consumed anyway.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && event->type() == QEvent::KeyPress) {
        v.actions.at("EditPosItem")->trigger();
        return true;
    }
    return DocumentWindow::eventFilter(watched, event);
}

}  // namespace ftf::ui
