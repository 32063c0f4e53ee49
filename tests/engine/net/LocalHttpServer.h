/*
 * Listens on a port picked by the system and serves connections from a thread of its own, so a
 * test can talk to it with a real client. The test thread adds replies and reads recorded requests
 * while the server thread takes replies and records, and mutex_ guards the containers they share.
 * Construction returns with the socket already listening, and destruction stops the thread and
 * waits for it.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A one-connection-at-a-time HTTP server on 127.0.0.1 for tests: records each request's bytes
// and answers with the reply routed to the request's path, else the next scripted reply, else an
// empty 200 (or misbehaves as a reply tells it to).
class LocalHttpServer {
public:
    // The factories below and the tests fill this by position, so the order of the fields matters:
    // {0, "", true} sets status, body and drop.
    struct Reply {
        int status = 200;
        std::string body;
        bool drop = false;      // close without answering
        bool truncate = false;  // announce the whole body, send half of it, close
        int delayMs = 0;        // wait this long before answering
        std::string contentType = "text/plain";
    };
    static Reply dropped() { return {200, "", true}; }
    static Reply truncated(std::string body) { return {200, std::move(body), false, true}; }
    static Reply slow(std::string body, int delayMs) { return {200, std::move(body), false, false, delayMs}; }

    LocalHttpServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port was left at 0, so the system picks a free one, and getsockname reads back
        // which. Servers in parallel test runs therefore don't compete for a fixed number.
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        listen(listener_, 8);
        // Started last, once the socket is listening and every member the thread uses has been set
        // up.
        thread_ = std::thread([this] { serve(); });
    }

    ~LocalHttpServer() {
        // The flag goes first so that the loop ends after the current connection, and the shutdown
        // wakes a thread blocked in accept. The join also waits for a reply in progress, including
        // its delay.
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }

    std::string url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    void script(Reply reply) {
        std::lock_guard lock(mutex_);
        replies_.push_back(std::move(reply));
    }

    // Every request for the path (query included, as sent) gets this reply, before any scripted one.
    void route(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        // A second route for the same path replaces the first. Routed replies are copied when
        // used, so they never run out, unlike scripted ones.
        routes_[path] = std::move(reply);
    }

    // The paths asked for, in order.
    std::vector<std::string> paths() const {
        std::vector<std::string> all;
        for (const std::string& request : requests())
            all.push_back(pathOf(request));
        return all;
    }

    // Takes what lies between the first two spaces: "GET /a?b=1 HTTP/1.1" has them at 3 and 10,
    // which gives the 6 characters "/a?b=1". With fewer than two spaces the result is empty.
    static std::string pathOf(const std::string& request) {
        std::size_t start = request.find(' ');
        std::size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
        return end == std::string::npos ? "" : request.substr(start + 1, end - start - 1);
    }

    // Returns a copy made under the lock, so the caller can go through it while the server keeps
    // recording.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    void serve() {
        while (!stopping_) {
            int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0) return;
            std::string request = readRequest(connection);
            Reply reply;
            {
                // The lock covers only the bookkeeping, so a slow reply doesn't block a test that
                // is scripting or reading. The request is recorded before it is answered, so a
                // client that has its answer will find it in the list.
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
                if (auto routed = routes_.find(pathOf(request)); routed != routes_.end()) {
                    reply = routed->second;
                } else if (!replies_.empty()) {
                    reply = replies_.front();
                    replies_.pop_front();
                }
            }
            if (reply.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.delayMs));
            if (!reply.drop) {
                std::string text =
                    "HTTP/1.1 " + std::to_string(reply.status) +
                    " Status\r\nContent-Type: " + reply.contentType +
                    "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                    "\r\nConnection: close\r\n\r\n" +
                    (reply.truncate ? reply.body.substr(0, reply.body.size() / 2) : reply.body);
                // The client may have gone already, for example after a read timeout, and without
                // MSG_NOSIGNAL writing to it could end the test process with SIGPIPE.
                send(connection, text.data(), text.size(), MSG_NOSIGNAL);
            }
            close(connection);
        }
    }

    // Reads until the headers and the announced body are in. A request can arrive in several
    // pieces, so the size is checked again after each one. If the peer closes or the read fails,
    // whatever has arrived so far is returned.
    static std::string readRequest(int connection) {
        std::string data;
        char buffer[4096];
        std::size_t bodyStart = std::string::npos;
        std::size_t contentLength = 0;
        for (;;) {
            ssize_t got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            data.append(buffer, static_cast<std::size_t>(got));
            if (bodyStart == std::string::npos) {
                std::size_t end = data.find("\r\n\r\n");
                // Until the blank line is found, bodyStart isn't a usable position, so the size
                // check below has to be skipped.
                if (end == std::string::npos) continue;
                bodyStart = end + 4;
                std::size_t at = data.find("Content-Length: ");
                // The name, colon and space take 16 characters. A match after the headers belongs
                // to the body and is ignored, and without the header the length stays 0, so the
                // request ends at the blank line.
                if (at != std::string::npos && at < end) contentLength = std::stoul(data.substr(at + 16));
            }
            if (data.size() >= bodyStart + contentLength) break;
        }
        return data;
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::deque<Reply> replies_;
    std::map<std::string, Reply> routes_;
    std::vector<std::string> requests_;
};
