#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/MainThreadQueue.h"
#include "engine/base/Singleton.h"
#include "game/platform/CallRecord.h"

// The client of one of the plug-in SDK's services that the game talks to: the one installed, else
// a recording stand-in, since this platform has no such SDK. The installation and the stand-in are
// singletons, so a reset of the singletons forgets both.
template <typename Client, typename StandIn>
class PlatformClient {
public:
    static Client* get() {
        Installed* installed = engine::Singleton<Installed>::find();
        if (installed) return installed->client;
        return engine::Singleton<StandIn>::get();
    }
    // Not owned; nullptr puts the stand-in back.
    static void install(Client* client) {
        if (client) {
            engine::Singleton<Installed>::get()->client = client;
        } else {
            engine::Singleton<Installed>::destroy();
        }
    }

private:
    struct Installed {
        Client* client = nullptr;
    };
};

// What every recording stand-in shares: the requests it received, one line each, and the listener
// it hands reports to the way an SDK thread would, through the main-thread queue.
template <typename Listener>
class RecordingClient {
public:
    std::vector<std::string> takeCalls() { return calls_.take(); }
    // Posts the report; it reaches the listener set when it runs, if any. The client must outlive
    // the queue's next run.
    void deliver(std::function<void(Listener&)> report) {
        engine::MainThreadQueue::post([this, report = std::move(report)] {
            if (listener_) report(*listener_);
        });
    }

protected:
    void setRecordedListener(Listener* listener) { listener_ = listener; }
    template <typename... Args>
    void record(const char* name, const Args&... args) {
        calls_.add(name, args...);
    }

private:
    Listener* listener_ = nullptr;
    CallRecord calls_;
};
