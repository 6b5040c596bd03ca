#include "app/OrderFiling.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/Error.h"
#include "common/Prompter.h"
#include "common/SafeFile.h"
#include "documents/DocumentFile.h"
#include "documents/Order.h"

namespace fs = std::filesystem;

namespace ftf {

namespace {

const char* const kLockError = "Ошибка блокировки папки %s!\r\n(%s)";
const char* const kRestoreError = "Не удалось вернуть прежнее содержимое файла %s!\r\n(%s)";

// An exclusive lock on a folder for as long as the object lives. A lock file beside the order
// would stay behind in the orders folder; the folder itself is always there to be locked.
class FolderLock {
public:
    explicit FolderLock(const std::string& dir) : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) Fail(dir, errno);
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            ::close(fd_);
            Fail(dir, code);
        }
    }
    ~FolderLock() { ::close(fd_); }  // closing releases the lock
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    [[noreturn]] static void Fail(const std::string& dir, int code) {
        throw FtfError(FillMessage(kLockError, {dir, ErrnoText(code)}));
    }
    int fd_;
};

// The file's bytes; nullopt when there is no such name.
std::optional<std::string> Content(const std::string& file) {
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) return std::nullopt;
    return ReadWholeFile(file);
}

// Puts `previous` back into `file` (removes the file when there was none) while the file still
// holds `written`. A failure is shown: the caller is already on its way out.
void PutBack(const std::string& file, const std::optional<std::string>& previous, const std::string& written) {
    try {
        if (Content(file) != written) return;  // replaced by someone else meanwhile: theirs stays
        if (previous) {
            WriteFileSafely(file, *previous);
        } else {
            std::error_code ec;
            if (!fs::remove(file, ec) && ec) throw FtfError(ErrnoText(ec.value()));
        }
    } catch (const std::exception& e) {
        ShowError(FillMessage(kRestoreError, {file, e.what()}));
    }
}

}  // namespace

FilingResult FileOrder(TftfOrder& order, const std::string& file, const std::function<bool()>& registerIt) {
    const fs::path folder = fs::path(file).parent_path();
    FolderLock lock(folder.empty() ? std::string(".") : folder.string());
    std::optional<std::string> previous;
    try {
        previous = Content(file);
    } catch (const std::exception& e) {
        // What cannot be read could not be put back: the file is not replaced.
        ShowError(e.what());
        return FilingResult::NotWritten;
    }
    if (!order.SaveToFile(file)) return FilingResult::NotWritten;
    std::string written;
    try {
        written = ReadWholeFile(file);
    } catch (const std::exception&) {
        // Gone or replaced the moment it was written: nothing of ours to take back.
    }
    bool registered = false;
    try {
        registered = registerIt();
    } catch (...) {
        PutBack(file, previous, written);
        throw;
    }
    if (registered) return FilingResult::Done;
    PutBack(file, previous, written);
    return FilingResult::Refused;
}

}  // namespace ftf
