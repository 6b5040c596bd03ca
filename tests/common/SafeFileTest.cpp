// The one safe write, move and whole-file read: what they refuse, what they keep of a replaced
// file, and that no failure leaves a temporary file or a half-written target behind.

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/Error.h"
#include "common/SafeFile.h"
#include "TempDir.h"

namespace ftf {
namespace {

namespace fs = std::filesystem;
using test::ReadAll;
using test::TempDir;
using test::WriteAll;

// The names in a folder, so a test can tell that no temporary file was left.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The message of the FtfError `f` throws; empty when it throws none.
template <class F>
std::string ErrorOf(F f) {
    try {
        f();
    } catch (const FtfError& e) {
        return e.what();
    }
    return {};
}

TEST(ErrnoText, SaysTheCommonReasonsInRussian) {
    struct Case {
        int err;
        const char* text;
    } cases[] = {
        {EACCES, "нет доступа"},        {EPERM, "нет доступа"},
        {ENOSPC, "нет места на диске"}, {EFBIG, "файл слишком велик"},
        {EISDIR, "это папка, а не файл"}, {9999, "системная ошибка 9999"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrnoText(c.err), c.text) << c.err;
    // Never the C library's English words for the numbers a file operation meets.
    for (int err : {ENOENT, EEXIST, EROFS, EXDEV, ENOTDIR, ELOOP, ENAMETOOLONG, EDQUOT, EIO, EBUSY, EMLINK}) {
        const std::string text = ErrnoText(err);
        EXPECT_EQ(text.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), std::string::npos)
            << err << ": " << text;
        EXPECT_EQ(text.find("системная ошибка"), std::string::npos) << err;
    }
}

TEST(WriteFileSafely, ReplacesKeepsModeFollowsLinksAndFailsCleanly) {
    TempDir dir;
    std::string path = dir.File("f.ini");
    WriteAll(path, "old");
    ::chmod(path.c_str(), 0640);
    WriteFileSafely(path, "new");
    EXPECT_EQ(ReadAll(path), "new");
    struct stat st {};
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    std::string link = dir.File("link.ini");
    fs::create_symlink("f.ini", link);
    WriteFileSafely(link, "through link");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadAll(path), "through link");

    // A link to a name not yet taken creates the file it names.
    fs::create_symlink("fresh.ini", dir.File("dangling.ini"));
    WriteFileSafely(dir.File("dangling.ini"), "fresh");
    EXPECT_EQ(ReadAll(dir.File("fresh.ini")), "fresh");

    // Below a regular file nothing can be created: the reason in words, no stray files.
    std::string below = path + "/x.ini";
    const std::string error = ErrorOf([&] { WriteFileSafely(below, "x"); });
    EXPECT_EQ(error, "Ошибка записи файла " + below + "!\r\n(" + ErrnoText(ENOTDIR) + ")");
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"dangling.ini", "f.ini", "fresh.ini", "link.ini"}));
}

// Only a regular file or a new name is written: anything else keeps what it is, and the message
// says why.
TEST(WriteFileSafely, RefusesWhatIsNoRegularFile) {
    TempDir dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fs::create_symlink("loop-b", dir.File("loop-a"));
    fs::create_symlink("loop-a", dir.File("loop-b"));
    fs::create_symlink("pipe", dir.File("to-pipe"));
    dir.Sub("folder");
    // A character device of our own (the null device's numbers) where the system allows it.
    const std::string device = dir.File("null");
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    struct Case {
        std::string name;
        std::string reason;
        fs::file_type kept;
    } cases[] = {
        {"pipe", "не является обычным файлом", fs::file_type::fifo},
        {"to-pipe", "не является обычным файлом", fs::file_type::symlink},
        {"loop-a", ErrnoText(ELOOP), fs::file_type::symlink},
        {"folder", ErrnoText(EISDIR), fs::file_type::directory},
        {"null", "не является обычным файлом", fs::file_type::character},
    };
    const std::vector<std::string> before = Names(dir.Path());
    for (const Case& c : cases) {
        if (c.name == "null" && !haveDevice) continue;
        const std::string path = dir.File(c.name);
        EXPECT_EQ(ErrorOf([&] { WriteFileSafely(path, "bytes"); }),
                  "Ошибка записи файла " + path + "!\r\n(" + c.reason + ")");
        EXPECT_EQ(fs::symlink_status(path).type(), c.kept) << c.name;
    }
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(Names(dir.Path()), before);  // nothing left beside them
}

// A file without a write bit is read-only for everyone here, root included, whom access() never
// refuses; a replaced file keeps its mode, owner and group.
TEST(WriteFileSafely, RefusesReadOnlyFilesAndKeepsOwnership) {
    TempDir dir;
    const std::string locked = dir.File("locked.ffo370");
    WriteAll(locked, "old");
    ::chmod(locked.c_str(), 0444);
    EXPECT_EQ(ErrorOf([&] { WriteFileSafely(locked, "new"); }),
              "Ошибка записи файла " + locked + "!\r\n(файл доступен только для чтения)");
    EXPECT_EQ(ReadAll(locked), "old");

    const std::string owned = dir.File("owned.ffo370");
    WriteAll(owned, "old");
    if (::geteuid() != 0) GTEST_SKIP() << "only root may hand a file to another owner";
    ASSERT_EQ(::chown(owned.c_str(), 1234, 5678), 0);
    ASSERT_EQ(::chmod(owned.c_str(), 0604), 0);
    WriteFileSafely(owned, "new");
    struct stat st {};
    ASSERT_EQ(::stat(owned.c_str(), &st), 0);
    EXPECT_EQ(ReadAll(owned), "new");
    EXPECT_EQ(st.st_uid, 1234u);
    EXPECT_EQ(st.st_gid, 5678u);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

// Past a file-size limit (the signal ignored, as both programs do at start) the write fails with
// its reason, the old file stays and the temporary file is removed. Run in a child process: the
// limit holds for the whole process.
TEST(WriteFileSafely, AFileSizeLimitFailsTheWriteCleanly) {
    TempDir dir;
    const std::string path = dir.File("big.ffo370");
    WriteAll(path, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const std::string error = ErrorOf([&] { WriteFileSafely(path, std::string(100000, 'x')); });
        ::_exit(error == "Ошибка записи файла " + path + "!\r\n(" + ErrnoText(EFBIG) + ")" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "no error, or another message";
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"big.ffo370"});
}

TEST(ReadWholeFile, TakesRegularFilesWithinTheLimitOnly) {
    TempDir dir;
    const std::string file = dir.Touch("a.ffo370", "12345").string();
    fs::create_symlink("a.ffo370", dir.File("link"));
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0644), 0);
    EXPECT_EQ(ReadWholeFile(file), "12345");
    EXPECT_EQ(ReadWholeFile(dir.File("link")), "12345");
    EXPECT_EQ(ReadWholeFile(file, 5), "12345");

    struct Case {
        std::string path;
        std::size_t limit;
        std::string message;
    } cases[] = {
        {file, 4, "Ошибка чтения файла «" + file + "»\r\n(файл больше 4 байт)"},
        {dir.Str(), kMaxInputBytes, "Ошибка чтения файла «" + dir.Str() + "»\r\n(это папка, а не файл)"},
        // Neither waited for (no writer) nor read without end.
        {dir.File("pipe"), kMaxInputBytes,
         "Ошибка чтения файла «" + dir.File("pipe") + "»\r\n(не является обычным файлом)"},
        {"/dev/zero", kMaxInputBytes, "Ошибка чтения файла «/dev/zero»\r\n(не является обычным файлом)"},
        {dir.File("missing"), kMaxInputBytes,
         "Не удалось открыть файл «" + dir.File("missing") + "»\r\n(" + ErrnoText(ENOENT) + ")"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf([&] { ReadWholeFile(c.path, c.limit); }), c.message);
}

// Standard input is read to its end, but only up to the limit. In a child process, whose
// standard input can be pointed at a file.
TEST(ReadStandardInput, StopsAtTheLimit) {
    TempDir dir;
    const std::string file = dir.Touch("in.json", "0123456789").string();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(file.c_str(), O_RDONLY);
        if (fd < 0 || ::dup2(fd, 0) < 0) ::_exit(2);
        bool ok = ReadStandardInput(10) == "0123456789";
        ::lseek(0, 0, SEEK_SET);
        ok = ok && ErrorOf([] { ReadStandardInput(9); }) == "Стандартный вход больше 9 байт";
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The folder of a second file system for the moves that must copy; empty when there is none.
std::string OtherFileSystem(const fs::path& here) {
    struct stat a {}, b {};
    if (::stat(here.c_str(), &a) != 0 || ::stat("/dev/shm", &b) != 0 || a.st_dev == b.st_dev) return {};
    return "/dev/shm";
}

TEST(MoveFile, ReplacesOnlyWhenAskedTo) {
    TempDir dir;
    TempDir other;  // beside `dir` on the same file system
    struct Case {
        MoveMode mode;
        bool targetExists;
        int result;
        std::string target;  // the target's content afterwards
    } cases[] = {
        {MoveMode::Replace, true, 0, "moved"},
        {MoveMode::Replace, false, 0, "moved"},
        {MoveMode::NeverReplace, false, 0, "moved"},
        {MoveMode::NeverReplace, true, EEXIST, "there"},
    };
    const std::string shm = OtherFileSystem(dir.Path());
    std::vector<std::string> folders = {other.Str()};
    if (!shm.empty()) folders.push_back(shm);  // across file systems: copied, then removed
    int n = 0;
    for (const std::string& folder : folders) {
        for (const Case& c : cases) {
            const std::string from = dir.File("a" + std::to_string(n) + ".ffo370");
            const std::string to = folder + "/ftf-move-" + std::to_string(::getpid()) + "-" + std::to_string(n++);
            WriteAll(from, "moved");
            ::chmod(from.c_str(), 0640);
            if (c.targetExists) WriteAll(to, "there");
            EXPECT_EQ(MoveFile(from, to, c.mode), c.result) << to;
            EXPECT_EQ(ReadAll(to), c.target) << to;
            EXPECT_EQ(fs::exists(from), c.result != 0) << to;  // in one place only
            if (c.result == 0) {
                struct stat st {};
                ::stat(to.c_str(), &st);
                EXPECT_EQ(st.st_mode & 0777, 0640u) << to;
            }
            fs::remove(to);
            fs::remove(from);
        }
    }
    EXPECT_EQ(MoveFile(dir.File("missing"), dir.File("x"), MoveMode::NeverReplace), ENOENT);
    // No temporary copies left on either side.
    EXPECT_TRUE(Names(dir.Path()).empty());
    EXPECT_TRUE(Names(other.Path()).empty());
}

TEST(SameFile, TellsOneFileUnderTwoNames) {
    TempDir dir;
    const std::string file = dir.Touch("a/o.ffo370").string();
    fs::create_symlink("a/o.ffo370", dir.File("link"));
    fs::create_hard_link(file, dir.File("hard"));
    EXPECT_TRUE(SameFile(file, dir.File("link")));
    EXPECT_TRUE(SameFile(file, dir.File("hard")));
    EXPECT_TRUE(SameFile(file, dir.File("a/../a/./o.ffo370")));
    EXPECT_TRUE(SameFile(dir.File("new"), dir.File("a/../new")));  // neither exists yet
    EXPECT_FALSE(SameFile(file, dir.Touch("b.ffo370").string()));
    EXPECT_FALSE(SameFile(file, dir.File("new")));
}

}  // namespace
}  // namespace ftf
