#pragma once
// Prepared report pages on paper, in PDF and on screen: everything paints through a QPainter.

#include <string>

#include "model/Canvas.h"
#include "reports/PreparedPage.h"

class QPainter;
class QPrinter;

namespace ftf {

/// The text metrics report layout uses: Qt's fonts at 254 dots per inch, so one unit is a tenth
/// of a millimetre, the page unit. Creates the Qt application object if there is none.
const ITextMetrics& ReportTextMetrics();

/// Paints the page on an active painter, `scale` device pixels to a page unit (a tenth of a
/// millimetre), from the painter's current origin. Fonts follow the device's resolution, so the
/// same page paints alike on a printer, in PDF and on screen at any zoom.
void PaintReportPage(QPainter& painter, const TPreparedPage& page, double scale);

/// Writes the pages as one PDF document (fonts embedded, text searchable) through the safe
/// write. Throws FtfError when there is nothing to write or the file cannot be written.
void WriteReportPdf(const TPreparedReport& report, const std::string& path);

/// Prints the pages on `printer`, `copies` copies uncollated (each page `copies` times before the
/// next). A printer that writes a PDF file gets the repeated pages in the file; a real printer is
/// given the copy count. Throws FtfError when the printer cannot be started.
void PrintReport(const TPreparedReport& report, QPrinter& printer, int copies);

}  // namespace ftf
