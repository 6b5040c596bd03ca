/*
 * Prepares and removes the process-wide state a command of the command line runs in: paths from a
 * named configuration or from explicit folders, the settings, the catalogue data module, the
 * currency rates, and the model and calculation services installed as scopes. The constructor
 * replaces global state (paths, current settings, prompter) and Cleanup puts it back, both on
 * destruction and when the constructor fails. A CurrencyScope sets the active currency and money
 * format for one document and clears the currency when it ends. RunVerb picks a sub-command's verb
 * and turns its exceptions into status 1.
 */
#include "cli/CliSession.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "app/NewDocuments.h"
#include "calc/FurnCalc.h"
#include "catalogue/Lookups.h"
#include "cli/CliCatalog.h"
#include "cli/CliConfig.h"
#include "cli/CliText.h"
#include "common/Error.h"
#include "common/NumberFormat.h"
#include "common/SafeFile.h"
#include "documents/Order.h"
#include "documents/Selection.h"
#include "model/CatalogueServices.h"
#include "model/ModelServices.h"

namespace fs = std::filesystem;

namespace ftf::cli {

const char kSessionOptionsHelp[] =
    "Конфигурация: --config ИМЯ (по умолчанию — конфигурация по умолчанию, иначе «Демо»)\n"
    "              или папки --catalog ПАПКА [--server ПАПКА]; настройки берутся из\n"
    "              FTFurniture.ini папки каталога, без него — значения по умолчанию.\n";

std::vector<OptionDef> SessionOptionDefs() { return {{"--config"}, {"--catalog"}, {"--server"}}; }

SessionOptions SessionFrom(const ParsedArgs& a) {
    SessionOptions o;
    o.config = a.ValueOr("--config");
    o.catalog = a.ValueOr("--catalog");
    o.server = a.ValueOr("--server");
    return o;
}

// Members are built in order and destroyed in reverse, so each scope is made after and ended
// before the service it installs.
struct CliSession::Installed {
    explicit Installed(TDM& dm) : services(dm), catalogueScope(services), engine(dm), engineScope(engine) {}
    TCatalogueModelServices services;
    ScopedModelCatalogue catalogueScope;
    TFurnEngine engine;
    ScopedFurnEngine engineScope;
    ScopedNumberFormat formats;  // the currency symbol and decimals a document sets
};

// No folders: the named configuration; --server without --catalog is refused; both: that
// configuration's layout from the folders; --catalog alone: the folder itself.
AppPathsRecord SessionPaths(const SessionOptions& o) {
    if (o.catalog.empty() && o.server.empty()) return CliConfigurationPaths(o.config, {}, {});
    if (o.catalog.empty()) throw FtfError("Не указан параметр --catalog");
    if (!o.server.empty()) return CliConfigurationPaths({}, o.server, o.catalog);
    AppPathsRecord paths;
    std::error_code ec;
    paths.CatalogDir = fs::absolute(o.catalog, ec).lexically_normal().string();
    while (paths.CatalogDir.size() > 1 && paths.CatalogDir.back() == '/') paths.CatalogDir.pop_back();
    paths.DeriveDirectories();
    return paths;
}

CliSession::CliSession(const SessionOptions& options)
    : previousPaths_(AppPaths()), prompter_(options.assumeYes, options.saveAnswer) {
    // Installed first, so messages during the rest of the set-up already go through this prompter.
    prompterScope_ = std::make_unique<ScopedPrompter>(prompter_);
    try {
        AppPathsRecord paths = SessionPaths(options);
        if (paths.CatalogDir.empty()) throw FtfError("В конфигурации не указана папка каталога");
        if (paths.ConfigName.empty() && options.catalog.empty() && options.server.empty())
            paths.ConfigName = options.config.empty() ? DefaultCliConfig() : options.config;
        std::error_code ec;
        // Checked before AppPaths is replaced.
        const bool iniThere = !paths.IniFileName.empty() && fs::exists(paths.IniFileName, ec);
        const bool fromConfig = options.catalog.empty() && options.server.empty();
        AppPaths() = paths;
        if (fromConfig && iniThere) {
            // As start-up loads it: the file, the user's options, the missing data folders.
            setup_ = std::make_unique<TftfSetup>();
        } else {
            // Explicit folders: the settings file alone (its defaults when it is missing); the
            // user's options and folders of an installed configuration are not touched.
            AppPaths().IniFileName.clear();
            setup_ = std::make_unique<TftfSetup>();
            AppPaths().IniFileName = paths.IniFileName;
            setup_->LoadIni();
            if (!iniThere)
                std::fprintf(stderr, "Файл настроек %s не найден: взяты настройки по умолчанию\n",
                             paths.IniFileName.c_str());
        }
        setup_->DebugMode = options.debug;
        SetCurrentSetup(setup_.get());

        dm_ = std::make_unique<TDM>();
        OpenCatalogueFolder(*dm_, paths.CatalogDir);  // a table that does not open is reported; the command goes on
        LoadCurrencyRates(*dm_, &rates_);
        // Made last: it needs the data module and is the first thing Cleanup removes.
        installed_ = std::make_unique<Installed>(*dm_);
    } catch (...) {
        Cleanup();
        throw;
    }
}

CliSession::~CliSession() { Cleanup(); }

// Each step checks or resets its own pointer, so it also handles a constructor that failed
// halfway; the setup is unset globally only while it is still the current one.
void CliSession::Cleanup() {
    installed_.reset();
    if (setup_) {
        setup_->SetActiveCurrency(nullptr, 0, 0);
        setup_->Loaded = false;  // the command line changes no setting: nothing to write back
        if (CurrentSetup() == setup_.get()) SetCurrentSetup(nullptr);
        setup_.reset();
    }
    dm_.reset();
    AppPaths() = previousPaths_;
    prompterScope_.reset();
}

// Does nothing when it holds no session or the session has no settings.
CliSession::CurrencyScope::~CurrencyScope() {
    if (s_ && s_->setup_) s_->setup_->SetActiveCurrency(nullptr, 0, 0);
}

CliSession::CurrencyScope CliSession::Use(const TftfCurrencyList* list, std::int32_t id, float nds, int decimals) {
    setup_->SetActiveCurrency(list, id, nds);
    CurrentFormats().currencyString = GetCurrencyName(*dm_, id);
    // A negative decimal count becomes 0.
    CurrentFormats().currencyDecimals = decimals < 0 ? 0 : decimals;
    return CurrencyScope(*this);
}

CliSession::CurrencyScope CliSession::UseCurrencyOf(const TftfOrder& order) {
    // An order shows its money with four decimals, whatever its currency.
    return Use(&order.CurrencyRates, order.CurrencyId, order.NDSTax, 4);
}

// A selection shows its currency's own number of decimals, unlike an order.
CliSession::CurrencyScope CliSession::UseCurrencyOf(const TftfOrderSelection& selection) {
    return Use(&selection.CurrencyRates, selection.CurrencyId, selection.NDSTax,
               GetCurrencyDecimals(*dm_, selection.CurrencyId));
}

// No arguments prints the help to stderr with status 1; asking for help prints it to stdout with
// status 0. An unknown verb throws to the caller; a verb's exception becomes one line on stderr
// and status 1.
int RunVerb(const char* command, const std::vector<std::string>& args, const std::vector<CliVerb>& verbs,
            const char* help, const char* statusHelp, const std::string& unknownVerb) {
    const bool asked = AsksForHelp(args);
    if (args.empty() || asked) {
        std::FILE* out = asked ? stdout : stderr;
        std::fputs(help, out);
        std::fputs(kSessionOptionsHelp, out);
        std::fputs(statusHelp, out);
        return asked ? 0 : 1;
    }
    const std::string& verb = args[0];
    const auto it = std::find_if(verbs.begin(), verbs.end(), [&](const CliVerb& v) { return verb == v.name; });
    if (it == verbs.end()) throw FtfError(unknownVerb + " «" + verb + "»");
    try {
        return it->run(std::vector<std::string>(args.begin() + 1, args.end()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ftf %s %s: %s\n", command, verb.c_str(), OneLine(e.what()).c_str());
        return 1;
    }
}

std::string AbsoluteFile(const std::string& file) {
    std::error_code ec;
    return std::filesystem::absolute(file, ec).lexically_normal().string();
}

// Compares by SameFile, so another spelling of an input path is refused too.
void RefuseOutputAmongInputs(const std::string& output, const std::vector<std::string>& inputs) {
    for (const std::string& input : inputs)
        if (SameFile(output, input))
            throw FtfError("Файл «" + output + "» указан и как исходный, и как результат: он не будет перезаписан");
}

void InitNewOrder(CliSession& session, TftfOrder& order) { FillNewOrder(order, &session.Setup(), session.Dm()); }

void InitNewSelection(CliSession& session, TftfOrderSelection& selection) {
    FillNewSelection(selection, &session.Setup(), session.Dm());
    // The orders folder is set after the filling, from the session's paths.
    selection.SetOrdersDir(session.Paths().OrdersDir);
}

}  // namespace ftf::cli
