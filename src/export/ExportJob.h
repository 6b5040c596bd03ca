#pragma once
// One export from start to end, shared by the export dialogs and `ftf export`: the parameters
// offered (kept per supplier in the user's registry store), the material lines with their
// catalogue texts, and the writing of the file.
//
// The file is built whole in memory and written safely (temporary file, rename), so a failure
// leaves neither a partial file nor a changed old one. The parameters, the request number among
// them, are saved only after a successful write: a refused or failed export uses no number up.

#include <cstdint>
#include <string>
#include <vector>

#include "export/ExportFormat.h"
#include "model/MatList.h"

namespace ftf {

class TDM;
class TftfOrder;
class TftfOrderSelection;
class TftfSetup;
class RegistryStore;

/// Registry keys of the parameters: "\SoftWare\Gravik\Fentorn\Furniture380\TBM", "...\VORNE",
/// and the configuration root key for XML. Values FirmID, FirmName (strings), OrderNo
/// (integer), OrderDate (8 bytes: the day count as a little-endian double), FileName (string,
/// written only).
std::string ExportRegistryKey(ExportKind kind);

/// The document an export takes its material from: an order or a selection, never both.
struct ExportSource {
    const TftfOrder* order = nullptr;
    const TftfOrderSelection* selection = nullptr;
    /// The order's or the selection's number: the default request name or order list.
    std::string Number() const;
};

/// What the export dialog edits.
struct ExportParams {
    ExportHeader header;
    std::string fileName;  ///< full path of the file to write
    bool upload = false;   ///< XML: upload the file after writing it
};

/// The parameters offered for a new export:
///   firm code    stored FirmID; else "0000" (text layouts), the firm's INN (XML)
///   firm name    stored FirmName; else the firm's name from the settings
///   number       stored OrderNo + 1; else 1
///   name         the document's number
///   date         stored OrderDate; else now
///   file name    ExportFileName(kind, exportDir, firm code, number)
///   upload       the settings' ftpUpload (XML)
/// A registry value that cannot be read is reported ("Ошибка загрузки параметров из системного
/// реестра!\r\n(%s)") and the rest is still offered.
ExportParams LoadExportParams(ExportKind kind, const ExportSource& source, const TftfSetup& setup,
                              const std::string& exportDir, RegistryStore& registry);

/// Writes the five values and flushes the store; a failure is reported ("Ошибка записи
/// параметров в системный реестр!\r\n(%s)") and not thrown.
void SaveExportParams(ExportKind kind, const ExportParams& params, RegistryStore& registry);

/// The material list of the document as the export sends it: an order's ticked positions in
/// building order, a selection's lines sorted by article and priced anew; Ворне Бела sorts
/// either by article code (Windows-1251 byte order). Throws what the collecting throws.
TftfMatList CollectExportMaterials(ExportKind kind, const ExportSource& source);

/// The catalogue texts of every line: the producer article of the layout (quietly, empty when
/// the catalogue has none; XML falls back to the code), the name and, for text layouts, the
/// unit. A missing article throws the lookup's message.
std::vector<ExportLine> GatherExportLines(TDM& dm, ExportKind kind, const TftfMatList& materials);

/// The file's bytes for the kind (Windows-1251 text or UTF-8 XML); `fileName` is the path that
/// will be written (the XML document names the file). Throws FtfError.
std::string BuildExportBytes(ExportKind kind, const ExportHeader& header, const std::string& fileName,
                             const std::vector<ExportLine>& lines);

enum class ExportOutcome {
    Written,   ///< the whole file was written in this run
    Declined,  ///< the user did not allow an existing file to be replaced; nothing written
    Failed,    ///< refused or failed; reported; nothing written
};

/// The whole export after OK: checks the firm code, builds the file in memory, asks before
/// replacing an existing file ("Файл [%s] уже существует!\r\nПереписать?"), creates the folder,
/// writes the file safely and then saves the parameters. Every failure is reported through the
/// prompter as "Ошибка записи данных в файл экспорта <supplier> %s!\r\n%s".
ExportOutcome RunExport(TDM& dm, ExportKind kind, const ExportSource& source, const ExportParams& params,
                        RegistryStore& registry);

}  // namespace ftf
