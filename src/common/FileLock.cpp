#include "common/FileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "common/Error.h"
#include "common/SafeFile.h"

namespace ftf {

FileLock::FileLock(const std::string& path, Target target) {
    const bool folder = target == Target::Folder;
    fd_ = folder ? ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                 : ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    int err = fd_ < 0 ? errno : 0;
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        err = errno;
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0)
        throw FtfError(std::string(folder ? "Ошибка блокировки папки " : "Ошибка блокировки файла ") + path +
                       "!\r\n(" + ErrnoText(err) + ")");
}

FileLock::~FileLock() {
    // Closing the descriptor releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace ftf
