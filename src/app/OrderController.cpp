/*
 * Edits one order held in the window: its positions list, requisites, saving, filing into the
 * register, and exchange with other files and a shared position clipboard. Each command checks
 * `open_` and changes the order through TftfOrder. Most then call Refresh, which drops
 * out-of-range selections, rebuilds the row texts and the focused position's summary, and sets the
 * status and command states. Follow-up work such as re-editing requisites or recalculating is
 * queued with PostRequest and run later by HandleRequests or handed out by TakeRequests. The
 * shared setup's active currency points at this order's rate list while it is in use, and it is
 * released before that order is replaced or destroyed.
 */
#include "app/OrderController.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "app/ExportModels.h"
#include "app/MainController.h"
#include "app/NewDocuments.h"
#include "app/OrderDialogs.h"
#include "app/OrderFiling.h"
#include "app/OrderRecalc.h"
#include "app/PositionClipboard.h"
#include "catalogue/Lookups.h"
#include "catalogue/Tdm.h"
#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/Helpers.h"
#include "common/NumberFormat.h"
#include "common/Prompter.h"
#include "common/SafeFile.h"
#include "documents/DocumentFile.h"
#include "documents/LastOrderNo.h"
#include "documents/Order.h"
#include "documents/Register.h"
#include "model/Measures.h"
#include "settings/AppPaths.h"
#include "settings/Configuration.h"
#include "settings/Setup.h"

namespace fs = std::filesystem;

namespace ftf {

namespace {

// Messages shown to the user; the `%s` places are filled from the value list passed with them to
// FillMessage.
const char* const kNoNumber = "Не указан номер заказа!";
const char* const kNumberRegistered =
    "Заказ с номером %s был зарегистрирован %s!\r\nУкажите другой номер заказа.";
const char* const kRenameQuestion =
    "Изменился номер заказа. Переименовать файл согласно нового номера?";
const char* const kOverwriteQuestion = "Файл %s уже существует! Переписать поверх?";
const char* const kMoveFailed = "Ошибка переноса файла заказа согласно статуса!";
const char* const kSaveError = "Ошибка сохранения заказа!\r\n(%s)";
const char* const kRegisterQuestion = "Зарегистрировать заказ / обновить данные в реестре?";
const char* const kRegisterNoNumber =
    "Заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера.";
const char* const kRegisterFailed = "Ошибка обновления заказа в реестр!\r\n(%s)";
const char* const kPricesChanged =
    "Были изменены настройки, влияющие на цену изделий.\r\nДля корректной работы необходимо пересчитать заказ!";
const char* const kRecalcNeeded = "Для корректной работы необходимо пересчитать заказ!";
const char* const kRecalcQuestion = "Пересчитать выделенные изделия с текущими установками?";
const char* const kRemoveQuestion = "Удалить позицию?";
const char* const kClearQuestion = "Удалить все позиции?";
const char* const kMergeError = "Ошибка добаления изделий из файла [%s]!\r\n(%s)";
const char* const kCloseQuestion = "Сохранить заказ?";

// An empty path counts as absent. The error_code overload of fs::exists does not throw; on a
// failed check it returns false.
bool Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

// The file's name placed in the orders folder; the name itself when no orders folder is set.
std::string InOrdersDir(const std::string& file) {
    // Only the file's name is kept. With OrdersDir "/data/orders", "/tmp/x/A-1.ffo370" becomes
    // "/data/orders/A-1.ffo370".
    const std::string& dir = AppPaths().OrdersDir;
    if (dir.empty()) return file;
    return (fs::path(dir) / fs::path(file).filename()).string();
}

// Creates the folder of a file to be written; a failure is shown as a failed save.
bool EnsureFolderOf(const std::string& file) {
    const fs::path dir = fs::path(file).parent_path();
    // A bare file name has no folder to create.
    if (dir.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    if (!ec) return true;
    // The folder that could not be created is named after the system's reason.
    ShowError(FillMessage(kSaveError, {ec.message() + ": " + dir.string()}));
    return false;
}

// The save dialog opens in the orders folder with the proposed name, and `.ffo370` is its default
// extension.
FileDialogRequest SaveRequest(const std::string& proposed) {
    FileDialogRequest r;
    r.title = "Сохранить заказ...";
    r.filter = "Заказ (*.ffo370)|*.ffo370|Все файлы (*.*)|*.*";
    r.defaultExt = ".ffo370";
    r.initialDir = AppPaths().OrdersDir;
    r.fileName = proposed;
    return r;
}

std::string IntText(long long v) {
    // 32 bytes are more than enough: the longest `long long` text, with its sign, is 20
    // characters.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", v);
    return buf;
}

}  // namespace

// --- Creation and the document ---------------------------------------------------------------------

OrderController::OrderController(TDM& dm, OrderDialogs& dialogs)
    : dm_(dm), dialogs_(dialogs), order_(std::make_unique<TftfOrder>()) {
    // A failure here leaves the controller built, with the order filled as far as it got.
    try {
        FillNewOrder(*order_, CurrentSetup(), dm_);
    } catch (const std::exception& e) {
        // A catalogue table that could not be opened was reported at start; say what is missing.
        ShowError(e.what());
    }
    // Focus starts on row 0 with nothing selected, so SelectedIndex reports no row until something
    // is selected.
    focused_ = 0;
    Refresh();
}

// The currency context is released on destruction so the setup never keeps a pointer into this
// order's rate list.
OrderController::~OrderController() { ClearCurrencyContext(*order_); }

std::string OrderController::ProposedFileName() const { return SanitizeFileName(order_->OrderNo, '_'); }

void OrderController::ClearCurrencyContext(const TftfOrder& order) {
    TftfSetup* s = CurrentSetup();
    // The context is cleared only when it still points at this order's rates; one set for another
    // order is left alone.
    if (s && s->ActiveCurrencyList == &order.CurrencyRates) s->SetActiveCurrency(nullptr, 0, 0);
}

void OrderController::ReplaceOrder(std::unique_ptr<TftfOrder> order) {
    // The context is released before the old order is freed by the move.
    ClearCurrencyContext(*order_);
    order_ = std::move(order);
}

void OrderController::SetCurrencyContext() {
    // The setup gets this order's rate list, currency and NDS tax. The shared formats get its
    // currency symbol and a fixed 4 decimals.
    if (TftfSetup* s = CurrentSetup()) s->SetActiveCurrency(&order_->CurrencyRates, order_->CurrencyId, order_->NDSTax);
    std::string symbol;
    try {
        symbol = GetCurrencyName(dm_, order_->CurrencyId);
    } catch (const std::exception&) {
        // No currency table: amounts show without a symbol.
    }
    CurrentFormats().currencyString = symbol;
    CurrentFormats().currencyDecimals = 4;
}

void OrderController::Activate() {
    // Re-applies this order's currency to the shared setup and formats, which the setup may have
    // changed meanwhile, then rebuilds the rows.
    if (!open_) return;
    SetCurrencyContext();
    RefillRows();  // the money columns follow the formats just set
    UpdateCommands();
}

OrderRegister OrderController::MakeRegister() {
    const AppPathsRecord& p = AppPaths();
    // A fresh register is built for each use from the current paths, so changed folders take
    // effect at once.
    return OrderRegister(dm_, RegisterFolders{p.OrdersDir, p.RecycledDir, p.ArchiveDir});
}

bool OrderController::OpenOrderFile(const std::string& file) {
    if (!open_) return false;
    bool ok = true;
    // An empty name only refreshes the window and succeeds.
    if (!file.empty()) {
        auto loaded = std::make_unique<TftfOrder>();
        bool converted = false;
        try {
            // The order is loaded into a separate object so a failed load never touches the
            // current one.
            ok = loaded->LoadFromFile(file, converted);
        } catch (const std::exception& e) {
            ShowError(e.what());
            ok = false;
        }
        if (ok) {
            ReplaceOrder(std::move(loaded));
            fileName_ = file;
            isNew_ = false;
            lastSavedNo_ = order_->OrderNo;
            lastSavedCustomer_ = order_->Customer;
            lastSavedObject_ = order_->ObjectName;
            // An order the load reports as converted counts as unsaved, so closing the window
            // offers to save it.
            saved_ = !converted;
            // The list restores its focused row, selected, as after every refill.
            selected_.clear();
            // The earlier focused row is selected again only if the loaded order has that many
            // positions.
            if (focused_ >= 0 && focused_ < order_->Count()) selected_.push_back(focused_);
            SetCurrencyContext();
        } else {
            // What was read of the file is dropped with `loaded`: a partly read order must never
            // be saved over its file. The window keeps its empty order and is to be closed.
            open_ = false;
        }
    }
    Refresh();
    return ok;
}

// --- Saving ------------------------------------------------------------------------------------------

bool OrderController::CheckOrderNumber() {
    // A missing number refuses the save and queues the requisites dialog so the user can enter
    // one.
    if (order_->OrderNo.empty()) {
        ShowError(kNoNumber);
        PostRequest(OrderRequest::EditRequisites);
        return false;
    }
    // An order saved once keeps its number's record; only a new order may not take a number
    // that is registered already.
    if (!isNew_) return true;
    // A register that cannot be read cannot clear the number: the order is not saved.
    std::optional<OleDate> registered;
    try {
        // A false result from the register refuses the save.
        if (!MakeRegister().RegisteredDate(order_->OrderNo, registered)) return false;
    } catch (const std::exception& e) {
        ShowError(e.what());
        return false;
    }
    if (!registered) return true;
    // The date the number was registered is shown, and requisites are queued for re-editing.
    ShowError(FillMessage(kNumberRegistered, {order_->OrderNo, FormatShortDate(*registered)}));
    PostRequest(OrderRequest::EditRequisites);
    return false;
}

// With a file, the order is saved under that name into the orders folder (Save As). Without one,
// it is saved over `fileName_`, and may be renamed and moved afterwards.
bool OrderController::SaveOrder(const std::optional<std::string>& file) {
    if (!open_) return false;
    // A new order has no file to save over: it is saved under a name from the save dialog.
    if (!file && isNew_) return SaveDocumentAs();
    if (!CheckOrderNumber()) return false;
    // The comparison ignores case, so "a-1" renamed to "A-1" asks no rename question and needs no
    // re-registration.
    const bool numberChanged = !SameTextNoCase(lastSavedNo_, order_->OrderNo);
    const TftfSetup* setup = CurrentSetup();
    const bool autoReg = setup && setup->AutoReg;
    bool registered = false;
    if (file) {
        // Whatever folder was chosen, an order is saved into the orders folder.
        const std::string target = InOrdersDir(*file);
        // A different target that `heldElsewhere_` reports as in use refuses the save.
        if (!SameFile(target, fileName_) && !FileFree(target)) return false;
        // The dialog confirmed replacing the file it showed; another order in the orders folder
        // under that name is not replaced without asking.
        if (!SameFile(target, *file) && !SameFile(target, fileName_) && Exists(target) &&
            !AskOkCancel(FillMessage(kOverwriteQuestion, {target}), QuestionKind::Destructive))
            return false;
        if (!EnsureFolderOf(target)) return false;
        // A new order under automatic registration is written and registered together by
        // FileNewOrder. `registered` keeps it from being registered a second time below.
        if (isNew_ && autoReg) {
            if (!FileNewOrder(target)) return false;
            registered = true;
        } else if (!order_->SaveToFile(target)) {
            return false;
        }
        fileName_ = target;
        isNew_ = false;
        // The number is remembered as the last one after every Save As.
        WriteLastOrderNo(order_->OrderNo);
    } else {
        std::string target = fileName_;
        if (numberChanged && AskOkCancel(kRenameQuestion)) {
            std::optional<std::string> chosen = CurrentPrompter().SaveFile(SaveRequest(ProposedFileName()));
            // Cancelling the rename dialog cancels the whole save.
            if (!chosen) return false;
            target = *chosen;
        }
        // An order whose file lies elsewhere (the archive folder) moves back into the orders folder.
        target = InOrdersDir(target);
        if (!SameFile(target, fileName_) && !FileFree(target)) return false;
        // The order is first written over its current file, and only then moved. A failed move
        // leaves the saved content at the old path, with `fileName_` unchanged.
        if (!EnsureFolderOf(fileName_) || !order_->SaveToFile(fileName_)) return false;
        if (!SameFile(target, fileName_)) {
            if (!EnsureFolderOf(target)) return false;
            // Only a file the user agreed to replace is replaced; one that appears after the
            // question fails the move.
            MoveMode mode = MoveMode::NeverReplace;
            if (Exists(target)) {
                if (!AskOkCancel(FillMessage(kOverwriteQuestion, {target}), QuestionKind::Destructive))
                    return false;
                mode = MoveMode::Replace;
            }
            // A zero result is taken as success; only then does the window follow the file to its
            // new path.
            if (MoveFile(fileName_, target, mode) == 0)
                fileName_ = target;
            else
                ShowError(kMoveFailed);
        }
        if (numberChanged) WriteLastOrderNo(order_->OrderNo);
    }
    // The save counts as done even when the move failed, since the content was written.
    saved_ = true;
    Refresh();
    // Registering before LastSavedNo moves on renumbers the record of the old number.
    if (autoReg && !registered) RegisterOrder(true);
    lastSavedNo_ = order_->OrderNo;
    lastSavedCustomer_ = order_->Customer;
    lastSavedObject_ = order_->ObjectName;
    return true;
}

bool OrderController::FileFree(const std::string& file) {
    // Without a `heldElsewhere_` check every file counts as free.
    if (!heldElsewhere_ || !heldElsewhere_(file)) return true;
    ShowError(FillMessage(kFileHeld, {file}));
    return false;
}

bool OrderController::FileNewOrder(const std::string& file) {
    // The number was free when it was checked; filed with the number, a file that another
    // workstation's order of the same number took meanwhile gets its bytes back.
    std::optional<OleDate> taken;
    // The callback given to FileOrder registers the order and reports whether its number was still
    // free. A registration that throws is shown, but it reports the number as free, so the written
    // file is kept.
    FilingResult filed = FilingResult::NotWritten;
    try {
        filed = FileOrder(*order_, file, [&] {
            try {
                MakeRegister().RegisterNewOrder(*order_, file, taken);  // a closed register is shown
            } catch (const std::exception& e) {
                // As after any save: the order stays written, the failed registration is shown.
                ShowError(FillMessage(kRegisterFailed, {e.what()}));
            }
            return !taken;
        });
    } catch (const std::exception& e) {
        ShowError(FillMessage(kSaveError, {e.what()}));
        return false;
    }
    // A refused filing names the date under which the number was taken meanwhile, and queues the
    // requisites.
    if (filed == FilingResult::Refused) {
        ShowError(FillMessage(kNumberRegistered, {order_->OrderNo, FormatShortDate(*taken)}));
        PostRequest(OrderRequest::EditRequisites);
    }
    // Only a completed filing counts as saved.
    return filed == FilingResult::Done;
}

bool OrderController::SaveDocumentAs() {
    if (!open_) return false;
    // A number that cannot be saved is refused before the user picks a file for it.
    if (!CheckOrderNumber()) return false;
    // A new order is offered its number, made safe for a file name; a saved one is offered its
    // current path.
    std::optional<std::string> chosen =
        CurrentPrompter().SaveFile(SaveRequest(isNew_ ? ProposedFileName() : fileName_));
    if (!chosen) return false;
    // The busy cursor covers the save only, not the time the dialog is open.
    BusyCursor busy;
    return SaveOrder(*chosen);
}

bool OrderController::Save() {
    if (!open_) return false;
    // A new order has no file yet, so Save becomes Save As.
    if (isNew_) return SaveDocumentAs();
    BusyCursor busy;
    return SaveOrder();
}

bool OrderController::CanClose() {
    if (!open_ || saved_) return true;
    switch (CurrentPrompter().AskYesNoCancel(kCloseQuestion, QuestionKind::Ordinary)) {
    // Yes closes only if the save succeeds; a cancelled save dialog keeps the window open.
    case YesNoCancel::Yes: return Save();
    case YesNoCancel::No: return true;
    case YesNoCancel::Cancel: break;
    }
    return false;
}

// `silent` skips the question and is used for the automatic registration after a save. The last
// saved number is passed so that a record filed under an earlier number can be found.
bool OrderController::RegisterOrder(bool silent) {
    if (!open_) return false;
    if (!silent && !AskOkCancel(kRegisterQuestion)) return false;
    if (order_->OrderNo.empty()) {
        ShowError(kRegisterNoNumber);
        return false;
    }
    try {
        return MakeRegister().WriteOrderRecord(*order_, fileName_, lastSavedNo_);
    } catch (const std::exception& e) {
        ShowError(FillMessage(kRegisterFailed, {e.what()}));
        return false;
    }
}

// --- Commands ----------------------------------------------------------------------------------------

void OrderController::EditRequisites() {
    if (!open_) return;
    bool pricesChanged = false;
    bool accepted = false;
    try {
        // A dialog that throws counts as not accepted.
        accepted = dialogs_.RunOrderDialog(*order_, pricesChanged);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
    if (accepted) {
        SetCurrencyContext();
        saved_ = false;
        // After a change that affects prices, recalculation is only queued, and only when there
        // are positions to recalculate.
        if (order_->Count() > 0 && pricesChanged) {
            ShowWarning(kPricesChanged);
            PostRequest(OrderRequest::Recalculate);
        }
    }
    Refresh();
}

void OrderController::NewPosition() {
    if (!open_) return;
    try {
        std::unique_ptr<TftfConstruction> position = order_->CreatePosition();
        // The furniture-set dialog runs only after the position dialog is accepted. On a cancel in
        // either one, the new position is dropped with its pointer.
        if (dialogs_.RunPositionDialog(*order_, *position) && dialogs_.RunFurnSetDialog(*position)) {
            order_->InsertPosition(order_->Count(), std::move(position));
            // The new position is appended, focused and made the only selection.
            focused_ = order_->Count() - 1;
            selected_ = {focused_};
            saved_ = false;
        }
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
    Refresh();
}

void OrderController::EditPosition() {
    const int index = SelectedIndex();
    if (!open_ || index < 0) return;
    try {
        // A copy is edited, so cancelling the dialog leaves the position as it was.
        std::unique_ptr<TftfConstruction> copy = order_->CreatePosition();
        copy->CopyFrom(order_->Positions(index));
        if (dialogs_.RunFurnSetDialog(*copy)) {
            // Taking the old position and inserting the copy at the same index keeps the order of
            // positions.
            order_->TakePosition(index);
            order_->InsertPosition(index, std::move(copy));
            saved_ = false;
        }
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
    Refresh();
}

void OrderController::RemovePosition() {
    const int index = SelectedIndex();
    if (!open_ || index < 0) return;
    if (!AskOkCancel(kRemoveQuestion, QuestionKind::Destructive)) return;
    order_->DeletePosition(index);
    // Focus moves to the row that took the removed one's place, or the last row. With 5 positions,
    // removing index 4 focuses 3 and removing index 1 focuses 1; removing the only position
    // focuses none.
    focused_ = order_->Count() == 0 ? -1 : std::min(index, order_->Count() - 1);
    selected_.clear();
    if (focused_ >= 0) selected_.push_back(focused_);
    saved_ = false;
    Refresh();
}

void OrderController::ClearOrder() {
    if (!open_) return;
    if (!AskOkCancel(kClearQuestion, QuestionKind::Destructive)) return;
    order_->ClearPositions();
    focused_ = -1;
    selected_.clear();
    saved_ = false;
    Refresh();
}

void OrderController::RecalcOrder() {
    if (!open_) return;
    if (!AskOkCancel(kRecalcQuestion)) return;
    // Prices convert with the working currency context: make sure it is this order's.
    SetCurrencyContext();
    RecalcOutcome outcome;
    {
        // This guard ends the progress display however the recalculation leaves this scope.
        struct Progress {
            OrderDialogs& d;
            explicit Progress(OrderDialogs& dialogs) : d(dialogs) { d.BeginProgress(); }
            ~Progress() { d.EndProgress(); }
        } progress(dialogs_);
        BusyCursor busy;
        outcome = RecalcOrderPrices(*order_, [this](int done, int total) { dialogs_.StepProgress(done, total); });
    }
    // The order counts as changed once any position was visited, even if a later one failed.
    if (outcome.visited > 0) saved_ = false;
    if (outcome.failedIndex >= 0) ShowError(outcome.Message());
    Refresh();
}

void OrderController::SortPositions(PositionSort sort) {
    if (!open_) return;
    if (sort == PositionSort::ByNumber)
        order_->SortByNumber();
    else
        order_->SortByName();
    // The order is marked unsaved even if sorting left the positions where they were.
    saved_ = false;
    Refresh();
}

void OrderController::ToggleAllChecks() {
    if (!open_ || order_->Count() == 0) return;
    // Every check takes the inverse of the first position's. If the first is checked, all become
    // unchecked, whatever the others were.
    const bool state = !order_->Positions(0).Checked;
    for (int i = 0; i < order_->Count(); ++i) order_->Positions(i).Checked = state;
    saved_ = false;
    Refresh();
}

void OrderController::SyncChecks(const std::vector<bool>& rowChecks) {
    if (!open_) return;
    const int n = std::min(order_->Count(), static_cast<int>(rowChecks.size()));
    // Only the first row whose check differs from its position is applied. Refresh then rebuilds
    // every row from the order, and rows beyond the order's count are ignored.
    for (int i = 0; i < n; ++i) {
        TftfConstruction& p = order_->Positions(i);
        if (p.Checked != rowChecks[static_cast<std::size_t>(i)]) {
            p.Checked = rowChecks[static_cast<std::size_t>(i)];
            saved_ = false;
            break;
        }
    }
    Refresh();
}

void OrderController::MovePosition(int from, int to) {
    if (!open_) return;
    const int n = order_->Count();
    if (from < 0 || from >= n || to < 0 || to >= n) return;
    // The position is taken out first, and `to` indexes the shortened list. In A B C D, moving 0
    // to 2 gives B C A, then inserts: B C A D.
    order_->InsertPosition(to, order_->TakePosition(from));
    focused_ = to;
    selected_ = {to};
    saved_ = false;
    Refresh();
}

// The positions are appended in their given order, all of them selected, focus on the first. The
// caller refreshes. An empty list changes nothing.
void OrderController::AppendPositions(std::vector<std::unique_ptr<TftfConstruction>> positions) {
    if (positions.empty()) return;
    const int first = order_->Count();
    for (auto& p : positions) order_->InsertPosition(order_->Count(), std::move(p));
    selected_.clear();
    for (int i = first; i < order_->Count(); ++i) selected_.push_back(i);
    focused_ = first;
    saved_ = false;
}

void OrderController::AddFromFile() {
    if (!open_) return;
    FileDialogRequest r;
    r.title = "Открыть...";
    r.filter = "Заказ 370 (*.ffo370)|*.ffo370|Заказ 317 (*.ffo)|*.ffo|Выборка (*.ffs370)|*.ffs370";
    r.defaultExt = ".ffo370";
    r.initialDir = AppPaths().OrdersDir;
    r.multiSelect = true;
    // A cancelled dialog gives no files, and only the refresh below runs.
    const std::vector<std::string> files = CurrentPrompter().OpenFiles(r);
    bool added = false;
    BusyCursor busy;
    for (const std::string& file : files) {
        try {
            TftfOrder source;
            bool converted = false;
            // A file not read in full adds nothing (the load has said why).
            if (!source.LoadFromFile(file, converted)) continue;
            std::vector<std::unique_ptr<TftfConstruction>> positions;
            while (source.Count() > 0) positions.push_back(source.TakePosition(0));
            added = added || !positions.empty();
            // Each file's positions are appended as it is read, so an error in a later file keeps
            // those already added.
            AppendPositions(std::move(positions));
        } catch (const std::exception& e) {
            ShowError(FillMessage(kMergeError, {file, e.what()}));
        }
    }
    // The added positions carry the prices of their own order's currency and price group.
    if (added) {
        ShowWarning(kRecalcNeeded);
        PostRequest(OrderRequest::Recalculate);
    }
    Refresh();
}

void OrderController::CopyPositions() {
    if (!open_) return;
    std::vector<const TftfConstruction*> positions;
    for (int i : selected_)
        if (i >= 0 && i < order_->Count()) positions.push_back(&order_->Positions(i));
    if (positions.empty()) return;
    try {
        // The order's currency and price group travel with the positions; on paste they decide
        // whether a recalculation is needed.
        SharedPositionClipboard().Copy(positions, order_->CurrencyId, order_->PriceGroupNo);
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
    // Commands are updated so that Paste becomes available.
    UpdateCommands();
}

void OrderController::PastePositions() {
    if (!open_) return;
    const PositionClipboard& clipboard = SharedPositionClipboard();
    if (!clipboard.HasPositions()) return;
    try {
        AppendPositions(clipboard.Paste(*order_));
        // Positions pasted from an order with another currency or price group carry prices that
        // need recalculating.
        if (clipboard.CurrencyId() != order_->CurrencyId || clipboard.PriceGroupNo() != order_->PriceGroupNo) {
            ShowWarning(kRecalcNeeded);
            PostRequest(OrderRequest::Recalculate);
        }
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
    Refresh();
}

void OrderController::SelectAll() {
    if (!open_) return;
    selected_.clear();
    for (int i = 0; i < order_->Count(); ++i) selected_.push_back(i);
    UpdateCommands();
}

// --- The list ----------------------------------------------------------------------------------------

int OrderController::SelectedIndex() const {
    if (selected_.empty()) return -1;
    const bool focusedSelected = std::find(selected_.begin(), selected_.end(), focused_) != selected_.end();
    const int index = focusedSelected ? focused_ : selected_.front();
    return index >= 0 && index < order_->Count() ? index : -1;
}

const TftfConstruction* OrderController::FocusedPosition() const {
    const int index = SelectedIndex();
    return index >= 0 ? &order_->Positions(index) : nullptr;
}

// Moving focus rebuilds only the summary and commands; the row texts stay as they are.
void OrderController::FocusRow(int index) {
    focused_ = index >= 0 && index < order_->Count() ? index : -1;
    selected_.clear();
    if (focused_ >= 0) selected_.push_back(focused_);
    BuildSummary();
    UpdateCommands();
}

// `focus` is clamped to the order's range: out of range means no focus and no selection.
void OrderController::DocumentRestored(bool saved, int focus) {
    if (!open_) return;
    saved_ = saved;
    focused_ = focus >= 0 && focus < order_->Count() ? focus : -1;
    selected_.clear();
    if (focused_ >= 0) selected_.push_back(focused_);
    // The requisites may have come back with another currency.
    SetCurrencyContext();
    Refresh();
}

// Out-of-range rows are dropped, then the rest sorted and made unique. With 4 positions, {5, 2, 2,
// -1} becomes {2}. Focus is left unchanged.
void OrderController::SetSelection(std::vector<int> rows) {
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int i) { return i < 0 || i >= order_->Count(); }),
               rows.end());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    selected_ = std::move(rows);
    UpdateCommands();
}

void OrderController::RefillRows() {
    rows_.clear();
    rows_.reserve(static_cast<std::size_t>(order_->Count()));
    for (int i = 0; i < order_->Count(); ++i) {
        const TftfConstruction& p = order_->Positions(i);
        std::int32_t width = 0, height = 0;
        // The width and height columns show the rebate size worked out from the position, not
        // stored fields.
        PositionRebateSize(p, width, height);
        OrderRow row;
        row.checked = p.Checked;
        row.posNo = p.PosNo;
        row.width = IntText(width);
        row.height = IntText(height);
        row.quantity = IntText(p.Quantity);
        row.name = p.PosName;
        row.price = FormatMoney(p.Price);
        try {
            row.total = FormatMoney(p.Total());
        } catch (const FtfError& e) {
            // A total beyond the money range shows as the error it is; it must not keep the
            // order from being shown (and its quantity mended).
            row.total = e.what();
        }
        rows_.push_back(std::move(row));
    }
}

void OrderController::BuildSummary() {
    summary_.clear();
    const TftfConstruction* p = FocusedPosition();
    if (!p) return;
    try {
        // Each line looks up a catalogue name for one of the position's codes. SetNames then adds
        // further lines to the same list.
        summary_.push_back("Фурнитура: " + GetSystemName(dm_, p->FurnSys));
        summary_.push_back("Профиль: " + GetStrikeSystemName(dm_, p->ProfSys));
        summary_.push_back("Цвет: " + GetColorName(dm_, p->Color));
        summary_.push_back("Фальц: " + GetFalzName(dm_, p->FalzType));
        summary_.push_back("Дорнмасс (ств 1 / ств 2): " + GetDornName(dm_, p->Sash1->Dornmass) + " / " +
                           GetDornName(dm_, p->Sash2->Dornmass));
        summary_.push_back("Тип штульпа: " + GetStulpName(dm_, p->StulpType));
        summary_.push_back("Тип створки: " + GetOpenName(dm_, p->OpenType));
        p->SetNames(&summary_);
    } catch (const std::exception&) {
        // The summary is informative only: it keeps the lines written so far.
    }
}

void OrderController::UpdateCommands() {
    OrderCommandState& c = commands_;
    // Print and recalculate need at least one checked position. Save needs unsaved changes.
    const bool calculated = open_ && order_->HasChecked();
    const bool row = open_ && RowSelected();
    c.save = open_ && !saved_;
    c.saveAs = open_;
    c.print = c.recalc = calculated;
    c.copy = c.editPosition = c.removePosition = row;
    c.selectAll = open_ && order_->Count() > 0;
    c.newPosition = c.addFromFile = open_;
    // Paste follows the shared clipboard, so it is enabled in every window once any of them
    // copies.
    c.paste = open_ && SharedPositionClipboard().HasPositions();
}

void OrderController::Refresh() {
    // Stale selections are dropped first, since positions may have been removed since they were
    // made.
    selected_.erase(std::remove_if(selected_.begin(), selected_.end(),
                                   [this](int i) { return i < 0 || i >= order_->Count(); }),
                    selected_.end());
    RefillRows();
    BuildSummary();
    // The fourth status field is always empty here.
    status_ = {order_->OrderNo, order_->Customer, order_->ObjectName, std::string()};
    UpdateCommands();
}

// --- Requests ----------------------------------------------------------------------------------------

std::vector<OrderRequest> OrderController::TakeRequests() {
    // Hands the queued requests to the caller and empties the queue, as an alternative to
    // HandleRequests.
    std::vector<OrderRequest> out(requests_.begin(), requests_.end());
    requests_.clear();
    return out;
}

void OrderController::HandleRequest(OrderRequest request) {
    switch (request) {
    case OrderRequest::EditRequisites: EditRequisites(); break;
    case OrderRequest::Recalculate: RecalcOrder(); break;
    }
}

void OrderController::HandleRequests() {
    // Each request is popped before it runs, so one it queues in turn is run in the same loop;
    // EditRequisites can queue Recalculate.
    while (!requests_.empty()) {
        const OrderRequest r = requests_.front();
        requests_.pop_front();
        HandleRequest(r);
    }
}

bool OrderController::Export(ExportKind kind, ExportUi& ui) {
    // The order is exported from memory, including changes not yet saved.
    return RunExportCommand(dm_, kind, ExportSource{order_.get(), nullptr}, ui);
}

}  // namespace ftf
