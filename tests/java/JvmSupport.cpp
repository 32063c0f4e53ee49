/*
 * Starts one JVM for the test process and offers plain functions that drive a Java double through
 * JNI. The environment's set-up runs before the first test, hands the VM to JniHelper and sets the
 * flag that the fixture checks. The double's controls go through callStatic, which finds a method
 * by name and signature, converts the arguments and turns a failed lookup or a Java exception into
 * a test failure. What the VM prints meanwhile gathers in one buffer behind a mutex, which the
 * fixture empties before a test and expects to find empty after it.
 */
#include "tests/java/JvmSupport.h"

#include <cstdio>
#include <mutex>
#include <sstream>
#include <type_traits>
#include <vector>

#include "engine/base/StringUtils.h"
#include "engine/jni/JavaRuntime.h"
#include "engine/jni/JniHelper.h"

using engine::JniHelper;
using engine::JniMethodInfo;

namespace bridge_test {
namespace {

constexpr const char* kDouble = "com/zentravio/gameengine/CommonFunction";

// What the JVM printed. Never destroyed: the JVM's threads outlive the tests and still print while
// the process exits.
struct Output {
    // Guards both fields below, since the JVM can print from its own threads while a test takes
    // the text.
    std::mutex mutex;
    std::string text;
    bool recording = true;
};
Output& output() {
    static Output* kept = new Output();
    return *kept;
}

bool g_running = false;

// The print hook given to startJavaVM: it keeps a copy of the text and still passes it on to the
// stream.
jint JNICALL keepOutput(FILE* stream, const char* format, va_list args) {
    // Formatting uses up a va_list and vfprintf needs the arguments again, so the first pass reads
    // a copy.
    va_list copy;
    va_copy(copy, args);
    std::string text = engine::formatStringV(format, copy);
    va_end(copy);
    {
        std::lock_guard lock(output().mutex);
        if (output().recording) output().text += text;
    }
    return std::vfprintf(stream, format, args);
}

class JvmEnvironment : public ::testing::Environment {
public:
    // Without the jar's macro, or when the VM does not start, g_running stays false and JvmTest
    // skips its tests.
    void SetUp() override {
#ifdef IDLE_BRIDGE_DOUBLES_JAR
        JavaVM* vm = engine::startJavaVM(IDLE_BRIDGE_DOUBLES_JAR, {"-Xcheck:jni", "-Xrs"}, &keepOutput);
        if (vm) {
            JniHelper::setJavaVM(vm);
            g_running = true;
        }
#endif
    }
    void TearDown() override {
        // No test takes the text after this, so later printing goes to the stream alone and the
        // buffer stops growing.
        std::lock_guard lock(output().mutex);
        output().recording = false;
    }
};

[[maybe_unused]] const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

// Calls a static method of the double with string, int or bool arguments.
template <typename... Args>
jobject callStatic(const char* name, const char* signature, char kind, const Args&... args) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, kDouble, name, signature)) {
        ADD_FAILURE() << "the double lacks " << name << signature;
        return nullptr;
    }
    JNIEnv* env = info.env;
    std::vector<jvalue> values;
    std::vector<jstring> strings;
    // A bool travels as a jboolean, and other arguments become Java strings, remembered so that
    // their local references can be deleted after the call.
    [[maybe_unused]] auto add = [&](const auto& arg) {
        jvalue value{};
        if constexpr (std::is_same_v<std::decay_t<decltype(arg)>, bool>) {
            value.z = arg ? JNI_TRUE : JNI_FALSE;
        } else {
            strings.push_back(JniHelper::newString(env, arg));
            value.l = strings.back();
        }
        values.push_back(value);
    };
    (add(args), ...);
    jobject result = nullptr;
    // Any kind but 'V' calls the method as one that returns an object, whose local reference the
    // caller must delete.
    if (kind == 'V') {
        env->CallStaticVoidMethodA(info.classID, info.methodID, values.data());
    } else {
        result = env->CallStaticObjectMethodA(info.classID, info.methodID, values.data());
    }
    // This comes straight after the call, because most JNI functions must not be called while an
    // exception is pending.
    if (JniHelper::clearException(env, name)) ADD_FAILURE() << "the double's " << name << " threw";
    for (jstring text : strings)
        env->DeleteLocalRef(text);
    env->DeleteLocalRef(info.classID);
    return result;
}

template <typename... Args>
std::string callStaticText(const char* name, const char* signature, const Args&... args) {
    // A failed lookup has already been reported and arrives here as null.
    auto result = static_cast<jstring>(callStatic(name, signature, 'L', args...));
    JNIEnv* env = JniHelper::getEnv();
    std::string text = JniHelper::jstringToString(env, result);
    if (result) env->DeleteLocalRef(result);
    return text;
}

}  // namespace

bool jvmRunning() {
    return g_running;
}

// Swaps the text out under the lock and filters it afterwards, so a printing thread waits only for
// the swap.
std::string takeJvmOutput() {
    std::string all;
    {
        std::lock_guard lock(output().mutex);
        all.swap(output().text);
    }
    std::istringstream lines(all);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Picked up ", 0) != 0) kept += line + "\n";
    }
    return kept;
}

void resetDouble() {
    callStatic("reset", "()V", 'V');
}

void answer(const std::string& method, const std::string& value) {
    callStatic("answer", "(Ljava/lang/String;Ljava/lang/String;)V", 'V', method, value);
}

void throwFrom(const std::string& method) {
    callStatic("throwFrom", "(Ljava/lang/String;)V", 'V', method);
}

void setInstanceMissing(bool missing) {
    callStatic("setInstanceMissing", "(Z)V", 'V', missing);
}

std::string takeCalls() {
    return callStaticText("takeCalls", "()Ljava/lang/String;");
}

std::string describe(const std::string& text) {
    return callStaticText("describe", "(Ljava/lang/String;)Ljava/lang/String;", text);
}

std::string fromUnits(const std::string& hexUnits) {
    return callStaticText("fromUnits", "(Ljava/lang/String;)Ljava/lang/String;", hexUnits);
}

std::string fireNatives(const std::string& event, const std::string& value) {
    return callStaticText("fireNatives", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", event,
                          value);
}

void JvmTest::SetUp() {
    if (!jvmRunning()) GTEST_SKIP() << "no JVM on this machine";
    // Drops what was printed before this test, so that TearDown judges only the test's own output.
    takeJvmOutput();
    resetDouble();
}

void JvmTest::TearDown() {
    // GoogleTest runs TearDown even after SetUp has skipped, so the JVM is checked for again.
    if (!jvmRunning()) return;
    // The reset comes before the check, so a misuse during it is reported too.
    resetDouble();
    EXPECT_EQ(takeJvmOutput(), "") << "-Xcheck:jni reported a misuse";
}

// This asks another class than the double, so it does its own lookup and passes the id as a plain
// jint.
std::string webViewRecord(int id) {
    JniMethodInfo info;
    if (!JniHelper::getStaticMethodInfo(info, "com/zentravio/gameengine/WebViewHelper", "describe",
                                        "(I)Ljava/lang/String;")) {
        ADD_FAILURE() << "no web views in the test's JVM";
        return "";
    }
    auto text = static_cast<jstring>(info.env->CallStaticObjectMethod(info.classID, info.methodID, jint{id}));
    if (JniHelper::clearException(info.env, "describe")) ADD_FAILURE() << "the web views' describe threw";
    std::string record = JniHelper::jstringToString(info.env, text);
    if (text) info.env->DeleteLocalRef(text);
    info.env->DeleteLocalRef(info.classID);
    return record;
}

}  // namespace bridge_test
