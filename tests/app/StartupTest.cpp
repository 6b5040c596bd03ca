// The run's start and end without widgets: configurations in a memory registry, a scripted
// configuration dialog, a recording shell and settings session.

#include "app/Startup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/Error.h"
#include "common/Prompter.h"
#include "common/HelpersInternal.h"
#include "common/ScriptedPrompter.h"
#include "settings/AppPaths.h"
#include "settings/Configuration.h"
#include "settings/RegistryStore.h"
#include "settings/Setup.h"

using namespace ftf;
namespace fs = std::filesystem;

namespace {

// The configuration dialog: records what it was shown and answers as scripted.
class ScriptedDialog final : public ConfigurationDialog {
public:
    // Preselected returns the entry at the preselected index through at(), which throws if that
    // index is out of range. preselected starts at -2, so a test can tell whether Choose ran at
    // all.
    enum class Answer { Preselected, Cancel, Name } answer = Answer::Preselected;
    std::string name;  // for Answer::Name
    int shown = 0;
    std::vector<std::string> names;
    int preselected = -2;
    std::optional<std::string> Choose(const std::vector<std::string>& n, int pre) override {
        ++shown;
        names = n;
        preselected = pre;
        if (answer == Answer::Cancel) return std::nullopt;
        if (answer == Answer::Name) return name;
        return n.at(pre);
    }
};

// Records what the startup sequence did to the shell: the order of splash, main window and hide
// events, each progress value, and the last label, title and window state.
struct ShellLog {
    std::vector<std::string> events;
    std::vector<int> progress;
    std::string label, title;
    bool splashVisible = false, mainWindow = false;
    int windowState = -1;
};

class RecordingShell final : public StartupShell {
public:
    explicit RecordingShell(ShellLog& log) : log_(log) {}
    // The comma operator sets the flag and records the event in one statement.
    void ShowSplash() override { log_.splashVisible = true, log_.events.push_back("splash"); }
    void SetProgress(int p) override { log_.progress.push_back(p); }
    void SetLoadLabel(const std::string& t) override { log_.label = t; }
    void HideSplash() override { log_.splashVisible = false, log_.events.push_back("hide"); }
    void SetApplicationTitle(const std::string& t) override { log_.title = t; }
    void CreateMainWindow() override {
        // The caption is taken when the window is created, so it shows which configuration was
        // current at that moment.
        log_.events.push_back("main:" + MainWindowCaption(AppPaths().ConfigName));
        log_.mainWindow = true;
    }
    void RestoreMainWindowState(int s) override { log_.windowState = s; }
    // Reports whether CreateMainWindow ran, which lets tests see whether a failure came before or
    // after the main window.
    bool HasMainWindow() const override { return log_.mainWindow; }

private:
    ShellLog& log_;
};

// The switches the fake session reports, plus counts of sessions created and saves made, so tests
// can see whether settings were built and saved.
struct SettingsLog {
    bool loaded = true, autoOpenReg = true, autoLoadCurrency = true;
    int created = 0, saved = 0;
};

class FakeSettings final : public SettingsSession {
public:
    // Counting in the constructor shows how many times the sequence's factory built a session.
    explicit FakeSettings(SettingsLog& log) : log_(log) { ++log_.created; }
    bool Loaded() const override { return log_.loaded; }
    bool AutoOpenReg() const override { return log_.autoOpenReg; }
    bool AutoLoadCurrency() const override { return log_.autoLoadCurrency; }
    // Always 2, which the full-start test expects as the restored window state; SetMainWinState
    // discards its value.
    int MainWinState() const override { return 2; }
    void SetMainWinState(int) override {}
    void Save() override { ++log_.saved; }

private:
    SettingsLog& log_;
};

// A store whose every operation fails, as an unreadable registry does.
class BrokenRegistry final : public RegistryStore {
public:
    // Marked noreturn, so the overrides that return values compile without a return statement;
    // every store operation throws the same text.
    [[noreturn]] static void Fail() { throw FtfError("сбой реестра"); }
    bool KeyExists(const std::string&) const override { Fail(); }
    void CreateKey(const std::string&) override { Fail(); }
    std::vector<std::string> SubKeys(const std::string&) const override { Fail(); }
    bool ValueExists(const std::string&, const std::string&) const override { Fail(); }
    std::optional<std::string> ReadString(const std::string&, const std::string&) const override { Fail(); }
    std::optional<std::int32_t> ReadInteger(const std::string&, const std::string&) const override { Fail(); }
    std::optional<std::string> ReadBinary(const std::string&, const std::string&) const override { Fail(); }
    void WriteString(const std::string&, const std::string&, const std::string&) override { Fail(); }
    void WriteInteger(const std::string&, const std::string&, std::int32_t) override { Fail(); }
    void WriteBinary(const std::string&, const std::string&, const std::string&) override { Fail(); }
    void DeleteValue(const std::string&, const std::string&) override { Fail(); }
    void Flush() override { Fail(); }
};

// The day the today hook returns; the currency date cases are stored relative to it.
const int kToday = 46000;  // an OLE day count

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id, a counter and the clock make each test's folder unique across parallel
        // processes and repeated SetUp calls.
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() /
                ("ftf-startup-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(root_);
        // Paths are global, so each test starts and ends with an empty record.
        AppPaths() = AppPathsRecord{};
        registry_ = NewMemoryRegistry();
        // The previous prompter is kept and put back in TearDown.
        previous_ = SetPrompter(&prompter_);
        // XDG_CACHE_HOME is saved because some tests set it. TearDown puts it back, or unsets it
        // if it was absent.
        const char* cache = std::getenv("XDG_CACHE_HOME");
        savedCache_ = cache ? std::optional<std::string>(cache) : std::nullopt;
    }
    void TearDown() override {
        SetPrompter(previous_);
        if (savedCache_) setenv("XDG_CACHE_HOME", savedCache_->c_str(), 1);
        else unsetenv("XDG_CACHE_HOME");
        AppPaths() = AppPathsRecord{};
        // Removes every folder and file the test created below its root.
        fs::remove_all(root_);
    }

    std::string Dir(const std::string& name) { return (root_ / name).string(); }

    // A configuration whose folders lie below the test folder.
    void AddConfig(const std::string& name, const std::string& tempBase = "temp") {
        // Catalogue, server and report folders lie below the configuration's own folder. An empty
        // tempBase stores an empty private base, which the run replaces with the user cache
        // folder.
        std::string base = Dir(name);
        WriteConfiguration(*registry_, name, base + "/cat", base + "/srv", base + "/rep",
                           tempBase.empty() ? "" : Dir(tempBase), false);
    }

    StartupSequence MakeSequence(StartupHooks hooks = {}) {
        // A fixed day unless a test supplies its own hook, so the currency date checks do not
        // depend on the real date.
        if (!hooks.today) hooks.today = [] { return kToday; };
        // The factory builds each session over the shared log, so tests read its counts after the
        // sequence has run.
        return StartupSequence(shell_, dialog_, *registry_,
                               [this] { return std::make_unique<FakeSettings>(settingsLog_); }, hooks);
    }

    std::vector<std::string> Errors() const { return prompter_.Texts(PromptCall::Kind::Error); }
    std::vector<std::string> Warnings() const { return prompter_.Texts(PromptCall::Kind::Warning); }

    std::string LastTempDirValue() {
        // An absent value reads as "<missing>", so a test expecting "" knows the value was written
        // empty.
        return registry_->ReadString(kConfigRootKey, kLastTempDirValue).value_or("<missing>");
    }

    fs::path root_;
    std::unique_ptr<RegistryStore> registry_;
    ScriptedPrompter prompter_;
    Prompter* previous_ = nullptr;
    ScriptedDialog dialog_;
    ShellLog shellLog_;
    RecordingShell shell_{shellLog_};
    SettingsLog settingsLog_;
    std::optional<std::string> savedCache_;
};

TEST(StartupSwitches, AnyCaseButOnlyWholeArgumentsCount) {
    // Switches count only as whole arguments starting with "/", in any case. The first argument is
    // never examined. Presentation is on unless switched off.
    struct Case { std::vector<std::string> args; bool developer, presentation; } cases[] = {
        {{"fentorn"}, false, true},
        {{"fentorn", "/DEVELOPER"}, true, true},
        // Inside an argument (a file's path) a switch is no switch.
        {{"fentorn", "x/nopresentationx"}, false, true},
        {{"fentorn", "/home/u/developer/1.ffo370"}, false, true},
        {{"fentorn", "/developer/nopresentation"}, false, true},
        {{"fentorn", "/NoPresentation", "/Developer"}, true, false},
        // The program name is not examined.
        {{"/developer/nopresentation"}, false, true},
        {{"fentorn", "developer", "-nopresentation"}, false, true},
    };
    for (const auto& c : cases) {
        AppPaths() = AppPathsRecord{};
        auto registry = NewMemoryRegistry();
        InitProcess(c.args, *registry);
        EXPECT_EQ(AppPaths().DeveloperMode, c.developer) << c.args.back();
        EXPECT_EQ(AppPaths().ShowPresentation, c.presentation) << c.args.back();
    }
    AppPaths() = AppPathsRecord{};
}

TEST(StartupSwitches, TheOtherArgumentsAreTheFilesToOpen) {
    // The program name, switches and empty arguments are dropped; every other argument is a file
    // to open, in order.
    EXPECT_EQ(DocumentArguments({"fentorn", "/Developer", "/srv/developer/a.ffo370", "", "b.ffs370", "/NOPRESENTATION"}),
              (std::vector<std::string>{"/srv/developer/a.ffo370", "b.ffs370"}));
    EXPECT_TRUE(DocumentArguments({"/srv/a.ffo370"}).empty());
}

TEST(StartupPaths, ConfiguredFoldersLoseBlanksAndOneSeparator) {
    struct Case { const char* in; const char* out; } cases[] = {
        {"C:\\Data\\ ", "C:/Data"},           {" C:\\Data\\\\ ", "C:/Data/"}, {"/srv/fentorn/", "/srv/fentorn"},
        {"  /srv/fentorn//  ", "/srv/fentorn/"}, {"/srv/fentorn", "/srv/fentorn"}, {"", ""},
        {"   ", ""},                          {"/", "/"},
        // A Linux path keeps a backslash that is part of a name.
        {"/srv/a\\b/", "/srv/a\\b"},
    };
    for (const auto& c : cases) EXPECT_EQ(CleanConfiguredPath(c.in), c.out) << "[" << c.in << "]";
}

TEST_F(StartupTest, DerivedFoldersFollowTheCleanedServerFolder) {
    // The INI file lies in the catalogue folder; the data folders are derived from the cleaned
    // server folder.
    WriteConfiguration(*registry_, "Цех", " C:\\Cat\\", "C:\\Data\\ ", "C:\\Rep", Dir("temp"), true);
    ASSERT_TRUE(SelectConfiguration(*registry_, dialog_));
    const AppPathsRecord& p = AppPaths();
    EXPECT_EQ(p.ConfigName, "Цех");
    EXPECT_EQ(p.CatalogDir, "C:/Cat");
    EXPECT_EQ(p.ServerDir, "C:/Data");
    EXPECT_EQ(p.ReportDir, "C:/Rep");
    EXPECT_EQ(p.IniFileName, "C:/Cat/FTFurniture.ini");
    EXPECT_EQ(p.OrdersDir, "C:/Data/Orders");
    EXPECT_EQ(p.SelectionDir, "C:/Data/Selection");
    EXPECT_EQ(p.RecycledDir, "C:/Data/Recycled");
    EXPECT_EQ(p.ArchiveDir, "C:/Data/Archive");
    EXPECT_EQ(p.RegistryDir, "C:/Data/Registry");
    EXPECT_EQ(p.ExportDir, "C:/Data/Export");
    EXPECT_EQ(prompter_.Calls().size(), 0u);
}

// The register's server setting goes with the chosen configuration; without it the register
// stays in the server folder.
TEST_F(StartupTest, TheChosenConfigurationNamesItsRegisterServer) {
    AddConfig("Цех");
    // The URL's blanks are trimmed. A configuration without the value leaves the URL empty even
    // after another configuration set it.
    registry_->WriteString(std::string(kConfigRootKey) + "\\Цех", kRegistryUrlValue, " postgresql://db/fentorn ");
    ASSERT_TRUE(SelectConfiguration(*registry_, dialog_));
    EXPECT_EQ(AppPaths().RegistryUrl, "postgresql://db/fentorn");
    AddConfig("Склад");
    dialog_.answer = ScriptedDialog::Answer::Name;
    dialog_.name = "Склад";
    ASSERT_TRUE(SelectConfiguration(*registry_, dialog_));
    EXPECT_EQ(AppPaths().RegistryUrl, "");
}

TEST_F(StartupTest, PrivateDirectoryIsANumberBelowItsBaseAndBecomesLastTempDir) {
    AddConfig("Демо", "deep/er/temp");
    ASSERT_TRUE(SelectConfiguration(*registry_, dialog_));
    fs::path temp = AppPaths().TempDir;
    // The private folder is a name of at most six digits directly below the configured base; it is
    // created and recorded as LastTempDir.
    EXPECT_EQ(temp.parent_path(), root_ / "deep/er/temp");
    EXPECT_TRUE(fs::is_directory(temp));
    std::string n = temp.filename().string();
    ASSERT_FALSE(n.empty());
    EXPECT_LE(n.size(), 6u);
    EXPECT_EQ(n.find_first_not_of("0123456789"), std::string::npos) << n;
    EXPECT_EQ(AppPaths().LastTempDir, AppPaths().TempDir);
}

TEST_F(StartupTest, EmptyTempBaseUsesTheUserCacheFolder) {
    // An empty base falls back to a folder below XDG_CACHE_HOME.
    setenv("XDG_CACHE_HOME", Dir("cache").c_str(), 1);
    AddConfig("Демо", "");
    ASSERT_TRUE(SelectConfiguration(*registry_, dialog_));
    EXPECT_EQ(fs::path(AppPaths().TempDir).parent_path(), root_ / "cache" / "fentorn");
    EXPECT_TRUE(fs::is_directory(AppPaths().TempDir));
}

TEST_F(StartupTest, NoConfigurationIsReportedWithoutTheDialog) {
    // With no configuration the run stops before the dialog and before any settings exist.
    // Shutdown still writes an empty LastTempDir.
    auto sequence = MakeSequence();
    sequence.Initialise({"fentorn"});
    EXPECT_FALSE(sequence.Start());
    EXPECT_EQ(dialog_.shown, 0);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0],
              "В системе не установлены пути доступа к базам данных!\r\nИнсталлируйте заново программу!");
    EXPECT_EQ(settingsLog_.created, 0);
    sequence.Shutdown();
    EXPECT_EQ(LastTempDirValue(), "");
}

TEST_F(StartupTest, OneConfigurationStillAsksAndCancelEndsQuietly) {
    AddConfig("Демо");
    auto sequence = MakeSequence();
    sequence.Initialise({"fentorn"});
    // A single configuration is still offered in the dialog. Cancelling stops the run without a
    // message, settings or shell events.
    dialog_.answer = ScriptedDialog::Answer::Cancel;
    EXPECT_FALSE(sequence.Start());
    EXPECT_EQ(dialog_.shown, 1);
    EXPECT_EQ(dialog_.names, std::vector<std::string>{"Демо"});
    EXPECT_EQ(prompter_.Calls().size(), 0u);
    EXPECT_EQ(settingsLog_.created, 0);
    EXPECT_TRUE(shellLog_.events.empty());
    sequence.Shutdown();
    EXPECT_EQ(LastTempDirValue(), "");
}

TEST_F(StartupTest, DefaultConfigPreselectsItsEntryAndAMissingOneTheFirst) {
    AddConfig("Первая");
    AddConfig("Вторая");
    AddConfig("Третья");
    // The default configuration's position preselects it. A default missing from the list, or no
    // default at all, preselects the first entry.
    struct Case { const char* def; int preselected; } cases[] = {
        {"Третья", 2}, {"Вторая", 1}, {"Удалённая", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        if (c.def) registry_->WriteString(kConfigRootKey, kDefaultConfigValue, c.def);
        else registry_->DeleteValue(kConfigRootKey, kDefaultConfigValue);
        dialog_.answer = ScriptedDialog::Answer::Cancel;
        EXPECT_FALSE(SelectConfiguration(*registry_, dialog_));
        EXPECT_EQ(dialog_.preselected, c.preselected) << (c.def ? c.def : "none");
        EXPECT_EQ(dialog_.names, (std::vector<std::string>{"Первая", "Вторая", "Третья"}));
    }
    EXPECT_EQ(prompter_.Calls().size(), 0u);
}

TEST_F(StartupTest, ChosenConfigurationThatVanishedIsReported) {
    AddConfig("Демо");
    // A name the registry does not list is reported, and no private folder is made.
    dialog_.answer = ScriptedDialog::Answer::Name;
    dialog_.name = "Пропавшая";
    EXPECT_FALSE(SelectConfiguration(*registry_, dialog_));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0],
              "Ошибка открытия конфигурации Пропавшая!\r\nУказанная конфигурация не числится в списке.");
    EXPECT_TRUE(AppPaths().TempDir.empty());
}

TEST_F(StartupTest, PrivateDirectoryThatCannotBeCreatedIsAReadError) {
    // The base lies below a plain file, so the folder cannot be created. The message carries the
    // read-error prefix, the path, and a closing parenthesis.
    std::ofstream(Dir("file")) << "x";
    AddConfig("Демо", "file/below");
    EXPECT_FALSE(SelectConfiguration(*registry_, dialog_));
    ASSERT_EQ(Errors().size(), 1u);
    const std::string prefix = "Ошибка чтения системного реестра!\r\n(";
    EXPECT_EQ(Errors()[0].rfind(prefix, 0), 0u) << Errors()[0];
    EXPECT_NE(Errors()[0].find(Dir("file/below")), std::string::npos) << Errors()[0];
    EXPECT_EQ(Errors()[0].back(), ')');
    EXPECT_TRUE(AppPaths().LastTempDir.empty());
}

TEST_F(StartupTest, UnreadableRegistryIsReportedAndTheRunEnds) {
    // Every registry call throws. InitProcess shows the text and clears the remembered
    // LastTempDir. SelectConfiguration wraps the text in its read-error message. RecordLastTempDir
    // returns false and reports once more.
    BrokenRegistry broken;
    AppPaths().LastTempDir = "stale";
    InitProcess({"fentorn"}, broken);
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Errors()[0], "сбой реестра");
    EXPECT_EQ(AppPaths().LastTempDir, "");
    EXPECT_FALSE(SelectConfiguration(broken, dialog_));
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_EQ(Errors()[1], "Ошибка чтения системного реестра!\r\n(сбой реестра)");
    EXPECT_FALSE(RecordLastTempDir(broken));
    EXPECT_EQ(Errors().size(), 3u);
}

TEST_F(StartupTest, MissingSettingsFileWarnsAndEndsWithoutSaving) {
    AddConfig("Демо");
    // The session says its file was not loaded: a warning replaces the error, and the session is
    // built once but not kept or saved.
    settingsLog_.loaded = false;
    auto sequence = MakeSequence();
    sequence.Initialise({"fentorn"});
    EXPECT_FALSE(sequence.Start());
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0],
              "Не найден файл конфигурации! Переустановите программу или произведите настройку вручную!");
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(settingsLog_.created, 1);
    EXPECT_TRUE(shellLog_.events.empty());
    EXPECT_EQ(sequence.Settings(), nullptr);
    sequence.Shutdown();
    EXPECT_EQ(settingsLog_.saved, 0);
    // This run's private directory is still recorded, so the next run removes it.
    EXPECT_EQ(LastTempDirValue(), AppPaths().TempDir);
    EXPECT_FALSE(AppPaths().TempDir.empty());
}

TEST_F(StartupTest, SettingsThatFailToLoadEndTheRunWithTheirText) {
    AddConfig("Демо");
    // An exception from the settings factory ends Start with its text before any shell call.
    auto sequence = StartupSequence(shell_, dialog_, *registry_, []() -> std::unique_ptr<SettingsSession> {
        throw FtfError("Ставка НДС не число");
    });
    sequence.Initialise({"fentorn"});
    EXPECT_FALSE(sequence.Start());
    EXPECT_EQ(Errors(), std::vector<std::string>{"Ставка НДС не число"});
    EXPECT_TRUE(shellLog_.events.empty());
}

TEST_F(StartupTest, FullStartShowsSplashCreatesMainWindowAndQueuesRequests) {
    AddConfig("Демо");
    auto sequence = MakeSequence();
    sequence.Initialise({"fentorn"});
    ASSERT_TRUE(sequence.Start());
    EXPECT_EQ(prompter_.Calls().size(), 0u);
    // The main window is created between showing and hiding the splash, and its caption names the
    // configuration.
    EXPECT_EQ(shellLog_.events, (std::vector<std::string>{"splash", "main:Fentorn ФУРНИТУРА: [Демо]", "hide"}));
    EXPECT_EQ(shellLog_.progress, (std::vector<int>{0, 2, 20, 40, 100}));
    EXPECT_EQ(shellLog_.label, "Загрузка системы...");
    EXPECT_EQ(shellLog_.title, "Fentorn ФУРНИТУРА");
    EXPECT_EQ(shellLog_.windowState, 2);
    EXPECT_FALSE(shellLog_.splashVisible);
    // Register, presentation, currency rates and news are queued in that order and taken first in,
    // first out.
    EXPECT_EQ(sequence.Requests().Pending(),
              (std::vector<StartupRequest>{StartupRequest::OpenRegister, StartupRequest::ShowPresentation,
                                           StartupRequest::CurrencyRates, StartupRequest::RefreshNews}));
    // Drained first in, first out.
    EXPECT_EQ(sequence.Requests().Take(), StartupRequest::OpenRegister);
    EXPECT_EQ(sequence.Requests().Size(), 3u);
    sequence.Shutdown();
    EXPECT_EQ(settingsLog_.saved, 1);
    EXPECT_EQ(LastTempDirValue(), AppPaths().TempDir);
    // A second Shutdown neither saves again nor fails.
    sequence.Shutdown();
    EXPECT_EQ(settingsLog_.saved, 1);
}

TEST_F(StartupTest, FirstRequestsFollowSettingsSwitchesAndTheCurrencyDate) {
    enum DateFile { Missing, Today, Yesterday, TodayNoon, Short };
    struct Case {
        const char* what;
        bool autoOpenReg, autoLoadCurrency;
        const char* arg;
        DateFile file;
        std::vector<StartupRequest> expected;
    };
    using R = StartupRequest;
    // Today's date, even at noon, confirms the rates. A date from late yesterday, a missing file,
    // or a four-byte file does not, and queues the rates request. Turning off register, currency
    // or presentation drops the matching request.
    const Case cases[] = {
        {"all on, no date file", true, true, "", Missing, {R::OpenRegister, R::ShowPresentation, R::CurrencyRates, R::RefreshNews}},
        {"confirmed today", true, true, "", Today, {R::OpenRegister, R::ShowPresentation, R::RefreshNews}},
        {"confirmed today at noon", true, true, "", TodayNoon, {R::OpenRegister, R::ShowPresentation, R::RefreshNews}},
        {"confirmed yesterday", true, true, "", Yesterday, {R::OpenRegister, R::ShowPresentation, R::CurrencyRates, R::RefreshNews}},
        {"damaged date file", true, true, "", Short, {R::OpenRegister, R::ShowPresentation, R::CurrencyRates, R::RefreshNews}},
        {"register off", false, true, "", Today, {R::ShowPresentation, R::RefreshNews}},
        {"currency off", true, false, "", Missing, {R::OpenRegister, R::ShowPresentation, R::RefreshNews}},
        {"no presentation", false, false, "/NOPRESENTATION", Missing, {R::RefreshNews}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh registry and fresh paths per case keep the configurations from accumulating.
        registry_ = NewMemoryRegistry();
        AppPaths() = AppPathsRecord{};
        AddConfig("Демо");
        std::string server = Dir("Демо") + "/srv";
        fs::create_directories(server);
        std::string file = server + "/Fentorn.lcu";
        fs::remove(file);
        // Today, today plus half a day, or yesterday at 0.99 of a day, which must still count as
        // yesterday.
        double stored = c.file == Today ? kToday : c.file == TodayNoon ? kToday + 0.5 : kToday - 1 + 0.99;
        if (c.file == Today || c.file == TodayNoon || c.file == Yesterday) {
            ASSERT_TRUE(WriteCurrencyDate(file, stored));
        }
        if (c.file == Short) std::ofstream(file, std::ios::binary) << "1234";
        settingsLog_.autoOpenReg = c.autoOpenReg;
        settingsLog_.autoLoadCurrency = c.autoLoadCurrency;
        auto sequence = MakeSequence();
        std::vector<std::string> args{"fentorn"};
        if (*c.arg) args.push_back(c.arg);
        sequence.Initialise(args);
        ASSERT_TRUE(sequence.Start());
        EXPECT_EQ(sequence.Requests().Pending(), c.expected);
        sequence.Shutdown();
    }
}

TEST_F(StartupTest, ASecondRunRemovesThePreviousPrivateDirectory) {
    AddConfig("Демо");
    std::string first;
    {
        auto sequence = MakeSequence();
        sequence.Initialise({"fentorn"});
        // Fixed seeds keep the two runs' numbers apart; a clock seed could draw the same one.
        SeedPrivateDirNumbers(1);
        ASSERT_TRUE(sequence.Start());
        first = AppPaths().TempDir;
        std::ofstream(first + "/table.tmp") << "scratch";
        sequence.Shutdown();
    }
    // A run's own folder survives its Shutdown. It is removed only when the next run starts and
    // finds it recorded.
    EXPECT_TRUE(fs::exists(first + "/table.tmp"));
    EXPECT_EQ(LastTempDirValue(), first);

    AppPaths() = AppPathsRecord{};
    // Fixed seeds keep the two runs' numbers apart; a clock seed could draw the same one.
    auto sequence = MakeSequence();
    sequence.Initialise({"fentorn"});
    EXPECT_EQ(AppPaths().LastTempDir, first);
    SeedPrivateDirNumbers(2);
    ASSERT_TRUE(sequence.Start());
    std::string second = AppPaths().TempDir;
    ASSERT_NE(second, first);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::is_directory(second));
    sequence.Shutdown();
    EXPECT_EQ(LastTempDirValue(), second);
}

TEST_F(StartupTest, APreviousPrivateDirectoryThatWillNotGoIsReportedAndTheRunGoesOn) {
    AddConfig("Демо");
    std::string previous = Dir("temp/4711");
    fs::create_directories(previous);
    registry_->WriteString(kConfigRootKey, kLastTempDirValue, previous);
    // Root may delete anything, so the failure is injected.
    auto failing = [](const fs::path&, std::error_code& ec) -> std::uintmax_t {
        ec = std::make_error_code(std::errc::device_or_resource_busy);
        return 0;
    };
    detail::DirRemover saved = detail::SetDirRemover(failing);
    auto sequence = MakeSequence();
    sequence.Initialise({"fentorn"});
    bool started = sequence.Start();
    // The original remover is restored before any assertion, so a failed check cannot leave the
    // failing one installed.
    detail::SetDirRemover(saved);
    EXPECT_TRUE(started);
    // The warning is the error's text, a CRLF, then the folder. Start still succeeds and the main
    // window is created.
    EXPECT_EQ(prompter_.Texts(PromptCall::Kind::Plain),
              std::vector<std::string>{std::make_error_code(std::errc::device_or_resource_busy).message() +
                                       "\r\n" + previous});
    EXPECT_TRUE(shell_.HasMainWindow());
}

TEST_F(StartupTest, ARecordedFolderThatIsNoPrivateDirectoryIsLeftAlone) {
    AddConfig("Демо");
    // A recorded folder named "documents" is not removed, and its file is kept without any prompt.
    fs::create_directories(Dir("documents"));
    std::ofstream(Dir("documents") + "/letter.txt") << "keep";
    registry_->WriteString(kConfigRootKey, kLastTempDirValue, Dir("documents"));
    auto sequence = MakeSequence();
    sequence.Initialise({"fentorn"});
    ASSERT_TRUE(sequence.Start());
    EXPECT_TRUE(fs::exists(Dir("documents") + "/letter.txt"));
    EXPECT_EQ(prompter_.Calls().size(), 0u);
}

TEST_F(StartupTest, AFailureWhileWindowsAreCreatedIsShownAndTheLoopStillRuns) {
    AddConfig("Демо");
    StartupHooks hooks;
    // A failure while the windows are built is shown. The splash is still hidden, no main window
    // exists and no request is queued, yet Start returns true and Shutdown still saves.
    hooks.createCatalogueModule = [] { throw FtfError("Каталог недоступен"); };
    auto sequence = MakeSequence(hooks);
    sequence.Initialise({"fentorn"});
    EXPECT_TRUE(sequence.Start());
    EXPECT_EQ(Errors(), std::vector<std::string>{"Каталог недоступен"});
    EXPECT_EQ(shellLog_.events, (std::vector<std::string>{"splash", "hide"}));
    EXPECT_FALSE(shell_.HasMainWindow());
    EXPECT_TRUE(sequence.Requests().Empty());
    sequence.Shutdown();
    EXPECT_EQ(settingsLog_.saved, 1);
}

TEST_F(StartupTest, ADatabaseFailureLeavesTheMainWindowUp) {
    AddConfig("Демо");
    StartupHooks hooks;
    // A database failure after the main window exists leaves the window up and the splash hidden.
    hooks.configureDatabases = [] { throw FtfError("Не удалось открыть FMDB_Catalog"); };
    auto sequence = MakeSequence(hooks);
    sequence.Initialise({"fentorn"});
    EXPECT_TRUE(sequence.Start());
    EXPECT_EQ(Errors(), std::vector<std::string>{"Не удалось открыть FMDB_Catalog"});
    EXPECT_TRUE(shell_.HasMainWindow());
    EXPECT_FALSE(shellLog_.splashVisible);
}

TEST_F(StartupTest, CurrencyDateFileHoldsEightLittleEndianBytes) {
    std::string file = Dir("Fentorn.lcu");
    // The date is stored as eight bytes, least significant byte first, and reads back exactly.
    ASSERT_TRUE(WriteCurrencyDate(file, 45000.5));
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 45000.5 = 0x40E5F91000000000
    EXPECT_EQ(bytes, std::string("\x00\x00\x00\x00\x10\xF9\xE5\x40", 8));
    EXPECT_EQ(ReadCurrencyDate(file), 45000.5);
    // A missing file reads as no date. Writing into a missing folder fails. An empty server folder
    // places the file below XDG_CACHE_HOME.
    EXPECT_EQ(ReadCurrencyDate(Dir("missing.lcu")), std::nullopt);
    EXPECT_FALSE(WriteCurrencyDate(Dir("missing/dir/Fentorn.lcu"), 1.0));
    EXPECT_EQ(CurrencyDateFile("/srv/fentorn"), "/srv/fentorn/Fentorn.lcu");
    setenv("XDG_CACHE_HOME", Dir("cache").c_str(), 1);
    EXPECT_EQ(CurrencyDateFile(""), Dir("cache") + "/fentorn/Fentorn.lcu");
}

TEST_F(StartupTest, ConfirmedRatesRecordTodayOnlyWithAutoLoadCurrency) {
    AppPaths().ServerDir = Dir("srv");
    fs::create_directories(AppPaths().ServerDir);
    std::string file = AppPaths().ServerDir + "/Fentorn.lcu";
    // Without the auto-load flag nothing is written; with it the file holds today's day number.
    ConfirmCurrencyRates(false, kToday);
    EXPECT_FALSE(fs::exists(file));
    ConfirmCurrencyRates(true, kToday);
    EXPECT_EQ(ReadCurrencyDate(file), static_cast<double>(kToday));
    AppPaths().ServerDir = Dir("file-not-dir");
    std::ofstream(AppPaths().ServerDir) << "x";
    // The server path is a plain file here, so writing fails, yet no prompt appears.
    ConfirmCurrencyRates(true, kToday);  // an error here is ignored
    EXPECT_EQ(prompter_.Calls().size(), 0u);
}

}  // namespace

namespace {

// The program's own settings session over the real settings object and a memory registry.
TEST_F(StartupTest, RealSettingsLoadFromTheCatalogueAndSaveAtTheEnd) {
    AddConfig("Демо");
    std::string catalog = Dir("Демо") + "/cat";
    fs::create_directories(catalog);
    // "[Firm]\r\nName=Окна\r\n" in Windows-1251.
    std::ofstream(catalog + "/FTFurniture.ini", std::ios::binary)
        << "[Firm]\r\nName=\xCE\xEA\xED\xE0\r\n";
    // The stored 0 overrides the register switch, and /nopresentation removes the presentation,
    // leaving only currency rates and news.
    registry_->WriteInteger(kSetupRegistryKey, "AutoOpenReg", 0);
    SetCurrentRegistry(registry_.get());
    StartupHooks hooks;
    hooks.today = [] { return kToday; };
    auto sequence = StartupSequence(shell_, dialog_, *registry_, &NewSetupSession, hooks);
    sequence.Initialise({"fentorn", "/nopresentation"});
    ASSERT_TRUE(sequence.Start());
    EXPECT_EQ(prompter_.Calls().size(), 0u);
    ASSERT_NE(CurrentSetup(), nullptr);
    EXPECT_EQ(CurrentSetup()->FirmName, "Окна");
    EXPECT_EQ(sequence.Requests().Pending(),
              (std::vector<StartupRequest>{StartupRequest::CurrencyRates, StartupRequest::RefreshNews}));
    // Loading created the data folders below the server folder.
    EXPECT_TRUE(fs::is_directory(AppPaths().OrdersDir));
    sequence.Settings()->SetMainWinState(2);
    // Shutdown saves the window state to the registry and clears the current setup.
    sequence.Shutdown();
    EXPECT_EQ(CurrentSetup(), nullptr);
    EXPECT_EQ(registry_->ReadInteger(kSetupRegistryKey, "DovuruzadMainWinState"), 2);
    EXPECT_EQ(registry_->ReadInteger(kSetupRegistryKey, "AutoOpenReg"), 0);
    EXPECT_EQ(LastTempDirValue(), AppPaths().TempDir);
    SetCurrentRegistry(nullptr);
}

TEST_F(StartupTest, RealSettingsWithoutTheirFileEndTheRunWithTheWarning) {
    AddConfig("Демо");
    SetCurrentRegistry(registry_.get());
    auto sequence = StartupSequence(shell_, dialog_, *registry_, &NewSetupSession);
    sequence.Initialise({"fentorn"});
    EXPECT_FALSE(sequence.Start());
    EXPECT_EQ(Warnings(), std::vector<std::string>{kMsgIniMissing});
    sequence.Shutdown();
    // Nothing of the settings was saved.
    EXPECT_FALSE(registry_->ValueExists(kSetupRegistryKey, "AutoReg"));
    EXPECT_EQ(CurrentSetup(), nullptr);
    SetCurrentRegistry(nullptr);
}

}  // namespace
