package com.zentravio.gameengine;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.LinkedHashMap;
import java.util.Locale;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;

/**
 * The app's Java part on the desktop: device information from the host machine, notifications
 * that are printed and kept, a share sheet that writes what it would share to a file under the
 * writable path, and simulated ad networks. The host sets the system properties read here.
 */
public final class CommonFunction {
    private static final String PROPERTY = "com.zentravio.gameengine.";
    private static final CommonFunction INSTANCE = new CommonFunction();

    private final ScheduledExecutorService adThread = Executors.newSingleThreadScheduledExecutor(task -> {
        Thread thread = new Thread(task, "simulated-ads");
        thread.setDaemon(true);
        return thread;
    });
    private final long adLoadMillis = Long.getLong(PROPERTY + "adLoadMillis", 1500);
    private final long adShowMillis = Long.getLong(PROPERTY + "adShowMillis", 3000);
    private final Map<String, SimulatedAd> ads = new ConcurrentHashMap<>();
    private final Map<String, String> notifications = new LinkedHashMap<>();
    private String[] shareInfo = {"", "", "", ""};

    public static native void onCommonCallback(String event, String value);
    public static native void onAdsInterstitialReady();
    public static native void onAdsInterstitialStarted();
    public static native void onAdsInterstitialReward();
    public static native void onAdsInterstitialClosed();
    public static native void onAdsInterstitialFailed();
    public static native void onAdsVideoReady();
    public static native void onAdsVideoStarted();
    public static native void onAdsVideoReward();
    public static native void onAdsVideoClosed();
    public static native void onAdsVideoFailed();

    public static CommonFunction getInstance() { return INSTANCE; }

    static void print(String line) { System.out.println("java: " + line); }

    /** Calls a native; until the library registers it, the event is dropped with a line. */
    private static void deliver(String name, Runnable nativeCall) {
        try {
            nativeCall.run();
        } catch (UnsatisfiedLinkError notRegistered) {
            print(name + " is not registered yet; event dropped");
        }
    }

    private static final SimulatedAd.Events INTERSTITIAL = new SimulatedAd.Events() {
        public void ready() {
            deliver("onAdsInterstitialReady", CommonFunction::onAdsInterstitialReady);
        }
        public void started() {
            deliver("onAdsInterstitialStarted", CommonFunction::onAdsInterstitialStarted);
        }
        public void reward() {
            deliver("onAdsInterstitialReward", CommonFunction::onAdsInterstitialReward);
        }
        public void closed() {
            deliver("onAdsInterstitialClosed", CommonFunction::onAdsInterstitialClosed);
        }
        public void failed() {
            deliver("onAdsInterstitialFailed", CommonFunction::onAdsInterstitialFailed);
        }
    };

    private static final SimulatedAd.Events VIDEO = new SimulatedAd.Events() {
        public void ready() {
            deliver("onAdsVideoReady", CommonFunction::onAdsVideoReady);
        }
        public void started() {
            deliver("onAdsVideoStarted", CommonFunction::onAdsVideoStarted);
        }
        public void reward() {
            deliver("onAdsVideoReward", CommonFunction::onAdsVideoReward);
        }
        public void closed() {
            deliver("onAdsVideoClosed", CommonFunction::onAdsVideoClosed);
        }
        public void failed() {
            deliver("onAdsVideoFailed", CommonFunction::onAdsVideoFailed);
        }
    };

    private SimulatedAd ad(String name, boolean video) {
        return ads.computeIfAbsent(name,
            key
            -> new SimulatedAd(
                key, video, video ? VIDEO : INTERSTITIAL, adThread, adLoadMillis, adShowMillis));
    }

    private void createAd(String name, boolean video) { ad(name, video).load(); }

    private boolean isReady(String name) {
        SimulatedAd ad = ads.get(name);
        return ad != null && ad.isReady();
    }

    private void showAd(String name, boolean video) { ad(name, video).show(); }

    // Device information.
    public String getPackageName() { return "com.zentravio.idlebattle"; }
    public String getPackageVersion() { return "1.0.0"; }
    public String getOSVersion() {
        return System.getProperty("os.name") + " " + System.getProperty("os.version");
    }
    public String getModelName() { return "Desktop " + System.getProperty("os.arch"); }
    public String getRegion() { return Locale.getDefault().getCountry(); }
    public long getCurrentTime() { return System.currentTimeMillis() / 1000; }
    public boolean isAppInstalled(String packageName) { return false; }
    public boolean isTablet() { return false; }
    public boolean isGoogleApiAvailable() { return false; }
    public boolean isChinaRelease() { return false; }

    public void initLoadingIndicator() {}
    public void showLoadingIndicator(String text) { print("loading: " + text); }
    public void hideLoadingIndicator() { print("loading done"); }

    // Notifications: kept by id and printed; a desktop has nothing to deliver them.
    public boolean checkNotificationsPermission() { return true; }
    public boolean registerNotifications() { return true; }
    public void unregisterNotifications() { cancelAllNotifications(); }

    public synchronized void scheduleNotification(
        String message, String id, int first, int seconds, boolean flag, int last) {
        notifications.put(id, seconds + " s: " + message);
        print("notification " + id + " in " + seconds + " s: " + message);
    }

    public synchronized boolean isNotificationScheduled(String id) { return notifications.containsKey(id); }

    /** One line per notification, in the order scheduled: "id in N s: message". */
    public synchronized String getScheduledNotifications() {
        StringBuilder out = new StringBuilder();
        notifications.forEach((id, text) -> out.append(id).append(" in ").append(text).append('\n'));
        return out.toString();
    }

    public synchronized void cancelNotification(String id) {
        if (notifications.remove(id) != null) print("notification " + id + " cancelled");
    }

    public synchronized void cancelAllNotifications() {
        if (!notifications.isEmpty()) print("all " + notifications.size() + " notifications cancelled");
        notifications.clear();
    }

    // Share: what the sheet would share goes to share.txt under the writable path.
    public void initGameShare() {}

    public synchronized void setGameShareInfo(String title, String text, String link, String image) {
        shareInfo = new String[] {title, text, link, image};
    }

    private void share(String channel, String extra) {
        String[] info;
        synchronized (this) {
            info = shareInfo.clone();
        }
        String result = "0";
        String dir = System.getProperty(PROPERTY + "writablePath", "");
        if (dir.isEmpty()) {
            print("share via " + channel + ": no writable path");
        } else {
            Path file = Paths.get(dir, "share.txt");
            String body = "channel: " + channel + "\ntitle: " + info[0] + "\ntext: " + info[1] + "\nlink: "
                + info[2] + "\nimage: " + info[3] + (extra.isEmpty() ? "" : "\nextra: " + extra) + "\n";
            try {
                Files.write(file, body.getBytes(StandardCharsets.UTF_8));
                print("shared via " + channel + " into " + file);
                result = "1";
            } catch (IOException error) {
                print("share via " + channel + " failed: " + error);
            }
        }
        String answer = result;
        adThread.execute(() -> deliver("onCommonCallback", () -> onCommonCallback("GameShare", answer)));
    }

    public void showGameShare() { share("sheet", ""); }
    public void showGameShareMail(String text) { share("mail", text); }
    public void showGameShareTwitter() { share("twitter", ""); }
    public void showGameShareFacebook() { share("facebook", ""); }
    public void showGameShareLine() { share("line", ""); }
    public void showGameShareInstagram() { share("instagram", ""); }
    public void showGameShareWeibo() { share("weibo", ""); }

    // Ad loading, Amazon and the dialog ad: nothing to show on a desktop but a line.
    public void pauseAdsLoading() { print("ad loading paused"); }
    public void resumeAdsLoading() { print("ad loading resumed"); }
    public void initAmazon(String key, boolean flag) { print("Amazon set up"); }
    public void showAmazon() { print("Amazon banner shown"); }
    public void hideAmazon() { print("Amazon banner hidden"); }
    public void showAmazonDialog() { print("Amazon dialog shown"); }
    public void showDialogAds(String title, String message, String cancel, String ok, String link) {
        print("dialog \"" + title + "\": " + message + " [" + cancel + "] [" + ok + "] -> " + link);
    }

    // AdMob, AdGeneration, Yomob and the other-app dialog.
    public void initAdmob(String appId) { print("AdMob set up"); }
    public void createAdmobBanner(int id, String unit, float x, float y, float w, float h, float sw, float sh,
        float gw, float gh, boolean flag) {
        print("AdMob banner " + id + " made at " + x + "," + y + " size " + w + "x" + h);
    }
    public void showAdmobBanner(int id) { print("AdMob banner " + id + " shown"); }
    public void hideAdmobBanner(int id) { print("AdMob banner " + id + " hidden"); }
    public void createAdmobInterstitial(String unit, boolean flag) {
        createAd("AdMob interstitial " + unit, false);
    }
    public boolean isAdmobInterstitialReady(String unit) { return isReady("AdMob interstitial " + unit); }
    public void showAdmobInterstitial(String unit, boolean force) {
        showAd("AdMob interstitial " + unit, false);
    }
    public void createAdmobVideo(String unit) { createAd("AdMob video", true); }
    public boolean isAdmobVideoReady() { return isReady("AdMob video"); }
    public void showAdmobVideo() { showAd("AdMob video", true); }
    public void initAdGeneration() { print("AdGeneration set up"); }
    public void createAdGenerationBanner(int id, String unit, float x, float y, float w, float h, float sw,
        float sh, float gw, float gh, boolean flag) {
        print("AdGeneration banner " + id + " made");
    }
    public void showAdGenerationBanner(int id) { print("AdGeneration banner " + id + " shown"); }
    public void hideAdGenerationBanner(int id) { print("AdGeneration banner " + id + " hidden"); }
    public void initYomob(String key) { print("Yomob set up"); }
    public void createYomobVideo(String key) { createAd("Yomob video", true); }
    public boolean isYomobVideoReady() { return isReady("Yomob video"); }
    public void showYomobVideo() { showAd("Yomob video", true); }
    public void showYomobTestView() { print("Yomob test view"); }
    public void initAID(String packageName) { print("AID set up for " + packageName); }
    public void startAIDLoading() { print("AID loading"); }
    public void stopAIDLoading() { print("AID stopped"); }
    public void showAIDDialog() { print("AID dialog shown"); }

    // nend and i-mobile.
    public void initNend() { print("nend set up"); }
    public void createNendInterstitial(String key, String spot) { createAd("nend interstitial", false); }
    public void showNendInterstitial() { showAd("nend interstitial", false); }
    public void createNendInterstitialVideo(String a, String b, String c, String d, boolean flag) {
        createAd("nend interstitial video", false);
    }
    public boolean isNendInterstitialVideoReady(String id) { return isReady("nend interstitial video"); }
    public void showNendInterstitialVideo(String id, boolean force) {
        showAd("nend interstitial video", false);
    }
    public void createNendFullBoard(String key, String spot, boolean flag) {
        createAd("nend full board " + spot, false);
    }
    public boolean isNendFullBoardReady(String spot) { return isReady("nend full board " + spot); }
    public void showNendFullBoard(String spot, boolean force) { showAd("nend full board " + spot, false); }
    public void initImobile(String publisher, String media) { print("i-mobile set up"); }
    public void createImobile(String id, boolean flag) { createAd("i-mobile " + id, false); }
    public boolean isImobileReady(String id) { return isReady("i-mobile " + id); }
    public void showImobile(String id, boolean force) { showAd("i-mobile " + id, false); }

    // Adfurikun, Adstir and DFP.
    public void initAdfurikun() { print("Adfurikun set up"); }
    public void createAdfurikunInterstitial(String id, boolean flag) {
        createAd("Adfurikun interstitial " + id, false);
    }
    public boolean isAdfurikunInterstitialReady(String id) { return isReady("Adfurikun interstitial " + id); }
    public void showAdfurikunInterstitial(String id, boolean force) {
        showAd("Adfurikun interstitial " + id, false);
    }
    public void createAdfurikunVideo(String id) { createAd("Adfurikun video", true); }
    public boolean isAdfurikunVideoReady() { return isReady("Adfurikun video"); }
    public void showAdfurikunVideo() { showAd("Adfurikun video", true); }
    public void createAdfurikunNativeVideo(
        String id, float x, float y, float w, float h, float sw, float sh, float gw, float gh) {
        print("Adfurikun native video " + id + " made");
    }
    public void showAdfurikunNativeVideo() { print("Adfurikun native video shown"); }
    public void hideAdfurikunNativeVideo() { print("Adfurikun native video hidden"); }
    public void initAdstirBanner(String text) { print("Adstir set up"); }
    public void createAdstirBanner(
        int id, float x, float y, float w, float h, float sw, float sh, float gw, float gh, String position) {
        print("Adstir banner " + id + " made at " + position);
    }
    public void showAdstirBanner(int id) { print("Adstir banner " + id + " shown"); }
    public void hideAdstirBanner(int id) { print("Adstir banner " + id + " hidden"); }
    public void initAdmobDFPBanner() { print("DFP set up"); }
    public void createAdmobDFPBanner(
        String unit, float x, float y, float w, float h, float sw, float sh, float gw, float gh) {
        print("DFP banner " + unit + " made");
    }
    public void showAdmobDFPBanner(String unit) { print("DFP banner " + unit + " shown"); }
    public void hideAdmobDFPBanner(String unit) { print("DFP banner " + unit + " hidden"); }
    public void hideAllAdmobDFPBanner() { print("all DFP banners hidden"); }
    public void setAdmobDFPBannerPos(
        String unit, float x, float y, float w, float h, float sw, float sh, float gw, float gh) {
        print("DFP banner " + unit + " moved to " + x + "," + y);
    }
}
