#pragma once
// The recent-files list of "&Файл": the documents last opened or saved, newest first, at most
// kMaxRecentFiles, kept in the per-user registry under the options' key so that every start
// shows them. A file that is gone is not offered but stays listed (a network folder may be back
// tomorrow) until newer files push it out.

#include <cstddef>
#include <string>
#include <vector>

namespace ftf {

class RegistryStore;

inline constexpr std::size_t kMaxRecentFiles = 8;
/// The key of the list: "File1" … "File8" under it.
std::string RecentFilesKey();

class RecentFiles {
public:
    /// Reads the list from `store` (not owned; none: an empty list that is never stored).
    explicit RecentFiles(RegistryStore* store);

    const std::vector<std::string>& Files() const { return files_; }
    /// The listed files that exist now, newest first: the menu's entries.
    std::vector<std::string> Offered() const;
    /// A file opened or saved: to the front (once), the oldest beyond the limit dropped; stored.
    void Add(const std::string& file);

private:
    void Store();

    RegistryStore* store_;
    std::vector<std::string> files_;
};

}  // namespace ftf
