#pragma once
// A real FTP server on loopback for the upload tests: loopback_ftp.py (pyftpdlib, run with
// /usr/bin/python3, which sees Debian's packages) serving `root` on a free port to the users
// "u", "norename" (whose renames are refused) and "stall" (whose uploads are never answered), beside a port that accepts connections and
// never greets. Every command a client sends is logged to `log` with the password masked.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace ftf::test {

class LoopbackFtp {
public:
    /// Starts the server; Port() is 0 when it could not be started.
    LoopbackFtp(const std::string& root, const std::string& password, const std::string& log) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string script = FTF_SOURCE_DIR "/tests/export/loopback_ftp.py";
        std::vector<std::string> args = {"/usr/bin/python3", script, root, password, log};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        FILE* f = ::fdopen(out[0], "r");
        if (rc != 0 || std::fscanf(f, "%d %d", &port_, &silentPort_) != 2) port_ = silentPort_ = 0;
        std::fclose(f);
        if (rc != 0) pid_ = 0;
    }
    ~LoopbackFtp() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    LoopbackFtp(const LoopbackFtp&) = delete;
    LoopbackFtp& operator=(const LoopbackFtp&) = delete;

    int Port() const { return port_; }
    int SilentPort() const { return silentPort_; }

private:
    pid_t pid_ = 0;
    int port_ = 0;
    int silentPort_ = 0;
};

}  // namespace ftf::test
