// ftf config: the installed configurations of the per-user registry store.
//
//   ftf config list            names in the store's order, the default one marked "* "
//   ftf config show NAME       the working directories start-up derives, as Field=Value lines;
//                              nothing is created and FTFLastTempDir stays as it is
//   ftf config add NAME --catalog DIR --server DIR --report DIR [--temp DIR] [--default]
//                  [--registry-url URI]
//                              adds or replaces a configuration (folders stored as absolute paths)
//   ftf config registry-url NAME URI
//                              the configuration's register on a database server ("" = in the
//                              server folder again)

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/CliArgs.h"
#include "cli/CliText.h"
#include "cli/Command.h"
#include "catalogue/PgStore.h"
#include "common/Error.h"
#include "settings/Configuration.h"
#include "settings/RegistryStore.h"

namespace ftf::cli {
namespace {

const char* const kUsage =
    "Использование:\n"
    "  ftf config list\n"
    "  ftf config show ИМЯ\n"
    "  ftf config add ИМЯ --catalog ПАПКА --server ПАПКА --report ПАПКА [--temp ПАПКА] [--default]\n"
    "                 [--registry-url АДРЕС]\n"
    "  ftf config registry-url ИМЯ АДРЕС      реестр заказов на сервере PostgreSQL (\"\" - в папке сервера)\n";


// A server address is kept only when libpq reads it and it holds no password.
bool CheckedUri(const std::string& uri) {
    const std::string problem = PgStore::UriProblem(uri);
    if (problem.empty()) return true;
    std::fprintf(stderr, "%s\n", OneLine(problem).c_str());
    return false;
}

int List(RegistryStore& registry) {
    ConfigurationList list = ReadConfigurationList(registry);
    for (std::size_t i = 0; i < list.names.size(); ++i) {
        bool isDefault = !list.defaultName.empty() && list.names[i] == list.defaultName;
        std::printf("%s%s\n", isDefault ? "* " : "  ", list.names[i].c_str());
    }
    return 0;
}

int Show(RegistryStore& registry, const std::string& name) {
    std::optional<ConfigurationPaths> config = ReadConfiguration(registry, name);
    if (!config) {
        std::fprintf(stderr, "%s\n", OneLine(ConfigNotListedMessage(name)).c_str());
        return 1;
    }
    const AppPathsRecord& p = config->paths;
    const std::pair<const char*, const std::string*> fields[] = {
        {"ConfigName", &p.ConfigName},     {"CatalogDir", &p.CatalogDir},   {"ServerDir", &p.ServerDir},
        {"ReportDir", &p.ReportDir},       {"IniFileName", &p.IniFileName}, {"OrdersDir", &p.OrdersDir},
        {"SelectionDir", &p.SelectionDir}, {"RecycledDir", &p.RecycledDir}, {"ArchiveDir", &p.ArchiveDir},
        {"RegistryDir", &p.RegistryDir},   {"ExportDir", &p.ExportDir},
    };
    for (const auto& [field, value] : fields) std::printf("%s=%s\n", field, value->c_str());
    if (!p.RegistryUrl.empty()) std::printf("RegistryUrl=%s\n", p.RegistryUrl.c_str());
    // The private directory itself gets its random number only when the program starts.
    std::printf("TempDirBase=%s\n", config->tempBase.empty() ? UserCacheDir().c_str() : config->tempBase.c_str());
    return 0;
}

int Add(RegistryStore& registry, const ParsedArgs& a) {
    if (a.positional.size() != 1 || !a.Has("--catalog") || !a.Has("--server") || !a.Has("--report")) {
        std::fprintf(stderr, "ftf config add: нужны имя, --catalog, --server и --report\n%s", kUsage);
        return 1;
    }
    const std::string& name = a.positional[0];
    // Stored absolute, so that the program finds them from whatever folder it starts in.
    auto absolute = [](const std::string& dir) {
        return dir.empty() ? dir : std::filesystem::absolute(dir).lexically_normal().string();
    };
    std::optional<std::string> url;
    if (a.Has("--registry-url")) {
        url = a.ValueOr("--registry-url");
        if (!CheckedUri(*url)) return 1;
    }
    WriteConfiguration(registry, name, absolute(a.Required("--catalog")), absolute(a.Required("--server")),
                       absolute(a.Required("--report")), absolute(a.ValueOr("--temp")), a.Has("--default"), url);
    return 0;
}

int SetRegistryUrl(RegistryStore& registry, const ParsedArgs& a) {
    if (a.positional.size() != 2) {
        std::fprintf(stderr, "ftf config registry-url: нужны имя конфигурации и адрес сервера\n%s", kUsage);
        return 1;
    }
    if (!CheckedUri(a.positional[1])) return 1;
    try {
        WriteRegistryUrl(registry, a.positional[0], a.positional[1]);
    } catch (const FtfError& e) {
        std::fprintf(stderr, "%s\n", OneLine(e.what()).c_str());
        return 1;
    }
    return 0;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty() || AsksForHelp(args)) {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 1 : 0;
    }
    const std::string& verb = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    ParsedArgs a;
    try {
        a = ParseArgs(rest,
                      verb == "add" ? std::vector<OptionDef>{{"--catalog"}, {"--server"}, {"--report"}, {"--temp"},
                                                             Flag("--default"), {"--registry-url"}}
                                    : std::vector<OptionDef>{},
                      "config");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ftf config %s: %s\n%s", Excerpt(verb).c_str(), OneLine(e.what()).c_str(), kUsage);
        return 1;
    }
    RegistryStore& registry = CurrentRegistry();
    if (verb == "list" && a.positional.empty()) return List(registry);
    if (verb == "show" && a.positional.size() == 1) return Show(registry, a.positional[0]);
    if (verb == "add") return Add(registry, a);
    if (verb == "registry-url") return SetRegistryUrl(registry, a);
    std::fprintf(stderr, "%s", kUsage);
    return 1;
}

FtfCommand reg("config", "конфигурации: список, пути конфигурации, добавление", Run);

}  // namespace
}  // namespace ftf::cli
