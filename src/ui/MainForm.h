#pragma once
// The main window: a multiple-document frame with the menus, the three tool-bar bands, the four
// status panels and the document area. Its MainController decides what is enabled and visible
// and runs the file commands; this class only builds the widgets, applies the controller's state
// and hands the controller what it asks of the children (DocumentWindow).
//
// The current child is QMdiArea::currentSubWindow(), never the active one: while a modal dialog
// or another program has the focus there is no active sub-window, and the bands and the
// settings' currency context must not flip then.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "app/MainController.h"
#include "app/Startup.h"
#include "ui/DocumentWindow.h"
#include "ui/PostedRequests.h"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace ftf {
class RecentFiles;
}

namespace ftf::ui {

class TSplashForm;

class TMainForm final : public QMainWindow, private MainWindowHost {
    Q_OBJECT
public:
    /// `settings` receives the window state when the window closes; not owned, may be null.
    explicit TMainForm(SettingsSession* settings);
    ~TMainForm() override;

    /// Makes a window of one kind: over the file, or a new document for "". Null when the file
    /// did not load (the window has said why).
    using ChildFactory = std::function<std::unique_ptr<DocumentWindow>(const std::string& file)>;
    /// The composition root gives a factory for each kind of window the program has; the
    /// commands of a kind without one stay disabled.
    void SetChildFactory(ChildKind kind, ChildFactory factory);
    /// "Печать" stays disabled until the reports are part of the program.
    void SetReportsAvailable(bool on);

    QMdiArea* MdiArea() const { return mdiArea_; }
    MainController& Controller() { return controller_; }
    PostedRequests& Requests() { return requests_; }
    /// Adds a window as a child (shown and made current); its id for the controller.
    int AddChild(std::unique_ptr<DocumentWindow> window);
    /// The current child's window; null when there is none.
    DocumentWindow* CurrentChild() const;

    /// Window state as the settings keep it (0 normal, 1 minimised, 2 maximised).
    void ApplyWindowState(int state);
    int StoredWindowState() const;

    /// Posts the start requests, to be handled one after another once the event loop runs.
    void DrainRequests(StartupRequestQueue& queue);

    /// Applies the controller's state: enabled actions, visible bands, status panels.
    void UpdateMenuItems();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // MainWindowHost
    std::vector<ChildInfo> Children() const override;
    std::optional<int> Current() const override;
    bool CanCreate(ChildKind kind) const override;
    std::optional<int> Create(ChildKind kind, const std::string& file) override;
    void Activate(int id) override;
    void SetChildWindowState(int id, int state) override;
    bool Save(int id) override;
    bool SaveAs(int id) override;
    bool Close(int id) override;
    void Run(int id, ChildCommand command) override;
    void Post(int id, ChildCommand command) override;
    void PostMain(MainRequest request) override;
    void RunCurrencyRates() override;
    std::vector<MarkedOrder> TakeMarkedOrders(int id) override;
    void SetSourceOrders(int id, std::vector<MarkedOrder> orders) override;

    void BuildMenus();
    void AddCatalogueGridItems(QMenu* setup);
    /// The recent-files submenu of "&Файл", filled each time it opens.
    void AddRecentFilesMenu(QMenu* file, QAction* before);
    /// A document opened or saved under a name goes to the front of the recent files.
    void RememberFile(const DocumentWindow* window);
    /// "Реквизиты фирмы...", "&Настройка параметров..." and "&О программе...".
    void AddSettingsItems(QMenu* setup, QMenu* help);
    void BuildToolBars();
    void BuildStatusBar();
    QAction* NewAction(const char* name, const QString& text, std::function<void()> run);
    QAction* CommandAction(const char* name, const QString& text, ChildCommand command);
    void HandleStartupRequest(StartupRequest request);
    void OnCurrentChanged();
    void AfterChildCommand(DocumentWindow* window);
    /// The window is a child that has not closed.
    bool IsChild(const DocumentWindow* window) const;
    void FillWindowList();
    void ArrangeIcons();
    QMdiSubWindow* SubWindow(int id) const;
    DocumentWindow* Window(int id) const;
    static int IdOf(const QMdiSubWindow* sub);
    void ShowPanel0();
    void ShowChildMenu(QMenu* menu);

    SettingsSession* settings_;
    MainController controller_;
    PostedRequests requests_;
    QMdiArea* mdiArea_;
    std::map<ChildKind, ChildFactory> factories_;
    int nextId_ = 1;
    QPointer<QMdiSubWindow> lastCurrent_;

    std::map<std::string, QAction*> actions_;
    std::map<ChildCommand, QAction*> commandActions_;
    QMenu* windowMenu_ = nullptr;
    QMenu* setupMenu_ = nullptr;
    QPointer<QMenu> childMenu_;  // the current child's menu, shown in the menu bar
    QToolBar* bands_[3] = {};
    std::array<QLabel*, 4> panels_{};
    QString hint_;
    QString childPanel0_;
    QString currencyCaption_;
    std::unique_ptr<RecentFiles> recent_;
};

/// The desktop's windows of the start, as StartupSequence drives them.
class DesktopShell final : public StartupShell {
public:
    explicit DesktopShell(std::function<SettingsSession*()> settings);
    ~DesktopShell() override;

    void ShowSplash() override;
    void SetProgress(int percent) override;
    void SetLoadLabel(const std::string& text) override;
    void HideSplash() override;
    void SetApplicationTitle(const std::string& title) override;
    void CreateMainWindow() override;
    void RestoreMainWindowState(int state) override;
    bool HasMainWindow() const override { return mainForm_ != nullptr; }

    TMainForm* MainForm() const { return mainForm_.get(); }

private:
    std::function<SettingsSession*()> settings_;
    std::unique_ptr<TSplashForm> splash_;
    std::unique_ptr<TMainForm> mainForm_;
};

}  // namespace ftf::ui
