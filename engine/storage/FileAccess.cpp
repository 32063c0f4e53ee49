/*
 * Resolves names to files under a resource root and its search paths, reads files whole, and
 * replaces files through a temporary one. Settings and remembered misses live in a single State
 * behind one mutex, which the public functions take before calling the lookup helpers. File
 * contents are read and written without that lock. Failures come back as false or an empty result,
 * with details going to the log.
 */
#include "engine/storage/FileAccess.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/base/StringUtils.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An empty resourceRoot or writablePath means unset. The mutex is not recursive, so code holding
// it must not call a FileAccess function that locks it again.
struct State {
    std::mutex mutex;
    std::string resourceRoot;
    std::vector<std::string> searchPaths;
    std::unordered_set<std::string> reportedMisses;
    std::string writablePath;
    bool writablePathReady = false;
};

State& state() {
    // Built on first use, which the language makes thread-safe, so it also works during other
    // static initialisation.
    static State instance;
    return instance;
}

bool isRegularFile(const fs::path& path) {
    // The error_code overload turns a missing or unreachable path into false instead of an
    // exception.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string absoluteOf(const std::string& dir) {
    std::error_code error;
    // Fixes the directory against the current one now, so a later change of directory does not
    // move it. Normalising works on the text alone: "/a/b/../c" becomes "/a/c".
    fs::path absolute = fs::absolute(dir, error);
    return error ? dir : absolute.lexically_normal().string();
}

std::string withTrailingSlash(std::string dir) {
    // The emptiness test must come first, as back() on an empty string is undefined.
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// Caller holds the state mutex.
std::string currentResourceRoot(const State& s) {
    // An unset root is looked up on each call, so it follows changes of the current directory.
    if (!s.resourceRoot.empty()) return s.resourceRoot;
    std::error_code error;
    fs::path cwd = fs::current_path(error);
    return error ? std::string(".") : cwd.string();
}

// Caller holds the state mutex.
std::string findFile(const State& s, const std::string& name) {
    if (name.empty()) return "";
    fs::path asGiven(name);
    if (asGiven.is_absolute()) return isRegularFile(asGiven) ? name : "";
    fs::path root(currentResourceRoot(s));
    for (const std::string& searchPath : s.searchPaths) {
        // Joining with an absolute search path discards the root. With root "/game", search path
        // "hd" and name "../a.png", the candidate is "/game/a.png".
        fs::path candidate = (root / searchPath / name).lexically_normal();
        if (isRegularFile(candidate)) return candidate.string();
    }
    // The bare root is tried last, so a file in a search path overrides one of the same name
    // there.
    fs::path candidate = (root / name).lexically_normal();
    return isRegularFile(candidate) ? candidate.string() : "";
}

std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // The XDG rules say a relative value is to be ignored.
    if (dataHome != nullptr && dataHome[0] == '/') return (fs::path(dataHome) / "idlebattle").string();
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        // Without a usable HOME, the user database supplies the home directory; it can have no
        // entry for the user, hence the null check.
        const passwd* entry = getpwuid(getuid());
        home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') {
        log("no home directory; writing into the current directory");
        return absoluteOf("idlebattle");
    }
    return (fs::path(home) / ".local" / "share" / "idlebattle").string();
}

bool readWholeFile(const std::string& path, std::string& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        log("cannot read %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    char buffer[65536];
    size_t count;
    // Appends, so callers pass an empty string. A 150000-byte file arrives as 65536, 65536 and
    // 18928 bytes.
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        out.append(buffer, count);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart and
    // must be asked before fclose.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        log("cannot read %s: read error", path.c_str());
        // Drops the part already read, so a caller never takes half a file for the whole.
        out.clear();
    }
    return !failed;
}

bool writeAll(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        // write may take fewer bytes than offered: if 4096 of 10000 go out, the loop continues
        // with the other 5904. For size 0 no call is made, so the pointer may be null.
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            // A signal interrupted the call before anything was written, so the same bytes are
            // offered again.
            if (errno == EINTR) continue;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool writeAtomically(const uint8_t* bytes, size_t size, const std::string& fullPath) {
    static std::atomic<unsigned> sequence{0};
    // Unique per process and call, so two writers of one target never share a temporary file.
    std::string temp = formatString("%s.tmp-%d-%u", fullPath.c_str(), static_cast<int>(getpid()), sequence++);
    // O_EXCL fails on a leftover file of that name instead of writing into it. The temporary file
    // shares the target's directory because rename cannot cross file systems.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        log("cannot write %s: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    // The fsync before the rename keeps a power cut from leaving an empty file under the real name.
    bool ok = writeAll(fd, bytes, size) && ::fsync(fd) == 0;
    // Saved at once, since close and unlink may change errno before it is logged. A later close
    // error counts only if nothing failed earlier.
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    // Renaming happens only after a clean write, sync and close; any failure leaves the target
    // untouched and removes the temporary file.
    if (ok && std::rename(temp.c_str(), fullPath.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (ok) return true;
    log("cannot write %s: %s", fullPath.c_str(), std::strerror(error));
    ::unlink(temp.c_str());
    return false;
}

}  // namespace

void FileAccess::setResourceRoot(const std::string& dir) {
    std::lock_guard lock(state().mutex);
    // An empty argument unsets the root, which brings back the current directory.
    state().resourceRoot = dir.empty() ? std::string() : absoluteOf(dir);
}

std::string FileAccess::getResourceRoot() {
    std::lock_guard lock(state().mutex);
    return currentResourceRoot(state());
}

void FileAccess::addSearchPath(const std::string& path) {
    std::lock_guard lock(state().mutex);
    // The same path twice would only be searched twice.
    auto& paths = state().searchPaths;
    // A path already listed keeps its earlier place in the search order.
    if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
}

void FileAccess::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard lock(state().mutex);
    // Replaces the whole list as given, repeats included.
    state().searchPaths = paths;
}

std::vector<std::string> FileAccess::getSearchPaths() {
    std::lock_guard lock(state().mutex);
    return state().searchPaths;
}

std::string FileAccess::fullPathForFilename(const std::string& name) {
    std::lock_guard lock(state().mutex);
    std::string found = findFile(state(), name);
    // The game may ask for the same missing file every frame: one line is enough.
    if (found.empty() && state().reportedMisses.insert(name).second) {
        // insert reports true only for a name not yet remembered. Names stay remembered even if
        // the file turns up later, so a second disappearance is not logged.
        log("file not found: %s", name.c_str());
    }
    return found;
}

bool FileAccess::isFileExist(const std::string& name) {
    std::lock_guard lock(state().mutex);
    return !findFile(state(), name).empty();
}

std::string FileAccess::getStringFromFile(const std::string& name) {
    std::string path = fullPathForFilename(name);
    std::string text;
    // The lock was released when the lookup returned, so a long read does not hold up other
    // threads. An empty file and a failed read both give "".
    if (!path.empty()) readWholeFile(path, text);
    return text;
}

std::vector<uint8_t> FileAccess::getDataFromFile(const std::string& name) {
    std::string text = getStringFromFile(name);
    // Going through a string loses nothing: it holds zero bytes, and the file is read in binary
    // mode.
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool FileAccess::writeStringToFile(const std::string& text, const std::string& fullPath) {
    return writeAtomically(reinterpret_cast<const uint8_t*>(text.data()), text.size(), fullPath);
}

bool FileAccess::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) {
    return writeAtomically(data.data(), data.size(), fullPath);
}

bool FileAccess::removeFile(const std::string& fullPath) {
    std::error_code error;
    // fs::remove also deletes an empty directory; one with entries sets the error and stays.
    bool removed = fs::remove(fullPath, error);
    if (error) log("cannot remove %s: %s", fullPath.c_str(), error.message().c_str());
    return removed;
}

bool FileAccess::createDirectory(const std::string& path) {
    std::error_code error;
    fs::create_directories(path, error);
    // The result rests on this check because create_directories also returns false when the
    // directory already existed.
    if (fs::is_directory(path, error)) return true;
    log("cannot create directory %s: %s", path.c_str(), error ? error.message().c_str() : "not a directory");
    return false;
}

std::string FileAccess::getWritablePath() {
    std::lock_guard lock(state().mutex);
    State& s = state();
    // The default is worked out once and kept, so later changes to the environment have no effect
    // until the path is unset.
    if (s.writablePath.empty()) s.writablePath = withTrailingSlash(defaultWritablePath());
    if (!s.writablePathReady) {
        // Tried once per path, so a directory that cannot be made logs one line, not one per call.
        s.writablePathReady = true;
        // Called with the mutex held, which works because createDirectory does not lock it.
        createDirectory(s.writablePath);
    }
    return s.writablePath;
}

void FileAccess::setWritablePath(const std::string& dir) {
    std::lock_guard lock(state().mutex);
    state().writablePath = dir.empty() ? std::string() : withTrailingSlash(absoluteOf(dir));
    // Makes the next getWritablePath create the new directory; nothing is created here.
    state().writablePathReady = false;
}

void FileAccess::resetForTests() {
    std::lock_guard lock(state().mutex);
    State& s = state();
    // Clears memory only; directories already created stay on disk.
    s.resourceRoot.clear();
    s.searchPaths.clear();
    s.reportedMisses.clear();
    s.writablePath.clear();
    s.writablePathReady = false;
}

}  // namespace engine
