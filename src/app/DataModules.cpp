/*
 * Creates the catalogue data module during startup through hooks. It installs catalogue-backed
 * model services and a fittings engine as the current ones and remembers the ones they replaced.
 * The g_catalogue pointer gives CatalogueModule access to the module. Impl's destructor restores
 * the previous services and engine and clears the pointer, so RunDataModules must outlive every
 * use of them.
 */
#include "app/DataModules.h"

#include "app/Startup.h"
#include "calc/FurnCalc.h"
#include "catalogue/Tdm.h"
#include "common/Error.h"
#include "model/CatalogueServices.h"
#include "model/ModelServices.h"
#include "settings/AppPaths.h"

namespace ftf {

namespace {
TDM* g_catalogue = nullptr;
}  // namespace

TDM& CatalogueModule() {
    // Calling this before createCatalogueModule has run throws instead of dereferencing null.
    if (!g_catalogue) throw FtfError("Модуль данных каталога не создан");
    return *g_catalogue;
}

bool HasCatalogueModule() { return g_catalogue != nullptr; }

struct RunDataModules::Impl {
    std::unique_ptr<TDM> catalogue;
    std::unique_ptr<TCatalogueModelServices> services;
    IModelCatalogue* previousServices = nullptr;
    // The fittings calculation the positions' sets run.
    std::unique_ptr<TFurnEngine> engine;
    IFurnEngine* previousEngine = nullptr;

    // Restoring runs in the destructor body, before the members are destroyed, so no installed
    // pointer outlives its object. Each one is restored only if it was installed.
    ~Impl() {
        if (engine) SetFurnEngine(previousEngine);
        if (services) SetModelCatalogue(previousServices);
        g_catalogue = nullptr;
    }
};

RunDataModules::RunDataModules() : impl_(std::make_unique<Impl>()) {}
RunDataModules::~RunDataModules() = default;

void RunDataModules::FillHooks(StartupHooks& hooks) {
    Impl* impl = impl_.get();
    hooks.createCatalogueModule = [impl] {
        // The catalogue is created first because the services and the engine are built on it.
        impl->catalogue = std::make_unique<TDM>();
        g_catalogue = impl->catalogue.get();
        impl->services = std::make_unique<TCatalogueModelServices>(*impl->catalogue);
        impl->previousServices = SetModelCatalogue(impl->services.get());
        impl->engine = std::make_unique<TFurnEngine>(*impl->catalogue);
        impl->previousEngine = SetFurnEngine(impl->engine.get());
    };
    hooks.configureDatabases = [impl] {
        // This hook and the next do nothing when the module was never created.
        if (impl->catalogue) ConfigureDatabases(*impl->catalogue, AppPaths());
    };
    hooks.openCatalogueTables = [impl] {
        if (impl->catalogue) impl->catalogue->OpenCatalog();
    };
}

}  // namespace ftf
