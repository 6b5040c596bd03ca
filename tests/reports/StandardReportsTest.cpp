// The standard templates run over the report data provider: each loads (every name it uses is one
// the provider knows) and lays an order or a selection out into pages that show its data.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../app/SelectionFixtures.h"
#include "catalogue/Lookups.h"
#include "common/Error.h"
#include "common/StoredPath.h"
#include "documents/Order.h"
#include "documents/Selection.h"
#include "model/CatalogueServices.h"
#include "model/Construction.h"
#include "model/FurnComp.h"
#include "model/ModelServices.h"
#include "model/RecordingCanvas.h"
#include "reports/ReportEngine.h"
#include "reports/ReportProvider.h"
#include "reports/ReportTemplate.h"

namespace ftf::test {
namespace {

namespace fs = std::filesystem;

// FTF_SOURCE_DIR must be a string-literal macro from the build. The tests read the templates from
// the source tree.
const std::string kTemplates = FTF_SOURCE_DIR "/data/reports/";

// Joins every line of every text item on every page, one line each. Other item kinds are skipped,
// so searches can only find printed text.
std::string PageText(const TPreparedReport& report) {
    std::string out;
    for (const TPreparedPage& page : report.Pages)
        for (const TPreparedItem& item : page.Items)
            if (const auto* t = std::get_if<TPreparedText>(&item))
                for (const auto& line : t->Lines) out += line.Text + "\n";
    return out;
}

class StandardReportsTest : public SelectionWindowTest {
protected:
    // Builds order Z-31 with two positions. Each position has one fitting set and one material
    // line of VF-PP-07-1 priced 1000.
    StandardReportsTest() {
        paths.ConfigName = "Демо";
        setup->FirmName = "ООО Светлый проём";
        setup->FirmDirector = "Иванов И. И.";
        order.OrderNo = "Z-31";
        order.Customer = "Петров";
        order.CurrencyId = 1;
        order.NDSTax = 20;
        order.GetTotalNDS = true;
        for (const char* no : {"1", "2"}) {
            TftfConstruction& p = order.AddPosition();
            p.PosNo = no;
            p.PosName = std::string("Окно ") + no;
            p.Quantity = 1;
            TFigure f;
            f.B = 700;
            f.H = 1400;
            p.BuildContours(f, 202);
            auto set = std::make_unique<TftfFurnComp>(p.Sash1.get());
            set->Complect = "PO-L";
            set->AddItem("VF-PP-07-1", "", "", false, 0, "", 1, 0);
            p.Sash1->FurnComp = std::move(set);
            auto line = std::make_unique<TftfMatListItem>();
            line->ArticleId = "VF-PP-07-1";
            line->MatQuantity = 1;
            line->MatPrice = Money::FromUnits(1000);
            line->MatCost = Money::FromUnits(1000);
            p.Sash1->Materials.push_back(std::move(line));
        }
        // Unticks the second position. The order_items templates must then show "Окно 1" and leave
        // out "Окно 2".
        order.Positions(1).Checked = false;
    }

    // A load failure is reported through EXPECT and an empty report is returned. The caller's
    // check for pages then stops the test with the load error already printed.
    TPreparedReport Run(const std::string& name, TDM_Report& provider) {
        std::string error;
        auto tpl = LoadReportTemplate(kTemplates + name, provider, error);
        EXPECT_TRUE(tpl) << name << ": " << error;
        if (!tpl) return {};
        return RunReport(*tpl, provider, metrics);
    }

    AppPathsRecord paths;
    TftfOrder order;
    TFixedTextMetrics metrics{18, 35};
    // Members are built in declaration order, so services must stay declared before
    // catalogueScope, which is constructed from it.
    TCatalogueModelServices services{dm};
    ScopedModelCatalogue catalogueScope{services};
};

TEST_F(StandardReportsTest, OrderDocumentsShowTheTickedPositionsAndTheAmountInWords) {
    TDM_Report provider(dm, *setup, paths);
    // The order is set before each template runs and released after it, so every run starts from
    // the same data.
    for (const char* name : {"order_items.xml", "order_items_sketch.xml", "invoice.xml", "order_matlist.xml"}) {
        SCOPED_TRACE(name);
        provider.SetReportData(&order);
        const TPreparedReport report = Run(name, provider);
        provider.ReleaseReportData();
        ASSERT_FALSE(report.Pages.empty());
        const std::string text = PageText(report);
        EXPECT_NE(text.find("Z-31"), std::string::npos) << text;
        // rfind with position 0 tests for a prefix. It matches both order_items.xml and
        // order_items_sketch.xml.
        if (std::string(name).rfind("order_items", 0) == 0) {
            EXPECT_NE(text.find("Окно 1"), std::string::npos) << text;
            EXPECT_EQ(text.find("Окно 2"), std::string::npos) << text;
        }
        if (std::string(name) == "invoice.xml") {
            // Only the ticked position's 1000 stands behind the amount in words expected here.
            EXPECT_NE(text.find("Одна тысяча"), std::string::npos) << text;
        }
    }
}

TEST_F(StandardReportsTest, SelectionMaterialListShowsItsOrders) {
    // The order is saved first because the selection item refers to it through a stored path to
    // this file, relative to ordersDir.
    const std::string file = (fs::path(ordersDir) / "Z-31.ffo370").string();
    ASSERT_TRUE(order.SaveToFile(file));
    TftfOrderSelection selection;
    selection.SetOrdersDir(ordersDir);
    selection.SelectionNo = "S-5";
    selection.CurrencyId = 1;
    LoadCurrencyRates(dm, &selection.CurrencyRates);
    TftfOrderSelectionItem& item = selection.AddItem();
    item.FileRef = StoredPathFor(file, ordersDir);
    item.OrderNo = "Z-31";
    item.PosNo = "1";
    setup->SetActiveCurrency(&selection.CurrencyRates, selection.CurrencyId, selection.NDSTax);
    TDM_Report provider(dm, *setup, paths);
    provider.SetReportData(&selection);
    const std::string text = PageText(Run("sel_matlist.xml", provider));
    // Clears the active currency, so setup no longer points at selection.CurrencyRates, which ends
    // with this test.
    setup->SetActiveCurrency(nullptr, 0, 0);
    EXPECT_NE(text.find("S-5"), std::string::npos) << text;
    EXPECT_NE(text.find("Z-31"), std::string::npos) << text;
    // The expected text differs from the stored article id VF-PP-07-1. The list therefore prints
    // something other than the raw id.
    EXPECT_NE(text.find("ПП07-1"), std::string::npos) << text;
}

// The template still loads, since loading only checks names. The unknown article NO-SUCH only
// shows up while the report runs, as an FtfError.
TEST_F(StandardReportsTest, AMissingArticleStopsTheInvoice) {
    auto line = std::make_unique<TftfMatListItem>();
    line->ArticleId = "NO-SUCH";
    line->MatQuantity = 1;
    order.Positions(0).Sash1->Materials.push_back(std::move(line));
    TDM_Report provider(dm, *setup, paths);
    provider.SetReportData(&order);
    std::string error;
    auto tpl = LoadReportTemplate(kTemplates + "invoice.xml", provider, error);
    ASSERT_TRUE(tpl) << error;
    EXPECT_THROW(RunReport(*tpl, provider, metrics), FtfError);
}

}  // namespace
}  // namespace ftf::test
