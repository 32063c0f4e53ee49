package com.zentravio.gameengine;

import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

/**
 * One ad unit of a simulated network: it gets ready a short while after it is asked to load,
 * and showing it reports started, then (for a video) reward, then closed, from the ad thread,
 * after which it loads again.
 */
final class SimulatedAd {
    /** Where the ad's events go: the natives of the interstitial or the video kind. */
    interface Events {
        void ready();
        void started();
        void reward();
        void closed();
        void failed();
    }

    private final String name;
    private final boolean video;
    private final Events events;
    private final ScheduledExecutorService thread;
    private final long loadMillis;
    private final long showMillis;
    private boolean loading;
    private boolean ready;
    private boolean showing;

    SimulatedAd(String name, boolean video, Events events, ScheduledExecutorService thread, long loadMillis,
        long showMillis) {
        this.name = name;
        this.video = video;
        this.events = events;
        this.thread = thread;
        this.loadMillis = loadMillis;
        this.showMillis = showMillis;
    }

    synchronized void load() {
        if (ready || loading || showing) return;
        loading = true;
        thread.schedule(this::loaded, loadMillis, TimeUnit.MILLISECONDS);
    }

    synchronized boolean isReady() { return ready; }

    synchronized void show() {
        if (!ready || showing) {
            CommonFunction.print(name + " is not ready; reporting a failure");
            thread.execute(events::failed);
            return;
        }
        ready = false;
        showing = true;
        CommonFunction.print("showing " + name);
        thread.execute(events::started);
        thread.schedule(this::finish, showMillis, TimeUnit.MILLISECONDS);
    }

    private void loaded() {
        synchronized (this) {
            loading = false;
            ready = true;
        }
        CommonFunction.print(name + " is ready");
        events.ready();
    }

    private void finish() {
        if (video) events.reward();
        events.closed();
        CommonFunction.print(name + " closed");
        synchronized (this) {
            showing = false;
        }
        load();
    }
}
