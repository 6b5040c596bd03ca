#include "common/SafeFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/Error.h"

namespace ftf {

namespace fs = std::filesystem;

std::string ErrnoText(int err) {
    switch (err) {
        case EACCES:
        case EPERM: return "нет доступа";
        case ENOENT: return "файл или папка не найдены";
        case EEXIST: return "файл с таким именем уже существует";
        case ENOSPC: return "нет места на диске";
        case EDQUOT: return "превышена дисковая квота";
        case EROFS: return "файловая система доступна только для чтения";
        case EXDEV: return "файлы лежат на разных файловых системах";
        case EISDIR: return "это папка, а не файл";
        case ENOTDIR: return "часть пути не является папкой";
        case EFBIG: return "файл слишком велик";
        case ELOOP: return "слишком много символических ссылок (ссылка указывает сама на себя?)";
        case ENAMETOOLONG: return "слишком длинное имя файла";
        case ENOTEMPTY: return "папка не пуста";
        case EBUSY: return "файл или папка заняты";
        case ETXTBSY: return "файл занят";
        case EMFILE:
        case ENFILE: return "открыто слишком много файлов";
        case EMLINK: return "слишком много ссылок на файл";
        case ENOMEM: return "недостаточно памяти";
        case EIO: return "ошибка ввода-вывода";
        case EINVAL: return "недопустимое значение";
        case ENXIO:
        case ENODEV: return "устройство не найдено";
        case ENOTSUP: return "файловая система не поддерживает эту операцию";
        case EAGAIN: return "ресурс временно недоступен";
        case EINTR: return "операция прервана";
        case ETIMEDOUT: return "истекло время ожидания";
        case ESTALE: return "сетевой файл больше не доступен";
        case ENOTCONN: return "нет соединения с сетевым диском";
        default: break;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "системная ошибка %d", err);
    return buf;
}

namespace {

const char kNotRegular[] = "не является обычным файлом";
const char kReadOnly[] = "файл доступен только для чтения";

std::string SizeText(std::size_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " МБ";
    return std::to_string(bytes) + " байт";
}

// Closes a descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    /// Closes now; returns 0 or the error number.
    int Close() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Writes all bytes; 0 or the error number (EFBIG beyond a file-size limit, ENOSPC on a full disk).
int WriteAll(int fd, const char* p, std::size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Reads at most `limit` + 1 bytes, so that the caller can tell a longer input.
int ReadUpTo(int fd, std::size_t limit, std::string& out) {
    std::vector<char> chunk(64 * 1024);
    while (out.size() <= limit) {
        const std::size_t want = std::min(chunk.size(), limit + 1 - out.size());
        const ssize_t n = ::read(fd, chunk.data(), want);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        out.append(chunk.data(), static_cast<std::size_t>(n));
    }
    return 0;
}

// An existing file with no write bit is read-only, also for root, whom access() never refuses.
bool WriteForbidden(const std::string& path, const struct stat& st) {
    return (st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

// The file a name finally stands for: symbolic links followed, so that a link stays a link and
// its file is replaced. ELOOP for a chain that does not end.
int FollowLinks(const std::string& path, fs::path& target) {
    target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        const fs::file_status st = fs::symlink_status(target, ec);
        if (ec || !fs::is_symlink(st)) return 0;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) return ec.value();
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return ELOOP;
}

// A temporary file beside `target`, created exclusively; the descriptor, or -1 with errno set.
int CreateTempBeside(const fs::path& target, std::string& tmp) {
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    for (int attempt = 0; attempt <= 100; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".tmp%ld.%d", static_cast<long>(::getpid()), attempt);
        tmp = (dir / ("." + target.filename().string() + suffix)).string();
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Gives a replacing file the old one's permissions, and its owner and group when root may.
int KeepAttributes(int fd, const struct stat& old) {
    // The owner first: changing it clears the set-id bits, which the mode then restores.
    if (::geteuid() == 0 && ::fchown(fd, old.st_uid, old.st_gid) != 0) return errno;
    if (::fchmod(fd, old.st_mode & 07777) != 0) return errno;
    return 0;
}

// Flushes a folder's entries, so that a rename survives a crash; a failure changes nothing.
void SyncFolder(const fs::path& file) {
    fs::path dir = file.parent_path();
    if (dir.empty()) dir = ".";
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Copies `from` into the open file `out`; 0 or the error number.
int CopyInto(const std::string& from, int out) {
    Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.Get() < 0) return errno;
    std::vector<char> chunk(256 * 1024);
    for (;;) {
        const ssize_t n = ::read(in.Get(), chunk.data(), chunk.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (n == 0) break;
        if (int err = WriteAll(out, chunk.data(), static_cast<std::size_t>(n))) return err;
    }
    return ::fsync(out) == 0 ? 0 : errno;
}

// The move across file systems: the copy is complete on disk before the original goes.
int CopyThenRemove(const std::string& from, const std::string& to, MoveMode mode) {
    struct stat src {};
    if (::stat(from.c_str(), &src) != 0) return errno;
    std::string tmp;
    int fd = -1;
    if (mode == MoveMode::Replace) {
        fd = CreateTempBeside(fs::path(to), tmp);
    } else {
        // Created exclusively under its own name: a file there, or one that appears, is never hit.
        tmp = to;
        fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0) return errno;
    Fd out(fd);
    int err = CopyInto(from, out.Get());
    if (!err) err = KeepAttributes(out.Get(), src);
    if (!err) err = out.Close();
    if (!err && mode == MoveMode::Replace && ::rename(tmp.c_str(), to.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(tmp.c_str());
        return err;
    }
    SyncFolder(fs::path(to));
    if (::unlink(from.c_str()) != 0) {
        err = errno;
        // The file must not end up in two places under a never-replace move; a replaced target
        // is gone either way, so the copy stays there.
        if (mode == MoveMode::NeverReplace) ::unlink(to.c_str());
        return err;
    }
    return 0;
}

// Renames without replacing; EEXIST when the target exists. Falls back to a hard link where the
// file system lacks the flag, and reports what the caller must copy around (EXDEV, no links).
int RenameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int err = errno;
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return err;
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    if (::unlink(from.c_str()) == 0) return 0;
    const int unlinkErr = errno;
    ::unlink(to.c_str());
    return unlinkErr;
}

}  // namespace

std::string ReadWholeFile(const std::string& path, std::size_t limit) {
    auto fail = [&](const char* what, const std::string& reason) {
        throw FtfError(std::string(what) + " «" + path + "»\r\n(" + reason + ")");
    };
    // Not blocking: a FIFO without a writer must be refused, not waited for.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) fail("Не удалось открыть файл", ErrnoText(errno));
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) fail("Ошибка чтения файла", ErrnoText(errno));
    if (S_ISDIR(st.st_mode)) fail("Ошибка чтения файла", ErrnoText(EISDIR));
    if (!S_ISREG(st.st_mode)) fail("Ошибка чтения файла", kNotRegular);
    if (static_cast<std::uint64_t>(st.st_size) > limit)
        fail("Ошибка чтения файла", "файл больше " + SizeText(limit));
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    if (int err = ReadUpTo(fd.Get(), limit, bytes)) fail("Ошибка чтения файла", ErrnoText(err));
    if (bytes.size() > limit) fail("Ошибка чтения файла", "файл больше " + SizeText(limit));
    return bytes;
}

std::string ReadStandardInput(std::size_t limit) {
    std::string bytes;
    if (int err = ReadUpTo(STDIN_FILENO, limit, bytes))
        throw FtfError("Ошибка чтения стандартного входа\r\n(" + ErrnoText(err) + ")");
    if (bytes.size() > limit) throw FtfError("Стандартный вход больше " + SizeText(limit));
    return bytes;
}

void WriteFileSafely(const std::string& path, std::string_view bytes) {
    auto fail = [&](const std::string& reason) {
        throw FtfError("Ошибка записи файла " + path + "!\r\n(" + reason + ")");
    };
    fs::path target;
    if (int err = FollowLinks(path, target)) fail(ErrnoText(err));

    struct stat old {};
    const bool hadOld = ::lstat(target.c_str(), &old) == 0;
    if (!hadOld && errno != ENOENT) fail(ErrnoText(errno));
    if (hadOld) {
        if (S_ISDIR(old.st_mode)) fail(ErrnoText(EISDIR));
        // A device, a FIFO or a socket would be swapped for a regular file by the rename.
        if (!S_ISREG(old.st_mode)) fail(kNotRegular);
        if (WriteForbidden(target.string(), old)) fail(kReadOnly);
    }

    std::string tmp;
    Fd fd(CreateTempBeside(target, tmp));
    if (fd.Get() < 0) fail(ErrnoText(errno));
    int err = hadOld ? KeepAttributes(fd.Get(), old) : 0;
    if (!err) err = WriteAll(fd.Get(), bytes.data(), bytes.size());
    if (!err && ::fsync(fd.Get()) != 0) err = errno;
    if (!err) err = fd.Close();
    if (!err && ::rename(tmp.c_str(), target.c_str()) != 0) err = errno;
    if (err) {
        ::unlink(tmp.c_str());
        fail(ErrnoText(err));
    }
    SyncFolder(target);
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {}, sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    std::error_code ea, eb;
    const fs::path pa = fs::weakly_canonical(fs::absolute(a), ea);
    const fs::path pb = fs::weakly_canonical(fs::absolute(b), eb);
    if (ea || eb) return fs::path(a).lexically_normal() == fs::path(b).lexically_normal();
    return pa == pb;
}

int MoveFile(const std::string& from, const std::string& to, MoveMode mode) {
    if (from.empty() || to.empty()) return ENOENT;
    int err = 0;
    if (mode == MoveMode::Replace)
        err = ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    else
        err = RenameNoReplace(from, to);
    if (err == 0) {
        SyncFolder(fs::path(to));
        return 0;
    }
    // Another file system, or one without hard links: copy, then remove the original.
    if (err == EXDEV || (mode == MoveMode::NeverReplace && (err == EPERM || err == EMLINK)))
        return CopyThenRemove(from, to, mode);
    return err;
}

}  // namespace ftf
