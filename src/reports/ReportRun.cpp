/*
 * Runs one report for an order or a selection: the provider is given the document, the template is
 * loaded against the provider's names, and the report is laid out. A guard releases the provider
 * on every way out, including a template that does not load and an error thrown while laying out.
 */
#include "reports/ReportRun.h"

#include "common/Error.h"
#include "reports/ReportEngine.h"
#include "reports/ReportProvider.h"
#include "reports/ReportTemplate.h"

namespace ftf {

namespace {

class ReleaseGuard {
public:
    explicit ReleaseGuard(TDM_Report& p) : p_(p) {}
    // Frees the material list and loaded orders even when loading or laying out throws.
    ~ReleaseGuard() { p_.ReleaseReportData(); }
    ReleaseGuard(const ReleaseGuard&) = delete;
    ReleaseGuard& operator=(const ReleaseGuard&) = delete;

private:
    TDM_Report& p_;
};

TPreparedReport Run(TDM_Report& provider, const std::string& templateFile, const ITextMetrics& metrics) {
    // Built before anything in Run can throw, so the release is never skipped.
    ReleaseGuard release(provider);
    std::string error;
    const auto tpl = LoadReportTemplate(templateFile, provider, error);
    // The provider is still released here, by the guard's destructor.
    if (!tpl) throw FtfError(error);
    return RunReport(*tpl, provider, metrics);
}

}  // namespace

TPreparedReport RunReportFor(TDM_Report& provider, TftfOrder& order, const std::string& templateFile,
                             const ITextMetrics& metrics) {
    // The document is set before Run so that the guard releases it.
    provider.SetReportData(&order);
    return Run(provider, templateFile, metrics);
}

TPreparedReport RunReportFor(TDM_Report& provider, TftfOrderSelection& selection, const std::string& templateFile,
                             const ITextMetrics& metrics) {
    provider.SetReportData(&selection);
    return Run(provider, templateFile, metrics);
}

}  // namespace ftf
