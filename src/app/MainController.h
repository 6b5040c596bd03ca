#pragma once
// The main window's controller: which of its commands are enabled and which tool-bar bands show
// for the current child, where "Новый" and "Открыть" go, and the file commands that run over
// several children (save all, close all, opening files). Widget-free: the Qt main window
// implements MainWindowHost, asks Commands() after every change of its children and forwards
// every menu item and tool button here.
//
// Children are named by the id the host gave them; Children() lists them in creation order.
// "Current" is the child the commands go to: the main window takes it from the document area's
// current sub-window, which stays put while a modal dialog has the focus.

#include <bitset>
#include <optional>
#include <string>
#include <vector>

#include "app/MarkedOrders.h"
#include "common/Prompter.h"

namespace ftf {

enum class ChildKind { Order, Selection, Register };

/// The tool-bar commands the main window hands to its current child.
enum class ChildCommand {
    Requisites,     ///< "Реквизиты"
    Add,            ///< "Добавить"
    Edit,           ///< "Изменить"
    Remove,         ///< "Удалить" of the order tool bar
    Print,          ///< "Печать"
    RegisterFiles,  ///< "Регистрация"
    OpenCurrent,    ///< "Открыть" of the register tool bar
    DeleteRecord,   ///< "Удалить" of the register tool bar
    Archive,        ///< "В архив"
    // The register's record navigator.
    NavFirst,
    NavPrior,
    NavNext,
    NavLast,
    NavEdit,
    NavPost,
    NavCancel,
    NavRefresh,
};
inline constexpr std::size_t kChildCommandCount = static_cast<std::size_t>(ChildCommand::NavRefresh) + 1;

/// True when a child of `kind` takes `command` (the dispatch table of the two tool bars).
bool ChildTakes(ChildKind kind, ChildCommand command);

/// What the main window reads of one child.
struct ChildInfo {
    int id = 0;
    ChildKind kind = ChildKind::Order;
    bool isNew = false;  ///< never saved under a name: "Сохранить" goes through save-as
    bool saved = true;   ///< no unsaved change
    std::string file;    ///< the document's file ("" for none and for the register)
    int marked = 0;      ///< the register's marked records
    std::bitset<kChildCommandCount> commands;  ///< the tool-bar commands the child enables
};

/// The main window's requests to itself (the old window message numbers).
enum class MainRequest { CreateRegister = 1426, CurrencyRates = 1430 };

/// The main window as the controller drives it.
class MainWindowHost {
public:
    virtual ~MainWindowHost() = default;
    virtual std::vector<ChildInfo> Children() const = 0;
    /// The current child's id; nullopt when there is none.
    virtual std::optional<int> Current() const = 0;
    /// False while the program has no window of that kind yet: its commands stay disabled.
    virtual bool CanCreate(ChildKind kind) const = 0;
    /// Makes a window of `kind` over `file` ("" = a new document). Nullopt when it could not be
    /// made (the file did not load: the window has said why).
    virtual std::optional<int> Create(ChildKind kind, const std::string& file) = 0;
    virtual void Activate(int id) = 0;
    /// The window state of the settings (0 normal, 1 minimised, 2 maximised).
    virtual void SetChildWindowState(int id, int state) = 0;
    /// The document's plain save and its save-as; true when written.
    virtual bool Save(int id) = 0;
    virtual bool SaveAs(int id) = 0;
    /// Asks the child to close; true when it closed (it may refuse through its save question).
    virtual bool Close(int id) = 0;
    virtual void Run(int id, ChildCommand command) = 0;
    /// Runs the command on the child from the event loop, once the running command returned;
    /// dropped when the child has closed meanwhile.
    virtual void Post(int id, ChildCommand command) = 0;
    virtual void PostMain(MainRequest request) = 0;
    /// The currency-rates dialog.
    virtual void RunCurrencyRates() = 0;
    /// The register child's marked records in marking order; its marks are released.
    virtual std::vector<MarkedOrder> TakeMarkedOrders(int /*id*/) { return {}; }
    /// Hands a selection child the orders it adds after its requisites dialog.
    virtual void SetSourceOrders(int /*id*/, std::vector<MarkedOrder> /*orders*/) {}
};

inline constexpr const char* kSelectionFromRegisterQuestion = "Создать выборку на основании выделенных заказов?";

/// What the main window shows enabled and visible (UpdateMenuItems).
struct MainCommandState {
    bool close = false;     ///< "&Закрыть"
    bool closeAll = false;  ///< "З&акрыть все"
    bool save = false;      ///< "Сохранить" and the save button
    bool saveAs = false;    ///< "&Сохранить как..."
    bool saveAll = false;   ///< "&Сохранить все"
    bool print = false;     ///< the "Печать" button
    bool newOrder = false;      ///< "Заказ" of "&Новый"
    bool newSelection = false;  ///< "Выборка" of "&Новый"
    bool newButton = false;     ///< the "Новый" button: what NewTarget() makes can be made
    bool openOrders = false;      ///< "&Открыть..." and the "Открыть" button, "Заказ" of its drop-down
    bool openSelections = false;  ///< "Выборка" of the "Открыть" drop-down
    bool registerWindow = false;  ///< "Реестр заказов...", the "Реестр" button
    bool band1 = false;           ///< the order tool bar: an order or selection window is current
    bool band2 = false;           ///< the register tool bar: the register window is current
    bool developerItems = false;  ///< items offered only with "/developer"
    std::bitset<kChildCommandCount> commands;  ///< the tool-bar commands of the bands
    bool Command(ChildCommand c) const { return commands.test(static_cast<std::size_t>(c)); }
};

/// The entries of the open dialog's filter, in its order.
enum class OpenEntry { Order = 0, OldOrder = 1, Selection = 2 };

inline constexpr const char* kOpenDialogTitle = "Открыть...";
inline constexpr const char* kOpenDialogFilter =
    "Заказ 370 (*.ffo370)|*.ffo370|Заказ 317 (*.ffo)|*.ffo|Выборка (*.ffs370)|*.ffs370";

/// The open dialog for the menu item and the button (no entry given: the selection entry when a
/// selection window is current, else the order entry) or for a drop-down item (its entry); its
/// folder is the selection folder for the selection entry, else the orders folder.
FileDialogRequest OpenDialogRequest(std::optional<OpenEntry> given, std::optional<ChildKind> current,
                                    const std::string& ordersDir, const std::string& selectionDir);

/// The window kind a file opens in, by its extension in any letter case: ".ffs370" a selection,
/// ".ffo370" and ".ffo" (archived and deleted orders) an order; nullopt for anything else.
std::optional<ChildKind> KindOfFile(const std::string& file);

/// A document window refuses to save under a file another window of the program holds.
inline constexpr const char* kFileHeld =
    "Файл %s открыт в другом окне программы.\r\nЗакройте то окно или выберите другое имя файла.";

inline constexpr const char* kUnknownFileType = "Файл %s не является заказом или выборкой.";

class MainController {
public:
    /// `host` is not owned and must outlive the controller. The folders, the developer switch
    /// and the window state of a first child come from AppPaths() and CurrentSetup() when used.
    explicit MainController(MainWindowHost& host);

    /// False until the reports are part of the program: "Печать" stays disabled then.
    void SetReportsAvailable(bool on) { reportsAvailable_ = on; }

    /// UpdateMenuItems.
    MainCommandState Commands() const;
    /// What "Новый" makes: a selection when a selection window is current, else an order.
    ChildKind NewTarget() const;

    // --- File commands ------------------------------------------------------------------------
    /// The "Новый" button.
    void NewDocument();
    /// "Заказ": a new order window, whose requisites dialog opens at once.
    void NewOrder();
    /// "Выборка": a new selection window, whose requisites dialog opens at once. While the
    /// register window is current and has marked records, the user is asked whether the
    /// selection is to be made from them (NewSelectionFrom).
    void NewSelection();
    /// A new selection window that adds `orders` once its requisites dialog has ended (the
    /// register's marked records, taken when it is made). Its id; nullopt when none was made.
    std::optional<int> NewSelectionFrom(std::vector<MarkedOrder> orders);
    /// "&Открыть..." and the drop-down of "Открыть": the open dialog, then every chosen file in
    /// a window of the kind the dialog's chosen entry names. A file already open in a window
    /// activates that window instead.
    void OpenFiles(std::optional<OpenEntry> entry = std::nullopt);
    /// Opens one file in a window of `kind` (or activates the window that holds it). The window
    /// state of the settings applies to a first child unless `fromRegister`. The window's id,
    /// nullopt when none was made or found.
    std::optional<int> OpenFile(ChildKind kind, const std::string& file, bool fromRegister = false);
    /// The files named on the command line (or handed over by a second start): each one in a
    /// window of the kind its extension names; a file of no known kind is reported and skipped.
    void OpenArguments(const std::vector<std::string>& files);
    /// True when a document window other than `id` holds `file` (compared canonically): `id`
    /// must not save over it.
    bool FileHeldByAnother(int id, const std::string& file) const;
    /// "Сохранить" and the save button: save-as for a new document, else the plain save.
    void Save();
    /// "&Сохранить как...".
    void SaveAs();
    /// "&Сохранить все": every order and selection window with unsaved changes, the last first.
    void SaveAll();
    /// "&Закрыть".
    void CloseCurrent();
    /// "З&акрыть все" and closing the main window: every child, the last first. Stops at the
    /// first child that refuses (its save question answered "Отмена" or a failed save) and
    /// returns false; the children closed before it stay closed.
    bool CloseAll();

    // --- Windows and requests -------------------------------------------------------------
    /// "Реестр заказов..." and the "Реестр" button: the register window to the front, or a
    /// request to create it.
    void ShowRegister();
    void HandleRequest(MainRequest request);
    /// A tool-bar command for the current child; nothing when the child does not take it or
    /// has it disabled.
    void Dispatch(ChildCommand command);

    // --- "Режим отладки" ----------------------------------------------------------------------
    bool DebugMode() const;
    void SetDebugMode(bool on);

private:
    std::optional<ChildInfo> CurrentInfo() const;
    std::optional<int> FindFile(const std::string& file) const;
    std::optional<int> FindKind(ChildKind kind) const;
    /// Creates a window; a first child takes the settings' window state.
    std::optional<int> CreateChild(ChildKind kind, const std::string& file, bool applyWindowState);
    void NewChild(ChildKind kind);
    void SaveChild(const ChildInfo& child);

    MainWindowHost& host_;
    bool reportsAvailable_ = false;
};

}  // namespace ftf
