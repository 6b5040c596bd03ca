#pragma once
// Filing an order: its file written and its number registered as one step. `ftf order build
// --register` and the order window's first save of a new order (with automatic registration)
// both go through FileOrder.
//
// Two processes may file an order under the same name at once (two workstations, two scripts).
// Each step runs under an exclusive lock on the file's folder, so the second waits for the first;
// and when the register refuses the number, only what this process wrote is taken back: the file
// gets its former bytes again (or goes, when it was new) while it still holds this process's
// bytes, never when someone else has replaced it since.

#include <functional>
#include <string>

namespace ftf {

class TftfOrder;

/// How filing an order ended.
enum class FilingResult {
    Done,        ///< written and registered
    NotWritten,  ///< the file could not be written (shown); nothing changed
    Refused,     ///< the registration refused; the file is as it was before
};

/// Writes `order` into `file` (its folder must exist) and then runs `registerIt`, which registers
/// the written file and returns false when the register refuses it (having said why). Both run
/// under the lock of the file's folder. On a refusal, or when `registerIt` throws, the file's
/// former bytes are put back as described above; the exception is passed on afterwards. Throws
/// FtfError when the folder cannot be locked (nothing is written then).
FilingResult FileOrder(TftfOrder& order, const std::string& file, const std::function<bool()>& registerIt);

}  // namespace ftf
