#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Where the game's files are found and where it may write. Process-wide state behind plain static
// functions; safe to call from any thread.
class FileAccess {
public:
    // Relative search paths hang off the resource root; unset, the root is the current directory.
    static void setResourceRoot(const std::string& dir);
    static std::string getResourceRoot();

    // Searched in the order given; an absolute path is taken as is. A path already there is not
    // added again.
    static void addSearchPath(const std::string& path);
    static void setSearchPaths(const std::vector<std::string>& paths);
    static std::vector<std::string> getSearchPaths();

    // An existing absolute name is returned as is; otherwise the first existing
    // root/searchPath/name, then root/name. A name found nowhere gives "" and one log line per name.
    static std::string fullPathForFilename(const std::string& name);
    // Same lookup, without the log line.
    static bool isFileExist(const std::string& name);

    // Whole file, found through fullPathForFilename; "" or empty when missing or unreadable.
    static std::string getStringFromFile(const std::string& name);
    static std::vector<uint8_t> getDataFromFile(const std::string& name);

    // Written beside the target and renamed over it, so the target always holds either the old or the
    // new content. The directory must exist.
    static bool writeStringToFile(const std::string& text, const std::string& fullPath);
    static bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath);

    // True when a file was removed; a missing file is no error and is not logged.
    static bool removeFile(const std::string& fullPath);
    // Creates missing parents too; true when the directory exists afterwards.
    static bool createDirectory(const std::string& path);

    // Ends with "/" and exists (created on first use). Unset, it is $XDG_DATA_HOME/idlebattle/ or
    // ~/.local/share/idlebattle/.
    static std::string getWritablePath();
    static void setWritablePath(const std::string& dir);

    // Back to the defaults: no search paths, no remembered misses, unset root and writable path.
    static void resetForTests();
};

}  // namespace engine
