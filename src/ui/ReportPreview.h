#pragma once
// The preview of a run report: its pages one at a time, zoom, page navigation, printing and
// saving as PDF. The window holds the prepared pages themselves, so it needs nothing of the
// document once the report was run. Other save formats than PDF are not offered.

#include <QDialog>

#include "reports/PreparedPage.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace ftf::ui {

class TReportPreview final : public QDialog {
    Q_OBJECT
public:
    /// `copies` is what printing from the preview proposes.
    explicit TReportPreview(TPreparedReport report, int copies = 1, QWidget* parent = nullptr);

    int PageIndex() const { return page_; }
    int PageCount() const { return static_cast<int>(report_.Pages.size()); }
    /// Shows page `index` (0-based), kept within the report.
    void ShowPage(int index);
    /// Zoom in per cent of the page's real size on a 96 dpi screen.
    double Zoom() const { return zoom_; }
    void SetZoom(double percent);
    /// Writes the pages as PDF; throws FtfError as WriteReportPdf does.
    void SaveAsPdf(const std::string& path) const;

private:
    void Render();
    void AskSavePdf();
    void Print();

    TPreparedReport report_;
    int copies_;
    int page_ = 0;
    double zoom_ = 100;
    QScrollArea* scroll_ = nullptr;
    QLabel* view_ = nullptr;
    QLabel* pageLabel_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QToolButton* first_ = nullptr;
    QToolButton* prev_ = nullptr;
    QToolButton* next_ = nullptr;
    QToolButton* last_ = nullptr;
};

}  // namespace ftf::ui
