#pragma once
// One report run for a document, as the print dialog and the command line make it: the provider
// is given the document, the template is loaded against the provider's names (a template that
// does not load is not run), the report is laid out, and the provider is released on every way
// out. The pages own what they show, so they outlive the run and the document.

#include <string>

#include "model/Canvas.h"
#include "reports/PreparedPage.h"

namespace ftf {

class TDM_Report;
class TftfOrder;
class TftfOrderSelection;

/// Throws FtfError with the reader's message ("Шаблон отчёта «…», строка N: …") when the
/// template does not load, and the provider's or an expression's error when the run fails.
TPreparedReport RunReportFor(TDM_Report& provider, TftfOrder& order, const std::string& templateFile,
                             const ITextMetrics& metrics);
TPreparedReport RunReportFor(TDM_Report& provider, TftfOrderSelection& selection, const std::string& templateFile,
                             const ITextMetrics& metrics);

}  // namespace ftf
