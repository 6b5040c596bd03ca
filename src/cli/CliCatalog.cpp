/*
 * Finds and opens a sub-command's catalogue folder. CliCatalogueFolder takes the folder from the
 * session paths. CheckCatalogueFolder refuses an existing folder that holds no catalogue before
 * any store is opened there. OpenCatalogueFolder then configures the catalogue database, writes
 * the store's notes to standard error and opens the datasets.
 */
#include "cli/CliCatalog.h"

#include <cstdio>
#include <filesystem>

#include "catalogue/SqliteStore.h"
#include "catalogue/Store.h"
#include "catalogue/Tdm.h"
#include "cli/CliSession.h"
#include "common/Error.h"

namespace ftf::cli {

void PrintStoreNotes(const Store* store) {
    if (!store) return;
    for (const auto& n : store->Notes()) std::fprintf(stderr, "%s\n", n.c_str());
}

std::string CliCatalogueFolder(const SessionOptions& options) {
    const std::string folder = SessionPaths(options).CatalogDir;
    if (folder.empty()) throw FtfError("В конфигурации не указана папка каталога");
    return folder;
}

void CheckCatalogueFolder(const std::string& folder) {
    std::error_code ec;
    // Opening a store creates its database: a folder named by mistake would be left with one.
    if (std::filesystem::is_directory(folder, ec) && !SqliteStore::HoldsCatalogue(folder))
        throw FtfError("В папке " + folder + " нет каталога: ни базы каталога, ни таблиц Paradox");
}

int OpenCatalogueFolder(TDM& dm, const std::string& folder) {
    CheckCatalogueFolder(folder);
    dm.ConfigureDatabase(dm.DB_Catalog, folder);
    PrintStoreNotes(dm.DB_Catalog.GetStore());
    return dm.OpenCatalog();
}

int OpenCliCatalogue(TDM& dm, const SessionOptions& options) {
    return OpenCatalogueFolder(dm, CliCatalogueFolder(options));
}

}  // namespace ftf::cli
