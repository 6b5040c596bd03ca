#pragma once
// The printed listing of the supplier's catalogue (the catalogue browser's print button): its
// template is part of the program, and its one record source walks the catalogue's rows in the
// order the browser shows them, on a cursor of its own.

#include <memory>
#include <string>

#include "model/Canvas.h"
#include "reports/PreparedPage.h"
#include "reports/ReportData.h"

namespace ftf {

class Table;

/// The catalogue rows for a template: source "frdCatalog", variables _CAT_ARTICLE,
/// _CAT_PRODARTICLE, _CAT_PRODARTICLE2, _CAT_PRODARTICLE3, _CAT_PRICE, _CAT_CURRENCY,
/// _CAT_PRICEGROUP, _CAT_NAME, _CAT_UNIT and _CAT_VIRTUAL. `catalog`'s own cursor is not moved.
class TCatalogueReportData final : public TReportData {
public:
    explicit TCatalogueReportData(const Table& catalog);
    ~TCatalogueReportData() override;

    bool KnowsSource(std::string_view name) const override;
    void First(std::string_view source) override;
    void Next(std::string_view source) override;
    bool Eof(std::string_view source) override;
    bool KnowsVariable(std::string_view name) const override;
    Value Variable(std::string_view name) override;
    bool KnowsFunction(std::string_view, std::size_t&, std::size_t&) const override { return false; }
    Value Call(std::string_view, std::size_t, const ArgumentEvaluator&) override { return {}; }
    bool DrawSketch(TCanvas&, const TRect&) override { return false; }
    std::string PictureFile(std::string_view) override { return {}; }

private:
    std::unique_ptr<Table> rows_;
};

/// The program's own template of the listing.
const std::string& CatalogueReportTemplate();

/// Lays out the listing of `catalog`'s rows. Throws FtfError when the run fails.
TPreparedReport RunCatalogueReport(const Table& catalog, const ITextMetrics& metrics);

}  // namespace ftf
