/*
 * Drives one selection window. The controller owns a single order selection document and mirrors
 * its entries into display rows. It tracks the file name, the saved flag and the number last
 * saved, and recomputes the enabled commands after each change. Commands change the document first
 * and then append, rewrite or rebuild rows_, which are kept in step with the entries by index.
 * Saving goes through SaveSelection, which checks the number, the target file and an optional
 * rename. Requests such as editing the requisites are queued by PostRequest and run only when
 * ProcessRequests is called; while the window is active, the settings' currency context points at
 * this selection's rate list.
 */
#include "app/SelectionController.h"

#include <algorithm>
#include <filesystem>

#include "app/ExportModels.h"
#include "app/MainController.h"
#include "app/NewDocuments.h"
#include "catalogue/Lookups.h"
#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/Helpers.h"
#include "common/NumberFormat.h"
#include "common/Prompter.h"
#include "common/SafeFile.h"
#include "common/StoredPath.h"
#include "documents/DocumentFile.h"
#include "documents/Order.h"
#include "documents/Selection.h"
#include "model/Measures.h"
#include "settings/AppPaths.h"
#include "settings/Setup.h"

namespace ftf {

namespace fs = std::filesystem;

namespace {
constexpr const char* kNoNumber = "Не указан номер выборки!";
constexpr const char* kRenameQuestion =
    "Изменился номер выборки. Переименовать файл согласно нового номера?";
constexpr const char* kMoveFailed = "Ошибка переноса файла!";
constexpr const char* kSaveQuestion = "Сохранить выборку?";
constexpr const char* kDeleteQuestion = "Удалить позицию?";
constexpr const char* kRefreshQuestion = "Обновить данные выборки?";
constexpr std::string_view kOrderFileMissing = "Невозможно найти файл заказа № %s!\r\nФайл: %s.";

// Uses the error_code overload, so a missing or unreadable path gives false instead of throwing.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}
}  // namespace

// Takes the orders folder and the selection folder from the run's application paths.
SelectionFolders SelectionFoldersOfRun() { return {AppPaths().OrdersDir, AppPaths().SelectionDir}; }

// Member order matters here: dm_ and folders_ are declared before selection_, so NewSelection sees
// them initialised. The new window's caption is kNewSelectionFileName, and the window counts as
// new and saved until the first change.
SelectionController::SelectionController(TDM& dm, SelectionFolders folders)
    : dm_(dm), folders_(std::move(folders)), selection_(NewSelection()) {
    caption_ = fileName_;
    RebuildRows();
    UpdateStatus();
    UpdateCommands();
}

// The settings keep a pointer to one rate list. It is cleared only while it still points at this
// selection's rates, so a context that another window set is left alone.
SelectionController::~SelectionController() {
    TftfSetup* setup = CurrentSetup();
    if (setup && setup->ActiveCurrencyList == &selection_->CurrencyRates) setup->SetActiveCurrency(nullptr, 0, 0);
}

// The document learns the orders folder before FillNewSelection fills it from the settings, which
// may be null, and from the catalogue.
std::unique_ptr<TftfOrderSelection> SelectionController::NewSelection() const {
    auto selection = std::make_unique<TftfOrderSelection>();
    selection->SetOrdersDir(folders_.ordersDir);
    FillNewSelection(*selection, CurrentSetup(), dm_);
    return selection;
}

// Publishes this selection's rate list, currency and VAT to the settings and to the process-wide
// number format. A negative decimal count from the catalogue is clamped, so -1 gives 0 decimals.
void SelectionController::SetCurrencyContext() {
    const TftfOrderSelection& s = *selection_;
    if (TftfSetup* setup = CurrentSetup()) setup->SetActiveCurrency(&s.CurrencyRates, s.CurrencyId, s.NDSTax);
    NumberFormat& formats = CurrentFormats();
    formats.currencyString = GetCurrencyName(dm_, s.CurrencyId);
    formats.currencyDecimals = std::max(0, GetCurrencyDecimals(dm_, s.CurrencyId));
}

void SelectionController::Activate() {
    caption_ = fileName_;
    SetCurrencyContext();
    UpdateCommands();
}

// --- Rows and state ---------------------------------------------------------------------------------

SelectionRow SelectionController::BuildRow(const TftfOrderSelectionItem& item, bool inPlace) const {
    // Rows built anew show the sizes without decimals, rows rewritten in place with one.
    const int decimals = inPlace ? 1 : 0;
    // Cell 0 stays empty because that column holds only the check box.
    SelectionRow row;
    row.checked = item.Checked;
    row.cells[1] = item.OrderNo;
    row.cells[2] = item.PosNo;
    row.cells[3] = FormatFixed(static_cast<long double>(item.RebateWidth), decimals);
    row.cells[4] = FormatFixed(static_cast<long double>(item.RebateHeight), decimals);
    row.cells[5] = std::to_string(item.Quantity);
    row.cells[6] = item.PosName;
    row.cells[7] = item.FileRef;
    return row;
}

// The rows are rebuilt from scratch, and the selected row is restored from focusedIndex_. It
// becomes -1 when that index lies past the new end, so a focus of 5 with three rows gives no
// selection.
void SelectionController::RebuildRows() {
    rows_.clear();
    for (int i = 0; i < selection_->Count(); ++i) rows_.push_back(BuildRow(selection_->Items(i), false));
    selectedRow_ = focusedIndex_ >= 0 && focusedIndex_ < static_cast<int>(rows_.size()) ? focusedIndex_ : -1;
}

// Keeps the row count equal to the entry count and rebuilds each row from its entry, so ticks and
// texts follow the document after a sort, move or refresh. The selected index is left as it was.
void SelectionController::RewriteRows() {
    rows_.resize(static_cast<std::size_t>(selection_->Count()));
    for (int i = 0; i < selection_->Count(); ++i)
        rows_[static_cast<std::size_t>(i)] = BuildRow(selection_->Items(i), true);
}

void SelectionController::UpdateStatus() {
    status_[0] = selection_->SelectionNo;
    status_[1] = selection_->SelName;
}

// Save is offered only with unsaved changes, print only when some entry is ticked, and delete only
// when a row is selected.
void SelectionController::UpdateCommands() {
    commands_.saveEnabled = !saved_;
    commands_.saveAsEnabled = true;
    commands_.editButtonEnabled = false;
    commands_.printEnabled = selection_->HasChecked();
    commands_.addOrderEnabled = true;
    commands_.deleteEnabled = selectedRow_ >= 0;
}

// --- Files --------------------------------------------------------------------------------------------

bool SelectionController::OpenSelectionFile(const std::string& file) {
    // Stays true for an empty name, which then only redraws from the current document.
    bool ok = true;
    if (!file.empty()) {
        // Read into a fresh document: one that stops half-way never replaces the window's own.
        auto loaded = std::make_unique<TftfOrderSelection>();
        loaded->SetOrdersDir(folders_.ordersDir);
        bool converted = false;
        try {
            ok = loaded->LoadFromFile(file, converted);
        } catch (const FtfError& e) {
            ShowError(e.what());
            ok = false;
        }
        if (ok) {
            selection_.swap(loaded);
            fileName_ = file;
            isNew_ = false;
            // Remembers the number as stored, so a later plain save can tell whether it was
            // changed.
            lastSavedNo_ = selection_->SelectionNo;
            // A file converted while reading differs from what is on disk, so the window starts
            // unsaved.
            saved_ = !converted;
            // Re-points the settings at the new rate list before the old one is freed.
            SetCurrencyContext();
        }
    }
    // These steps also run after a failed read and then redraw the selection the window kept.
    RebuildRows();
    UpdateStatus();
    caption_ = fileName_;
    UpdateCommands();
    return ok;
}

std::string SelectionController::ProposedFileName() const { return SanitizeFileName(selection_->SelectionNo, '_'); }

namespace {
// Builds the save dialog for selection files in the given folder, with the proposed name filled
// in.
FileDialogRequest SaveDialog(const std::string& dir, const std::string& name) {
    FileDialogRequest r;
    r.title = "Сохранить выборку...";
    r.filter = "Выборка (*.ffs370)|*.ffs370|Все файлы (*.*)|*.*";
    r.defaultExt = ".ffs370";
    r.initialDir = dir;
    r.fileName = name;
    return r;
}
}  // namespace

bool SelectionController::SaveSelection(const std::optional<std::string>& file) {
    TftfOrderSelection& s = *selection_;
    // A blank or whitespace-only number refuses the save and queues the requisites dialog, which
    // opens the next time ProcessRequests runs.
    if (Trim(s.SelectionNo).empty()) {
        ShowError(kNoNumber);
        PostRequest(SelectionRequest::EditRequisites);
        return false;
    }
    if (file) {
        // The held-elsewhere check is skipped when saving over the window's own file.
        if (!SameFile(*file, fileName_) && !FileFree(*file)) return false;
        if (!s.SaveToFile(*file)) return false;
        fileName_ = *file;
        isNew_ = false;
    } else {
        // A new selection has no file of its own yet: "NewSel.ffs370" is only its caption.
        if (isNew_) return SaveSelectionAs();
        std::string target = fileName_;
        // The rename is offered only when the number differs, ignoring case, from the one last
        // saved or loaded, for example loaded as "A1" and now "B2".
        if (!SameTextNoCase(lastSavedNo_, s.SelectionNo) && AskOkCancel(kRenameQuestion)) {
            std::optional<std::string> chosen =
                CurrentPrompter().SaveFile(SaveDialog(folders_.selectionDir, ProposedFileName()));
            if (!chosen) return false;
            target = *chosen;
            if (!SameFile(target, fileName_) && !FileFree(target)) return false;
        }
        // The document is written to its current file first and moved afterwards, so a failed move
        // still leaves the saved data under the old name.
        if (!s.SaveToFile(fileName_)) return false;
        // The comparison ignores case, so a target that differs only in letter case is not moved.
        if (!SameTextNoCase(target, fileName_)) {
            if (MoveSelectionFile(target))
                fileName_ = target;
            else
                ShowError(kMoveFailed);
        }
    }
    // A failed move still counts as saved, under the old name. The number is remembered so that
    // the rename is not offered again.
    caption_ = fileName_;
    saved_ = true;
    UpdateCommands();
    UpdateStatus();
    lastSavedNo_ = s.SelectionNo;
    return true;
}

bool SelectionController::FileFree(const std::string& file) {
    // Without a checker, every file counts as free.
    if (!heldElsewhere_ || !heldElsewhere_(file)) return true;
    ShowError(FillMessage(kFileHeld, {file}));
    return false;
}

// MoveFile reports success with 0, so any other result counts as a failed move.
bool SelectionController::MoveSelectionFile(const std::string& target) {
    // A file move never replaces another file: an existing target, also one that appears just
    // before the move, is a failure.
    return MoveFile(fileName_, target, MoveMode::NeverReplace) == 0;
}

bool SelectionController::SaveSelectionAs() {
    // The number is checked before the dialog, so the dialog is not shown for a selection that
    // SaveSelection would refuse.
    if (Trim(selection_->SelectionNo).empty()) {
        ShowError(kNoNumber);
        PostRequest(SelectionRequest::EditRequisites);
        return false;
    }
    std::optional<std::string> chosen =
        CurrentPrompter().SaveFile(SaveDialog(folders_.selectionDir, isNew_ ? ProposedFileName() : fileName_));
    if (!chosen) return false;
    BusyCursor busy;
    return SaveSelection(*chosen);
}

bool SelectionController::SaveDocument() {
    if (isNew_) return SaveSelectionAs();
    BusyCursor busy;
    return SaveSelection();
}

// A saved window closes without a question. After "Yes" the save runs, with the dialog for a new
// selection; if it fails or is cancelled, the window stays open.
SelectionCloseOutcome SelectionController::QueryClose() {
    if (saved_) return SelectionCloseOutcome::NothingToSave;
    switch (CurrentPrompter().AskYesNoCancel(kSaveQuestion, QuestionKind::Ordinary)) {
    case YesNoCancel::Cancel: return SelectionCloseOutcome::Cancelled;
    case YesNoCancel::No: return SelectionCloseOutcome::Discarded;
    case YesNoCancel::Yes: break;
    }
    const bool ok = isNew_ ? SaveSelectionAs() : SaveDocument();
    return ok ? SelectionCloseOutcome::SavedAndClosed : SelectionCloseOutcome::SaveFailed;
}

// --- Commands ----------------------------------------------------------------------------------------

void SelectionController::AddOrders() {
    FileDialogRequest r;
    r.title = "Открыть заказ...";
    // The file dialog lets "*.ffo" show the ".ffo370" files too, as the old platform did.
    r.filter = "Заказ (*.ffo)|*.ffo|Все файлы (*.*)|*.*";
    r.defaultExt = ".ffo";
    r.initialDir = folders_.ordersDir;
    r.multiSelect = true;
    // Each chosen file is added in turn. One that fails is reported by AddOrderFile and does not
    // stop the others.
    const std::vector<std::string> files = CurrentPrompter().OpenFiles(r);
    if (!files.empty()) {
        BusyCursor busy;
        for (const std::string& file : files) AddOrderFile(file);
    }
    UpdateCommands();
}

bool SelectionController::AddOrderFile(const std::string& file) {
    TftfOrder order;
    bool converted = false;
    bool ok = false;
    try {
        // Read errors thrown as FtfError are shown and treated as a failed read.
        ok = order.LoadFromFile(file, converted);
    } catch (const FtfError& e) {
        ShowError(e.what());
    }
    // A half-read order keeps the positions read before the failure: none of them is taken.
    if (!ok) return false;
    TftfOrderSelection& s = *selection_;
    // PutOrderPosition returns the entry's index and whether the entry is new. A new entry's row
    // is appended, and an existing entry's row is rewritten in place with one decimal. Focus ends
    // on the last position handled. An order with no positions leaves everything unchanged but
    // still returns true.
    for (int i = 0; i < order.Count(); ++i) {
        bool added = false;
        const int index = s.PutOrderPosition(file, order, order.Positions(i), added);
        const TftfOrderSelectionItem& item = s.Items(index);
        focusedIndex_ = index;
        saved_ = false;
        if (added)
            rows_.push_back(BuildRow(item, false));
        else
            rows_[static_cast<std::size_t>(index)] = BuildRow(item, true);
    }
    return true;
}

void SelectionController::AddFromRegister() {
    // Without source orders there is nothing to add.
    if (sourceOrders_.empty()) return;
    // The list is moved out and cleared before adding, so it is empty afterwards whatever the
    // moved-from vector holds, and a later request finds nothing to add twice.
    const std::vector<MarkedOrder> orders = std::move(sourceOrders_);
    sourceOrders_.clear();
    {
        BusyCursor busy;
        for (const MarkedOrder& o : orders) {
            // A file that is not there is reported with the order's number and path, and then
            // skipped.
            if (IsFile(o.file))
                AddOrderFile(o.file);
            else
                ShowError(FillMessage(kOrderFileMissing, {o.no, o.file}));
        }
    }
    UpdateCommands();
}

void SelectionController::RemoveItem() {
    // The index is checked against the document as well, and the question is asked only for a
    // valid row.
    if (selectedRow_ >= 0 && selectedRow_ < selection_->Count() && AskOkCancel(kDeleteQuestion, QuestionKind::Destructive)) {
        const int index = selectedRow_;
        selection_->DeleteItem(index);
        rows_.erase(rows_.begin() + index);
        if (rows_.empty()) {
            selectedRow_ = -1;
        } else {
            // The selection stays at the same index or moves to the new last row; for example,
            // deleting row 2 of three leaves row 1 selected.
            selectedRow_ = std::min(index, static_cast<int>(rows_.size()) - 1);
            focusedIndex_ = selectedRow_;
        }
        saved_ = false;
    }
    UpdateCommands();
}

bool SelectionController::EditSelectionRequisites() {
    // ok is true only when the dialog closed with OK and the model was applied. The currency
    // context is then published again from the changed selection.
    const bool ok = RunSelectionProperties(dm_, *selection_, CurrentSetup(), propertiesDialog_);
    if (ok) {
        SetCurrencyContext();
        saved_ = false;
    }
    UpdateStatus();
    UpdateCommands();
    // Source orders wait until the requisites dialog has ended, whatever its outcome. The posted
    // request runs within the same ProcessRequests loop.
    if (!sourceOrders_.empty()) PostRequest(SelectionRequest::AddFromRegister);
    return ok;
}

void SelectionController::RefreshSelection() {
    if (!AskOkCancel(kRefreshQuestion)) return;
    // Every entry is refreshed from its order file, and then all rows are rewritten from the
    // changed entries.
    selection_->RefreshFromOrders(true);
    RewriteRows();
    saved_ = false;
    UpdateCommands();
}

void SelectionController::SortItems(SelectionSort sort) {
    // The document sorts itself, and the rows are rewritten from it instead of being sorted on
    // their own.
    switch (sort) {
    case SelectionSort::ByOrder: selection_->SortByOrder(); break;
    case SelectionSort::ByPos: selection_->SortByPos(); break;
    case SelectionSort::ByName: selection_->SortByName(); break;
    case SelectionSort::ByFile: selection_->SortByFile(); break;
    }
    RewriteRows();
    saved_ = false;
    UpdateCommands();
}

void SelectionController::ColumnClick(int column) {
    // Columns 3 to 5 and any other index do nothing.
    switch (column) {
    case 0: ToggleAllChecks(); break;
    case 1: SortItems(SelectionSort::ByOrder); break;
    case 2: SortItems(SelectionSort::ByPos); break;
    case 6: SortItems(SelectionSort::ByName); break;
    case 7: SortItems(SelectionSort::ByFile); break;
    default: break;
    }
}

void SelectionController::ToggleAllChecks() {
    if (rows_.empty()) return;
    // The first row decides the new state: if it is ticked, everything is unticked, so on, off, on
    // becomes off, off, off.
    const bool state = !rows_.front().checked;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].checked = state;
        selection_->Items(static_cast<int>(i)).Checked = state;
    }
    saved_ = false;
    UpdateCommands();
}

void SelectionController::SetRowChecked(int row, bool checked) {
    // Only the row changes here, and an out-of-range row is ignored. The entry keeps its old tick
    // until SyncChecks runs.
    if (row >= 0 && row < static_cast<int>(rows_.size())) rows_[static_cast<std::size_t>(row)].checked = checked;
}

// Stores at most one change per call: the first row whose tick differs from its entry. Any later
// differing rows wait for another call.
void SelectionController::SyncChecks() {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        TftfOrderSelectionItem& item = selection_->Items(static_cast<int>(i));
        if (rows_[i].checked == item.Checked) continue;
        item.Checked = rows_[i].checked;
        saved_ = false;
        UpdateCommands();
        return;
    }
}

void SelectionController::MoveItem(int from, int to) {
    const int count = selection_->Count();
    // Any out-of-range index, -1 included, leaves everything unchanged.
    if (from < 0 || to < 0 || from >= count || to >= count) return;
    selection_->MoveItem(from, to);
    SelectionRow row = std::move(rows_[static_cast<std::size_t>(from)]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(row));
    // The rewrite rebuilds every row from the moved entries, so afterwards all rows show one
    // decimal.
    RewriteRows();
    // The dropped row stays the selected one at its new place.
    selectedRow_ = to;
    focusedIndex_ = to;
    saved_ = false;
    UpdateCommands();
}

void SelectionController::SelectRow(int row) {
    // An invalid row clears the selection but keeps the focus index.
    selectedRow_ = row >= 0 && row < static_cast<int>(rows_.size()) ? row : -1;
    if (selectedRow_ >= 0) focusedIndex_ = selectedRow_;
    UpdateCommands();
}

// Each request is popped before it is handled, so a handler may post new requests and this loop
// runs them too, for example EditRequisites posting AddFromRegister.
void SelectionController::ProcessRequests() {
    while (!requests_.empty()) {
        const SelectionRequest request = requests_.front();
        requests_.pop_front();
        switch (request) {
        case SelectionRequest::EditRequisites: EditSelectionRequisites(); break;
        case SelectionRequest::AddFromRegister: AddFromRegister(); break;
        }
    }
}

bool SelectionController::Export(ExportKind kind, ExportUi& ui) {
    // The export works on this selection only; the order slot of the source is left null.
    return RunExportCommand(dm_, kind, ExportSource{nullptr, selection_.get()}, ui);
}

}  // namespace ftf
