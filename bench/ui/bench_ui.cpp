// Benchmarks of the order window on Qt's offscreen platform, over the demo catalogue:
//   BM_OpenOrder500   an order of 500 two-sash positions with calculated fittings opened in a new
//                     window, activated, shown and painted once (goal: under 300 ms);
//   BM_SketchPaint    the sketch of one such position painted into a 400 × 300 area with its
//                     dimension rows, as the window's summary shows it (goal: under 5 ms);
//   BM_FurnSetChange  one change in the fittings set dialog on the large synthetic catalogue
//                     (FTF_BENCH_CATALOGUE, Paradox tables): the main complect, the handle or the
//                     system chosen anew, the working copy recalculated and its sketch repainted
//                     (goal: under 30 ms each).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <cstdlib>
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
#include "app/SetFurnModel.h"
#include "catalogue/StorageSchema.h"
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

// The large synthetic catalogue opened in a module of its own, with its own lookups and engine
// installed only while the dialog's benchmark runs.
struct LargeCatalogue {
    fs::path root = fs::temp_directory_path() / ("fentorn-bench-ui-large-" + std::to_string(::getpid()));
    TDM dm;
    std::unique_ptr<TCatalogueModelServices> services;
    std::unique_ptr<TFurnEngine> engine;

    explicit LargeCatalogue(const fs::path& paradox) {
        fs::create_directories(root);
        for (const auto& e : fs::directory_iterator(paradox))
            if (e.path().extension() != ".sqlite" && e.is_regular_file()) fs::copy_file(e.path(), root / e.path().filename());
        { SqliteStore imported(root.string(), DbAlias::Catalog); }
        dm.ConfigureDatabase(dm.DB_Catalog, root.string());
        dm.OpenCatalog();
        services = std::make_unique<TCatalogueModelServices>(dm);
        engine = std::make_unique<TFurnEngine>(dm);
    }
    ~LargeCatalogue() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// change: 0 the main complect, 1 the handle, 2 the system (and then its first main complect).
void BM_FurnSetChange(benchmark::State& state) {
    const char* dir = std::getenv("FTF_BENCH_CATALOGUE");
    if (!dir || !*dir) {
        state.SkipWithError("FTF_BENCH_CATALOGUE names no catalogue");
        return;
    }
    Environment& env = Env();
    static LargeCatalogue large{fs::path(dir)};
    ScopedModelCatalogue servicesScope(*large.services);
    ScopedFurnEngine engineScope(*large.engine);

    // The order's currency context, as the order window publishes it.
    TftfOrder order;
    order.CurrencyId = 1;
    order.FurnSys = "1000";
    LoadCurrencyRates(large.dm, &order.CurrencyRates);
    env.setup.SetActiveCurrency(&order.CurrencyRates, 1, 0);
    struct ContextGuard {
        TftfSetup& setup;
        ~ContextGuard() { setup.SetActiveCurrency(nullptr, 0, 0); }
    } contextGuard{env.setup};

    // The position of bench/storage/calc-position.json: one sash, system 1000, complect K000007.
    TftfConstruction position;
    TFigure f;
    f.B = 1000;
    f.H = 1400;
    f.Figure = 0;
    position.BuildContours(f, 201);
    TSashBuffer b1, b2;
    b1.Complect = "K000007";
    b1.Dornmass = 201;
    position.ApplySet("1000", "", "", 101, 0, 401, 100, 70, b1, b2);

    SetFurnModel model(large.dm, &position, &order, &env.setup);
    const int change = static_cast<int>(state.range(0));
    std::vector<TFurnChoice> choices;
    if (change == 2) choices = model.FurnSysList();
    else choices = model.ComplectList(change == 0 ? kPartMain : kPartHandle);
    if (choices.size() > 4) choices.resize(4);
    if (choices.size() < 2) {
        state.SkipWithError("the catalogue offers fewer than two choices");
        return;
    }
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& code = choices[i++ % choices.size()].Code;
        if (change == 2) {
            model.SetFurnSys(code);
            const std::vector<TFurnChoice> mains = model.ComplectList(kPartMain);
            if (!mains.empty()) model.SetComplect(kPartMain, mains.front().Code);
        } else {
            model.SetComplect(change == 0 ? kPartMain : kPartHandle, code);
        }
        QPainter painter(&image);
        PaintSketch(painter, model.WorkingCopy(), image.width(), image.height(), {0, 1, 2});
    }
    state.counters["choices"] = static_cast<double>(choices.size());
}
BENCHMARK(BM_FurnSetChange)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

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
