/*
 * Chooses a configuration from the registry store, fills the process-wide path record from it, and
 * writes configurations back. InitProcess first reads the start switches and the previous run's
 * private directory. SelectConfiguration then lists the configurations, lets the dialog choose
 * one, reads its folders, derives the directories and creates a fresh numbered private directory,
 * which RecordLastTempDir later stores under the root key. Private directory numbers come from one
 * shared generator. A currency date is kept in a separate eight-byte file holding a little-endian
 * double.
 */
#include "settings/Configuration.h"

#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string_view>

#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/Helpers.h"
#include "common/Prompter.h"
#include "common/SafeFile.h"
#include "settings/RegistryStore.h"

namespace ftf {

namespace fs = std::filesystem;

namespace {

// One generator for the whole process, seeded from the clock on first use; SeedPrivateDirNumbers
// reseeds it, so a fixed seed repeats the same directory numbers.
std::mt19937& PrivateDirNumbers() {
    static std::mt19937 generator(static_cast<unsigned>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

// Replaces only the first "%s" with arg, so "a %s b" with "x" gives "a x b"; a pattern without
// "%s" comes back unchanged.
std::string Format1(const char* pattern, const std::string& arg) {
    std::string_view p = pattern;
    std::size_t at = p.find("%s");
    if (at == std::string_view::npos) return std::string(p);
    return std::string(p.substr(0, at)) + arg + std::string(p.substr(at + 2));
}

std::string ConfigKey(const std::string& name) { return std::string(kConfigRootKey) + "\\" + name; }

// A missing value reads as an empty path.
std::string ReadFolder(const RegistryStore& registry, const std::string& key, const char* value) {
    return CleanConfiguredPath(registry.ReadString(key, value).value_or(std::string()));
}

}  // namespace

std::string ConfigNotListedMessage(const std::string& name) { return Format1(kMsgConfigNotListed, name); }

std::string CleanConfiguredPath(const std::string& value) {
    std::string path = TrimPath(value);
    // Backslashes become slashes only when the path has no slash at all, so "C:\Data\Cat" becomes
    // "C:/Data/Cat", while a path mixing both separators is left as it is.
    if (path.find('/') == std::string::npos && path.find('\\') != std::string::npos)
        for (char& c : path)
            if (c == '\\') c = '/';
    return path;
}

// A set, non-empty XDG_CACHE_HOME wins; otherwise the path is HOME/.cache/fentorn, with /tmp used
// when HOME is unset or empty.
std::string UserCacheDir() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && *cache) return (fs::path(cache) / "fentorn").string();
    const char* home = std::getenv("HOME");
    return (fs::path(home && *home ? home : "/tmp") / ".cache" / "fentorn").string();
}

ConfigurationList ReadConfigurationList(const RegistryStore& registry) {
    ConfigurationList list;
    if (registry.KeyExists(kConfigRootKey)) {
        list.names = registry.SubKeys(kConfigRootKey);
        list.defaultName = registry.ReadString(kConfigRootKey, kDefaultConfigValue).value_or(std::string());
    }
    // The first name is preselected unless the stored default matches a name, and -1 means there
    // are no names; names {"A","B"} with default "B" give 1.
    list.preselected = list.names.empty() ? -1 : 0;
    for (std::size_t i = 0; i < list.names.size(); ++i)
        if (list.names[i] == list.defaultName) {
            list.preselected = static_cast<int>(i);
            break;
        }
    return list;
}

std::optional<ConfigurationPaths> ReadConfiguration(const RegistryStore& registry, const std::string& name) {
    // A backslash would reach into a nested key, so such names, like the empty name, read as not
    // listed.
    if (name.empty() || name.find('\\') != std::string::npos) return std::nullopt;
    std::string key = ConfigKey(name);
    if (!registry.KeyExists(key)) return std::nullopt;
    ConfigurationPaths result;
    AppPathsRecord& p = result.paths;
    p.ConfigName = name;
    p.CatalogDir = ReadFolder(registry, key, kCatalogDirValue);
    p.ServerDir = ReadFolder(registry, key, kServerNameValue);
    p.ReportDir = ReadFolder(registry, key, kReportDirValue);
    // The temp base is kept apart from the record because the private directory is only created
    // once the configuration has actually been chosen.
    result.tempBase = ReadFolder(registry, key, kTempDirValue);
    p.DeriveDirectories();
    p.RegistryUrl = Trim(registry.ReadString(key, kRegistryUrlValue).value_or(std::string()));
    return result;
}

bool HasStartSwitch(const std::vector<std::string>& args, std::string_view switchText) {
    // Starts at 1 because args[0] is the program, and compares without regard to case.
    for (std::size_t i = 1; i < args.size(); ++i)
        if (SameTextNoCase(args[i], switchText)) return true;
    return false;
}

// Every argument after the program that is neither known switch nor empty counts as a document to
// open.
std::vector<std::string> DocumentArguments(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    for (std::size_t i = 1; i < args.size(); ++i)
        if (!SameTextNoCase(args[i], kDeveloperSwitch) && !SameTextNoCase(args[i], kNoPresentationSwitch) &&
            !args[i].empty())
            files.push_back(args[i]);
    return files;
}

void InitProcess(const std::vector<std::string>& args, RegistryStore& registry) {
    AppPathsRecord& paths = AppPaths();
    paths.DeveloperMode = HasStartSwitch(args, kDeveloperSwitch);
    paths.ShowPresentation = !HasStartSwitch(args, kNoPresentationSwitch);
    SeedPrivateDirNumbers(static_cast<unsigned>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    // Cleared first so that a failed store read leaves it empty rather than holding an earlier
    // value.
    paths.LastTempDir.clear();
    try {
        // The root key is created before reading; a store error is only shown, and start-up goes
        // on.
        registry.CreateKey(kConfigRootKey);
        paths.LastTempDir = registry.ReadString(kConfigRootKey, kLastTempDirValue).value_or(std::string());
    } catch (const std::exception& e) {
        ShowError(e.what());
    }
}

void SeedPrivateDirNumbers(unsigned seed) { PrivateDirNumbers().seed(seed); }

std::string CreatePrivateDir(const std::string& base) {
    std::uniform_int_distribution<int> number(0, 999999);
    // An empty base falls back to the user cache. An existing directory with the drawn number is
    // accepted as it is, because create_directories reports no error for it.
    fs::path dir = fs::path(base.empty() ? UserCacheDir() : base) / std::to_string(number(PrivateDirNumbers()));
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Throws when creation fails or when the path exists but is not a directory.
    if (ec || !fs::is_directory(dir))
        throw FtfError("Не удалось создать каталог " + dir.string() + ": " +
                       (ec ? ec.message() : std::string("это не каталог")));
    return dir.string();
}

bool SelectConfiguration(RegistryStore& registry, ConfigurationDialog& dialog) {
    AppPathsRecord& paths = AppPaths();
    // Cleared first so that a refusal or failure leaves no paths from an earlier selection.
    paths.ClearPaths();
    ConfigurationList list;
    try {
        list = ReadConfigurationList(registry);
    } catch (const std::exception& e) {
        ShowError(Format1(kMsgRegistryRead, e.what()));
        return false;
    }
    if (list.names.empty()) {
        ShowError(kMsgNoConfigurations);
        return false;
    }
    std::optional<std::string> chosen = dialog.Choose(list.names, list.preselected);
    if (!chosen) return false;
    try {
        std::optional<ConfigurationPaths> config = ReadConfiguration(registry, *chosen);
        if (!config) {
            ShowError(ConfigNotListedMessage(*chosen));
            return false;
        }
        // Copied field by field rather than as a whole record, so the start-switch flags set by
        // InitProcess keep their values.
        paths.CatalogDir = config->paths.CatalogDir;
        paths.ServerDir = config->paths.ServerDir;
        paths.ReportDir = config->paths.ReportDir;
        paths.DeriveDirectories();
        paths.RegistryUrl = config->paths.RegistryUrl;
        // May throw; the handler below then returns false with the directories already set but
        // ConfigName left empty.
        paths.TempDir = CreatePrivateDir(config->tempBase);
        // From here on LastTempDir is this run's directory, which is what RecordLastTempDir will
        // store.
        paths.LastTempDir = paths.TempDir;
        paths.ConfigName = *chosen;
        return true;
    } catch (const std::exception& e) {
        ShowError(Format1(kMsgRegistryRead, e.what()));
        return false;
    }
}

// Returns false after showing the error when creating, writing or flushing the root key fails.
bool RecordLastTempDir(RegistryStore& registry) {
    try {
        registry.CreateKey(kConfigRootKey);
        registry.WriteString(kConfigRootKey, kLastTempDirValue, AppPaths().LastTempDir);
        registry.Flush();
        return true;
    } catch (const std::exception& e) {
        ShowError(e.what());
        return false;
    }
}

void WriteConfiguration(RegistryStore& registry, const std::string& name, const std::string& catalogDir,
                        const std::string& serverDir, const std::string& reportDir,
                        const std::string& tempDir, bool makeDefault,
                        const std::optional<std::string>& registryUrl) {
    // Also refuses a name made only of spaces.
    if (name.empty() || name.find('\\') != std::string::npos || name.find_first_not_of(' ') == std::string::npos)
        throw FtfError("Недопустимое имя конфигурации «" + name + "»");
    std::string key = ConfigKey(name);
    // Everything is checked before the first write: a store holds what was written before a
    // refusal and flushes it when it goes, which would leave half a configuration behind.
    CheckRegistryKey(key);
    const std::pair<const char*, const std::string*> folders[] = {
        {kCatalogDirValue, &catalogDir}, {kServerNameValue, &serverDir}, {kReportDirValue, &reportDir},
        {kTempDirValue, &tempDir}};
    for (const auto& [value, folder] : folders) CheckRegistryString(value, *folder);
    if (registryUrl) CheckRegistryString(kRegistryUrlValue, *registryUrl);
    registry.CreateKey(key);
    for (const auto& [value, folder] : folders) registry.WriteString(key, value, *folder);
    if (registryUrl) registry.WriteString(key, kRegistryUrlValue, Trim(*registryUrl));
    // The default configuration changes only when asked for.
    if (makeDefault) registry.WriteString(kConfigRootKey, kDefaultConfigValue, name);
    registry.Flush();
}

void WriteRegistryUrl(RegistryStore& registry, const std::string& name, const std::string& registryUrl) {
    const std::string key = ConfigKey(name);
    // Only an existing configuration can take a URL. The URL is checked untrimmed but written
    // trimmed.
    if (name.empty() || name.find('\\') != std::string::npos || !registry.KeyExists(key))
        throw FtfError(ConfigNotListedMessage(name));
    CheckRegistryString(kRegistryUrlValue, registryUrl);
    registry.WriteString(key, kRegistryUrlValue, Trim(registryUrl));
    registry.Flush();
}

std::string CurrencyDateFile(const std::string& serverDir) {
    // Without a server directory the file lies in the user cache.
    return (fs::path(serverDir.empty() ? UserCacheDir() : serverDir) / kCurrencyDateFileName).string();
}

std::optional<double> ReadCurrencyDate(const std::string& file) {
    std::string bytes;
    try {
        // At most eight bytes are read; a missing or unreadable file gives no date instead of an
        // error.
        bytes = ReadWholeFile(file, 8);
    } catch (const FtfError&) {
        return std::nullopt;  // no file, or not this file's eight bytes
    }
    if (bytes.size() != 8) return std::nullopt;
    std::uint64_t bits = 0;
    // bytes[7] is the most significant byte, so the value is read back the same way
    // WriteCurrencyDate laid it out, whatever the host's byte order.
    for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[i]);
    return std::bit_cast<double>(bits);
}

bool WriteCurrencyDate(const std::string& file, double oleDate) {
    std::uint64_t bits = std::bit_cast<std::uint64_t>(oleDate);
    char bytes[8];
    // Byte i holds bits 8i to 8i+7, lowest byte first.
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    try {
        // A failed write returns false instead of throwing.
        WriteFileSafely(file, std::string_view(bytes, sizeof bytes));
    } catch (const FtfError&) {
        return false;
    }
    return true;
}

}  // namespace ftf
