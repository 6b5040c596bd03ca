#pragma once
// A child window of the main window's document area: an order window, a selection window or the
// register window. The main window dispatches its file commands and its tool-bar commands to the
// current child through this interface; the window itself forwards them to its controller.

#include <QWidget>
#include <array>
#include <string>

namespace ftf::ui {

enum class ChildKind { Order, Selection, Register };

/// The tool-bar commands the main window hands to its current child.
enum class ChildCommand {
    Requisites,     ///< "Реквизиты"
    Add,            ///< "Добавить"
    Edit,           ///< "Изменить"
    Remove,         ///< "Удалить" of the order tool bar
    Print,          ///< "Печать"
    RegisterFiles,  ///< "Регистрация"
    OpenCurrent,    ///< "Открыть" of the register tool bar
    DeleteRecord,   ///< "Удалить" of the register tool bar
    Archive,        ///< "В архив"
};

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
    /// The window became the current child: its currency context and commands take effect.
    virtual void Activated() {}
    virtual bool CommandEnabled(ChildCommand) const { return false; }
    virtual void RunCommand(ChildCommand) {}
    /// The texts of the main window's four status panels while this window is current.
    virtual std::array<std::string, 4> StatusPanels() const { return {}; }

signals:
    /// The window's commands, saved state or status panels changed: the main window re-reads them.
    void StateChanged();
};

}  // namespace ftf::ui
