/*
 * Prints the catalogue listing: a report data provider over a private cursor on the catalogue's
 * data, a built-in template, and a runner that parses the template against the provider and lays
 * it out. The provider answers one record source, and the engine walks it with First, Next and
 * Eof. Template variables map case-insensitively to catalogue fields read from the current row.
 * Functions, sketches and picture files are not answered. The copied cursor takes the browser's
 * index and filter, so the listing follows what the browser shows without moving its cursor.
 */
#include "reports/CatalogueReport.h"

#include <array>
#include <utility>

#include "catalogue/Table.h"
#include "common/Error.h"
#include "common/Cp1251.h"
#include "reports/ReportEngine.h"
#include "reports/ReportTemplate.h"

namespace ftf {

namespace {

// Must match the data band's source attribute in the built-in template; the comparison ignores
// case.
constexpr std::string_view kSource = "frdCatalog";

// Template variables and the catalogue fields they read.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kVariables{{
    {"_CAT_ARTICLE", "Article"},
    {"_CAT_PRODARTICLE", "ProdArticle"},
    {"_CAT_PRODARTICLE2", "ProdArticle2"},
    {"_CAT_PRODARTICLE3", "ProdArticle3"},
    {"_CAT_PRICE", "Price"},
    {"_CAT_CURRENCY", "CurrencyLookup"},
    {"_CAT_PRICEGROUP", "PriceGroupLookup"},
    {"_CAT_NAME", "Name"},
    {"_CAT_UNIT", "Unit"},
    {"_CAT_VIRTUAL", "Virtual"},
}};

// A linear, case-insensitive search; the pointer is into the static table, so it never dangles,
// and null means an unknown name.
const std::string_view* FieldOf(std::string_view variable) {
    for (const auto& [name, field] : kVariables)
        if (SameTextNoCase(name, variable)) return &field;
    return nullptr;
}

}  // namespace

// A second Table on the same data pointer and name gives a cursor of its own, owned through rows_.
TCatalogueReportData::TCatalogueReportData(const Table& catalog)
    : rows_(std::make_unique<Table>(catalog.DataPtr(), catalog.Name())) {
    // A cursor of its own, in the browser's order and under its filter.
    rows_->Open();
    // Copying the active index makes the rows come in the browser's order.
    rows_->SetActiveIndex(catalog.ActiveIndex());
    // Options are set before the filter text, and filtering is switched on last, with both in
    // place.
    if (catalog.Filtered()) {
        rows_->SetFilterOptions(catalog.GetFilterOptions());
        rows_->SetFilter(catalog.Filter());
        rows_->SetFiltered(true);
    }
}

// Defined here, where Table is complete, because the header only forward-declares it and the
// unique_ptr needs the full type to delete it.
TCatalogueReportData::~TCatalogueReportData() = default;

bool TCatalogueReportData::KnowsSource(std::string_view name) const { return SameTextNoCase(name, kSource); }

// The source name is ignored: the template is checked at load to use only the one source this
// provider knows.
void TCatalogueReportData::First(std::string_view) { rows_->First(); }
void TCatalogueReportData::Next(std::string_view) { rows_->Next(); }
// An empty table counts as having no current record, even before First is called.
bool TCatalogueReportData::Eof(std::string_view) { return rows_->IsEmpty() || rows_->Eof(); }

bool TCatalogueReportData::KnowsVariable(std::string_view name) const { return FieldOf(name) != nullptr; }

// Unknown names, an empty table and a cursor past the end all give a blank value instead of a
// field read.
Value TCatalogueReportData::Variable(std::string_view name) {
    const std::string_view* field = FieldOf(name);
    if (!field || rows_->IsEmpty() || rows_->Eof()) return {};
    return rows_->Get(*field);
}

// Built once on first use. The ten columns span 0 to 272, the width of the title and footer rule;
// the article and name cells stretch, and the header repeats after page breaks.
const std::string& CatalogueReportTemplate() {
    static const std::string kTemplate = R"(<report title="Справочник комплектующих" paper="A4" orientation="landscape" margins="15 10 10 10" size="8">
  <pagefooter height="6">
    <line x1="0" y1="1" x2="272" y2="1" thickness="0.2" color="gray"/>
    <text x="0" y="2" width="180" height="4" size="7" color="gray">Справочник комплектующих на [DATE(TODAY)]</text>
    <text x="180" y="2" width="92" height="4" size="7" align="right">Лист [PAGE] из [PAGES]</text>
  </pagefooter>
  <title height="12">
    <text x="0" y="0" width="272" height="8" size="13" bold="yes" align="center">СПРАВОЧНИК КОМПЛЕКТУЮЩИХ</text>
  </title>
  <data source="frdCatalog" name="cat">
    <header height="8" repeat="yes">
      <text x="0" y="0" width="30" height="8" bold="yes" border="all" fill="#eeeeee" valign="middle">Артикул</text>
      <text x="30" y="0" width="26" height="8" bold="yes" border="all" fill="#eeeeee" valign="middle">Артикул произв. #1</text>
      <text x="56" y="0" width="26" height="8" bold="yes" border="all" fill="#eeeeee" valign="middle">Артикул произв. #2</text>
      <text x="82" y="0" width="26" height="8" bold="yes" border="all" fill="#eeeeee" valign="middle">Артикул произв. #3</text>
      <text x="108" y="0" width="22" height="8" bold="yes" border="all" fill="#eeeeee" align="center" valign="middle">Цена</text>
      <text x="130" y="0" width="14" height="8" bold="yes" border="all" fill="#eeeeee" align="center" valign="middle">Валюта</text>
      <text x="144" y="0" width="28" height="8" bold="yes" border="all" fill="#eeeeee" valign="middle">Ценовая группа</text>
      <text x="172" y="0" width="72" height="8" bold="yes" border="all" fill="#eeeeee" valign="middle">Наименование</text>
      <text x="244" y="0" width="12" height="8" bold="yes" border="all" fill="#eeeeee" align="center" valign="middle">Ед.изм.</text>
      <text x="256" y="0" width="16" height="8" bold="yes" border="all" fill="#eeeeee" align="center" valign="middle">Фиктивный</text>
    </header>
    <row height="5">
      <text x="0" y="0" width="30" height="5" border="all" stretch="yes">[_CAT_ARTICLE]</text>
      <text x="30" y="0" width="26" height="5" border="all">[_CAT_PRODARTICLE]</text>
      <text x="56" y="0" width="26" height="5" border="all">[_CAT_PRODARTICLE2]</text>
      <text x="82" y="0" width="26" height="5" border="all">[_CAT_PRODARTICLE3]</text>
      <text x="108" y="0" width="22" height="5" border="all" align="right">[MONEY(_CAT_PRICE)]</text>
      <text x="130" y="0" width="14" height="5" border="all" align="center">[_CAT_CURRENCY]</text>
      <text x="144" y="0" width="28" height="5" border="all">[_CAT_PRICEGROUP]</text>
      <text x="172" y="0" width="72" height="5" border="all" stretch="yes">[_CAT_NAME]</text>
      <text x="244" y="0" width="12" height="5" border="all" align="center">[_CAT_UNIT]</text>
      <text x="256" y="0" width="16" height="5" border="all" align="center">[IF(_CAT_VIRTUAL, "да", "")]</text>
    </row>
    <footer height="7">
      <text x="0" y="1" width="272" height="5" italic="yes">Всего записей: [COUNT()]</text>
    </footer>
  </data>
</report>
)";
    return kTemplate;
}

// The provider lives on this stack frame; parsing gets it too, so names the template uses are
// checked against it before any row is read.
TPreparedReport RunCatalogueReport(const Table& catalog, const ITextMetrics& metrics) {
    TCatalogueReportData data(catalog);
    std::string error;
    const auto tpl = ParseReportTemplate(CatalogueReportTemplate(), ".", data, error);
    if (!tpl) throw FtfError(error);
    // The prepared pages own their content, so they outlive `data` when it is destroyed on return.
    return RunReport(*tpl, data, metrics);
}

}  // namespace ftf
