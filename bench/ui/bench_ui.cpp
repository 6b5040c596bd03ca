// Benchmarks of the order window on Qt's offscreen platform, over the demo catalogue:
//   BM_OpenOrder500   an order of 500 two-sash positions with calculated fittings opened in a new
//                     window, activated, shown and painted once (goal: under 300 ms);
//   BM_SketchPaint    the sketch of one such position painted into a 400 × 300 area with its
//                     dimension rows, as the window's summary shows it (goal: under 5 ms).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "calc/FurnCalc.h"
#include "catalogue/Lookups.h"
#include "catalogue/SqliteStore.h"
#include "catalogue/Tdm.h"
#include "common/NonInteractivePrompter.h"
#include "common/NumberFormat.h"
#include "documents/Order.h"
#include "model/CatalogueServices.h"
#include "model/Construction.h"
#include "model/FurnComp.h"
#include "model/ModelServices.h"
#include "render/SketchFile.h"
#include "settings/AppPaths.h"
#include "settings/Setup.h"
#include "ui/OrderForm.h"

namespace fs = std::filesystem;
using namespace ftf;

namespace {

// The demo catalogue in a folder of its own, the run's services, and the order file.
struct Environment {
    fs::path root = fs::temp_directory_path() / ("fentorn-bench-ui-" + std::to_string(::getpid()));
    TDM dm;
    std::unique_ptr<TCatalogueModelServices> services;
    std::unique_ptr<ScopedModelCatalogue> servicesScope;
    std::unique_ptr<TFurnEngine> engine;
    std::unique_ptr<ScopedFurnEngine> engineScope;
    TftfSetup setup;
    NonInteractivePrompter prompter{false};
    std::unique_ptr<ScopedPrompter> prompterScope;
    std::unique_ptr<TftfConstruction> position;
    std::string orderFile;

    Environment() {
        fs::create_directories(root / "catalog");
        fs::create_directories(root / "orders");
        fs::create_directories(root / "registry");
        {
            SqliteStore store((root / "catalog").string(), DbAlias::Catalog);
            store.LoadSqlFile(FTF_SOURCE_DIR "/data/demo/catalogue.sql");
        }
        dm.ConfigureDatabase(dm.DB_Catalog, (root / "catalog").string());
        dm.ConfigureDatabase(dm.DB_Registry, (root / "registry").string());
        dm.OpenCatalog();
        AppPaths().OrdersDir = (root / "orders").string();
        AppPaths().RegistryDir = (root / "registry").string();
        services = std::make_unique<TCatalogueModelServices>(dm);
        servicesScope = std::make_unique<ScopedModelCatalogue>(*services);
        engine = std::make_unique<TFurnEngine>(dm);
        engineScope = std::make_unique<ScopedFurnEngine>(*engine);
        prompterScope = std::make_unique<ScopedPrompter>(prompter);
        CurrentFormats() = ProgramFormats();
        setup.DefFurnSys = "1100";
        setup.CurCurrency = 1;
        SetCurrentSetup(&setup);

        TftfOrder order;
        order.OrderNo = "BENCH-500";
        order.CurrencyId = 1;
        order.FurnSys = "1100";
        LoadCurrencyRates(dm, &order.CurrencyRates);
        setup.SetActiveCurrency(&order.CurrencyRates, 1, 0);
        // The stulp window of the demo order 1002: two sashes, each with its calculated set.
        TftfConstruction& base = order.AddPosition();
        base.PosName = "Окно: Комплект штульповый";
        base.Quantity = 3;
        TFigure f;
        f.B = 1300;
        f.H = 1400;
        f.Figure = 2;
        f.X = 700;
        f.Y = 600;
        base.BuildContours(f, 201);
        TSashBuffer b1, b2;
        b1.Complect = "SH-GL-L";
        b2.Complect = "SH-PS-R";
        b1.Hinge = b2.Hinge = "HS-100";
        b1.Handle = "RK-STD";
        b1.Dornmass = b2.Dornmass = 201;
        b1.Properties = b2.Properties = {"0=1010", "0=1020", "0=1030", "1=1040", "2=1050"};
        base.ApplySet("1100", "SP58", "SILVER", 101, 301, 401, 0, 70, b1, b2);
        for (int i = 1; i < 500; ++i) order.AddPosition().CopyFrom(base);
        for (int i = 0; i < order.Count(); ++i) {
            char no[16];
            std::snprintf(no, sizeof no, "%.3d", i + 1);
            order.Positions(i).PosNo = no;
        }
        orderFile = (root / "orders" / "BENCH-500.ffo370").string();
        order.SaveToFile(orderFile);
        setup.SetActiveCurrency(nullptr, 0, 0);
        position = std::make_unique<TftfConstruction>();
        position->CopyFrom(base);
    }
    ~Environment() {
        SetCurrentSetup(nullptr);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Environment& Env() {
    static Environment env;
    return env;
}

void BM_OpenOrder500(benchmark::State& state) {
    Environment& env = Env();
    for (auto _ : state) {
        std::unique_ptr<ui::TOrderForm> window = ui::TOrderForm::OpenFile(env.dm, {}, env.orderFile);
        if (!window) {
            state.SkipWithError("the order did not open");
            break;
        }
        window->Activated();
        window->resize(1000, 600);
        window->show();
        window->repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window->Controller().Rows().size());
    }
    state.counters["positions"] = 500;
}
BENCHMARK(BM_OpenOrder500)->Unit(benchmark::kMillisecond);

void BM_SketchPaint(benchmark::State& state) {
    Environment& env = Env();
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        PaintSketch(painter, *env.position, image.width(), image.height(), {0, 1, 2});
    }
    // What was drawn: the fittings lines of both sashes (their opening marks and symbols).
    const TftfConstruction& p = *env.position;
    state.counters["items"] = static_cast<double>((p.Sash1->FurnComp ? p.Sash1->FurnComp->Items.size() : 0) +
                                                  (p.Sash2->FurnComp ? p.Sash2->FurnComp->Items.size() : 0));
}
BENCHMARK(BM_SketchPaint)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Env();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
