#pragma once
// Uploading a request file to the supplier's FTP server (libcurl): log in, one change of folder
// for the whole folder path (none when it is empty), store the file in binary mode over a
// passive data connection under its name with "~" appended, rename it to its name, log out. The
// supplier's side sees the final name only once the whole file is there.
//
// The password travels only in the PASS command: never in a URL, a message or a log. Every
// failure throws FtfError with the reason in Russian; the local file is never touched.

#include <cstdint>
#include <optional>
#include <string>

namespace ftf {

class TftfSetup;
class RegistryStore;

struct FtpSettings {
    std::string host;
    std::int32_t port = 21;
    std::string user;
    std::string password;
    std::string dir;  ///< remote folder; empty: the login folder
};

/// Time limits of one upload. The defaults are the program's; tests shorten them.
struct FtpLimits {
    long connectTimeoutMs = 30000;  ///< TCP connection and the server's greeting
    long stallSeconds = 30;         ///< a transfer or a reply that makes no progress this long is aborted
};

/// Refuses, before any connection, a port outside 1..65535, an empty host, and CR, LF or NUL in
/// the host, user, password, folder or file name (they would smuggle FTP commands). Throws FtfError.
void CheckFtpRequest(const FtpSettings& settings, const std::string& remoteName);

/// Uploads the local file (its name without folder becomes the remote name). Throws FtfError.
void UploadFile(const FtpSettings& settings, const std::string& localFile, const FtpLimits& limits = {});

/// The upload as the export offers it: busy cursor; "Заявка сохранена на сервер FTP." on success;
/// "Неудачная попытка отправки файла на сервер. " and the reason as an error otherwise. True on success.
bool UploadExportFile(const FtpSettings& settings, const std::string& localFile, const FtpLimits& limits = {});

// --- credentials -----------------------------------------------------------------------------

/// The per-user key and value of the FTP password; the file store keeps its file at mode 0600.
inline constexpr const char* kFtpPasswordKey = "\\SoftWare\\Gravik\\Fentorn\\Furniture380\\FTP";
inline constexpr const char* kFtpPasswordValue = "ftpPassword";

/// Keeps the password in the user's store (and flushes it); the shared settings file never
/// receives it. Throws FtfError when the store cannot be written.
void StoreFtpPassword(RegistryStore& registry, const std::string& password);
/// The user's own password, when one is kept.
std::optional<std::string> UserFtpPassword(const RegistryStore& registry);

/// Where the password of an upload came from.
enum class FtpPasswordSource { User, Environment, SharedFile, None };

/// The upload's settings from the settings object; the password from `environment` when given
/// (the command line's FTF_FTP_PASSWORD), else the user's store, else the one an older version
/// left hex-encoded in the shared settings file (then `source` says so, and the caller warns).
FtpSettings FtpSettingsFrom(const TftfSetup& setup, const RegistryStore& registry,
                            const std::optional<std::string>& environment, FtpPasswordSource* source = nullptr);

/// The warning for a password taken from the shared settings file.
extern const char kSharedFtpPasswordWarning[];

}  // namespace ftf
