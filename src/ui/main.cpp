// fentorn: the desktop program. Start-up, the event loop and the shutdown; the windows live in
// src/ui, the sequence itself in app/Startup.

#include <QApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/DataModules.h"
#include "app/Startup.h"
#include "common/NumberFormat.h"
#include "common/Prompter.h"
#include "settings/AppPaths.h"
#include "settings/Configuration.h"
#include "settings/RegistryStore.h"
#include "ui/MainForm.h"
#include "ui/GuardedSlot.h"
#include "ui/OrderForm.h"
#include "ui/OrderListForm.h"
#include "ui/QtPrompter.h"
#include "ui/SelectionForm.h"
#include "ui/SingleInstance.h"
#include "ui/SetFurnDlg.h"
#include "ui/StartupForms.h"

namespace {

// A session that ends (SIGTERM) or Ctrl+C in a terminal closes the main window as the user would,
// so that the settings are saved and the private directory is recorded. The handler only writes
// a byte; the event loop does the rest.
int g_signalPipe[2] = {-1, -1};

void OnTerminate(int) {
    char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

void CloseOnTerminate(QApplication& app, QWidget* mainWindow) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app, mainWindow] {
        char byte;
        [[maybe_unused]] ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        // A child window that refuses to close does not keep a terminating session alive.
        if (!mainWindow->close()) app.quit();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// The register window over the run's data module; its orders open in order windows of the main window.
void InstallRegisterWindow(ftf::ui::TMainForm& mainForm) {
    mainForm.SetChildFactory(ftf::ChildKind::Register, [&mainForm](const std::string&) -> std::unique_ptr<ftf::ui::DocumentWindow> {
        const ftf::AppPathsRecord& p = ftf::AppPaths();
        return std::make_unique<ftf::ui::TOrderListForm>(
            ftf::CatalogueModule(), ftf::RegisterFolders{p.OrdersDir, p.RecycledDir, p.ArchiveDir},
            [&mainForm](const std::string& file) {
                mainForm.Controller().OpenFile(ftf::ChildKind::Order, file, true);
                mainForm.UpdateMenuItems();
            });
    });
}

// Selection windows over the shared catalogue, new or over a selection file.
void InstallSelectionWindows(ftf::ui::TMainForm& mainForm) {
    mainForm.SetChildFactory(ftf::ChildKind::Selection, [](const std::string& file) -> std::unique_ptr<ftf::ui::DocumentWindow> {
        if (file.empty())
            return std::make_unique<ftf::ui::TOrderSelectionForm>(ftf::CatalogueModule(), ftf::SelectionFoldersOfRun());
        return ftf::ui::TOrderSelectionForm::OpenFile(ftf::CatalogueModule(), ftf::SelectionFoldersOfRun(), file);
    });
}

// The files named on the command line open once the start requests have run; files a later start
// hands over open at once, and the main window comes to the front.
void OpenFilesOfTheDesktop(ftf::ui::TMainForm& mainForm, ftf::ui::InstanceServer& server,
                           std::vector<std::string> files) {
    auto open = [&mainForm](const std::vector<std::string>& list) {
        mainForm.Controller().OpenArguments(list);
        mainForm.UpdateMenuItems();
    };
    if (server.Listen())
        QObject::connect(&server, &ftf::ui::InstanceServer::FilesReceived, &mainForm, [&mainForm, open](const std::vector<std::string>& list) {
            ftf::ui::Guarded([&] { open(list); });
            if (mainForm.isMinimized()) mainForm.showNormal();
            mainForm.raise();
            mainForm.activateWindow();
        });
    if (!files.empty())
        mainForm.Requests().Post(&mainForm, [open, files = std::move(files)] { open(files); });
}

}  // namespace

int main(int argc, char** argv) {
    // Past a file-size limit a write then fails with EFBIG, which the safe write reports and
    // cleans up after, instead of the signal ending the program silently.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    // Before the settings load: the settings file is written with these formats.
    ftf::SetProgramFormats();

    ftf::ui::QtPrompter prompter;
    ftf::ScopedPrompter installed(prompter);

    ftf::RegistryStore* registry = nullptr;
    try {
        registry = &ftf::CurrentRegistry();
    } catch (const std::exception& e) {
        // A per-user store that cannot be read is left alone (never overwritten); nothing can be
        // chosen without it.
        ftf::ShowError(e.what());
        return 1;
    }

    std::vector<std::string> args(argv, argv + argc);
    // A double click in the file manager while the program runs: the running one opens the file.
    const std::vector<std::string> files = ftf::DocumentArguments(args);
    if (!files.empty() && ftf::ui::HandToRunningInstance(files)) return 0;
    ftf::ui::ConfigDialogRunner dialog;
    std::unique_ptr<ftf::StartupSequence> sequence;
    ftf::ui::DesktopShell shell([&sequence] { return sequence ? sequence->Settings() : nullptr; });
    ftf::RunDataModules modules;
    ftf::StartupHooks hooks;
    modules.FillHooks(hooks);
    sequence = std::make_unique<ftf::StartupSequence>(shell, dialog, *registry, &ftf::NewSetupSession,
                                                      std::move(hooks));

    sequence->Initialise(args);
    int status = 0;
    if (sequence->Start() && shell.HasMainWindow()) {
        ftf::ui::TMainForm* mainForm = shell.MainForm();
        // Order windows open the fittings set dialog over the shared catalogue, on top of the
        // window that is active when the command runs.
        ftf::ui::FurnSetDialogFn furnSet = [](ftf::TftfConstruction& position) {
            return ftf::ui::RunSetFurnDialog(QApplication::activeWindow(), ftf::CatalogueModule(), position);
        };
        mainForm->SetChildFactory(ftf::ChildKind::Order, [furnSet](const std::string& file) -> std::unique_ptr<ftf::ui::DocumentWindow> {
            if (file.empty()) return std::make_unique<ftf::ui::TOrderForm>(ftf::CatalogueModule(), furnSet);
            return ftf::ui::TOrderForm::OpenFile(ftf::CatalogueModule(), furnSet, file);
        });
        InstallRegisterWindow(*mainForm);
        InstallSelectionWindows(*mainForm);
        mainForm->show();
        CloseOnTerminate(app, mainForm);
        // The first requests are handled once the event loop runs, in the order they were queued.
        mainForm->DrainRequests(sequence->Requests());
        ftf::ui::InstanceServer server;
        OpenFilesOfTheDesktop(*mainForm, server, files);
        status = app.exec();
    }
    sequence->Shutdown();
    return status;
}
