/*
 * Hands files from a later start to the running program over a per-user QLocalSocket. The later
 * start connects, writes one line per file and disconnects. The running program's InstanceServer
 * gathers each connection's bytes until that connection closes, then emits the non-empty lines as
 * one FilesReceived. Listen has to run before any connection can arrive, and it first probes the
 * socket so that a live program keeps it.
 */
#include "ui/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace ftf::ui {

QString InstanceSocketName() {
    // The runtime folder is used only when the variable is set and names a folder that exists;
    // otherwise the name falls back to /tmp with the numeric user id, e.g. uid 1000 gives
    // /tmp/fentorn-1000.socket.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists())
        return QString::fromLocal8Bit(runtime) + QStringLiteral("/fentorn.socket");
    return QStringLiteral("/tmp/fentorn-%1.socket").arg(::getuid());
}

bool HandToRunningInstance(const std::vector<std::string>& files, const QString& socket, int timeoutMs) {
    QLocalSocket s;
    s.connectToServer(socket);
    if (!s.waitForConnected(timeoutMs)) return false;
    QByteArray message;
    for (const std::string& f : files) {
        std::error_code ec;
        // A path that cannot be made absolute is sent as given; otherwise it is normalised, so
        // "./a/../x" named from /home/u is sent as /home/u/x.
        const std::filesystem::path p = std::filesystem::absolute(f, ec);
        message += QByteArray::fromStdString(ec ? f : p.lexically_normal().string());
        message += '\n';
    }
    s.write(message);
    if (!s.waitForBytesWritten(timeoutMs)) return false;
    s.disconnectFromServer();
    // Waits only while the connection is still closing, so the server sees the disconnect that
    // ends the message; a wait that runs out still returns true.
    if (s.state() != QLocalSocket::UnconnectedState) s.waitForDisconnected(timeoutMs);
    return true;
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            // Each connection gets its own buffer, shared by its two handlers, because the message
            // may come in several reads.
            auto buffer = std::make_shared<QByteArray>();
            connect(s, &QLocalSocket::readyRead, s, [s, buffer] { *buffer += s->readAll(); });
            connect(s, &QLocalSocket::disconnected, this, [this, s, buffer] {
                *buffer += s->readAll();
                std::vector<std::string> files;
                for (const QByteArray& line : buffer->split('\n'))
                    if (!line.isEmpty()) files.push_back(line.toStdString());
                s->deleteLater();
                if (!files.empty()) emit FilesReceived(files);
            });
        }
    });
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::Listen(const QString& socket) {
    {
        // Someone answering there is a running program: it keeps the socket.
        QLocalSocket probe;
        probe.connectToServer(socket);
        // Waits at most 200 ms for an answer; a socket file that nobody serves gives none, so it
        // is removed and listened on anew.
        if (probe.waitForConnected(200)) {
            probe.disconnectFromServer();
            return false;
        }
    }
    QLocalServer::removeServer(socket);
    return server_->listen(socket);
}

}  // namespace ftf::ui
