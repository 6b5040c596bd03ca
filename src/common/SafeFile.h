#pragma once
// The program's one way to read an input file whole, to write a file and to move one.
//
// Writing: every file the program writes (documents, settings, the register store, the small
// number and date files, pictures) goes through WriteFileSafely: the bytes go into a temporary
// file beside the target, are flushed to disk and renamed over it, so a crash, a full disk or a
// file-size limit never leaves a half-written file, and the old one stays whole on any failure.
// Only a regular file (or a name not yet taken) is ever replaced; a device, a FIFO or a folder is
// refused, never swapped for a regular file.
//
// Moving: MoveFile with an explicit choice whether an existing target may be replaced. Where the
// two names lie on different file systems the file is copied safely and the original removed.
//
// Reading: ReadWholeFile takes only regular files and only up to a size limit, so a device
// (/dev/zero) or a FIFO named as an input is refused instead of filling the memory.
//
// Failures carry the reason in Russian words (ErrnoText), never the C library's English text.

#include <cstddef>
#include <string>
#include <string_view>

namespace ftf {

/// The reason behind a system error number in Russian words ("нет доступа", "нет места на
/// диске"), for messages that name a failed file operation. An uncommon number gives
/// "системная ошибка N".
std::string ErrnoText(int err);

/// The most an input read whole may hold: order and selection files, descriptions, standard input.
inline constexpr std::size_t kMaxInputBytes = std::size_t{256} << 20;

/// The whole content of a regular file (a symbolic link is followed). Throws FtfError naming the
/// file when it cannot be opened or read, is no regular file (a folder, a device, a FIFO) or holds
/// more than `limit` bytes.
std::string ReadWholeFile(const std::string& path, std::size_t limit = kMaxInputBytes);

/// Standard input up to its end. Throws FtfError when it holds more than `limit` bytes or cannot
/// be read.
std::string ReadStandardInput(std::size_t limit = kMaxInputBytes);

/// Writes a whole file safely (above). A symbolic link is followed to the file it names and stays
/// a link. The replacing file keeps the old file's permissions, and its owner and group when the
/// process runs as root. Refused: a folder, anything but a regular file, a symbolic link loop,
/// and an existing file without write permission in its mode (also for root, who passes every
/// access check). Throws FtfError "Ошибка записи файла PATH!\r\n(reason)"; the old file is then
/// intact and no temporary file is left.
void WriteFileSafely(const std::string& path, std::string_view bytes);

/// Whether two names stand for one file: the same file when both exist (links and hard links
/// included), else the same path once "." and ".." and the links of existing folders are resolved.
bool SameFile(const std::string& a, const std::string& b);

/// Whether a move may replace a file that already has the target's name.
enum class MoveMode {
    Replace,       ///< the user has agreed to replace the target
    NeverReplace,  ///< an existing target (also one that appears meanwhile) fails the move with EEXIST
};

/// Moves a file to a new name. Returns 0, or the system's error number (ErrnoText gives its
/// words); on failure the file stays where it was. Across file systems the file is copied (with
/// its permissions) and the original removed afterwards.
int MoveFile(const std::string& from, const std::string& to, MoveMode mode);

}  // namespace ftf
