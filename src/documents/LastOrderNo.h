#pragma once
// The last order number file "Fentorn.lon" in the orders folder (in the user's cache folder when
// no orders folder is set): exactly 31 bytes, a length byte n (0..30) and 30 bytes whose first n
// are the number in Windows-1251, the rest zeros. Written whenever an order is saved under a new
// number (the order window, `ftf order build --register`); the order properties dialog shows it.

#include <optional>
#include <string>

namespace ftf {

/// The file's full name for the run's folders.
std::string LastOrderNoFile();

/// Writes the number (cut to 30 code-page bytes) through the safe write. A failure is shown
/// ("Ошибка записи файла %s!\r\n(%s)") and gives false; the old file then stays as it was.
bool WriteLastOrderNo(const std::string& orderNo);

/// The number in the file; nullopt when it does not exist or cannot be read.
std::optional<std::string> ReadLastOrderNo();

}  // namespace ftf
