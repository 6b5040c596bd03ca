#include "documents/LastOrderNo.h"

#include <algorithm>
#include <filesystem>

#include "common/Cp1251.h"
#include "common/Error.h"
#include "common/Prompter.h"
#include "common/SafeFile.h"
#include "documents/DocumentFile.h"
#include "settings/AppPaths.h"
#include "settings/Configuration.h"

namespace fs = std::filesystem;

namespace ftf {

namespace {
constexpr std::size_t kLastNoChars = 30;
constexpr std::size_t kImageBytes = 1 + kLastNoChars;
}  // namespace

std::string LastOrderNoFile() {
    const std::string& dir = AppPaths().OrdersDir;
    return (fs::path(dir.empty() ? UserCacheDir() : dir) / "Fentorn.lon").string();
}

bool WriteLastOrderNo(const std::string& orderNo) {
    const std::string file = LastOrderNoFile();
    std::string image(kImageBytes, '\0');
    try {
        std::string bytes = ToCp1251(orderNo).bytes;
        if (bytes.size() > kLastNoChars) bytes.resize(kLastNoChars);
        image[0] = static_cast<char>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), image.begin() + 1);
    } catch (const FtfError& e) {  // a character Windows-1251 cannot hold
        ShowError(FillMessage("Ошибка записи файла %s!\r\n(%s)", {file, e.what()}));
        return false;
    }
    try {
        std::error_code ec;
        fs::create_directories(fs::path(file).parent_path(), ec);  // a failure shows in the write
        WriteFileSafely(file, image);  // its message names the file and the reason
    } catch (const FtfError& e) {
        ShowError(e.what());
        return false;
    }
    return true;
}

std::optional<std::string> ReadLastOrderNo() {
    std::string image;
    try {
        // Only the first 31 bytes carry meaning; a little more is tolerated, as the old reader did.
        image = ReadWholeFile(LastOrderNoFile(), 4096);
    } catch (const FtfError&) {
        return std::nullopt;
    }
    if (image.empty()) return std::nullopt;
    std::size_t n = static_cast<unsigned char>(image[0]);
    n = std::min({n, kLastNoChars, image.size() - 1});
    return FromCp1251(std::string_view(image).substr(1, n));
}

}  // namespace ftf
