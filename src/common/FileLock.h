#pragma once
// An exclusive lock between processes: flock on a small lock file that lives beside the file it
// guards, or on a folder. Processes that take the lock on the same path run their guarded steps
// one after another (a read-merge-write of a shared file, a file put in place under a checked
// name); the lock goes when the object goes or the process ends, so a crash never leaves it
// held. A lock file itself stays: removing it would let two processes lock two different files
// of the same name.

#include <string>

namespace ftf {

class FileLock {
public:
    enum class Target {
        LockFile,  ///< a lock file, created when missing
        Folder,    ///< an existing folder (no file is left behind in it)
    };

    /// Waits until the lock on `path` is this process's. Throws FtfError "Ошибка блокировки
    /// файла PATH!" (or "папки") with the reason when it cannot be opened or locked.
    explicit FileLock(const std::string& path, Target target = Target::LockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace ftf
