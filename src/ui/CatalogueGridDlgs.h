#pragma once
// The catalogue grid dialogs of "&Установки": the price groups and (in developer mode) the
// catalogue browser. Each shows its model's dataset in a grid with a record navigator; the grid's
// keys go to the grid commands with the model's callbacks. OK posts a pending edit, Cancel drops it.

#include <QDialog>
#include <memory>

#include "app/CatalogueGrids.h"

class QAbstractButton;
class QToolBar;

namespace ftf::ui {

class TableGridModel;
class TableGridView;

class TPriceGroupDlg final : public QDialog {
    Q_OBJECT
public:
    TPriceGroupDlg(TDM& dm, QWidget* parent = nullptr);
    ~TPriceGroupDlg() override;

    PriceGroupModel& Model() { return model_; }
    TableGridView* Grid() const { return grid_; }
    TableGridModel* GridModel() const { return gridModel_.get(); }

    void accept() override;
    void reject() override;

private:
    PriceGroupModel model_;
    std::unique_ptr<TableGridModel> gridModel_;
    TableGridView* grid_ = nullptr;
};

class TCatalogDlg final : public QDialog {
    Q_OBJECT
public:
    TCatalogDlg(TDM& dm, QWidget* parent = nullptr);
    ~TCatalogDlg() override;

    CatalogBrowserModel& Model() { return model_; }
    TableGridView* Grid() const { return grid_; }
    TableGridModel* GridModel() const { return gridModel_.get(); }
    QAbstractButton* PrintButton() const { return print_; }

    void accept() override;
    void reject() override;

private:
    CatalogBrowserModel model_;
    std::unique_ptr<TableGridModel> gridModel_;
    TableGridView* grid_ = nullptr;
    QAbstractButton* print_ = nullptr;
};

void RunPriceGroupDialog(QWidget* parent, TDM& dm);
/// Sized to the main window's client area (`area`, in screen coordinates) as the model places it.
void RunCatalogDialog(QWidget* parent, TDM& dm, const QRect& area);

}  // namespace ftf::ui
