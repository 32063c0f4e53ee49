package com.zentravio.gameengine;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.net.HttpURLConnection;
import java.net.URI;
import java.net.URISyntaxException;
import java.net.URL;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

/**
 * The native web views on the desktop. Nothing is drawn: each view records what it is asked (its
 * place, whether it shows, the pages and scripts) and fetches its pages over HTTP on a thread of
 * its own, answering as a browser would: every load is first put to the library
 * (shouldStartLoading), which answers with startLoading when the view may go ahead; a fetched page
 * reports didFinishLoading, anything else didFailLoading; a page that asks to go elsewhere (a meta
 * refresh, a redirect) is a navigation put to the library again.
 */
public final class WebViewHelper {
    private static final int MAX_PAGE_BYTES = 1 << 20;
    private static final int TIMEOUT_MILLIS = 5000;
    private static final Pattern REFRESH = Pattern.compile(
        "<meta\\s+http-equiv=[\"']?refresh[\"']?\\s+content=[\"']?\\s*\\d+\\s*;\\s*url=([^\"'>\\s]+)",
        Pattern.CASE_INSENSITIVE);

    private static final ExecutorService PAGES = Executors.newSingleThreadExecutor(task -> {
        Thread thread = new Thread(task, "web-views");
        thread.setDaemon(true);
        return thread;
    });
    private static final Map<Integer, View> VIEWS = new ConcurrentHashMap<>();

    /** What one view was asked, as a browser's state would hold it. */
    private static final class View {
        boolean visible;
        String rect = "0,0 0x0";
        String url = "";
        /** The page last asked for, which a reload asks for again while none has loaded. */
        String requested = "";
        final List<String> loaded = new ArrayList<>();
        final List<String> scripts = new ArrayList<>();
    }

    public static native void shouldStartLoading(int index, String url);
    public static native void didFinishLoading(int index, String url);
    public static native void didFailLoading(int index, String url);

    private WebViewHelper() {}

    private static View view(int index) { return VIEWS.get(index); }

    public static void createWebView(int index) { VIEWS.put(index, new View()); }

    public static void removeWebView(int index) { VIEWS.remove(index); }

    public static void setVisible(int index, boolean visible) {
        View view = view(index);
        if (view == null) return;
        synchronized (view) {
            view.visible = visible;
        }
    }

    public static void setWebViewRect(int index, int left, int top, int width, int height) {
        View view = view(index);
        if (view == null) return;
        synchronized (view) {
            view.rect = left + "," + top + " " + width + "x" + height;
        }
    }

    public static void loadUrl(int index, String url) {
        View view = view(index);
        if (view == null) return;
        synchronized (view) {
            view.requested = url;
        }
        ask(index, url);
    }

    public static void reload(int index) {
        View view = view(index);
        if (view == null) return;
        String url;
        synchronized (view) {
            url = view.url.isEmpty() ? view.requested : view.url;
        }
        if (!url.isEmpty()) ask(index, url);
    }

    public static void evaluateJS(int index, String script) {
        View view = view(index);
        if (view == null) return;
        synchronized (view) {
            view.scripts.add(script);
        }
    }

    /** The library's yes to a load it was asked about. */
    public static void startLoading(int index, String url) {
        View view = view(index);
        if (view == null) return;
        synchronized (view) {
            view.url = url;
            view.loaded.add(url);
        }
        PAGES.execute(() -> fetch(index, url));
    }

    /**
     * What the view holds, one item a line: "visible true|false", "rect L,T WxH", "url U", then a
     * "loaded U" line for every page it loaded and a "script S" line for every script, in order;
     * "" for a view that does not exist.
     */
    public static String describe(int index) {
        View view = view(index);
        if (view == null) return "";
        synchronized (view) {
            StringBuilder out = new StringBuilder();
            out.append("visible ").append(view.visible).append('\n');
            out.append("rect ").append(view.rect).append('\n');
            out.append("url ").append(view.url).append('\n');
            for (String url : view.loaded)
                out.append("loaded ").append(url).append('\n');
            for (String script : view.scripts)
                out.append("script ").append(script).append('\n');
            return out.toString();
        }
    }

    /** Until the library registers its natives, what a view reports is dropped with a line. */
    private static void report(String name, Runnable nativeCall) {
        try {
            nativeCall.run();
        } catch (UnsatisfiedLinkError notRegistered) {
            System.out.println("java: web view: " + name + " is not registered; dropped");
        }
    }

    private static void ask(int index, String url) {
        PAGES.execute(() -> report("shouldStartLoading", () -> shouldStartLoading(index, url)));
    }

    private static void fetch(int index, String url) {
        String next = null;
        boolean loaded = false;
        try {
            URI address = new URI(url);
            String scheme = address.getScheme() == null ? "" : address.getScheme().toLowerCase();
            if (!scheme.equals("http") && !scheme.equals("https")) throw new IOException("not a web page");
            HttpURLConnection connection = (HttpURLConnection) new URL(url).openConnection();
            connection.setInstanceFollowRedirects(false);
            connection.setConnectTimeout(TIMEOUT_MILLIS);
            connection.setReadTimeout(TIMEOUT_MILLIS);
            int status = connection.getResponseCode();
            if (status >= 300 && status < 400 && connection.getHeaderField("Location") != null) {
                next = address.resolve(connection.getHeaderField("Location")).toString();
            } else if (status >= 200 && status < 300) {
                String page = read(connection.getInputStream(), connection.getContentLengthLong());
                loaded = true;
                Matcher refresh = REFRESH.matcher(page);
                if (refresh.find()) next = address.resolve(refresh.group(1)).toString();
            }
            connection.disconnect();
        } catch (IOException | IllegalArgumentException | URISyntaxException error) {
            loaded = false;
            next = null;
        }
        if (loaded) {
            report("didFinishLoading", () -> didFinishLoading(index, url));
        } else if (next == null) {
            report("didFailLoading", () -> didFailLoading(index, url));
        }
        if (next != null && VIEWS.containsKey(index)) {
            String target = next;
            report("shouldStartLoading", () -> shouldStartLoading(index, target));
        }
    }

    /** The whole body, or an error when it is cut short or larger than a page may be. */
    private static String read(InputStream in, long announced) throws IOException {
        try (InputStream body = in) {
            ByteArrayOutputStream out = new ByteArrayOutputStream();
            byte[] buffer = new byte[8192];
            for (int got; (got = body.read(buffer)) > 0;) {
                out.write(buffer, 0, got);
                if (out.size() > MAX_PAGE_BYTES) throw new IOException("page too large");
            }
            if (announced >= 0 && out.size() != announced) throw new IOException("page cut short");
            return out.toString(StandardCharsets.UTF_8);
        }
    }
}
