// ftf register: the order register of a configuration from the command line.
//
//   ftf register list                 the register grid's columns, tab-separated, with a header
//   ftf register add FILE...          registers order files (a refused file is reported, the
//                                     others are registered, status 2)
//   ftf register refresh NO           re-reads the record's values from its order file
//   ftf register delete NO... --yes   deletes records; the files go to the recycle folder when
//                                     the option "move to recycled" is on
//   ftf register archive NO... --yes  deletes records and moves their files to the archive
//   ftf register migrate --to URI     copies the configuration's register (SQLite, or an old
//                                     Paradox OrderLst.DB) to a PostgreSQL server
//
// The configuration: --config NAME (default: the default configuration of the registry store),
// or --server DIR [--catalog DIR]; --registry-url URI names the register's database server
// instead of the configuration's own setting.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/PgStore.h"
#include "catalogue/SqliteStore.h"
#include "catalogue/StorageSchema.h"
#include "catalogue/Table.h"
#include "catalogue/TableData.h"
#include "catalogue/TableText.h"
#include "catalogue/Tdm.h"
#include "cli/CliArgs.h"
#include "cli/CliSession.h"
#include "cli/CliText.h"
#include "cli/CliConfig.h"
#include "cli/CliPrompter.h"
#include "cli/Command.h"
#include "common/Error.h"
#include "common/NonInteractivePrompter.h"
#include "documents/Register.h"
#include "settings/RegistryStore.h"
#include "settings/Setup.h"

namespace fs = std::filesystem;

namespace ftf::cli {
namespace {

const char kHelp[] =
    "Использование:\n"
    "  ftf register list [--sort number|date|customer|object]\n"
    "      записи реестра заказов: строка заголовка и строки через табуляцию\n"
    "  ftf register add ФАЙЛ...\n"
    "      регистрирует файлы заказов\n"
    "  ftf register refresh НОМЕР\n"
    "      обновляет запись по данным файла заказа\n"
    "  ftf register delete НОМЕР... --yes\n"
    "      удаляет заказы из реестра (файлы переносятся в мусорку, если это включено в настройках)\n"
    "  ftf register archive НОМЕР... --yes\n"
    "      переносит заказы в архив и удаляет их из реестра\n"
    "  ftf register migrate --to АДРЕС\n"
    "      переносит реестр конфигурации (SQLite или OrderLst.DB) на сервер PostgreSQL\n"
    "Конфигурация: --config ИМЯ (по умолчанию — конфигурация по умолчанию)\n"
    "              или --server ПАПКА [--catalog ПАПКА];\n"
    "              --registry-url АДРЕС — реестр на сервере PostgreSQL (postgresql://узел/база).\n"
    "Код возврата: 0 — готово, 1 — ошибка или нет подтверждения (--yes), 2 — готово,\n"
    "но были сообщения (например, заказ уже зарегистрирован).\n";

using Args = ParsedArgs;

Args Parse(const std::vector<std::string>& in, const std::string& verb) {
    return ParseArgs(in, SessionOptionDefs() + std::vector<OptionDef>{{"--sort"}, Flag("--yes"), {"--registry-url"}, {"--to"}}, "register " + verb);
}

int List(OrderRegister& reg, const Args& a) {
    if (!a.positional.empty()) throw FtfError("лишний параметр «" + Excerpt(a.positional[0]) + "»");
    const std::string sort = a.ValueOr("--sort");
    if (sort == "date") reg.SortRegister(RegisterSort::ByDate);
    else if (sort == "customer") reg.SortRegister(RegisterSort::ByCustomer);
    else if (sort == "object") reg.SortRegister(RegisterSort::ByObject);
    else if (!sort.empty() && sort != "number") throw FtfError("Неизвестный порядок «" + Excerpt(sort) + "»");
    Table& t = reg.Records();
    // The grid's columns but its check box, which marks records for the window only.
    static const char* const kColumns[][2] = {{"No", "Номер заказа"}, {"RegDate", "Дата"},
                                              {"Customer", "Заказчик"}, {"Object", "Объект"},
                                              {"Cost", "Стоимость"}};
    std::string line;
    for (const auto& c : kColumns) line += (line.empty() ? "" : "\t") + std::string(c[1]);
    std::printf("%s\n", line.c_str());
    for (t.First(); !t.Eof(); t.Next()) {
        line.clear();
        bool first = true;
        for (const auto& c : kColumns) {
            const int f = t.FieldIndex(c[0]);
            if (!first) line += '\t';
            first = false;
            line += FieldText(t.Field(f), t.Get(f));
        }
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

int Add(OrderRegister& reg, const Args& a, const ReportingPrompter& prompter) {
    if (a.positional.empty()) throw FtfError("Укажите файлы заказов");
    std::vector<std::string> files;
    std::error_code ec;
    for (const std::string& f : a.positional) files.push_back(fs::absolute(f, ec).lexically_normal().string());
    RegisterFilesResult r = reg.RegisterOrderFiles(files);
    std::printf("Зарегистрировано заказов: %d\n", r.registered);
    if (r.aborted) return 1;
    return r.refused > 0 || prompter.Reported() > 0 ? 2 : 0;
}

// Makes the record numbered `no` current; a number not in the register ends the command.
void Find(OrderRegister& reg, const std::string& no) {
    if (!reg.LocateNumber(no)) throw FtfError("Заказ № " + Excerpt(no) + " не найден в реестре");
}

int Refresh(OrderRegister& reg, const Args& a) {
    if (a.positional.size() != 1) throw FtfError("Укажите один номер заказа");
    Find(reg, a.positional[0]);
    return reg.RefreshRecord(false) ? 0 : 1;
}

int Remove(OrderRegister& reg, const Args& a, const ReportingPrompter& prompter, bool archive) {
    if (a.positional.empty()) throw FtfError("Укажите номер заказа");
    // A number named twice is one record.
    std::vector<std::string> numbers;
    for (const std::string& no : a.positional)
        if (std::find(numbers.begin(), numbers.end(), no) == numbers.end()) numbers.push_back(no);
    Table& t = reg.Records();
    t.ClearMarks();
    // Several numbers are treated as records marked in the grid, in the order given.
    if (numbers.size() > 1) {
        for (const std::string& no : numbers) {
            Find(reg, no);
            t.SetMarked(true);
        }
    } else {
        Find(reg, numbers[0]);
    }
    int removed = 0;
    if (archive) {
        removed = reg.MoveToArchive();
    } else {
        const bool moveFiles =
            CurrentRegistry().ReadInteger(kSetupRegistryKey, "MoveToRecycled").value_or(1) != 0;
        removed = reg.DeleteFromRegister(true, moveFiles);
    }
    std::printf("Удалено из реестра: %d\n", removed);
    if (removed < static_cast<int>(numbers.size())) return 1;
    return prompter.Reported() > 0 ? 2 : 0;
}

// Copies the folder's register to the server in one transaction; a number the server holds
// already (in any letter case) refuses the whole copy.
int Migrate(const AppPathsRecord& paths, const Args& a) {
    if (!a.positional.empty()) throw FtfError("лишний параметр «" + Excerpt(a.positional[0]) + "»");
    const std::string to = a.ValueOr("--to");
    if (to.empty()) throw FtfError("Укажите адрес сервера: --to postgresql://узел/база");
    if (!fs::is_directory(paths.RegistryDir)) throw FtfError("Папка реестра " + paths.RegistryDir + " не найдена");
    const StoredTableDef* def = FindTableDef("OrderLst");
    // Opening the folder's store takes an old Paradox register in, as the program does.
    SqliteStore from(paths.RegistryDir, DbAlias::Registry);
    for (const std::string& note : from.Notes()) std::fprintf(stderr, "%s\n", note.c_str());
    TableData rows(def->view);
    from.ReadTable(*def, rows);
    PgStore server(to, DbAlias::Registry);
    const std::vector<std::string> copied = server.CopyIn(*def, rows);
    for (const std::string& no : copied) std::printf("%s\n", no.c_str());
    std::printf("Перенесено заказов: %zu\n", copied.size());
    return 0;
}

int Run(const std::vector<std::string>& args) {
    if (args.empty() || AsksForHelp(args)) {
        std::fputs(kHelp, args.empty() ? stderr : stdout);
        return args.empty() ? 1 : 0;
    }
    const std::string verb = args[0];
    Args a = Parse(std::vector<std::string>(args.begin() + 1, args.end()), verb);
    if (verb != "list" && verb != "add" && verb != "refresh" && verb != "delete" && verb != "archive" &&
        verb != "migrate")
        throw FtfError("Неизвестная команда реестра «" + Excerpt(verb) + "»");

    AppPathsRecord paths =
        CliConfigurationPaths(a.ValueOr("--config"), a.ValueOr("--server"), a.ValueOr("--catalog"));
    if (paths.RegistryDir.empty()) throw FtfError("В конфигурации не указана папка сервера");
    if (a.Has("--registry-url")) paths.RegistryUrl = a.ValueOr("--registry-url");
    if (verb == "migrate") return Migrate(paths, a);
    if (a.Has("--to")) throw FtfError("Параметр --to относится только к команде migrate");
    ReportingPrompter prompter(a.Has("--yes"));
    ScopedPrompter scope(prompter);

    TDM dm;
    std::error_code ec;
    // The program creates the register folder with the other data folders at start-up.
    fs::create_directories(paths.RegistryDir, ec);
    dm.ConfigureDatabase(dm.DB_Registry, paths.RegistryDir, paths.RegistryUrl);
    OrderRegister reg(dm, RegisterFolders{paths.OrdersDir, paths.RecycledDir, paths.ArchiveDir});
    if (!reg.Open()) return 1;

    if (verb == "list") return List(reg, a);
    if (verb == "add") return Add(reg, a, prompter);
    if (verb == "refresh") return Refresh(reg, a);
    return Remove(reg, a, prompter, verb == "archive");
}

const FtfCommand reg("register", "реестр заказов: list, add, refresh, delete, archive, migrate", Run);

}  // namespace
}  // namespace ftf::cli
