#pragma once

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Ref;

// Per-frame updates and timed callbacks, each tied to a target so they pause, resume and end
// with it. Per frame: updates in priority order (lower first, ties in order of scheduling), then
// timers in order of scheduling. A frame's step runs from beginFrame() (before the frame's
// actions) to the end of update(): anything scheduled within it, from an action call-back, an
// update or a timer, starts with the next frame, as does anything scheduled between frames.
class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

    ~Scheduler();

    // interval 0 fires every frame. repeat is the number of extra runs after the first
    // (0 = once), or REPEAT_FOREVER. The first run waits `delay` seconds when delay > 0, else
    // one interval. Scheduling an existing key again replaces its interval and callback.
    void schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    void scheduleUpdate(Ref* target, int priority, bool paused, Callback update);
    void unscheduleUpdate(const Ref* target);

    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();

    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // From here until update() returns, new work waits for the next frame.
    void beginFrame() { updating_ = true; }
    void update(float dt);

private:
    struct UpdateEntry {
        Ref* target = nullptr;
        int priority = 0;
        Callback callback;
        bool paused = false;
        bool dead = false;
    };
    struct Timer {
        Ref* target = nullptr;
        std::string key;
        Callback callback;
        double interval = 0;
        double delay = 0;
        unsigned repeat = 0;
        unsigned timesRun = 0;
        double elapsed = 0;
        bool paused = false;
        bool dead = false;
    };

    void insertUpdate(UpdateEntry entry);
    void sweep();

    std::vector<UpdateEntry> updates_;
    std::vector<Timer> timers_;
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<Timer> pendingTimers_;
    bool updating_ = false;
};

}  // namespace engine
