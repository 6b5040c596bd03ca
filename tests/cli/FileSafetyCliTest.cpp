// What the commands read and write, from outside: an output that is no regular file is refused, a
// file-size limit ends a write with a message and no leftovers, an input that is no regular file
// is refused before it is read, and an order whose totals fail is not written at all.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CliFixture.h"

namespace fs = std::filesystem;

namespace {

using ftf::test::ReadAll;
using ftf::test::RunResult;

struct Limit {
    int resource;
    rlim_t value;
};

// Runs `ftf args…` in the test folder with resource limits (setrlimit in the child) and an alarm,
// so that a command that would wait or grow without end is ended instead of the test.
RunResult RunLimited(const ftf::test::FtfProcess& proc, const std::vector<std::string>& args,
                     const std::vector<Limit>& limits) {
    const std::string root = proc.Root().string();
    const std::string out = root + "/limited.out", err = root + "/limited.err";
    std::vector<std::string> words = {FTF_BINARY_DIR "/ftf"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<std::string> env = {"HOME=" + root + "/home", "XDG_CONFIG_HOME=" + root + "/config",
                                    "XDG_CACHE_HOME=" + root + "/cache", "XDG_DATA_HOME=" + root + "/data",
                                    "LC_ALL=C.UTF-8", "QT_QPA_PLATFORM=offscreen"};
    std::vector<char*> argv, envp;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    RunResult result;
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "fork failed";
        return result;
    }
    if (child == 0) {
        if (::chdir(root.c_str()) != 0) ::_exit(126);
        const int in = ::open("/dev/null", O_RDONLY);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || o < 0 || e < 0) ::_exit(126);
        ::dup2(in, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        for (const Limit& l : limits) {
            struct rlimit r {l.value, l.value};
            ::setrlimit(l.resource, &r);
        }
        ::alarm(60);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadAll(out);
    result.err = WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : ReadAll(err);
    fs::remove(out);
    fs::remove(err);
    return result;
}

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FileSafetyCli : public ftf::test::DemoCatalogueTest {};

// Writing into a FIFO (or a device) would swap it for a regular file: refused, the FIFO stays.
TEST_F(FileSafetyCli, AnOutputThatIsNoRegularFileIsRefused) {
    const std::string dir = proc.MakeDir("out");
    const std::string fifo = dir + "/pipe.ffo370", picture = dir + "/pipe.svg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(::mkfifo(picture.c_str(), 0644), 0);
    RunResult r = RunLimited(proc, {"order", "build", DemoOrder("1001"), "-o", fifo, "--catalog", catalog}, {});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("(не является обычным файлом)"), std::string::npos) << r.err;

    ASSERT_EQ(Ftf({"order", "build", DemoOrder("1001"), "-o", dir + "/1001.ffo370"}).status, 0);
    r = RunLimited(proc, {"sketch", dir + "/1001.ffo370", "-o", picture}, {});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("(не является обычным файлом)"), std::string::npos) << r.err;

    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::status(picture).type(), fs::file_type::fifo);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"1001.ffo370", "pipe.ffo370", "pipe.svg"}));
}

// A file-size limit makes the write fail (the signal is ignored): status 1 with the reason, and
// neither the file nor a temporary one is left. The order carries a long note, so that it is
// larger than the limit while the catalogue's own small writes stay below it.
TEST_F(FileSafetyCli, AFileSizeLimitEndsTheWriteWithAMessage) {
    std::string description = ReadAll(DemoOrder("1002"));
    const std::string note = "\"Штульповые окна в переговорную\"";
    ASSERT_NE(description.find(note), std::string::npos);
    description.replace(description.find(note), note.size(), "\"" + std::string(200000, 'x') + "\"");
    const std::string desc = Write("long.json", description);
    const std::string dir = proc.MakeDir("out");
    const std::string file = dir + "/1002.ffo370";
    RunResult r = RunLimited(proc, {"order", "build", desc, "-o", file, "--catalog", catalog},
                             {{RLIMIT_FSIZE, 100000}});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("(файл слишком велик)"), std::string::npos) << r.err;
    EXPECT_TRUE(Names(dir).empty());
    ASSERT_EQ(Ftf({"order", "build", desc, "-o", file}).status, 0);  // the same without the limit
    EXPECT_GT(fs::file_size(file), 200000u);
}

// Only regular files are read as documents: a device would be read without end, a folder gives
// its reason in words.
TEST_F(FileSafetyCli, AnInputThatIsNoRegularFileIsRefused) {
    const std::string folder = proc.MakeDir("folder");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"order", "show", "/dev/zero"}, "Ошибка чтения файла «/dev/zero» (не является обычным файлом)"},
        {{"order", "show", folder}, "Ошибка чтения файла «" + folder + "» (это папка, а не файл)"},
        {{"order", "build", "/dev/zero", "-o", proc.Path("x.ffo370")}, "«/dev/zero» (не является обычным файлом)"},
        {{"order", "build", folder, "-o", proc.Path("x.ffo370")}, "(это папка, а не файл)"},
        {{"selection", "show", "/dev/zero"}, "«/dev/zero» (не является обычным файлом)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--catalog", catalog});
        // Limits that end a command reading without end long before it hurts the machine (the
        // address sanitizer reserves more address space than any such limit allows).
#if defined(__SANITIZE_ADDRESS__)
        RunResult r = RunLimited(proc, args, {{RLIMIT_CPU, 30}});
#else
        RunResult r = RunLimited(proc, args, {{RLIMIT_AS, rlim_t{2} << 30}, {RLIMIT_CPU, 30}});
#endif
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(proc.Path("x.ffo370")));
}

}  // namespace
