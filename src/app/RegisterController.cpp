#include "app/RegisterController.h"

#include "catalogue/PgStore.h"
#include "catalogue/Table.h"
#include "catalogue/Tdm.h"
#include "settings/Setup.h"

namespace ftf {

RegisterController::RegisterController(TDM& dm, RegisterFolders folders) : register_(dm, std::move(folders)) {
    page_ = RegisterPage::OrderList;
    // On a database server the window listens before it reads the rows, so that no other
    // workstation's change falls between the two; rows read earlier are read again.
    const bool wasOpen = register_.Records().IsOpen();
    const bool listening = StartListening();
    register_.Open();
    if (listening && wasOpen) register_.Reread();
    UpdateCommands();
}

bool RegisterController::StartListening() {
    try {
        DbConnection& conn = register_.DataModule().DB_Registry;
        conn.Open();
        if (auto* server = dynamic_cast<PgStore*>(conn.GetStore())) {
            server->Listen();
            listening_ = true;
        }
    } catch (const std::exception&) {
        // A server out of reach is reported when the register opens; the timer tries again.
    }
    return listening_;
}

RegisterController::~RegisterController() { register_.Close(); }

bool RegisterController::RefreshOnOthersChange() {
    auto* server = dynamic_cast<PgStore*>(register_.DataModule().DB_Registry.GetStore());
    Table& t = register_.Records();
    if (!server || !t.IsOpen()) return false;
    try {
        if (!listening_) {
            // The server was out of reach when the window opened.
            server->Listen();
            listening_ = true;
            return false;
        }
        if (!server->TakeChange()) return false;
    } catch (const std::exception&) {
        return false;  // a lost connection shows on the next command, which connects anew
    }
    const std::string current = t.IsEmpty() ? std::string() : t.AsText("No");
    std::vector<std::string> marked;
    for (const Bookmark& b : t.Marks())
        if (t.GotoBookmark(b)) marked.push_back(t.AsText("No"));
    try {
        register_.DataModule().RefreshTable(t);
    } catch (const std::exception&) {
        return false;
    }
    t.ClearMarks();
    for (const std::string& no : marked)
        if (register_.LocateNumber(no)) t.SetMarked(true);
    if (!current.empty()) register_.LocateNumber(current);
    UpdateCommands();
    return true;
}

void RegisterController::Execute(RegisterCommand command, const std::string& selectedColumn) {
    switch (command) {
    case RegisterCommand::RegisterFiles:
        page_ = RegisterPage::OrderList;
        register_.RegisterFiles();
        break;
    case RegisterCommand::Open:
        // Handled after this command has returned, as the window posts it.
        openRequested_ = true;
        break;
    case RegisterCommand::Delete:
    case RegisterCommand::DeleteAtOnce: {
        const TftfSetup* setup = CurrentSetup();
        const bool moveFiles = setup ? setup->MoveToRecycled : true;
        register_.DeleteFromRegister(command == RegisterCommand::Delete, moveFiles);
        break;
    }
    case RegisterCommand::Archive:
        register_.MoveToArchive();
        break;
    case RegisterCommand::Refresh:
        register_.RefreshRecord();
        break;
    case RegisterCommand::Clear:
        register_.ClearRegister();
        break;
    case RegisterCommand::Find:
        register_.FindInRegister(selectedColumn);
        break;
    }
    UpdateCommands();
}

void RegisterController::Sort(RegisterSort sort) {
    register_.SortRegister(sort);
    UpdateCommands();
}

void RegisterController::Navigate(NavButton button) {
    RunNavigator(register_.Records(), button);
    if (button == NavButton::Refresh) register_.Reread();
    UpdateCommands();
}

void RegisterController::TitleClick(const std::string& column) {
    register_.TitleClick(column);
    UpdateCommands();
}

std::optional<std::string> RegisterController::TakeOpenRequest() {
    if (!openRequested_) return std::nullopt;
    openRequested_ = false;
    return register_.OpenRegisteredOrder();
}

}  // namespace ftf
