#pragma once
// An exclusive lock between processes: flock on a small lock file that lives beside the file it
// guards. Processes that take the lock on the same path run their guarded steps one after
// another (a read-merge-write of a shared file, for example); the lock goes when the object goes
// or the process ends, so a crash never leaves it held. The lock file itself stays: removing it
// would let two processes lock two different files of the same name.

#include <string>

namespace ftf {

class FileLock {
public:
    /// Creates `lockPath` when missing and waits until the lock is this process's. Throws
    /// FtfError naming the file when it cannot be created or locked.
    explicit FileLock(const std::string& lockPath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace ftf
