/*
 * Keeps the process's JavaVM and wraps the JNI calls that need care with threads, exceptions and
 * text. setJavaVM has to come first, because getEnv works from the stored pointer and both method
 * lookups begin with getEnv, then go through findClass to the method ID. Lookups and string
 * conversions end in clearException, since few JNI calls are allowed while a Java exception is
 * pending. Text is converted here by hand, one code point at a time.
 */
#include "engine/jni/JniHelper.h"

#include <atomic>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Atomic because getEnv may read it on one thread while another sets it.
std::atomic<JavaVM*> g_vm{nullptr};

// Threads this helper attached; the VM must forget them before they end, or it keeps their
// Java thread objects for ever.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
// One per thread, destroyed when the thread ends. While vm is null the destructor does nothing.
thread_local AttachedThread t_attached;

constexpr char16_t kReplacement = 0xFFFD;

void appendUtf16(std::vector<jchar>& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<jchar>(cp));
    } else {
        // The 20 bits left after the subtraction are split into two halves of ten: U+1F600 leaves
        // 0xF600, which gives the units 0xD83D and 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<jchar>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<jchar>(0xDC00 + (cp & 0x3FF)));
    }
}

// Decodes one UTF-8 sequence at text[i]; 0 when it is not a valid one.
std::size_t decodeUtf8(const std::string& text, std::size_t i, char32_t& cp) {
    // Indexed by sequence length: the lowest code point that needs that many bytes. Lengths 0 and
    // 1 never reach the comparison.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        cp = lead & 0x1F;
        length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        cp = lead & 0x0F;
        length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        cp = lead & 0x07;
        length = 4;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is invalid; the loop below relies on this check to
    // stay inside the string.
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (next & 0x3F);
    }
    // Refuses overlong forms, values past the end of Unicode and encoded surrogates. The bytes C0
    // AF decode to 0x2F, below the 0x80 that a two-byte form must reach, so they are invalid.
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// Does not check its input, so callers pass valid code points only. U+20AC takes the three-byte
// branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isHighSurrogate(jchar unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool isLowSurrogate(jchar unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The throwable's toString(), or a stand-in when even that fails.
std::string describe(JNIEnv* env, jthrowable thrown) {
    std::string description = "an exception";
    jclass objectClass = env->FindClass("java/lang/Object");
    // Exceptions are cleared directly here, because clearException calls this function for its log
    // line and the two would recurse.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return description;
    }
    jmethodID toString = env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;");
    if (!env->ExceptionCheck()) {
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (!env->ExceptionCheck() && text) description = JniHelper::jstringToString(env, text);
        if (text) env->DeleteLocalRef(text);
    }
    // Drops whatever GetMethodID or toString() raised, so that clearException leaves nothing
    // pending.
    env->ExceptionClear();
    env->DeleteLocalRef(objectClass);
    return description;
}

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
    return g_vm.load();
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        log("jni: cannot get the thread's environment (error %d)", static_cast<int>(status));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        log("jni: cannot attach the thread to the JVM");
        return nullptr;
    }
    // Recorded only when this call did the attaching. A thread attached elsewhere, such as the one
    // that created the JVM, returns earlier and is not detached from here.
    t_attached.vm = vm;
    return env;
}

jclass JniHelper::findClass(JNIEnv* env, const char* className) {
    jclass found = env->FindClass(className);
    // clearException stands first so that it runs even when found is null, which is when an
    // exception is likely to be pending.
    if (clearException(env, className) || !found) {
        log("jni: class %s not found", className);
        return nullptr;
    }
    return found;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                                    const char* signature) {
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass found = findClass(env, className);
    if (!found) return false;
    jmethodID method = env->GetStaticMethodID(found, methodName, signature);
    if (clearException(env, methodName) || !method) {
        log("jni: static method %s.%s%s not found", className, methodName, signature);
        // info is written only on success, so the caller never learns of this reference and cannot
        // delete it.
        env->DeleteLocalRef(found);
        return false;
    }
    info = {env, found, method};
    return true;
}

bool JniHelper::getMethodInfo(JniMethodInfo& info, const char* className, const char* methodName,
                              const char* signature) {
    JNIEnv* env = getEnv();
    if (!env) return false;
    jclass found = findClass(env, className);
    if (!found) return false;
    // Finds instance methods only; a static method of the same name and signature counts as not
    // found.
    jmethodID method = env->GetMethodID(found, methodName, signature);
    if (clearException(env, methodName) || !method) {
        log("jni: method %s.%s%s not found", className, methodName, signature);
        env->DeleteLocalRef(found);
        return false;
    }
    info = {env, found, method};
    return true;
}

std::string JniHelper::jstringToString(JNIEnv* env, jstring text) {
    // A null reference and an empty Java string give the same result.
    if (!text) return "";
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    if (clearException(env, "reading a Java string")) return "";
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const jchar unit = units[i];
        // The low half must follow directly, and the bound check covers a high surrogate at the
        // very end. The units D83D DE00 join to 0x1F600 and use up two positions.
        if (isHighSurrogate(unit) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

jstring JniHelper::newString(JNIEnv* env, const std::string& text) {
    std::vector<jchar> units;
    // Enough for any input: no UTF-8 sequence yields more UTF-16 units than it has bytes, and a
    // bad byte yields one.
    units.reserve(text.size());
    bool valid = true;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        std::size_t length = decodeUtf8(text, i, cp);
        if (length == 0) {
            valid = false;
            appendUtf16(units, kReplacement);
            // Skips a single byte, so decoding resumes at the next possible lead byte. A text
            // ending in the cut-off sequence E2 82 gives two U+FFFD.
            ++i;
        } else {
            appendUtf16(units, cp);
            i += length;
        }
    }
    if (!valid) log("jni: text passed to Java is not valid UTF-8; bad bytes became U+FFFD");
    jstring made = env->NewString(units.data(), static_cast<jsize>(units.size()));
    if (clearException(env, "making a Java string") || !made) {
        log("jni: cannot make a Java string of %zu bytes", text.size());
        return nullptr;
    }
    return made;
}

bool JniHelper::clearException(JNIEnv* env, const char* context) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Must come before describe(), which calls into Java. The local reference in thrown keeps the
    // object usable after the clear.
    env->ExceptionClear();
    log("jni: %s threw %s", context, describe(env, thrown).c_str());
    env->DeleteLocalRef(thrown);
    return true;
}

}  // namespace engine
