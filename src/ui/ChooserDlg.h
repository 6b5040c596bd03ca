#pragma once
// The plain list chooser: a caption, an explanatory text above a read-only grid, OK and Cancel.
// The calculation opens it when several articles fit and the user must pick one. Enter or a double
// click confirms; F3 switches the grid between whole-row and cell selection.

#include <QDialog>

#include "common/Prompter.h"

class QLabel;
class QTableWidget;

namespace ftf::ui {

class TChooserDlg final : public QDialog {
public:
    TChooserDlg(const ChoiceRequest& request, QWidget* parent);

    QTableWidget* Grid() const { return grid_; }
    QLabel* Explanation() const { return text_; }
    /// The row the cursor rests on (the initial row while none is current).
    int Row() const;

private:
    QTableWidget* grid_;
    QLabel* text_;
    int initial_;
};

}  // namespace ftf::ui
