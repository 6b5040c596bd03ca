#pragma once
// The selection window: a child of the main window's document area that shows one selection
// through its controller (SelectionController) and forwards every user action to it. The list
// of entries with their ticks, the menu "&Выборка" with its shortcuts, sorting by column titles,
// moving an entry by dragging its row, and the save question on closing.
//
// Requests the controller posts (the requisites dialog 1424, adding the register's marked orders
// 1431) are left for the main window, which runs them from the event loop once the command that
// posted them has returned (HandlePendingRequests).

#include <memory>
#include <string>

#include "app/SelectionController.h"
#include "ui/DocumentWindow.h"

class QMenu;
class QTableView;

namespace ftf {
class TDM;
}

namespace ftf::ui {

class SelectionFormView;

class TOrderSelectionForm final : public DocumentWindow {
    Q_OBJECT
public:
    /// A window of a new selection ("NewSel.ffs370"). `dm` must outlive the window. The main
    /// window posts its "Реквизиты" right after, so that a new selection starts with its dialog.
    TOrderSelectionForm(TDM& dm, SelectionFolders folders, QWidget* parent = nullptr);
    ~TOrderSelectionForm() override;

    /// A new window holding the selection file, or nullptr when the file could not be read in
    /// full (the load has said why).
    static std::unique_ptr<TOrderSelectionForm> OpenFile(TDM& dm, SelectionFolders folders, const std::string& file,
                                                         QWidget* parent = nullptr);

    // --- DocumentWindow ----------------------------------------------------------------------
    ChildKind Kind() const override { return ChildKind::Selection; }
    std::string DocumentFile() const override;
    bool IsNewDocument() const override;
    bool IsSavedDocument() const override;
    bool SaveDocument() override;
    bool SaveDocumentAs() override;
    void Activated() override;
    bool CommandEnabled(ChildCommand command) const override;
    void RunCommand(ChildCommand command) override;
    std::array<std::string, 4> StatusPanels() const override;
    bool HasPendingRequests() const override;
    void HandlePendingRequests() override;
    QMenu* ChildMenu() const override;
    void SetSourceOrders(std::vector<MarkedOrder> orders) override;
    void SetFileHeldElsewhere(std::function<bool(const std::string& file)> check) override;

    /// The closing question ("Сохранить выборку?"): true when the window may close.
    bool CanClose();

    SelectionController& Controller();
    QTableView* List() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SelectionFormView;
    std::unique_ptr<SelectionFormView> view_;
};

}  // namespace ftf::ui
