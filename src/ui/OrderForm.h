#pragma once
// The order window: a child of the main window's document area that shows one order through
// its controller (OrderController) and forwards every user action to it. The position list, the
// summary and sketch of the selected position, the order menu with its shortcuts, undo and redo
// of the order's edits, and the save question on closing.
//
// Requests the controller posts (the properties dialog 1424, the recalculation 1429) are left
// for the main window, which runs them from the event loop once the command that posted them has
// returned (HandlePendingRequests); the window itself never runs one inside another command.

#include <functional>
#include <memory>
#include <string>

#include "app/OrderController.h"
#include "ui/DocumentWindow.h"

class QMenu;
class QTableView;
class QUndoStack;

namespace ftf {
class TDM;
class TftfConstruction;
}  // namespace ftf

namespace ftf::ui {

/// The fittings set dialog as the order window runs it on a position: true on OK (the sets are
/// calculated and priced), false on Cancel with the position as it was. While it is empty the
/// commands that need it ("Новая позиция...", "Изменить позицию ...") are disabled.
using FurnSetDialogFn = std::function<bool(TftfConstruction&)>;

class OrderFormView;
class TSketchView;

class TOrderForm final : public DocumentWindow {
    Q_OBJECT
public:
    /// A window of a new order made from the settings ("NewOrder.ffo370"). `dm` must outlive the
    /// window. The main window posts its "Реквизиты" right after, so that a new order starts
    /// with its properties dialog.
    TOrderForm(TDM& dm, FurnSetDialogFn furnSetDialog, QWidget* parent = nullptr);
    ~TOrderForm() override;

    /// A new window holding the order file, or nullptr when the file could not be read in full
    /// (the load has said why; no window is left behind).
    static std::unique_ptr<TOrderForm> OpenFile(TDM& dm, FurnSetDialogFn furnSetDialog, const std::string& file,
                                                QWidget* parent = nullptr);

    // --- DocumentWindow ----------------------------------------------------------------------
    ChildKind Kind() const override { return ChildKind::Order; }
    std::string DocumentFile() const override;
    bool IsNewDocument() const override;
    bool IsSavedDocument() const override;
    bool SaveDocument() override;
    bool SaveDocumentAs() override;
    void SetFileHeldElsewhere(std::function<bool(const std::string& file)> check) override;
    void Activated() override;
    bool CommandEnabled(ChildCommand command) const override;
    void RunCommand(ChildCommand command) override;
    std::array<std::string, 4> StatusPanels() const override;
    bool HasPendingRequests() const override;
    /// Runs the requests the controller has queued, each one undoable; those they post run too.
    /// Does nothing while another command of the window is running.
    void HandlePendingRequests() override;

    /// The closing question ("Сохранить заказ?"): true when the window may close.
    bool CanClose();

    /// The window's menu "&Заказ" (every order command with its shortcut), for the main window's
    /// menu bar while this window is current; the list's context menu as well. Owned by the window.
    QMenu* OrderMenu() const;
    QMenu* ChildMenu() const override { return OrderMenu(); }
    OrderController& Controller();
    const OrderController& Controller() const;
    QUndoStack* UndoStack() const;
    QTableView* PositionList() const;
    TSketchView* Sketch() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class OrderFormView;
    std::unique_ptr<OrderFormView> view_;
};

}  // namespace ftf::ui
