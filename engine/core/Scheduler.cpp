/*
 * Runs per-frame updates and timers from two live lists, each backed by a pending list. While
 * updating_ is set, additions go to the pending lists and removals only mark entries dead, so the
 * index loops in update() never see a live list grow or shrink. The end of update() clears the
 * flag, sweeps out the dead and merges what waited. Targets are stored as raw pointers and held
 * only around their own callback, so a target must be unscheduled before it is destroyed.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/core/Action.h"

namespace engine {

Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!target || !callback) return;
    // A match keeps its elapsed time, run count, repeat, delay and pause state. A timer without
    // delay that is 0.4 s into a 1 s interval, rescheduled at 0.5 s, therefore fires 0.1 s later.
    // Dead timers are passed over, so a key unscheduled and scheduled again within one step gets a
    // fresh timer. The callback is moved only on a match, which leaves it intact for the second
    // list and for the new timer below.
    auto replace = [&](std::vector<Timer>& list) {
        for (Timer& timer : list) {
            if (!timer.dead && timer.target == target && timer.key == key) {
                timer.interval = std::max(interval, 0.0f);
                timer.callback = std::move(callback);
                return true;
            }
        }
        return false;
    };
    if (replace(timers_) || replace(pendingTimers_)) return;
    Timer timer;
    timer.target = target;
    timer.key = key;
    timer.callback = std::move(callback);
    timer.interval = std::max(interval, 0.0f);
    timer.delay = std::max(delay, 0.0f);
    timer.repeat = repeat;
    timer.paused = paused;
    (updating_ ? pendingTimers_ : timers_).push_back(std::move(timer));
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (Timer& timer : *list) {
            // Marked rather than erased because a callback may call this while update() is walking
            // the list.
            if (timer.target == target && timer.key == key) timer.dead = true;
        }
    }
    if (!updating_) sweep();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    for (const auto* list : {&timers_, &pendingTimers_}) {
        for (const Timer& timer : *list) {
            if (!timer.dead && timer.target == target && timer.key == key) return true;
        }
    }
    return false;
}

void Scheduler::insertUpdate(UpdateEntry entry) {
    // upper_bound lands after entries of equal priority, which keeps ties in scheduling order:
    // adding priority 0 to 0, 0, 5 inserts at index 2.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry.priority,
                               [](int priority, const UpdateEntry& e) { return priority < e.priority; });
    updates_.insert(at, std::move(entry));
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, Callback update) {
    if (!target || !update) return;
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& entry : *list) {
            // The live entry wins and the new priority and callback are dropped. To change them,
            // call unscheduleUpdate() first; the dead entry then no longer blocks.
            if (!entry.dead && entry.target == target) return;  // one update per target
        }
    }
    UpdateEntry entry;
    entry.target = target;
    entry.priority = priority;
    entry.callback = std::move(update);
    entry.paused = paused;
    if (updating_) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
    }
}

void Scheduler::unscheduleUpdate(const Ref* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& entry : *list) {
            if (entry.target == target) entry.dead = true;
        }
    }
    if (!updating_) sweep();
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    unscheduleUpdate(target);
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (Timer& timer : *list) {
            if (timer.target == target) timer.dead = true;
        }
    }
    if (!updating_) sweep();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& entry : *list)
            entry.dead = true;
    }
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (Timer& timer : *list)
            timer.dead = true;
    }
    if (!updating_) sweep();
}

void Scheduler::pauseTarget(const Ref* target) {
    // Pending entries are covered too, so work scheduled earlier in this step joins the live list
    // already paused.
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& entry : *list) {
            if (entry.target == target) entry.paused = true;
        }
    }
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (Timer& timer : *list) {
            if (timer.target == target) timer.paused = true;
        }
    }
}

void Scheduler::resumeTarget(const Ref* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (UpdateEntry& entry : *list) {
            if (entry.target == target) entry.paused = false;
        }
    }
    for (auto* list : {&timers_, &pendingTimers_}) {
        for (Timer& timer : *list) {
            if (timer.target == target) timer.paused = false;
        }
    }
}

// The first live entry found answers for the whole target, its update before its timers. With no
// entry in these lists the answer is false.
bool Scheduler::isTargetPaused(const Ref* target) const {
    for (const UpdateEntry& entry : updates_) {
        if (!entry.dead && entry.target == target) return entry.paused;
    }
    for (const Timer& timer : timers_) {
        if (!timer.dead && timer.target == target) return timer.paused;
    }
    return false;
}

void Scheduler::update(float dt) {
    updating_ = true;
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        // The flags are read on reaching each entry, so a callback that pauses or unschedules a
        // later target takes effect within the same frame.
        if (updates_[i].dead || updates_[i].paused) continue;
        // Keeps the target alive if its callback drops the last other reference to it.
        RefPtr<Ref> hold(updates_[i].target);
        Callback callback = updates_[i].callback;  // the entry may move while it runs
        callback(dt);
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].dead || timers_[i].paused) continue;
        Timer& timer = timers_[i];
        timer.elapsed += dt;
        // The delay replaces the interval for the first run only: delay 2 with interval 0.5 is due
        // at 2, 2.5 and 3 seconds.
        double due = (timer.timesRun == 0 && timer.delay > 0) ? timer.delay : timer.interval;
        // The epsilon lets a sum that rounding left just short of the due time still fire this
        // frame.
        if (timer.elapsed + kTimeEpsilon < due) continue;
        // Taken before the subtraction, so the callback gets the whole time accumulated. A timer
        // fires at most once per frame: with 2.5 s elapsed and 1 s due it receives 2.5, keeps 1.5
        // and fires again next frame.
        float passed = static_cast<float>(timer.elapsed);
        // What is left over counts towards the next run; an every-frame timer keeps nothing.
        timer.elapsed = due > 0 ? std::max(0.0, timer.elapsed - due) : 0.0;
        ++timer.timesRun;
        // repeat 0 dies after one run, repeat 2 after three. The mark is set before the callback
        // runs, so a callback that schedules its own key again creates a new timer instead of
        // modifying this finished one.
        if (timer.repeat != REPEAT_FOREVER && timer.timesRun > timer.repeat) timer.dead = true;
        RefPtr<Ref> hold(timer.target);
        Callback callback = timer.callback;
        callback(passed);
    }
    // Cleared before sweep(), which purges the pending lists only when the flag is off.
    updating_ = false;
    sweep();
    // Merged in scheduling order, so new updates line up behind older ones of equal priority.
    for (UpdateEntry& entry : pendingUpdates_) {
        if (!entry.dead) insertUpdate(std::move(entry));
    }
    pendingUpdates_.clear();
    for (Timer& timer : pendingTimers_) {
        if (!timer.dead) timers_.push_back(std::move(timer));
    }
    pendingTimers_.clear();
}

void Scheduler::sweep() {
    // erase_if preserves the order of the survivors, on which both priority ties and timer order
    // depend.
    std::erase_if(updates_, [](const UpdateEntry& e) { return e.dead; });
    std::erase_if(timers_, [](const Timer& t) { return t.dead; });
    if (!updating_) {
        std::erase_if(pendingUpdates_, [](const UpdateEntry& e) { return e.dead; });
        std::erase_if(pendingTimers_, [](const Timer& t) { return t.dead; });
    }
}

}  // namespace engine
