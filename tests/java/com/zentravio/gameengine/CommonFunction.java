package com.zentravio.gameengine;

import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;

/**
 * Recording double of the bridge class for the library's JNI tests. Every bridged method records
 * its name and arguments and answers what the test set; the static helpers let the test steer it
 * and fire the natives from a Java thread.
 */
public final class CommonFunction {
    private static final CommonFunction INSTANCE = new CommonFunction();
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new ConcurrentHashMap<>();
    private static volatile String throwingMethod = "";
    private static volatile boolean instanceMissing = false;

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

    public static CommonFunction getInstance() { return instanceMissing ? null : INSTANCE; }

    public static void reset() {
        synchronized (calls) {
            calls.clear();
        }
        answers.clear();
        throwingMethod = "";
        instanceMissing = false;
    }

    /** What the named method returns from now on: text, "true"/"false" or a decimal number. */
    public static void answer(String method, String value) { answers.put(method, value); }

    public static void throwFrom(String method) { throwingMethod = method; }

    public static void setInstanceMissing(boolean missing) { instanceMissing = missing; }

    /** The calls recorded since the last take, one per line: name|argument|argument... */
    public static String takeCalls() {
        synchronized (calls) {
            String all = String.join("\n", calls);
            calls.clear();
            return all;
        }
    }

    /** The code points of the text as "U+XXXX" words, so a test can read what Java received. */
    public static String describe(String text) {
        StringBuilder out = new StringBuilder();
        text.codePoints().forEach(
            cp -> out.append(out.length() == 0 ? "" : " ").append(String.format("U+%04X", cp)));
        return out.toString();
    }

    /** Builds a string from UTF-16 units given as hexadecimal words, lone surrogates included. */
    public static String fromUnits(String hexUnits) {
        StringBuilder out = new StringBuilder();
        for (String unit : hexUnits.trim().split(" +")) {
            if (!unit.isEmpty()) out.append((char) Integer.parseInt(unit, 16));
        }
        return out.toString();
    }

    /** Fires the eleven natives in table order from a new Java thread; "" when all went through. */
    public static String fireNatives(String event, String value) throws InterruptedException {
        StringBuilder failure = new StringBuilder();
        Thread thread = new Thread(() -> {
            try {
                onCommonCallback(event, value);
                onAdsInterstitialReady();
                onAdsInterstitialStarted();
                onAdsInterstitialReward();
                onAdsInterstitialClosed();
                onAdsInterstitialFailed();
                onAdsVideoReady();
                onAdsVideoStarted();
                onAdsVideoReward();
                onAdsVideoClosed();
                onAdsVideoFailed();
            } catch (Throwable error) {
                failure.append(error);
            }
        }, "bridge-test-natives");
        thread.start();
        thread.join();
        return failure.toString();
    }

    private static String call(String name, Object... args) {
        StringBuilder line = new StringBuilder(name);
        for (Object arg : args)
            line.append('|').append(arg);
        synchronized (calls) {
            calls.add(line.toString());
        }
        if (name.equals(throwingMethod)) throw new IllegalStateException("refused by the test: " + name);
        return answers.get(name);
    }

    private static String text(String name, Object... args) { return call(name, args); }

    private static boolean flag(String name, Object... args) {
        return Boolean.parseBoolean(call(name, args));
    }

    private static long number(String name, Object... args) {
        String answer = call(name, args);
        return answer == null ? 0 : Long.parseLong(answer);
    }

    public String getPackageName() { return text("getPackageName"); }
    public String getPackageVersion() { return text("getPackageVersion"); }
    public String getOSVersion() { return text("getOSVersion"); }
    public String getModelName() { return text("getModelName"); }
    public String getRegion() { return text("getRegion"); }
    public long getCurrentTime() { return number("getCurrentTime"); }
    public boolean isAppInstalled(String packageName) { return flag("isAppInstalled", packageName); }
    public boolean isTablet() { return flag("isTablet"); }

    public void initLoadingIndicator() { call("initLoadingIndicator"); }
    public void showLoadingIndicator(String text) { call("showLoadingIndicator", text); }
    public void hideLoadingIndicator() { call("hideLoadingIndicator"); }

    public boolean isGoogleApiAvailable() { return flag("isGoogleApiAvailable"); }
    public boolean isChinaRelease() { return flag("isChinaRelease"); }

    public boolean checkNotificationsPermission() { return flag("checkNotificationsPermission"); }
    public boolean registerNotifications() { return flag("registerNotifications"); }
    public void unregisterNotifications() { call("unregisterNotifications"); }
    public void scheduleNotification(
        String message, String id, int first, int seconds, boolean flag, int last) {
        call("scheduleNotification", message, id, first, seconds, flag, last);
    }
    public boolean isNotificationScheduled(String id) { return flag("isNotificationScheduled", id); }
    public String getScheduledNotifications() { return text("getScheduledNotifications"); }
    public void cancelNotification(String id) { call("cancelNotification", id); }
    public void cancelAllNotifications() { call("cancelAllNotifications"); }

    public void initGameShare() { call("initGameShare"); }
    public void setGameShareInfo(String title, String text, String link, String image) {
        call("setGameShareInfo", title, text, link, image);
    }
    public void showGameShare() { call("showGameShare"); }
    public void showGameShareMail(String text) { call("showGameShareMail", text); }
    public void showGameShareTwitter() { call("showGameShareTwitter"); }
    public void showGameShareFacebook() { call("showGameShareFacebook"); }
    public void showGameShareLine() { call("showGameShareLine"); }
    public void showGameShareInstagram() { call("showGameShareInstagram"); }
    public void showGameShareWeibo() { call("showGameShareWeibo"); }

    public void pauseAdsLoading() { call("pauseAdsLoading"); }
    public void resumeAdsLoading() { call("resumeAdsLoading"); }
    public void initAmazon(String key, boolean flag) { call("initAmazon", key, flag); }
    public void showAmazon() { call("showAmazon"); }
    public void hideAmazon() { call("hideAmazon"); }
    public void showAmazonDialog() { call("showAmazonDialog"); }
    public void showDialogAds(String title, String message, String cancel, String ok, String link) {
        call("showDialogAds", title, message, cancel, ok, link);
    }

    public void initAdmob(String appId) { call("initAdmob", appId); }
    public void createAdmobBanner(int id, String unit, float x, float y, float w, float h, float sw, float sh,
        float gw, float gh, boolean flag) {
        call("createAdmobBanner", id, unit, x, y, w, h, sw, sh, gw, gh, flag);
    }
    public void showAdmobBanner(int id) { call("showAdmobBanner", id); }
    public void hideAdmobBanner(int id) { call("hideAdmobBanner", id); }
    public void createAdmobInterstitial(String unit, boolean flag) {
        call("createAdmobInterstitial", unit, flag);
    }
    public boolean isAdmobInterstitialReady(String unit) { return flag("isAdmobInterstitialReady", unit); }
    public void showAdmobInterstitial(String unit, boolean force) {
        call("showAdmobInterstitial", unit, force);
    }
    public void createAdmobVideo(String unit) { call("createAdmobVideo", unit); }
    public boolean isAdmobVideoReady() { return flag("isAdmobVideoReady"); }
    public void showAdmobVideo() { call("showAdmobVideo"); }
    public void initAdGeneration() { call("initAdGeneration"); }
    public void createAdGenerationBanner(int id, String unit, float x, float y, float w, float h, float sw,
        float sh, float gw, float gh, boolean flag) {
        call("createAdGenerationBanner", id, unit, x, y, w, h, sw, sh, gw, gh, flag);
    }
    public void showAdGenerationBanner(int id) { call("showAdGenerationBanner", id); }
    public void hideAdGenerationBanner(int id) { call("hideAdGenerationBanner", id); }
    public void initYomob(String key) { call("initYomob", key); }
    public void createYomobVideo(String key) { call("createYomobVideo", key); }
    public boolean isYomobVideoReady() { return flag("isYomobVideoReady"); }
    public void showYomobVideo() { call("showYomobVideo"); }
    public void showYomobTestView() { call("showYomobTestView"); }
    public void initAID(String packageName) { call("initAID", packageName); }
    public void startAIDLoading() { call("startAIDLoading"); }
    public void stopAIDLoading() { call("stopAIDLoading"); }
    public void showAIDDialog() { call("showAIDDialog"); }

    public void initNend() { call("initNend"); }
    public void createNendInterstitial(String a, String b) { call("createNendInterstitial", a, b); }
    public void showNendInterstitial() { call("showNendInterstitial"); }
    public void createNendInterstitialVideo(String a, String b, String c, String d, boolean flag) {
        call("createNendInterstitialVideo", a, b, c, d, flag);
    }
    public boolean isNendInterstitialVideoReady(String id) {
        return flag("isNendInterstitialVideoReady", id);
    }
    public void showNendInterstitialVideo(String id, boolean force) {
        call("showNendInterstitialVideo", id, force);
    }
    public void createNendFullBoard(String key, String spot, boolean flag) {
        call("createNendFullBoard", key, spot, flag);
    }
    public boolean isNendFullBoardReady(String spot) { return flag("isNendFullBoardReady", spot); }
    public void showNendFullBoard(String spot, boolean force) { call("showNendFullBoard", spot, force); }
    public void initImobile(String a, String b) { call("initImobile", a, b); }
    public void createImobile(String id, boolean flag) { call("createImobile", id, flag); }
    public boolean isImobileReady(String id) { return flag("isImobileReady", id); }
    public void showImobile(String id, boolean force) { call("showImobile", id, force); }

    public void initAdfurikun() { call("initAdfurikun"); }
    public void createAdfurikunInterstitial(String id, boolean flag) {
        call("createAdfurikunInterstitial", id, flag);
    }
    public boolean isAdfurikunInterstitialReady(String id) {
        return flag("isAdfurikunInterstitialReady", id);
    }
    public void showAdfurikunInterstitial(String id, boolean force) {
        call("showAdfurikunInterstitial", id, force);
    }
    public void createAdfurikunVideo(String id) { call("createAdfurikunVideo", id); }
    public boolean isAdfurikunVideoReady() { return flag("isAdfurikunVideoReady"); }
    public void showAdfurikunVideo() { call("showAdfurikunVideo"); }
    public void createAdfurikunNativeVideo(
        String id, float x, float y, float w, float h, float sw, float sh, float gw, float gh) {
        call("createAdfurikunNativeVideo", id, x, y, w, h, sw, sh, gw, gh);
    }
    public void showAdfurikunNativeVideo() { call("showAdfurikunNativeVideo"); }
    public void hideAdfurikunNativeVideo() { call("hideAdfurikunNativeVideo"); }
    public void initAdstirBanner(String text) { call("initAdstirBanner", text); }
    public void createAdstirBanner(
        int id, float x, float y, float w, float h, float sw, float sh, float gw, float gh, String position) {
        call("createAdstirBanner", id, x, y, w, h, sw, sh, gw, gh, position);
    }
    public void showAdstirBanner(int id) { call("showAdstirBanner", id); }
    public void hideAdstirBanner(int id) { call("hideAdstirBanner", id); }
    public void initAdmobDFPBanner() { call("initAdmobDFPBanner"); }
    public void createAdmobDFPBanner(
        String unit, float x, float y, float w, float h, float sw, float sh, float gw, float gh) {
        call("createAdmobDFPBanner", unit, x, y, w, h, sw, sh, gw, gh);
    }
    public void showAdmobDFPBanner(String unit) { call("showAdmobDFPBanner", unit); }
    public void hideAdmobDFPBanner(String unit) { call("hideAdmobDFPBanner", unit); }
    public void hideAllAdmobDFPBanner() { call("hideAllAdmobDFPBanner"); }
    public void setAdmobDFPBannerPos(
        String unit, float x, float y, float w, float h, float sw, float sh, float gw, float gh) {
        call("setAdmobDFPBannerPos", unit, x, y, w, h, sw, sh, gw, gh);
    }
}
