#pragma once
// One program per user for the file manager's double clicks: a start with files first offers
// them to a running program through a per-user local socket and ends when one took them; the
// program that runs listens on that socket and opens what it receives.
//
// The socket lives in the user's runtime folder ($XDG_RUNTIME_DIR, private to the user), else in
// /tmp under a name carrying the user id. The message is the files' absolute paths in UTF-8, one
// a line; the sender closes the connection when it has written them.

#include <QObject>
#include <QString>
#include <string>
#include <vector>

class QLocalServer;

namespace ftf::ui {

/// The socket's full path for this user.
QString InstanceSocketName();

/// Hands `files` (made absolute against the current folder) to the program listening on
/// `socket`. True when one was there and took them; false when none answers within the time.
bool HandToRunningInstance(const std::vector<std::string>& files, const QString& socket = InstanceSocketName(),
                           int timeoutMs = 2000);

class InstanceServer final : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    /// Starts listening; a socket file left by a program that ended without removing it is
    /// replaced. False (nothing heard then) when another program answers there or listening fails.
    bool Listen(const QString& socket = InstanceSocketName());

signals:
    /// Files a later start handed over, in the order it named them.
    void FilesReceived(const std::vector<std::string>& files);

private:
    QLocalServer* server_;
};

}  // namespace ftf::ui
