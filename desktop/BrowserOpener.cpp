/*
 * Checks a link, spawns the opener program with it, and leaves the child's exit to a detached
 * thread.
 */
#include "desktop/BrowserOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>
#include <utility>

#include "engine/base/Log.h"
#include "game/common/WebLink.h"

extern char** environ;

namespace {

// A web link, and nothing in it that a program could take for more than one link.
bool isWholeWebLink(const std::string& url) {
    // Unsigned, so UTF-8 bytes from 0x80 up pass; as negative signed chars they would count as
    // below the space and be refused.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return isWebLink(url);
}

}  // namespace

BrowserOpener::BrowserOpener(std::string command) : command_(std::move(command)) {}

bool BrowserOpener::open(const std::string& url) const {
    if (!isWholeWebLink(url)) {
        engine::log("browser: only an http or https link opens, not \"%s\"", url.c_str());
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // Closes descriptors from 3 up; stdout and stderr stay shared with the game.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Group 0 means a new group numbered by the child's own pid; it takes effect only with the
    // flag set below.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    std::string program = command_;
    std::string link = url;
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    // Returns the error number instead of setting errno, and looks a bare name up in PATH.
    int error = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        engine::log("browser: %s cannot be started (%s); %s does not open", command_.c_str(),
                    std::strerror(error), url.c_str());
        return false;
    }
    // Reaped off the main thread: a browser that the program starts may keep it a while.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
