// ftf catalog: the catalogue database from the command line: import the supplier's Paradox
// tables, load a catalogue written as SQL, list the datasets and query one of them.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/SqliteStore.h"
#include "catalogue/TableText.h"
#include "catalogue/Tdm.h"
#include "cli/CliArgs.h"
#include "cli/CliCatalog.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "cli/Command.h"
#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/SafeFile.h"

namespace fs = std::filesystem;

namespace {

using ftf::FtfError;

// Printed to standard output when help is asked for, and to standard error, with exit code 1, when
// no arguments are given.
const char kHelp[] =
    "Использование:\n"
    "  ftf catalog import ПАПКА_PARADOX --into ПАПКА\n"
    "      переносит таблицы Paradox каталога в базу каталога папки ПАПКА\n"
    "      (и копирует туда FTFurniture.ini, если он лежит рядом с таблицами)\n"
    "  ftf catalog load-sql ФАЙЛ --into ПАПКА\n"
    "      загружает каталог из файла операторов INSERT (UTF-8); таблицы из файла\n"
    "      заменяются целиком\n"
    "  ftf catalog tables [--catalog ПАПКА [--server ПАПКА] | --config ИМЯ]\n"
    "      каждый набор данных каталога, табуляция, число записей под его постоянным фильтром\n"
    "  ftf catalog query НАБОР [--catalog ПАПКА [--server ПАПКА] | --config ИМЯ]\n"
    "                   [--registry ПАПКА] [--filter ВЫРАЖЕНИЕ]\n"
    "                   [--fields ПОЛЕ,ПОЛЕ,...]\n"
    "      записи набора (T_FrnArt, или таблица FrnArt.DB / FrnArt) в его порядке:\n"
    "      строка заголовка и строки значений через табуляцию (UTF-8); числа с «.»,\n"
    "      даты дд.мм.гггг, логические 1/0; табуляция и переводы строк в тексте\n"
    "      пишутся как \\t, \\n, \\r. T_OrderList читается из папки --registry,\n"
    "      без неё — из папки реестра сервера или конфигурации.\n"
    "Без --catalog берётся папка каталога конфигурации --config (по умолчанию — конфигурации\n"
    "по умолчанию, иначе «Демо»).\n"
    "Папка каталога открывается так же, как при запуске программы: изменившиеся таблицы\n"
    "Paradox в ней переносятся в базу. Код возврата: 0 — готово, 1 — ошибка,\n"
    "2 — готово, но некоторые таблицы не открылись (import: не найдены или не перенесены).\n";

using ftf::cli::OptionDef;
using ftf::cli::ParseArgs;
using Args = ftf::cli::ParsedArgs;

// An option given with an empty value is refused the same way as a missing one.
std::string Required(const Args& a, const char* name) {
    const std::string value = a.Required(name);
    if (value.empty()) throw FtfError(std::string("не задан параметр ") + name);
    return value;
}

// Imports into a catalogue store in the target folder. It returns 2 when any expected Paradox
// table is absent or any catalogue table has an import error; otherwise it returns 0.
int Import(const Args& a) {
    if (a.positional.size() != 1) throw FtfError("Укажите одну папку с таблицами Paradox");
    const std::string from = a.positional[0];
    const std::string into = Required(a, "--into");
    std::error_code ec;
    if (!fs::is_directory(from, ec)) throw FtfError("Папка не найдена: " + from);
    // A failure here is ignored; it can only show up when the store is opened in that folder.
    fs::create_directories(into, ec);
    ftf::SqliteStore store(into, ftf::DbAlias::Catalog);
    // Notes made before the import starts are not printed again; only those the import adds are
    // written to standard error.
    const std::size_t before = store.Notes().size();
    int imported = store.ImportParadoxDir(from, false);
    bool failed = false;
    for (std::size_t i = before; i < store.Notes().size(); ++i) std::fprintf(stderr, "%s\n", store.Notes()[i].c_str());
    // Said now, not first when the folder is opened: the import is where the supplier's set is checked.
    for (const std::string& table : store.AbsentParadoxTables(from)) {
        std::fprintf(stderr, "Таблица %s не найдена в папке %s\n", table.c_str(), from.c_str());
        failed = true;
    }
    // Any catalogue definition whose import recorded an error counts as a failure, even though its
    // note has already been printed.
    for (const auto& def : ftf::AllTableDefs())
        if (def.alias == ftf::DbAlias::Catalog && !store.ImportError(def).empty()) failed = true;
    // The shared settings live beside the catalogue tables.
    for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
        if (ftf::SameTextNoCase(it->path().filename().string(), "FTFurniture.ini")) {
            ftf::WriteFileSafely((fs::path(into) / "FTFurniture.ini").string(), ftf::ReadWholeFile(it->path().string()));
            break;
        }
    }
    std::printf("Перенесено таблиц: %d\n", imported);
    return failed ? 2 : 0;
}

int LoadSql(const Args& a) {
    if (a.positional.size() != 1) throw FtfError("Укажите один файл SQL");
    const std::string into = Required(a, "--into");
    // A refused load leaves nothing behind: neither a new folder nor a new, empty database.
    std::error_code ec;
    // Records what existed before, so a failed load removes only the folder or database it
    // created.
    const bool hadFolder = fs::exists(into, ec);
    fs::create_directories(into, ec);
    const std::string db = ftf::SqliteStore::DatabasePath(into, ftf::DbAlias::Catalog);
    const bool hadDb = fs::exists(db, ec);
    long rows = 0;
    try {
        // The store lives only inside the try, so it is destroyed, and its database closed, before
        // the catch removes the files.
        ftf::SqliteStore store(into, ftf::DbAlias::Catalog);
        rows = store.LoadSqlFile(a.positional[0]);
    } catch (...) {
        if (!hadDb)
            for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(db + suffix, ec);
        // fs::remove deletes only an empty folder; any other failure is ignored through ec.
        if (!hadFolder) fs::remove(into, ec);
        throw;
    }
    std::printf("Загружено записей: %ld\n", rows);
    return 0;
}

// Opens the catalogue as the program does at start-up; returns the number of tables that failed.
int OpenCatalogue(ftf::TDM& dm, const Args& a) { return ftf::cli::OpenCliCatalogue(dm, ftf::cli::SessionFrom(a)); }

// Lists every dataset that opened, apart from the register, which is never opened here. Returns 2
// if any catalogue table failed.
int Tables(const Args& a) {
    if (!a.positional.empty()) throw FtfError("лишний параметр «" + ftf::cli::Excerpt(a.positional[0]) + "»");
    ftf::TDM dm;
    const int failed = OpenCatalogue(dm, a);
    for (const auto& t : dm.DataSets()) {
        if (t.get() == &dm.T_OrderList() || !t->IsOpen()) continue;
        std::printf("%s\t%d\n", t->Name().c_str(), t->RecordCount());
    }
    return failed ? 2 : 0;
}

// The register opens only the registry connection and no catalogue; any other dataset opens the
// whole catalogue. It returns 1 when the requested dataset did not open, 2 when it did but other
// catalogue tables did not, and 0 otherwise.
int Query(const Args& a) {
    if (a.positional.size() != 1) throw FtfError("Укажите один набор данных");
    ftf::TDM dm;
    ftf::Table* t = dm.FindDataSet(a.positional[0]);
    if (!t) throw FtfError("Неизвестный набор данных " + ftf::cli::Excerpt(a.positional[0]));
    int failed = 0;
    if (t == &dm.T_OrderList()) {
        // The register of --server or of the configuration, unless --registry names its folder.
        std::string registry = a.ValueOr("--registry");
        // A value given with --registry takes precedence; otherwise the session's register folder
        // is used.
        if (registry.empty()) registry = ftf::cli::SessionPaths(ftf::cli::SessionFrom(a)).RegistryDir;  // none for --catalog alone
        if (registry.empty()) throw FtfError("Не указан параметр --registry");
        dm.ConfigureDatabase(dm.DB_Registry, registry);
        if (!dm.OpenDataSet(*t)) return 1;
    } else {
        failed = OpenCatalogue(dm, a);
        if (!t->IsOpen()) return 1;
    }
    const std::optional<std::string> fields = a.Value("--fields");
    // Columns are chosen before the filter is applied, so a filter never changes which columns are
    // written.
    const std::vector<int> columns = fields ? ftf::NamedColumns(*t, *fields) : ftf::DefaultColumns(*t);
    if (const std::optional<std::string> filter = a.Value("--filter")) t->ApplyFilter(*filter);
    ftf::WriteTableText(*t, columns, std::cout);
    std::cout.flush();
    return failed ? 2 : 0;
}

// The first argument selects the subcommand, and the rest are parsed with that subcommand's
// options. import and load-sql take only --into.
int Run(const std::vector<std::string>& args) {
    if (args.empty() || ftf::cli::AsksForHelp(args)) {
        std::fputs(kHelp, args.empty() ? stderr : stdout);
        return args.empty() ? 1 : 0;
    }
    const std::string verb = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const std::vector<OptionDef> catalogue = ftf::cli::SessionOptionDefs();
    const std::string command = "catalog " + verb;
    if (verb == "import") return Import(ParseArgs(rest, {{"--into"}}, command));
    if (verb == "load-sql") return LoadSql(ParseArgs(rest, {{"--into"}}, command));
    if (verb == "tables") return Tables(ParseArgs(rest, catalogue, command));
    if (verb == "query")
        return Query(ParseArgs(rest, catalogue + std::vector<OptionDef>{{"--registry"}, {"--filter"}, {"--fields"}},
                               command));
    throw FtfError("Неизвестная команда каталога «" + ftf::cli::Excerpt(verb) + "»; справка: ftf catalog --help");
}

// A namespace-scope object that registers the "catalog" command with its description and Run.
ftf::cli::FtfCommand reg("catalog", "база каталога: перенос из Paradox, загрузка SQL, наборы данных, запросы", Run);

}  // namespace
