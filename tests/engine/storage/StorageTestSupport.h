#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/testing/LogCapture.h"

namespace storage_test {

// A fresh folder under /tmp, removed with everything in it.
class TempDir {
public:
    TempDir() {
        char pattern[] = "/tmp/idle-storage-XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        path_ = made ? made : "";
    }
    ~TempDir() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

using engine::testing::LogCapture;

inline void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A second, independent connection to a database file, the way another process would see it.
class Connection {
public:
    explicit Connection(const std::string& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void exec(const char* sql) {
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }

    // First column of the first row, with an optional bound text parameter; nullopt when no row.
    std::optional<std::string> text(const char* sql, const std::optional<std::string>& parameter = {}) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db_);
        if (parameter) {
            sqlite3_bind_text(statement, 1, parameter->data(), static_cast<int>(parameter->size()),
                              SQLITE_TRANSIENT);
        }
        std::optional<std::string> result;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, 0));
            result = std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
        }
        sqlite3_finalize(statement);
        return result;
    }

    std::string dataVersion() { return text("PRAGMA data_version").value_or("?"); }

private:
    sqlite3* db_ = nullptr;
};

// Runs `work` in a forked child that reports each finished step through reportStep(fd), so the
// parent can kill it at a chosen point.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<void(int reportFd)>& work) {
        int fds[2];
        if (pipe(fds) != 0) {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        pid_ = fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            // A parent that has stopped reading must not stall the child on a full pipe.
            fcntl(fds[1], F_SETFL, O_NONBLOCK);
            work(fds[1]);
            _exit(1);
        }
        ::close(fds[1]);
        readFd_ = fds[0];
        if (pid_ < 0) ADD_FAILURE() << "fork failed";
    }
    ~ChildProcess() {
        if (pid_ > 0) kill();
        if (readFd_ >= 0) ::close(readFd_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    static void reportStep(int fd) {
        char step = 1;
        // A full pipe only means the parent already has what it waits for.
        if (::write(fd, &step, 1) < 0) return;
    }

    // False when the child ended before reporting that many steps.
    bool waitForSteps(int steps) {
        while (steps > 0) {
            char buffer[256];
            ssize_t got =
                ::read(readFd_, buffer, std::min<size_t>(sizeof buffer, static_cast<size_t>(steps)));
            if (got <= 0) return false;
            steps -= static_cast<int>(got);
        }
        return true;
    }

    // True when the child was still running and died by the signal.
    bool kill() {
        ::kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

private:
    pid_t pid_ = -1;
    int readFd_ = -1;
};

}  // namespace storage_test
