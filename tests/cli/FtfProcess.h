#pragma once
// Runs the built `ftf` program as a child process in a fresh temporary folder that serves as its
// working folder, home and XDG folders, and collects what it writes and its exit status.

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../common/TempDir.h"

namespace ftf::test {

struct RunResult {
    int status = -1;  // the exit status; -1 when the program did not end normally
    std::string out;
    std::string err;
};

class FtfProcess {
public:
    /// `s` as one word for /bin/sh, whatever characters it holds.
    static std::string Quote(const std::string& s) {
        std::string q = "'";
        for (char c : s) {
            if (c == '\'') q += "'\\''";
            else q += c;
        }
        return q + "'";
    }

    /// Runs `ftf args…` with `input` on its standard input (nothing at all when none is given).
    RunResult Run(const std::vector<std::string>& args, const std::optional<std::string>& input = std::nullopt) const {
        RunResult result;
        const std::string cmd = CommandLine(args, input);
        FILE* pipe = popen(cmd.c_str(), "r");
        if (!pipe) {
            ADD_FAILURE() << "popen failed: " << cmd;
            return result;
        }
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) result.out.append(buf, n);
        Finish(pclose(pipe), result);
        return result;
    }

    /// Runs `ftf args…` with its standard output redirected into `target` (a file or a device).
    RunResult RunInto(const std::vector<std::string>& args, const std::string& target) const {
        RunResult result;
        Finish(std::system((CommandLine(args, std::nullopt) + " >" + Quote(target)).c_str()), result);
        return result;
    }

    /// Runs the commands at once, each `ftf args…` in its own process, and waits for all of them.
    std::vector<RunResult> RunTogether(const std::vector<std::vector<std::string>>& commands) const {
        std::string script;
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const std::string n = std::to_string(i);
            script += "(" + CommandLine(commands[i], std::nullopt, n) + " >" + Quote(Path("stdout" + n + ".txt")) +
                      "; echo $? >" + Quote(Path("status" + n + ".txt")) + ") & ";
        }
        std::system((script + "wait").c_str());
        std::vector<RunResult> results(commands.size());
        for (std::size_t i = 0; i < commands.size(); ++i) {
            const std::string n = std::to_string(i);
            results[i].out = ReadText(Path("stdout" + n + ".txt"));
            results[i].err = ReadText(ErrFile(n));
            const std::string status = ReadText(Path("status" + n + ".txt"));
            results[i].status = status.empty() ? -1 : std::stoi(status);
        }
        return results;
    }

    /// The temporary folder; removed with everything in it when the object goes.
    const std::filesystem::path& Root() const { return root_.Path(); }
    /// `name` below the temporary folder (not created).
    std::string Path(const std::string& name) const { return (root_.Path() / name).string(); }
    /// `name` below the temporary folder, created with its parents.
    std::string MakeDir(const std::string& name) const {
        std::filesystem::create_directories(root_.Path() / name);
        return Path(name);
    }

private:
    std::string CommandLine(const std::vector<std::string>& args, const std::optional<std::string>& input,
                            const std::string& errSuffix = {}) const {
        const std::string r = root_.Str();
        std::string inFile = "/dev/null";
        if (input) {
            inFile = r + "/stdin.txt";
            std::ofstream(inFile, std::ios::binary) << *input;
        }
        std::string cmd = "cd " + Quote(r) + " && env HOME=" + Quote(r + "/home") +
                          " XDG_CONFIG_HOME=" + Quote(r + "/config") + " XDG_CACHE_HOME=" + Quote(r + "/cache") +
                          " XDG_DATA_HOME=" + Quote(r + "/data") + " " + Quote(FTF_BINARY_DIR "/ftf");
        for (const auto& a : args) cmd += " " + Quote(a);
        return cmd + " <" + Quote(inFile) + " 2>" + Quote(ErrFile(errSuffix));
    }
    std::string ErrFile(const std::string& suffix = {}) const { return root_.Str() + "/stderr" + suffix + ".txt"; }
    static std::string ReadText(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The exit status and what the program wrote on standard error.
    void Finish(int status, RunResult& result) const {
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.err = ReadText(ErrFile());
    }

    TempDir root_;
};

}  // namespace ftf::test
