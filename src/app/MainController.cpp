/*
 * Decides the main window's commands and file actions by re-reading the host's child list on every
 * call. Apart from reportsAvailable_, it keeps nothing of its own. Commands() combines the current
 * child's kind, filtered through the ChildTakes table, with the command bits that child enables.
 * Creation goes through CreateChild, which checks CanCreate and gives the settings' window state
 * only to a window that ends up as the sole child. Opening goes through OpenFile, which first
 * looks for a window already holding the file. Saving all and closing all walk the children from
 * the last created to the first.
 */
#include "app/MainController.h"

#include <filesystem>

#include "common/Cp1251.h"
#include "common/SafeFile.h"
#include "documents/DocumentFile.h"
#include "settings/AppPaths.h"
#include "settings/Setup.h"

namespace ftf {

namespace {

// Orders and selections are documents with files; the register is not.
bool IsDocument(ChildKind kind) { return kind == ChildKind::Order || kind == ChildKind::Selection; }

// The index of a command in the ChildInfo and MainCommandState bitsets.
std::size_t Bit(ChildCommand c) { return static_cast<std::size_t>(c); }

}  // namespace

// The register takes its own buttons and the navigator. Orders and selections share the document
// bar, but only orders take Edit.
bool ChildTakes(ChildKind kind, ChildCommand command) {
    switch (command) {
        case ChildCommand::Requisites:
        case ChildCommand::Add:
        case ChildCommand::Remove:
        case ChildCommand::Print:
            return IsDocument(kind);
        case ChildCommand::Edit:
            // A selection's lines are edited in their orders, not through the main tool bar.
            return kind == ChildKind::Order;
        case ChildCommand::RegisterFiles:
        case ChildCommand::OpenCurrent:
        case ChildCommand::DeleteRecord:
        case ChildCommand::Archive:
        case ChildCommand::NavFirst:
        case ChildCommand::NavPrior:
        case ChildCommand::NavNext:
        case ChildCommand::NavLast:
        case ChildCommand::NavEdit:
        case ChildCommand::NavPost:
        case ChildCommand::NavCancel:
        case ChildCommand::NavRefresh:
            return kind == ChildKind::Register;
    }
    return false;
}

// Example: given nothing while a selection is current, the entry is Selection, filterIndex is 2
// and the folder is selectionDir. Given OldOrder, filterIndex is 1 and the folder is ordersDir.
FileDialogRequest OpenDialogRequest(std::optional<OpenEntry> given, std::optional<ChildKind> current,
                                    const std::string& ordersDir, const std::string& selectionDir) {
    const OpenEntry entry =
        given ? *given : (current == ChildKind::Selection ? OpenEntry::Selection : OpenEntry::Order);
    FileDialogRequest r;
    r.title = kOpenDialogTitle;
    r.filter = kOpenDialogFilter;
    r.defaultExt = ".ffo370";
    r.multiSelect = true;
    r.filterIndex = static_cast<int>(entry);
    r.initialDir = entry == OpenEntry::Selection ? selectionDir : ordersDir;
    return r;
}

MainController::MainController(MainWindowHost& host) : host_(host) {}

// Nullopt when the host has no current child or its id is not in the list.
std::optional<ChildInfo> MainController::CurrentInfo() const {
    const std::optional<int> id = host_.Current();
    if (!id) return std::nullopt;
    for (ChildInfo& c : host_.Children())
        if (c.id == *id) return std::move(c);
    return std::nullopt;
}

// Each field is rebuilt from the host on each call. band1 and band2 are exclusive, and only a
// current document can enable save and save-as. The register button also stays enabled while a
// register window already exists.
MainCommandState MainController::Commands() const {
    MainCommandState s;
    const std::vector<ChildInfo> children = host_.Children();
    const std::optional<ChildInfo> current = CurrentInfo();
    s.close = s.closeAll = !children.empty();
    s.newOrder = s.openOrders = host_.CanCreate(ChildKind::Order);
    s.newSelection = s.openSelections = host_.CanCreate(ChildKind::Selection);
    s.newButton = host_.CanCreate(NewTarget());
    s.registerWindow = host_.CanCreate(ChildKind::Register) || FindKind(ChildKind::Register).has_value();
    s.developerItems = AppPaths().DeveloperMode;
    // "Сохранить все" looks at every document, not only the current one: an unsaved order
    // behind a saved one is still worth the command.
    for (const ChildInfo& c : children)
        if (IsDocument(c.kind) && !c.saved) s.saveAll = true;
    if (!current) return s;
    if (IsDocument(current->kind)) {
        s.band1 = true;
        s.save = !current->saved;
        s.saveAs = true;
    } else {
        s.band2 = true;
    }
    // A bit is set only when the kind takes the command and the child enables it. Example: a
    // selection that sets its Edit bit still gets Edit off.
    for (std::size_t i = 0; i < kChildCommandCount; ++i) {
        const auto c = static_cast<ChildCommand>(i);
        if (ChildTakes(current->kind, c) && current->commands.test(i)) s.commands.set(i);
    }
    // Until the reports are built there is nothing to print with.
    if (!reportsAvailable_) s.commands.reset(Bit(ChildCommand::Print));
    s.print = s.Command(ChildCommand::Print);
    return s;
}

ChildKind MainController::NewTarget() const {
    const std::optional<ChildInfo> current = CurrentInfo();
    return current && current->kind == ChildKind::Selection ? ChildKind::Selection : ChildKind::Order;
}

// --- Creating windows ---------------------------------------------------------------------------------

std::optional<int> MainController::FindFile(const std::string& file) const {
    // New windows and windows without a file never match; the first window whose file SameFile
    // matches is returned.
    for (const ChildInfo& c : host_.Children())
        if (IsDocument(c.kind) && !c.isNew && !c.file.empty() && SameFile(c.file, file)) return c.id;
    return std::nullopt;
}

// False when no window holds the file or only `id` itself does.
bool MainController::FileHeldByAnother(int id, const std::string& file) const {
    const std::optional<int> holder = FindFile(file);
    return holder && *holder != id;
}

// The first window of that kind in creation order.
std::optional<int> MainController::FindKind(ChildKind kind) const {
    for (const ChildInfo& c : host_.Children())
        if (c.kind == kind) return c.id;
    return std::nullopt;
}

std::optional<int> MainController::CreateChild(ChildKind kind, const std::string& file, bool applyWindowState) {
    if (!host_.CanCreate(kind)) return std::nullopt;
    const std::optional<int> id = host_.Create(kind, file);
    if (!id) return std::nullopt;
    // The count is taken after Create, so one child means the new window is alone. Without
    // settings the state is 0, normal.
    if (applyWindowState && host_.Children().size() == 1) {
        const TftfSetup* setup = CurrentSetup();
        host_.SetChildWindowState(*id, setup ? setup->DovuruzadOrderWinState : 0);
    }
    return id;
}

void MainController::NewChild(ChildKind kind) {
    BusyCursor busy;
    // The requisites command is posted, not run, so it runs once creation has returned to the
    // event loop.
    if (const std::optional<int> id = CreateChild(kind, std::string(), true))
        host_.Post(*id, ChildCommand::Requisites);  // request 1424: its properties dialog
}

void MainController::NewDocument() { NewChild(NewTarget()); }
void MainController::NewOrder() { NewChild(ChildKind::Order); }
// The question is asked only for a current register with marks. Answering Cancel makes a plain
// empty selection instead.
void MainController::NewSelection() {
    const std::optional<ChildInfo> current = CurrentInfo();
    if (current && current->kind == ChildKind::Register && current->marked > 0 &&
        AskOkCancel(kSelectionFromRegisterQuestion)) {
        NewSelectionFrom(host_.TakeMarkedOrders(current->id));
        return;
    }
    NewChild(ChildKind::Selection);
}

std::optional<int> MainController::NewSelectionFrom(std::vector<MarkedOrder> orders) {
    BusyCursor busy;
    const std::optional<int> id = CreateChild(ChildKind::Selection, std::string(), true);
    if (!id) return std::nullopt;
    // The orders are handed over before the requisites dialog is posted, so they are in place when
    // it ends.
    host_.SetSourceOrders(*id, std::move(orders));
    host_.Post(*id, ChildCommand::Requisites);  // request 1424; its end posts 1431
    return id;
}

std::optional<int> MainController::OpenFile(ChildKind kind, const std::string& file, bool fromRegister) {
    if (const std::optional<int> open = FindFile(file)) {
        // One window per file: two windows over one file would overwrite each other's saves.
        host_.Activate(*open);
        return open;
    }
    // A window opened from the register keeps its own window state.
    return CreateChild(kind, file, !fromRegister);
}

std::optional<ChildKind> KindOfFile(const std::string& file) {
    // Example: "a.Ffo370" gives ".FFO370", an order. A name without an extension gives nullopt.
    const std::string ext = UpperCase(std::filesystem::path(file).extension().string());
    if (ext == ".FFS370") return ChildKind::Selection;
    if (ext == ".FFO370" || ext == ".FFO") return ChildKind::Order;
    return std::nullopt;
}

void MainController::OpenArguments(const std::vector<std::string>& files) {
    BusyCursor busy;
    for (const std::string& f : files) {
        std::error_code ec;
        // Each argument is made absolute and normalised so FindFile can match it against the files
        // of open windows. Error messages name the argument as it was given.
        const std::string file = std::filesystem::absolute(f, ec).lexically_normal().string();
        if (const std::optional<ChildKind> kind = KindOfFile(file))
            OpenFile(*kind, ec ? f : file);
        else
            ShowError(FillMessage(kUnknownFileType, {f}));
    }
}

void MainController::OpenFiles(std::optional<OpenEntry> entry) {
    const std::optional<ChildInfo> current = CurrentInfo();
    const AppPathsRecord& paths = AppPaths();
    FileDialogRequest request = OpenDialogRequest(entry, current ? std::optional(current->kind) : std::nullopt,
                                                  paths.OrdersDir, paths.SelectionDir);
    // The prompter reports the entry the user left selected through chosenFilter. The kind follows
    // that entry, not the extension, and any other index opens nothing.
    int chosen = request.filterIndex;
    request.chosenFilter = &chosen;
    const std::vector<std::string> files = CurrentPrompter().OpenFiles(request);
    if (files.empty()) return;
    std::optional<ChildKind> kind;
    // ".ffo" files are orders too (archived and deleted ones are renamed so): the order loader
    // reads them and asks its conversion question for an older layout.
    if (chosen == static_cast<int>(OpenEntry::Order) || chosen == static_cast<int>(OpenEntry::OldOrder))
        kind = ChildKind::Order;
    if (chosen == static_cast<int>(OpenEntry::Selection)) kind = ChildKind::Selection;
    if (!kind) return;
    BusyCursor busy;
    for (const std::string& f : files) OpenFile(*kind, f);
}

// --- Saving and closing ---------------------------------------------------------------------------------

void MainController::SaveChild(const ChildInfo& child) {
    // Only documents are saved; one never saved goes through save-as.
    if (!IsDocument(child.kind)) return;
    if (child.isNew)
        host_.SaveAs(child.id);
    else
        host_.Save(child.id);
}

void MainController::Save() {
    if (const std::optional<ChildInfo> current = CurrentInfo()) SaveChild(*current);
}

void MainController::SaveAs() {
    const std::optional<ChildInfo> current = CurrentInfo();
    if (current && IsDocument(current->kind)) host_.SaveAs(current->id);
}

void MainController::SaveAll() {
    const std::vector<ChildInfo> children = host_.Children();
    // Save results are not checked, so one failed save does not stop the others.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!it->saved) SaveChild(*it);
}

void MainController::CloseCurrent() {
    if (const std::optional<int> id = host_.Current()) host_.Close(*id);
}

bool MainController::CloseAll() {
    // A refusal means "not now": asking the remaining windows would close some of them behind
    // the user's back while the program stays open anyway.
    const std::vector<ChildInfo> children = host_.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (!host_.Close(it->id)) return false;
    return true;
}

// --- Windows and requests -----------------------------------------------------------------------------

void MainController::ShowRegister() {
    // The register is created through a posted request rather than here, and HandleRequest does
    // the creating.
    if (const std::optional<int> id = FindKind(ChildKind::Register))
        host_.Activate(*id);
    else
        host_.PostMain(MainRequest::CreateRegister);
}

void MainController::HandleRequest(MainRequest request) {
    switch (request) {
        case MainRequest::CreateRegister:
            // Two requests may be queued before the first is handled: one register window at most.
            if (const std::optional<int> id = FindKind(ChildKind::Register)) {
                host_.Activate(*id);
            } else {
                BusyCursor busy;
                CreateChild(ChildKind::Register, std::string(), true);
            }
            break;
        case MainRequest::CurrencyRates:
            host_.RunCurrencyRates();
            break;
    }
}

void MainController::Dispatch(ChildCommand command) {
    const std::optional<ChildInfo> current = CurrentInfo();
    // Commands() is checked again, so a command the current child does not take or has disabled
    // never reaches it.
    if (!current || !Commands().Command(command)) return;
    host_.Run(current->id, command);
}

bool MainController::DebugMode() const {
    // Off when no settings are loaded; SetDebugMode then changes nothing.
    const TftfSetup* setup = CurrentSetup();
    return setup && setup->DebugMode;
}

void MainController::SetDebugMode(bool on) {
    if (TftfSetup* setup = CurrentSetup()) setup->DebugMode = on;
}

}  // namespace ftf
