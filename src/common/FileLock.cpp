/*
 * Opens or creates the lock file, then blocks in flock until this object holds the exclusive lock;
 * any failure leaves fd_ at -1 and throws.
 */
#include "common/FileLock.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "common/Error.h"

namespace ftf {

FileLock::FileLock(const std::string& lockPath) {
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // Saved at once, because a later close could overwrite errno.
    int err = fd_ < 0 ? errno : 0;
    if (fd_ >= 0) {
        while (::flock(fd_, LOCK_EX) != 0) {
            // A signal interrupting the wait retries it rather than failing.
            if (errno == EINTR) continue;
            err = errno;
            ::close(fd_);
            fd_ = -1;
            break;
        }
    }
    if (fd_ < 0) throw FtfError("Не удалось заблокировать файл " + lockPath + "\r\n(" + std::strerror(err) + ")");
}

FileLock::~FileLock() {
    // Closing the descriptor releases the lock.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace ftf
