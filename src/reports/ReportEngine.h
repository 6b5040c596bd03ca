#pragma once
// Runs a loaded template over a provider and lays the bands out into prepared pages.
//
// Text is measured through the given metrics, whose unit must be the page unit (a tenth of a
// millimetre: Qt's metrics at 254 dots per inch), so the same pages come out for the preview,
// the printer and PDF.
//
// The body (title, bands, data bands, summary) is laid out first; page headers and footers are
// laid out last, when the page count is known, with the provider as the body left it. A band
// that does not fit on the rest of a page moves to the next one; a band taller than a whole page
// is placed at the top of its own page and cut at the bottom margin.

#include <vector>

#include "model/Canvas.h"
#include "reports/PreparedPage.h"
#include "reports/ReportData.h"
#include "reports/ReportTemplate.h"

namespace ftf {

/// Lays the template out. Throws FtfError when an expression or the provider fails (a material
/// list that cannot be built): nothing is then printed.
TPreparedReport RunReport(const TRptTemplate& tpl, TReportData& data, const ITextMetrics& metrics);

/// Breaks a text into lines no wider than `width`: at line ends ("\n", "\r\n") always, and, when
/// `wrap`, between words; a word wider than the line is broken between characters.
std::vector<std::string> BreakTextLines(const ITextMetrics& metrics, const TFontSpec& font, const std::string& text,
                                        std::int32_t width, bool wrap);

}  // namespace ftf
