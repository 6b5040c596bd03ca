#pragma once
// Opening the catalogue for a sub-command, as the program opens it at start-up: changed Paradox
// tables in the folder are imported into its database first, then the datasets open.

#include <string>

namespace ftf {
class TDM;
class Store;
}  // namespace ftf

namespace ftf::cli {

struct SessionOptions;

/// Writes the store's notes (tables imported, skipped ...) to standard error.
void PrintStoreNotes(const Store* store);

/// The catalogue folder a command works on, from the session's options (SessionPaths). Throws
/// FtfError when none is known or the configuration is not installed.
std::string CliCatalogueFolder(const SessionOptions& options);

/// Throws FtfError when `folder` is a folder that holds no catalogue (opening a store there
/// would create a database in it).
void CheckCatalogueFolder(const std::string& folder);

/// Opens the catalogue of `folder`, printing the store's notes. Returns the number of datasets
/// that failed to open (each reported already). Throws FtfError when the folder holds no
/// catalogue (no database is created there) or its database cannot be opened.
int OpenCatalogueFolder(TDM& dm, const std::string& folder);

/// OpenCatalogueFolder on CliCatalogueFolder(options).
int OpenCliCatalogue(TDM& dm, const SessionOptions& options);

}  // namespace ftf::cli
