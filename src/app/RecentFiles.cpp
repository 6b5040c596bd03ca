/*
 * Loads up to kMaxRecentFiles paths from the registry values File1 onward, dropping empty values
 * and duplicates. Add moves a normalised path to the front, trims the list and rewrites every
 * slot. Offered filters the list by files that exist now, without changing it.
 */
#include "app/RecentFiles.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "settings/RegistryStore.h"
#include "settings/Setup.h"

namespace ftf {

namespace {
// The index is zero-based: 0 gives "File1".
std::string ValueName(std::size_t i) { return "File" + std::to_string(i + 1); }
}  // namespace

std::string RecentFilesKey() { return std::string(kSetupRegistryKey) + "\\RecentFiles"; }

RecentFiles::RecentFiles(RegistryStore* store) : store_(store) {
    if (!store_) return;
    // A list that cannot be read is only a convenience lost: the program starts without it.
    try {
        for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
            const std::optional<std::string> f = store_->ReadString(RecentFilesKey(), ValueName(i));
            if (f && !f->empty() && std::find(files_.begin(), files_.end(), *f) == files_.end()) files_.push_back(*f);
        }
    } catch (const std::exception&) {
        // A read failing partway discards the entries already read rather than keeping a partial
        // list.
        files_.clear();
    }
}

std::vector<std::string> RecentFiles::Offered() const {
    std::vector<std::string> out;
    for (const std::string& f : files_) {
        std::error_code ec;
        // The error_code overload makes an unreachable path count as absent instead of throwing.
        if (std::filesystem::is_regular_file(f, ec)) out.push_back(f);
    }
    return out;
}

void RecentFiles::Add(const std::string& file) {
    if (file.empty()) return;
    std::error_code ec;
    // Normalising makes relative and dotted forms of the same file match one entry. For example,
    // [A, B, C] plus B gives [B, A, C].
    std::string path = std::filesystem::absolute(file, ec).lexically_normal().string();
    // If the absolute path cannot be formed, the text is stored as given.
    if (ec) path = file;
    files_.erase(std::remove(files_.begin(), files_.end(), path), files_.end());
    files_.insert(files_.begin(), path);
    if (files_.size() > kMaxRecentFiles) files_.resize(kMaxRecentFiles);
    Store();
}

void RecentFiles::Store() {
    if (!store_) return;
    try {
        store_->CreateKey(RecentFilesKey());
        for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
            // Slots past the list's end are deleted, so a shorter list does not leave stale values
            // that the constructor would read back on the next start.
            if (i < files_.size())
                store_->WriteString(RecentFilesKey(), ValueName(i), files_[i]);
            else if (store_->ValueExists(RecentFilesKey(), ValueName(i)))
                store_->DeleteValue(RecentFilesKey(), ValueName(i));
        }
        store_->Flush();
    } catch (const std::exception&) {
        // Not worth a message box while the user opens or saves a document.
    }
}

}  // namespace ftf
