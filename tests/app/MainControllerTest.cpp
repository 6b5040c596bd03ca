// The main window's controller over a scripted host: enabled commands and bands per current
// child, where "Новый" and "Открыть" go, the window state of a first child, one register window,
// one window per file, and saving and closing over several children.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../common/TempDir.h"
#include "app/MainController.h"
#include "common/ScriptedPrompter.h"
#include "settings/AppPaths.h"
#include "settings/Setup.h"

namespace ftf {
namespace {

using Kind = ChildKind;
using Cmd = ChildCommand;

// Kind names for the host's log lines. The final return covers values outside the three listed
// kinds.
const char* KindName(Kind k) {
    switch (k) {
        case Kind::Order: return "order";
        case Kind::Selection: return "selection";
        case Kind::Register: return "register";
    }
    return "?";
}

/// The main window as a list of children; every call the controller makes is logged.
class FakeHost final : public MainWindowHost {
public:
    // Children in creation order. Add appends and Close erases, and the controller's save-all and
    // close-all walk this order from the end.
    std::vector<ChildInfo> children;
    // nullopt means no child is current even when children exist.
    std::optional<int> current;
    // All three kinds can be made unless a test narrows this set.
    std::set<Kind> creatable{Kind::Order, Kind::Selection, Kind::Register};
    std::set<std::string> unloadable;  ///< files whose window cannot be made
    std::set<int> refuseClose;         ///< children whose save question is answered "Отмена"
    // Every host call appends one text line here, and tests compare the whole sequence, so both
    // order and count of calls matter.
    std::vector<std::string> log;
    // Ids are handed out from 1 in creation order; a failed Create does not use one up.
    int nextId = 1;

    // The new child becomes current. The returned reference points into the vector, so it is valid
    // only until the next Add.
    ChildInfo& Add(Kind kind, const std::string& file = {}, bool saved = true, bool isNew = false) {
        ChildInfo c;
        c.id = nextId++;
        c.kind = kind;
        c.file = file;
        c.saved = saved;
        c.isNew = isNew;
        children.push_back(c);
        current = c.id;
        return children.back();
    }

    std::vector<ChildInfo> Children() const override { return children; }
    std::optional<int> Current() const override { return current; }
    bool CanCreate(Kind kind) const override { return creatable.count(kind) > 0; }
    // The call is logged before it can fail, so an unloadable file still shows a "create" line. A
    // child made without a file is marked new.
    std::optional<int> Create(Kind kind, const std::string& file) override {
        log.push_back(std::string("create ") + KindName(kind) + " " + file);
        if (unloadable.count(file)) return std::nullopt;
        return Add(kind, file, true, file.empty()).id;
    }
    void Activate(int id) override {
        log.push_back("activate " + std::to_string(id));
        current = id;
    }
    void SetChildWindowState(int id, int state) override {
        log.push_back("state " + std::to_string(id) + " " + std::to_string(state));
    }
    // Save and SaveAs always succeed here, so saving never stops early in these tests.
    bool Save(int id) override {
        log.push_back("save " + std::to_string(id));
        return true;
    }
    bool SaveAs(int id) override {
        log.push_back("saveas " + std::to_string(id));
        return true;
    }
    // A refused close keeps the child. After a close, the current child moves to the last one
    // left, or to none.
    bool Close(int id) override {
        log.push_back("close " + std::to_string(id));
        if (refuseClose.count(id)) return false;
        children.erase(std::remove_if(children.begin(), children.end(), [id](const ChildInfo& c) { return c.id == id; }),
                       children.end());
        if (current == id) current = children.empty() ? std::nullopt : std::optional(children.back().id);
        return true;
    }
    // Run executes a command now, while Post queues it; both log the command as its integer value.
    void Run(int id, Cmd c) override {
        log.push_back("run " + std::to_string(id) + " " + std::to_string(static_cast<int>(c)));
    }
    void Post(int id, Cmd c) override {
        log.push_back("post " + std::to_string(id) + " " + std::to_string(static_cast<int>(c)));
    }
    void PostMain(MainRequest r) override { log.push_back("postmain " + std::to_string(static_cast<int>(r))); }
    void RunCurrencyRates() override { log.push_back("rates"); }
    // Hands back the same two orders, "7" then "3", whatever the id.
    std::vector<MarkedOrder> TakeMarkedOrders(int id) override {
        log.push_back("take marks " + std::to_string(id));
        return {{"7", "/srv/orders/7.ffo370"}, {"3", "/srv/orders/3.ffo370"}};
    }
    // Logs the order numbers in the order received, so the test sees whether the marked order
    // survived.
    void SetSourceOrders(int id, std::vector<MarkedOrder> orders) override {
        std::string line = "source " + std::to_string(id);
        for (const MarkedOrder& o : orders) line += " " + o.no;
        log.push_back(line);
    }
};

// A command set with every bit on: the child enables every command it is asked about.
std::bitset<kChildCommandCount> All() { return std::bitset<kChildCommandCount>().set(); }

class MainControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // AppPaths() is process-wide, so its record is saved here and restored in TearDown.
        savedPaths_ = AppPaths();
        AppPaths().OrdersDir = "/srv/orders";
        AppPaths().SelectionDir = "/srv/sel";
        AppPaths().DeveloperMode = false;
        // The stored window state 2 shows up in logs as "state <id> 2" when a first child is made.
        setup_.DovuruzadOrderWinState = 2;
        // The controller reads settings through this pointer. TearDown clears it before setup_ is
        // destroyed.
        SetCurrentSetup(&setup_);
    }
    void TearDown() override {
        SetCurrentSetup(nullptr);
        AppPaths() = savedPaths_;
    }

    ScriptedPrompter prompter;
    ScopedPrompter guard{prompter};
    TftfSetup setup_;
    FakeHost host;
    // Declared after host so the controller is built over a host that already exists.
    MainController main{host};

private:
    AppPathsRecord savedPaths_;
};

// --- Enabled commands and bands ---------------------------------------------------------------------

TEST_F(MainControllerTest, CommandsFollowTheCurrentChild) {
    // A table-driven case for the enabled-command state: the current child's kind, whether any
    // child exists, whether it is saved, whether reports are available, and the expected save,
    // save-as, print and band states.
    struct Case {
        const char* name;
        std::optional<Kind> current;  // nullopt: children exist but none is current
        bool anyChild, saved, reports;
        bool save, saveAs, print, band1, band2;
    };
    // Save needs an unsaved current child. Save-as and print go with an order or selection, and
    // print also needs reports. Band 1 serves orders and selections, band 2 the register. Close
    // and close-all only need some child, current or not.
    const Case cases[] = {
        {"no child", std::nullopt, false, true, true, false, false, false, false, false},
        {"children, none current", std::nullopt, true, true, true, false, false, false, false, false},
        {"saved order", Kind::Order, true, true, true, false, true, true, true, false},
        {"changed order", Kind::Order, true, false, true, true, true, true, true, false},
        {"changed order, no reports", Kind::Order, true, false, false, true, true, false, true, false},
        {"changed selection", Kind::Selection, true, false, true, true, true, true, true, false},
        {"register", Kind::Register, true, true, true, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        FakeHost h;
        MainController m(h);
        m.SetReportsAvailable(c.reports);
        // Add makes the child current; for the "none current" case the next line clears that
        // again.
        if (c.anyChild) h.Add(c.current.value_or(Kind::Order), "", c.saved).commands = All();
        if (!c.current) h.current.reset();
        const MainCommandState s = m.Commands();
        EXPECT_EQ(s.close, c.anyChild) << c.name;
        EXPECT_EQ(s.closeAll, c.anyChild) << c.name;
        EXPECT_EQ(s.save, c.save) << c.name;
        EXPECT_EQ(s.saveAs, c.saveAs) << c.name;
        EXPECT_EQ(s.print, c.print) << c.name;
        EXPECT_EQ(s.band1, c.band1) << c.name;
        EXPECT_EQ(s.band2, c.band2) << c.name;
    }
}

// Although every child enables all commands, each kind shows only the commands of its own band.
TEST_F(MainControllerTest, EachBandCarriesOnlyTheCommandsOfItsKind) {
    struct Case {
        Kind kind;
        std::vector<Cmd> enabled;
    };
    const Case cases[] = {
        {Kind::Order, {Cmd::Requisites, Cmd::Add, Cmd::Edit, Cmd::Remove}},
        {Kind::Selection, {Cmd::Requisites, Cmd::Add, Cmd::Remove}},
        {Kind::Register,
         {Cmd::RegisterFiles, Cmd::OpenCurrent, Cmd::DeleteRecord, Cmd::Archive, Cmd::NavFirst, Cmd::NavPrior,
          Cmd::NavNext, Cmd::NavLast, Cmd::NavEdit, Cmd::NavPost, Cmd::NavCancel, Cmd::NavRefresh}},
    };
    for (const Case& c : cases) {
        FakeHost h;
        MainController m(h);
        h.Add(c.kind).commands = All();  // the child enables everything it is asked about
        const MainCommandState s = m.Commands();
        // Walks every index below kChildCommandCount as a command, checking that commands outside
        // the band stay off.
        for (std::size_t i = 0; i < kChildCommandCount; ++i) {
            const auto cmd = static_cast<Cmd>(i);
            const bool expected = std::find(c.enabled.begin(), c.enabled.end(), cmd) != c.enabled.end();
            EXPECT_EQ(s.Command(cmd), expected) << KindName(c.kind) << " command " << i;
        }
    }
}

// The band shows a command only when the child itself enables it: only Add is set here, so Edit
// and Remove stay off.
TEST_F(MainControllerTest, ABandCommandFollowsTheChildsOwnState) {
    ChildInfo& order = host.Add(Kind::Order);
    order.commands.set(static_cast<std::size_t>(Cmd::Add));
    const MainCommandState s = main.Commands();
    EXPECT_TRUE(s.Command(Cmd::Add));
    EXPECT_FALSE(s.Command(Cmd::Edit));
    EXPECT_FALSE(s.Command(Cmd::Remove));
}

// The current child b is saved, so save is off, while saveAll is on because a is not.
TEST_F(MainControllerTest, SaveAllLooksAtEveryDocumentNotOnlyTheCurrentOne) {
    host.Add(Kind::Order, "/a.ffo370", false);
    host.Add(Kind::Order, "/b.ffo370", true);
    EXPECT_FALSE(main.Commands().save);
    EXPECT_TRUE(main.Commands().saveAll);
    host.children[0].saved = true;
    EXPECT_FALSE(main.Commands().saveAll);
}

// With only orders creatable, the selection and register entries go away. With none creatable, the
// order entries and the New button go too.
TEST_F(MainControllerTest, WindowsTheProgramCannotMakeYetAreNotOffered) {
    host.creatable = {Kind::Order};
    MainCommandState s = main.Commands();
    EXPECT_TRUE(s.newOrder);
    EXPECT_TRUE(s.openOrders);
    EXPECT_TRUE(s.newButton);
    EXPECT_FALSE(s.newSelection);
    EXPECT_FALSE(s.openSelections);
    EXPECT_FALSE(s.registerWindow);
    host.creatable.clear();
    s = main.Commands();
    EXPECT_FALSE(s.newOrder);
    EXPECT_FALSE(s.newButton);
    EXPECT_FALSE(s.openOrders);
}

TEST_F(MainControllerTest, DeveloperItemsFollowTheSwitch) {
    EXPECT_FALSE(main.Commands().developerItems);
    AppPaths().DeveloperMode = true;
    EXPECT_TRUE(main.Commands().developerItems);
}

// The debug flag is kept in the current settings object, not in the controller.
TEST_F(MainControllerTest, DebugModeLivesInTheSettings) {
    EXPECT_FALSE(main.DebugMode());
    main.SetDebugMode(true);
    EXPECT_TRUE(setup_.DebugMode);
    EXPECT_TRUE(main.DebugMode());
    // Without settings, DebugMode reads false.
    SetCurrentSetup(nullptr);
    EXPECT_FALSE(main.DebugMode());
    main.SetDebugMode(true);  // without settings there is nothing to keep it in
}

// --- New documents ----------------------------------------------------------------------------------

TEST_F(MainControllerTest, NewMakesASelectionOnlyWhenASelectionIsCurrent) {
    // A table-driven case: the kind of the current child, or none, and the first log line
    // NewDocument should produce.
    struct Case {
        std::optional<Kind> current;
        const char* expected;
    };
    // Only a current selection makes NewDocument create a selection; no child, an order or the
    // register all create an order.
    const Case cases[] = {
        {std::nullopt, "create order "},
        {Kind::Order, "create order "},
        {Kind::Selection, "create selection "},
        {Kind::Register, "create order "},
    };
    for (const Case& c : cases) {
        FakeHost h;
        MainController m(h);
        if (c.current) h.Add(*c.current, "/x");
        m.NewDocument();
        ASSERT_FALSE(h.log.empty());
        // Only the first log line matters here: which kind was created.
        EXPECT_EQ(h.log.front(), c.expected);
    }
}

// The first child gets the stored state 2, and the command is posted, not run. The busy state
// begins once and is fully ended afterwards.
TEST_F(MainControllerTest, ANewDocumentOpensItsRequisitesThroughTheEventLoop) {
    main.NewOrder();
    EXPECT_EQ(host.log, (std::vector<std::string>{"create order ", "state 1 2", "post 1 0"}));
    EXPECT_EQ(prompter.BusyBegins(), 1);
    EXPECT_EQ(prompter.BusyDepth(), 0);
}

// The selection is the second child, so it gets no "state" line, only its posted command.
TEST_F(MainControllerTest, OnlyAFirstChildTakesTheStoredWindowState) {
    main.NewOrder();
    main.NewSelection();
    EXPECT_EQ(host.log, (std::vector<std::string>{"create order ", "state 1 2", "post 1 0", "create selection ",
                                                  "post 2 0"}));
}

// "Выборка" with the register current: the marked records become the selection's source only
// when there are some and the user agrees; otherwise it is a plain new selection.
TEST_F(MainControllerTest, ASelectionFromTheRegisterTakesItsMarksOnlyWhenTheUserAgrees) {
    // A table-driven case: the current child's kind, how many records it has marked, the scripted
    // answer to the question, and the expected host log.
    struct Case {
        const char* name;
        Kind current;
        int marked;
        std::optional<bool> answer;  // the question's answer; nullopt: no question expected
        std::vector<std::string> log;
    };
    // Only a current register with marks asks. On agreement the marks are taken from the register
    // (child 1) before the selection (child 2) is created, then given as its source in the order
    // 7, 3. Cancelling, no marks or a current order all give a plain selection.
    const Case cases[] = {
        {"no marks", Kind::Register, 0, std::nullopt, {"create selection ", "post 2 0"}},
        {"cancelled", Kind::Register, 2, false, {"create selection ", "post 2 0"}},
        {"agreed", Kind::Register, 2, true, {"take marks 1", "create selection ", "source 2 7 3", "post 2 0"}},
        {"an order is current", Kind::Order, 2, std::nullopt, {"create selection ", "post 2 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture host is shared by the cases, so children, log and id counter are reset to
        // make the new selection id 2 each time.
        host.children.clear();
        host.log.clear();
        host.nextId = 1;
        prompter.ClearCalls();
        host.Add(c.current).marked = c.marked;
        if (c.answer) prompter.AnswerOk(*c.answer);
        main.NewSelection();
        EXPECT_EQ(host.log, c.log);
        // The question appears exactly when an answer was scripted, with this text.
        EXPECT_EQ(prompter.Texts(PromptCall::Kind::OkCancel),
                  c.answer ? std::vector<std::string>{"Создать выборку на основании выделенных заказов?"}
                           : std::vector<std::string>{});
        EXPECT_EQ(prompter.RemainingAnswers(), 0u);
        EXPECT_EQ(prompter.BusyDepth(), 0);
    }
}

// Files named on the command line: the kind follows the extension in any case (".ffo" too, the
// name archived and deleted orders take); a relative name is made absolute, so that the same
// file named twice opens once; anything else is reported and skipped.
TEST_F(MainControllerTest, CommandLineFilesOpenByTheirExtension) {
    // A relative name is expected to be resolved against the working directory.
    const std::string cwd = std::filesystem::current_path().string();
    prompter.ClearCalls();
    // The upper-case ".FFO370" opens as an order and gets the first child's state. The relative
    // selection becomes absolute. ".ffo" opens as an order. notes.txt gives one error. The path
    // with ".." resolves to the first file, which is activated instead of being opened again.
    main.OpenArguments({"/srv/orders/A.FFO370", "sel/b.ffs370", "/srv/archive/c.ffo", "notes.txt", "/srv/orders/../orders/A.FFO370"});
    EXPECT_EQ(host.log, (std::vector<std::string>{"create order /srv/orders/A.FFO370", "state 1 2",
                                                  "create selection " + cwd + "/sel/b.ffs370",
                                                  "create order /srv/archive/c.ffo", "activate 1"}));
    EXPECT_EQ(prompter.Texts(PromptCall::Kind::Error),
              std::vector<std::string>{"Файл notes.txt не является заказом или выборкой."});
    EXPECT_EQ(prompter.BusyDepth(), 0);
}

// --- Opening files ------------------------------------------------------------------------------------

TEST_F(MainControllerTest, OpenDialogEntryAndFolderFollowTheCallerAndTheCurrentChild) {
    // A table-driven case: the entry the caller asks for, the current child's kind, and the filter
    // index and folder the dialog should start with.
    struct Case {
        std::optional<OpenEntry> given;
        std::optional<Kind> current;
        int entry;
        const char* folder;
    };
    // Filter index 0 is the order entry, 1 the ".ffo" entry and 2 the selection entry. Without a
    // given entry, only a current selection picks 2 and the selection folder. A given entry
    // overrides the current child.
    const Case cases[] = {
        {std::nullopt, std::nullopt, 0, "/srv/orders"},
        {std::nullopt, Kind::Order, 0, "/srv/orders"},
        {std::nullopt, Kind::Register, 0, "/srv/orders"},
        {std::nullopt, Kind::Selection, 2, "/srv/sel"},
        {OpenEntry::Order, Kind::Selection, 0, "/srv/orders"},
        {OpenEntry::Selection, Kind::Order, 2, "/srv/sel"},
        {OpenEntry::OldOrder, std::nullopt, 1, "/srv/orders"},
    };
    for (const Case& c : cases) {
        // Only the entry and folder vary; the title, filter, default extension and multi-select
        // are fixed.
        const FileDialogRequest r = OpenDialogRequest(c.given, c.current, "/srv/orders", "/srv/sel");
        EXPECT_EQ(r.filterIndex, c.entry);
        EXPECT_EQ(r.initialDir, c.folder);
        EXPECT_EQ(r.title, "Открыть...");
        EXPECT_EQ(r.filter, "Заказ 370 (*.ffo370)|*.ffo370|Заказ 317 (*.ffo)|*.ffo|Выборка (*.ffs370)|*.ffs370");
        EXPECT_EQ(r.defaultExt, ".ffo370");
        EXPECT_TRUE(r.multiSelect);
    }
}

TEST_F(MainControllerTest, FilesOpenAsTheEntryTheUserLeftChosen) {
    // A table-driven case: the filter entry the user left chosen and the host log the open should
    // produce.
    struct Case {
        int entry;  // -1: as the dialog opened (the order entry)
        std::vector<std::string> log;
    };
    // The file "/d/a" has no extension, so the kind comes only from the chosen entry. Entries 0
    // and 1 open an order, entry 2 a selection.
    const Case cases[] = {
        {-1, {"create order /d/a", "state 1 2"}},
        {0, {"create order /d/a", "state 1 2"}},
        {1, {"create order /d/a", "state 1 2"}},  // ".ffo" (archived, deleted): the order loader
        {2, {"create selection /d/a", "state 1 2"}},
    };
    for (const Case& c : cases) {
        FakeHost h;
        MainController m(h);
        prompter.AnswerOpenFiles({"/d/a"}, c.entry);
        m.OpenFiles();
        EXPECT_EQ(h.log, c.log) << c.entry;
    }
    // An empty file list is a cancelled dialog: the fixture host sees no call at all.
    prompter.AnswerOpenFiles({});  // cancelled
    main.OpenFiles();
    EXPECT_TRUE(host.log.empty());
}

// Files open in the order chosen, and only the first child gets the stored window state.
TEST_F(MainControllerTest, SeveralFilesOpenInOrderAndOnlyTheFirstTakesTheWindowState) {
    prompter.AnswerOpenFiles({"/d/1.ffo370", "/d/2.ffo370", "/d/3.ffo370"});
    main.OpenFiles();
    EXPECT_EQ(host.log, (std::vector<std::string>{"create order /d/1.ffo370", "state 1 2", "create order /d/2.ffo370",
                                                  "create order /d/3.ffo370"}));
    EXPECT_EQ(host.children.size(), 3u);
}

// The failed first file makes no child and uses no id, so the good file becomes child 1 and takes
// the state line.
TEST_F(MainControllerTest, AFileThatDoesNotLoadLeavesTheNextOneFirst) {
    host.unloadable = {"/d/bad.ffo370"};
    prompter.AnswerOpenFiles({"/d/bad.ffo370", "/d/good.ffo370"});
    main.OpenFiles();
    EXPECT_EQ(host.log, (std::vector<std::string>{"create order /d/bad.ffo370", "create order /d/good.ffo370",
                                                  "state 1 2"}));
}

// The same file named directly, with ".." or through a directory symlink must all be found as the
// one already open.
TEST_F(MainControllerTest, AFileAlreadyOpenActivatesItsWindow) {
    test::TempDir dir;
    const std::string file = dir.Touch("Orders/1001.ffo370").string();
    std::filesystem::create_directory_symlink(dir.Path() / "Orders", dir.Path() / "link");
    const int held = host.Add(Kind::Order, file).id;
    // This new order's name is not a file it holds, so the lookup must not match it.
    host.Add(Kind::Order, "NewOrder.ffo370", true, true);  // a new order holds no file
    struct Case {
        std::string name;
    };
    const Case cases[] = {
        {file},
        {dir.Str() + "/Orders/../Orders/1001.ffo370"},
        {dir.Str() + "/link/1001.ffo370"},
    };
    for (const Case& c : cases) {
        host.log.clear();
        // 99 matches no child, so activating the holder shows up in the log in every case.
        host.current = 99;
        EXPECT_EQ(main.OpenFile(Kind::Order, c.name), held) << c.name;
        EXPECT_EQ(host.log, (std::vector<std::string>{"activate " + std::to_string(held)})) << c.name;
    }
    host.log.clear();
    // A file no window holds is created even though it does not exist on disk; with children
    // present there is no "state" line.
    main.OpenFile(Kind::Order, dir.Str() + "/Orders/1002.ffo370");
    EXPECT_EQ(host.log, (std::vector<std::string>{"create order " + dir.Str() + "/Orders/1002.ffo370"}));
}

TEST_F(MainControllerTest, AWindowMayNotSaveOverAFileAnotherWindowHolds) {
    test::TempDir dir;
    const std::string file = dir.Touch("Orders/1001.ffo370").string();
    const int holder = host.Add(Kind::Order, file).id;
    const int other = host.Add(Kind::Order, dir.Touch("Orders/1002.ffo370").string()).id;
    // A table-driven case: the child asking to save, the file it wants to save to, and whether
    // another child already holds that file.
    struct Case {
        int id;
        std::string file;
        bool held;
    };
    // Another child's file counts as held, also when it is named through "..". A child's own file
    // does not count, nor does a file nobody holds.
    const Case cases[] = {
        {other, file, true},
        {other, dir.Str() + "/Orders/../Orders/1001.ffo370", true},
        {holder, file, false},  // its own file
        {other, dir.Str() + "/Orders/1003.ffo370", false},
    };
    for (const Case& c : cases) EXPECT_EQ(main.FileHeldByAnother(c.id, c.file), c.held) << c.id << " " << c.file;
}

TEST_F(MainControllerTest, AnOrderOpenedFromTheRegisterKeepsItsOwnWindowState) {
    // The third argument marks an open from the register: although this is the first child, no
    // window state is set.
    main.OpenFile(Kind::Order, "/d/1.ffo370", true);
    EXPECT_EQ(host.log, (std::vector<std::string>{"create order /d/1.ffo370"}));
}

// --- The register window --------------------------------------------------------------------------

TEST_F(MainControllerTest, OneRegisterWindowAtMost) {
    // Without a register, ShowRegister does not create one itself but posts a request to the main
    // window.
    main.ShowRegister();
    EXPECT_EQ(host.log, (std::vector<std::string>{"postmain 1426"}));
    // Two requests queued before the first is handled still make one window.
    main.HandleRequest(MainRequest::CreateRegister);
    main.HandleRequest(MainRequest::CreateRegister);
    // With an order now current and the register existing, ShowRegister activates child 1 directly
    // instead of posting.
    host.Add(Kind::Order, "/d/1");
    main.ShowRegister();
    EXPECT_EQ(host.log, (std::vector<std::string>{"postmain 1426", "create register ", "state 1 2", "activate 1",
                                                  "activate 1"}));
}

TEST_F(MainControllerTest, WithoutARegisterWindowTheRequestMakesNothing) {
    host.creatable = {Kind::Order};
    // When the register kind cannot be made, its request creates nothing; other requests are still
    // handled.
    main.HandleRequest(MainRequest::CreateRegister);
    EXPECT_TRUE(host.log.empty());
    main.HandleRequest(MainRequest::CurrencyRates);
    EXPECT_EQ(host.log, (std::vector<std::string>{"rates"}));
}

// --- Dispatch ---------------------------------------------------------------------------------------

TEST_F(MainControllerTest, CommandsGoToTheCurrentChildWhenItTakesThem) {
    // The register child 2 is current. Add is not one of its commands, and Archive is cleared in
    // it, so neither is run; DeleteRecord is. With order 1 current, Add and Print run. With no
    // current child nothing runs.
    main.SetReportsAvailable(true);
    host.Add(Kind::Order, "/d/1").commands = All();
    ChildInfo& reg = host.Add(Kind::Register);
    reg.commands = All();
    reg.commands.reset(static_cast<std::size_t>(Cmd::Archive));
    main.Dispatch(Cmd::Add);           // the register does not take it
    main.Dispatch(Cmd::Archive);       // disabled in the register
    main.Dispatch(Cmd::DeleteRecord);  // goes
    host.current = 1;
    main.Dispatch(Cmd::Add);
    main.Dispatch(Cmd::Print);
    host.current.reset();
    main.Dispatch(Cmd::Add);
    EXPECT_EQ(host.log, (std::vector<std::string>{"run 2 7", "run 1 1", "run 1 4"}));
}

// Reports were never enabled, so Print is dropped even though the child enables it.
TEST_F(MainControllerTest, PrintIsNeverDispatchedWithoutReports) {
    host.Add(Kind::Order, "/d/1").commands = All();
    main.Dispatch(Cmd::Print);
    EXPECT_TRUE(host.log.empty());
}

// --- Saving and closing -----------------------------------------------------------------------------

TEST_F(MainControllerTest, SaveGoesThroughSaveAsForANewDocument) {
    // A table-driven case: the child's kind, whether it is new, and the log lines Save and SaveAs
    // should produce.
    struct Case {
        Kind kind;
        bool isNew;
        const char* save;
        const char* saveAs;
    };
    // A new order turns Save into SaveAs. A saved-before order or selection saves normally. The
    // register produces neither call.
    const Case cases[] = {
        {Kind::Order, true, "saveas 1", "saveas 1"},
        {Kind::Order, false, "save 1", "saveas 1"},
        {Kind::Selection, false, "save 1", "saveas 1"},
        {Kind::Register, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        FakeHost h;
        MainController m(h);
        h.Add(c.kind, "/d/1", false, c.isNew);
        m.Save();
        m.SaveAs();
        std::vector<std::string> expected;
        if (c.save) expected = {c.save, c.saveAs};
        EXPECT_EQ(h.log, expected) << KindName(c.kind);
    }
    // The fixture host has no children, so Save does nothing.
    main.Save();  // no child: nothing
    EXPECT_TRUE(host.log.empty());
}

TEST_F(MainControllerTest, SaveAllRunsFromTheLastChildToTheFirst) {
    // Children 1 to 5 are built so that 3 is already saved, 4 is a new selection and 2 is the
    // register; 1 and 5 are unsaved orders.
    host.Add(Kind::Order, "/d/1", false);
    host.Add(Kind::Register);
    host.Add(Kind::Order, "/d/3", true);  // nothing to save
    host.Add(Kind::Selection, "NewSel.ffs370", false, true);
    host.Add(Kind::Order, "/d/5", false);
    main.SaveAll();
    // SaveAll goes 5, 4, then 1: the new selection goes through SaveAs, and the saved 3 and the
    // register 2 are skipped.
    EXPECT_EQ(host.log, (std::vector<std::string>{"save 5", "saveas 4", "save 1"}));
}

TEST_F(MainControllerTest, CloseAllRunsFromTheLastAndStopsAtARefusal) {
    for (int i = 0; i < 4; ++i) host.Add(Kind::Order, "/d/" + std::to_string(i + 1));
    host.refuseClose = {2};
    // Closing runs 4, 3, 2; child 2 refuses, so CloseAll stops there and reports false, and 1 is
    // never asked.
    EXPECT_FALSE(main.CloseAll());
    EXPECT_EQ(host.log, (std::vector<std::string>{"close 4", "close 3", "close 2"}));
    ASSERT_EQ(host.children.size(), 2u);  // 1 and the one that refused stay open
    host.refuseClose.clear();
    host.log.clear();
    EXPECT_TRUE(main.CloseAll());
    // The second run starts from the last child left, 2, then 1, and succeeds.
    EXPECT_EQ(host.log, (std::vector<std::string>{"close 2", "close 1"}));
    EXPECT_TRUE(main.CloseAll());  // nothing left: the main window may close
}

TEST_F(MainControllerTest, CloseClosesTheCurrentChild) {
    host.Add(Kind::Order, "/d/1");
    host.Add(Kind::Order, "/d/2");
    // The current child is 1, not the last one added, and only it is closed; with none current,
    // nothing is closed.
    host.current = 1;
    main.CloseCurrent();
    EXPECT_EQ(host.log, (std::vector<std::string>{"close 1"}));
    host.current.reset();
    main.CloseCurrent();
    EXPECT_EQ(host.log.size(), 1u);
}

}  // namespace
}  // namespace ftf
