#pragma once
// A child window of the main window's document area: an order window, a selection window or the
// register window. The main window dispatches its file commands and its tool-bar commands to the
// current child through this interface; the window itself forwards them to its controller.

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/MainController.h"

class QMenu;

namespace ftf::ui {

// The kinds and the tool-bar commands belong to the main window's controller, which decides
// what the bands offer.
using ftf::ChildCommand;
using ftf::ChildKind;

class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    ~DocumentWindow() override = default;

    virtual ChildKind Kind() const = 0;
    /// The file the window holds ("" when none, and for the register); the main window compares
    /// it canonically so that one file is never open in two windows.
    virtual std::string DocumentFile() const { return {}; }
    /// A document never saved under a name: "Сохранить" goes through save-as.
    virtual bool IsNewDocument() const { return false; }
    /// No unsaved change.
    virtual bool IsSavedDocument() const { return true; }
    /// "Сохранить": save-as for a new document, else the plain save. True when written.
    virtual bool SaveDocument() { return true; }
    /// "&Сохранить как...". False when cancelled or failed.
    virtual bool SaveDocumentAs() { return true; }
    /// How the window asks whether another window holds a file it is about to save under.
    virtual void SetFileHeldElsewhere(std::function<bool(const std::string& file)>) {}
    /// The window became the current child: its currency context and commands take effect.
    virtual void Activated() {}
    virtual bool CommandEnabled(ChildCommand) const { return false; }
    virtual void RunCommand(ChildCommand) {}
    /// The texts of the main window's four status panels while this window is current.
    virtual std::array<std::string, 4> StatusPanels() const { return {}; }
    /// Requests the window's controller posted to itself (its properties dialog, a
    /// recalculation). The main window runs them from the event loop once the command that
    /// posted them has returned, so that one dialog never opens inside another.
    virtual bool HasPendingRequests() const { return false; }
    virtual void HandlePendingRequests() {}
    /// The window's own menu ("&Заказ"), shown in the main window's menu bar after "&Файл" while
    /// the window is current; owned by the window. Null when it has none.
    virtual QMenu* ChildMenu() const { return nullptr; }
    /// The register window's marked records; 0 for the documents.
    virtual int MarkedCount() const { return 0; }
    /// The register window's marked records in marking order, their marks released.
    virtual std::vector<MarkedOrder> TakeMarkedOrders() { return {}; }
    /// A selection window made from the register: the orders it adds after its requisites.
    virtual void SetSourceOrders(std::vector<MarkedOrder>) {}

protected:
    /// Stores the window's state (normal, minimised, maximised) in the settings for the next
    /// document window, while the window is shown in the document area.
    void resizeEvent(QResizeEvent* event) override;

signals:
    /// The window's commands, saved state or status panels changed: the main window re-reads them.
    void StateChanged();
};

}  // namespace ftf::ui
