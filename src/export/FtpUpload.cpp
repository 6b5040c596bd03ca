/*
 * Uploads one local file over FTP with libcurl and resolves the FTP password. UploadFile rejects
 * bad settings through CheckFtpRequest, reads the whole file, builds the URL from separate parts,
 * queues a rename to run after the transfer and performs one blocking transfer, whose failure code
 * Reason turns into a Russian message. UploadExportFile adds the busy cursor and the user
 * messages; FtpSettingsFrom picks the password from the environment value, the user's store or the
 * shared settings, in that order.
 */
#include "export/FtpUpload.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include <curl/curl.h>

#include "common/Error.h"
#include "common/Prompter.h"
#include "common/SafeFile.h"
#include "settings/RegistryStore.h"
#include "settings/Setup.h"

namespace fs = std::filesystem;

namespace ftf {

const char kSharedFtpPasswordWarning[] =
    "Пароль FTP взят из общего файла настроек FTFurniture.ini: его может прочитать любой, "
    "кто читает папку каталога. Введите пароль заново в окне «Настройка FTP», "
    "и он будет храниться только в ваших личных настройках.";

namespace {

void EnsureCurl() {
    // A function-local static: curl_global_init runs once, on first use, and its result is kept,
    // so a failed start makes every later upload throw too.
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK) throw FtfError("Не удалось подготовить FTP-клиент");
}

struct Upload {
    const std::string* bytes;
    // Bytes already handed to curl; ReadChunk advances it.
    std::size_t pos = 0;
};

std::size_t ReadChunk(char* buffer, std::size_t size, std::size_t count, void* data) {
    auto* up = static_cast<Upload*>(data);
    // Copies at most the buffer curl offers and yields 0 once everything is sent, which curl takes
    // as the end: 10000 bytes and a 16384-byte buffer give 10000, then 0.
    const std::size_t n = std::min(size * count, up->bytes->size() - up->pos);
    std::memcpy(buffer, up->bytes->data() + up->pos, n);
    up->pos += n;
    return n;
}

std::string Escape(CURL* h, const std::string& text) {
    char* e = curl_easy_escape(h, text.data(), static_cast<int>(text.size()));
    if (!e) throw FtfError("Не удалось подготовить FTP-клиент");
    std::string out(e);
    curl_free(e);
    return out;
}

std::string Reason(CURLcode code, const FtpSettings& s, const std::string& name) {
    // Messages name the host, port, folder and file, never the user or the password.
    const std::string server = s.host + ":" + std::to_string(s.port);
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST: return "не найден сервер " + s.host;
        case CURLE_COULDNT_CONNECT: return "не удалось соединиться с сервером " + server;
        case CURLE_OPERATION_TIMEDOUT: return "сервер " + server + " не ответил вовремя";
        case CURLE_LOGIN_DENIED: return "сервер не принял имя пользователя или пароль";
        case CURLE_REMOTE_ACCESS_DENIED: return "на сервере нет папки «" + s.dir + "» или в неё нельзя перейти";
        // The transfer targets the temporary name, so a refused store names the file with "~".
        case CURLE_UPLOAD_FAILED: return "сервер не принял файл " + name + "~";
        // Raised when the RNFR/RNTO commands run after the transfer fail.
        case CURLE_QUOTE_ERROR: return "сервер не переименовал файл " + name + "~ в " + name;
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_FTP_WEIRD_PASV_REPLY:
        case CURLE_FTP_WEIRD_227_FORMAT: return "сервер ответил не по протоколу FTP";
        case CURLE_FTP_CANT_GET_HOST:
        case CURLE_FTP_ACCEPT_FAILED: return "не удалось открыть соединение для передачи данных";
        case CURLE_GOT_NOTHING:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_PARTIAL_FILE: return "соединение с сервером прервано";
        default: return "ошибка FTP (код " + std::to_string(static_cast<int>(code)) + ")";
    }
}

bool HasLineBreakOrNul(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

}  // namespace

void CheckFtpRequest(const FtpSettings& s, const std::string& remoteName) {
    if (s.port < 1 || s.port > 65535)
        throw FtfError("Порт FTP " + std::to_string(s.port) + " вне допустимого диапазона 1–65535");
    if (s.host.empty()) throw FtfError("Не указан сервер FTP");
    const std::pair<const char*, const std::string*> fields[] = {
        {"сервер", &s.host}, {"пользователь", &s.user}, {"пароль", &s.password},
        {"папка", &s.dir},   {"имя файла", &remoteName}};
    for (const auto& [what, value] : fields)
        if (HasLineBreakOrNul(*value))
            throw FtfError(std::string("Параметр FTP «") + what + "» содержит перевод строки или нулевой символ");
}

void UploadFile(const FtpSettings& s, const std::string& localFile, const FtpLimits& limits) {
    const std::string name = fs::path(localFile).filename().string();
    // Checked before the local file is read, so bad settings fail without touching the disk.
    CheckFtpRequest(s, name);
    const std::string bytes = ReadWholeFile(localFile);
    EnsureCurl();
    std::unique_ptr<CURL, void (*)(CURL*)> h(curl_easy_init(), curl_easy_cleanup);
    if (!h) throw FtfError("Не удалось подготовить FTP-клиент");
    CURL* c = h.get();

    // The folder is escaped whole, "/" included: curl then changes into it with one CWD.
    std::string path = "/";
    // Example: folder "in" and file "Z1.xml" give the path "/in/Z1.xml~".
    if (!s.dir.empty()) path += Escape(c, s.dir) + "/";
    path += Escape(c, name + "~");
    std::unique_ptr<CURLU, void (*)(CURLU*)> url(curl_url(), curl_url_cleanup);
    // Host, port and path are set as separate parts, so a host cannot carry a path, port or
    // credentials of its own; any refused part is reported as a bad host name.
    if (!url || curl_url_set(url.get(), CURLUPART_SCHEME, "ftp", 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_HOST, s.host.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PORT, std::to_string(s.port).c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PATH, path.c_str(), 0) != CURLUE_OK)
        throw FtfError("Недопустимое имя сервера FTP «" + s.host + "»");

    std::unique_ptr<curl_slist, void (*)(curl_slist*)> rename(nullptr, curl_slist_free_all);
    // Run by curl after a successful transfer, these two commands give the temporary file its
    // final name in one rename.
    for (const std::string& cmd : {"RNFR " + name + "~", "RNTO " + name}) {
        curl_slist* next = curl_slist_append(rename.get(), cmd.c_str());
        if (!next) throw FtfError("Не удалось подготовить FTP-клиент");
        // curl_slist_append returns the list head and leaves the old list intact on failure, so
        // ownership passes to the returned pointer only after success.
        rename.release();
        rename.reset(next);
    }

    Upload up{&bytes};
    curl_easy_setopt(c, CURLOPT_CURLU, url.get());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USERNAME, s.user.c_str());
    curl_easy_setopt(c, CURLOPT_PASSWORD, s.password.c_str());
    // Proxy settings are ignored for every host, so the connection goes straight to the server.
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_IPRESOLVE, CURL_IPRESOLVE_V4);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 0L);  // plain PASV: passive, IPv4
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);  // TYPE I
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // STOR rather than APPEND: an earlier temporary file left on the server is replaced.
    curl_easy_setopt(c, CURLOPT_APPEND, 0L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadChunk);
    curl_easy_setopt(c, CURLOPT_READDATA, &up);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(bytes.size()));
    curl_easy_setopt(c, CURLOPT_POSTQUOTE, rename.get());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, limits.stallSeconds);
    // With LOW_SPEED_TIME: under one byte per second for stallSeconds aborts the transfer.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);

    const CURLcode code = curl_easy_perform(c);
    if (code != CURLE_OK) throw FtfError(Reason(code, s, name));
}

bool UploadExportFile(const FtpSettings& settings, const std::string& localFile, const FtpLimits& limits) {
    try {
        // Scoped to the try block, so the cursor is restored before either message appears.
        BusyCursor busy;
        UploadFile(settings, localFile, limits);
    } catch (const std::exception& e) {
        ShowError(std::string("Неудачная попытка отправки файла на сервер. ") + e.what());
        return false;
    }
    ShowInfo("Заявка сохранена на сервер FTP.");
    return true;
}

void StoreFtpPassword(RegistryStore& registry, const std::string& password) {
    // Checked before writing, so a refused password leaves the stored one unchanged.
    CheckRegistryString(kFtpPasswordValue, password);
    registry.WriteString(kFtpPasswordKey, kFtpPasswordValue, password);
    registry.Flush();
}

std::optional<std::string> UserFtpPassword(const RegistryStore& registry) {
    return registry.ReadString(kFtpPasswordKey, kFtpPasswordValue);
}

FtpSettings FtpSettingsFrom(const TftfSetup& setup, const RegistryStore& registry,
                            const std::optional<std::string>& environment, FtpPasswordSource* source) {
    FtpSettings s{setup.ftpHost, setup.ftpPort, setup.ftpUserName, {}, setup.ftpDir};
    FtpPasswordSource from = FtpPasswordSource::None;
    // Presence alone decides: an empty environment value or an empty stored password still wins,
    // while the shared file counts only when not empty.
    if (environment) {
        s.password = *environment;
        from = FtpPasswordSource::Environment;
    } else if (auto own = UserFtpPassword(registry)) {
        s.password = *own;
        from = FtpPasswordSource::User;
    } else if (!setup.ftpPassword.empty()) {
        s.password = setup.ftpPassword;
        from = FtpPasswordSource::SharedFile;
    }
    if (source) *source = from;
    return s;
}

}  // namespace ftf
