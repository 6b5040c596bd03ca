/*
 * Runs one supplier export: the parameters offered from the registry store with fallbacks from the
 * settings, the material list of an order or a selection, the catalogue texts of each line, the
 * file's bytes and the write. RunExport fixes the order: it validates and builds everything in
 * memory before touching the disk, asks about an existing file only once the bytes are ready, and
 * calls SaveExportParams only after the write succeeds. LoadExportParams and SaveExportParams
 * share one registry key per kind, and the date is kept there as the raw bytes of a double.
 */
#include "export/ExportJob.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "catalogue/Lookups.h"
#include "catalogue/Tdm.h"
#include "common/Error.h"
#include "common/Prompter.h"
#include "common/SafeFile.h"
#include "documents/Order.h"
#include "documents/Selection.h"
#include "export/TextRequest.h"
#include "export/XmlOrder.h"
#include "settings/Configuration.h"
#include "settings/RegistryStore.h"
#include "settings/Setup.h"

namespace fs = std::filesystem;

namespace ftf {
namespace {

std::string DateBytes(OleDate date) {
    // The double's bytes are copied as the host holds them; DateFromBytes reverses exactly this
    // copy.
    std::string bytes(sizeof(double), '\0');
    const double d = date;
    std::memcpy(bytes.data(), &d, sizeof d);
    return bytes;
}

std::optional<OleDate> DateFromBytes(const std::string& bytes) {
    if (bytes.size() != sizeof(double)) return std::nullopt;
    double d = 0;
    std::memcpy(&d, bytes.data(), sizeof d);
    // Written negated so that a NaN, which fails every comparison, is refused along with a wrong
    // size or a day count outside the OLE date range.
    if (!(d >= kMinOleDate && d < kMaxOleDate)) return std::nullopt;
    return d;
}

}  // namespace

std::string ExportRegistryKey(ExportKind kind) {
    switch (kind) {
        case ExportKind::Tbm: return std::string(kSetupRegistryKey) + "\\TBM";
        case ExportKind::Vorne: return std::string(kSetupRegistryKey) + "\\VORNE";
        case ExportKind::Xml: return kConfigRootKey;
    }
    return {};
}

std::string ExportSource::Number() const {
    if (selection) return selection->SelectionNo;
    if (order) return order->OrderNo;
    return {};
}

ExportParams LoadExportParams(ExportKind kind, const ExportSource& source, const TftfSetup& setup,
                              const std::string& exportDir, RegistryStore& registry) {
    ExportParams p;
    // Defaults are set first, so any value the registry lacks or fails to yield keeps its default;
    // a throw mid-way still keeps the values read before it.
    p.header.firmId = kind == ExportKind::Xml ? "" : "0000";
    p.header.number = 1;
    p.header.date = Now();
    p.header.name = source.Number();
    p.upload = kind == ExportKind::Xml && setup.ftpUpload;
    const std::string key = ExportRegistryKey(kind);
    try {
        registry.CreateKey(key);
        if (auto v = registry.ReadString(key, "FirmID")) p.header.firmId = *v;
        if (auto v = registry.ReadString(key, "FirmName")) p.header.firmName = *v;
        // Capped so that a stored INT32_MAX is offered again instead of overflowing.
        if (auto v = registry.ReadInteger(key, "OrderNo")) p.header.number = *v < INT32_MAX ? *v + 1 : *v;
        if (auto v = registry.ReadBinary(key, "OrderDate"))
            if (auto d = DateFromBytes(*v)) p.header.date = *d;
    } catch (const std::exception& e) {
        ShowError("Ошибка загрузки параметров из системного реестра!\r\n(" + std::string(e.what()) + ")");
    }
    // These fallbacks run after the registry reads, so they also replace a stored empty string.
    if (kind == ExportKind::Xml && p.header.firmId.empty()) p.header.firmId = setup.FirmINN;
    if (p.header.firmName.empty()) p.header.firmName = setup.FirmName;
    // Derived from the final firm code and number, so it follows whatever the registry supplied.
    p.fileName = ExportFileName(kind, exportDir, p.header.firmId, p.header.number);
    return p;
}

void SaveExportParams(ExportKind kind, const ExportParams& params, RegistryStore& registry) {
    const std::string key = ExportRegistryKey(kind);
    try {
        // All three strings are checked before the first write, so a refused string leaves every
        // stored value as it was.
        CheckRegistryString("FirmID", params.header.firmId);
        CheckRegistryString("FirmName", params.header.firmName);
        CheckRegistryString("FileName", params.fileName);
        registry.WriteString(key, "FirmID", params.header.firmId);
        registry.WriteString(key, "FirmName", params.header.firmName);
        registry.WriteInteger(key, "OrderNo", params.header.number);
        registry.WriteBinary(key, "OrderDate", DateBytes(params.header.date));
        registry.WriteString(key, "FileName", params.fileName);
        registry.Flush();
    } catch (const std::exception& e) {
        ShowError("Ошибка записи параметров в системный реестр!\r\n(" + std::string(e.what()) + ")");
    }
}

TftfMatList CollectExportMaterials(ExportKind kind, const ExportSource& source) {
    TftfMatList list;
    if (source.selection)
        source.selection->CollectMaterials(&list);
    else if (source.order)
        source.order->CollectMaterials(&list);
    // Only Ворне Бела reorders; the other kinds keep the document's order.
    if (kind == ExportKind::Vorne) SortMatList(list, CompareById);
    return list;
}

std::vector<ExportLine> GatherExportLines(TDM& dm, ExportKind kind, const TftfMatList& materials) {
    std::vector<ExportLine> lines;
    lines.reserve(materials.size());
    for (const auto& m : materials) {
        ExportLine l;
        const std::string& id = m->ArticleId;
        l.articleId = id;
        l.quantity = m->MatQuantity;
        l.basePrice = m->BasePrice;
        l.reservedMoney = m->ReservedMoney;
        l.price = m->MatPrice;
        l.cost = m->MatCost;
        if (kind == ExportKind::Xml) {
            auto orCode = [&](std::string s) { return s.empty() ? id : s; };
            l.article = orCode(GetProdArticle(dm, id, 1, true));
            l.article2 = orCode(GetProdArticle(dm, id, 2, true));
            l.article3 = orCode(GetCatalogFieldByID(dm, id, "ProdArticle3", true).AsText());
            l.name = GetArticleName(dm, id, false);
        } else {
            // ТБМ Навигатор sends the second producer article, Ворне Бела the first.
            l.article = GetProdArticle(dm, id, kind == ExportKind::Tbm ? 2 : 1, true);
            l.name = GetArticleName(dm, id, false);
            l.unit = GetArticleUnit(dm, id);
        }
        lines.push_back(std::move(l));
    }
    return lines;
}

std::string BuildExportBytes(ExportKind kind, const ExportHeader& header, const std::string& fileName,
                             const std::vector<ExportLine>& lines) {
    // The XML document receives the file name without its folder.
    if (kind == ExportKind::Xml) return BuildXmlOrder(header, fs::path(fileName).filename().string(), lines);
    return BuildTextRequest(kind, header, lines).bytes;
}

ExportOutcome RunExport(TDM& dm, ExportKind kind, const ExportSource& source, const ExportParams& params,
                        RegistryStore& registry) {
    // With neither document set there is nothing to export, and nothing is reported.
    if (!source.order && !source.selection) return ExportOutcome::Failed;
    const std::string& file = params.fileName;
    std::string bytes;
    try {
        // The firm code is checked in its cleaned form, the form the writers send.
        CheckFirmCode(CleanExportText(params.header.firmId));
        if (file.empty()) throw FtfError("Не указан файл экспорта");
        if (params.header.number < 0) throw FtfError("Номер заявки не может быть отрицательным");
        // The busy cursor lives only for this block, so it is gone before any question or error
        // box appears.
        BusyCursor busy;
        const TftfMatList materials = CollectExportMaterials(kind, source);
        bytes = BuildExportBytes(kind, params.header, file, GatherExportLines(dm, kind, materials));
    } catch (const std::exception& e) {
        ShowError(std::string("Ошибка записи данных в файл экспорта ") + ExportSupplierName(kind) + " " + file +
                  "!\r\n" + e.what());
        return ExportOutcome::Failed;
    }
    std::error_code ec;
    // With an error code, exists returns false instead of throwing, so a status that cannot be
    // read counts as no file.
    if (fs::exists(file, ec) &&
        !AskOkCancel("Файл [" + file + "] уже существует!\r\nПереписать?", QuestionKind::Destructive))
        return ExportOutcome::Declined;
    try {
        const fs::path dir = fs::path(file).parent_path();
        if (!dir.empty()) {
            // An empty parent means a bare file name, written to the current folder.
            fs::create_directories(dir, ec);
            if (ec) throw FtfError("Не удалось создать папку " + dir.string());
        }
        WriteFileSafely(file, bytes);
    } catch (const std::exception& e) {
        ShowError(std::string("Ошибка записи данных в файл экспорта ") + ExportSupplierName(kind) + " " + file +
                  "!\r\n" + e.what());
        return ExportOutcome::Failed;
    }
    SaveExportParams(kind, params, registry);
    return ExportOutcome::Written;
}

}  // namespace ftf
