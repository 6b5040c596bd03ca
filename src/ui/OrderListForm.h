#pragma once
// The register window: a child of the main window's document area over the register's
// controller (RegisterController). The page "Реестр заказов" shows the register table in a grid
// (mark column, title clicks sort or mark, Enter or a double click opens the order, Ctrl+F finds
// by the selected column, Ctrl+Del deletes at once); the page "Реквизиты" shows the current
// record with its editable file reference and note. The window's menu "&Реестр заказов" and the
// main window's register tool bar (with the record navigator) run the controller's commands.
//
// Opening an order is a request (1433): the window leaves it to the main window, which runs it
// from the event loop once the command that posted it has returned.

#include <functional>
#include <memory>
#include <string>

#include "app/RegisterController.h"
#include "ui/DocumentWindow.h"

class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;

namespace ftf::ui {

class TableGridModel;
class TableGridView;

class TOrderListForm final : public DocumentWindow {
    Q_OBJECT
public:
    /// Opens an order file in a new order window (the main window's part of request 1433).
    using OpenOrderFn = std::function<void(const std::string& file)>;

    /// `dm` must outlive the window; the register table is opened now and closed with the window.
    TOrderListForm(TDM& dm, RegisterFolders folders, OpenOrderFn openOrder, QWidget* parent = nullptr);
    ~TOrderListForm() override;

    // --- DocumentWindow ----------------------------------------------------------------------
    ChildKind Kind() const override { return ChildKind::Register; }
    void Activated() override;
    bool CommandEnabled(ChildCommand command) const override;
    void RunCommand(ChildCommand command) override;
    std::array<std::string, 4> StatusPanels() const override;
    bool HasPendingRequests() const override;
    void HandlePendingRequests() override;
    QMenu* ChildMenu() const override { return menu_; }
    int MarkedCount() const override;
    std::vector<MarkedOrder> TakeMarkedOrders() override;

    RegisterController& Controller() { return controller_; }
    TableGridView* Grid() const { return grid_; }
    TableGridModel* GridModel() const { return model_.get(); }
    QTabWidget* Pages() const { return pages_; }
    QLineEdit* OrderFileEdit() const { return fileEdit_; }
    QPlainTextEdit* Memo() const { return memo_; }

    /// Runs a command of the window's menu (as a menu item does) and redraws.
    void Execute(RegisterCommand command);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenu();
    void Redraw();
    void ShowRecord();
    void WriteRecordText(const char* field, const std::string& text);
    bool GridKey(QKeyEvent* event);
    void TitleClicked(int column);
    std::string SelectedColumnField() const;

    RegisterController controller_;
    OpenOrderFn openOrder_;
    std::unique_ptr<TableGridModel> model_;
    QTabWidget* pages_ = nullptr;
    TableGridView* grid_ = nullptr;
    QLineEdit* fields_[5] = {};
    QLineEdit* fileEdit_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QMenu* menu_ = nullptr;
    QAction* sortItems_[4] = {};
    QAction* commandItems_[7] = {};
    bool showing_ = false;  // the record's texts are being put into the edits
};

}  // namespace ftf::ui
