/*
 * Checks text conversion, thread attachment and method lookup in JniHelper against a running JVM.
 * Text goes to Java and is described there as code points, or is built from UTF-16 units and read
 * back as UTF-8, so both directions are compared with values written out by hand. Tests that look
 * at the log swap in their own sink, make the calls, and put the previous sink back before
 * checking.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/jni/JniHelper.h"
#include "tests/java/JvmSupport.h"

using engine::JniHelper;
using engine::JniMethodInfo;

namespace {

class JniHelperTest : public bridge_test::JvmTest {};

TEST_F(JniHelperTest, TextReachesJavaAsTheSameCharacters) {
    const std::pair<std::string, const char*> cases[] = {
        {"abc", "U+0061 U+0062 U+0063"},
        {"é日", "U+00E9 U+65E5"},
        {"😀", "U+1F600"},
        {std::string("a\0b", 3), "U+0061 U+0000 U+0062"},
        {"", ""},
    };
    for (const auto& [text, codePoints] : cases)
        EXPECT_EQ(bridge_test::describe(text), codePoints) << text;
}

// A rejected sequence costs one U+FFFD for each of its bytes: the cut-off e6 97 gives two, and the
// encoded surrogate ed a0 80 gives three. The log gets one line per string, however many bytes
// were replaced.
TEST_F(JniHelperTest, InvalidUtf8BecomesReplacementCharactersWithALogLine) {
    const std::pair<std::string, const char*> cases[] = {
        {"a\xff", "U+0061 U+FFFD"},
        {"\xe6\x97", "U+FFFD U+FFFD"},
        {"\xc0\xaf", "U+FFFD U+FFFD"},
        {"\xed\xa0\x80", "U+FFFD U+FFFD U+FFFD"},
        {"\xf4\x90\x80\x80", "U+FFFD U+FFFD U+FFFD U+FFFD"},
    };
    for (const auto& [text, codePoints] : cases) {
        int logged = 0;
        // The sink refers to this pass's counter, so the previous sink must be back in place
        // before the counter goes out of scope.
        auto previous = engine::setLogSink([&](const std::string&) { ++logged; });
        std::string seen = bridge_test::describe(text);
        engine::setLogSink(previous);
        EXPECT_EQ(seen, codePoints);
        EXPECT_EQ(logged, 1);
    }
}

// An unpaired surrogate comes back as EF BF BD, the UTF-8 form of U+FFFD. In D83D D83D DE00 the
// first unit has no partner and is replaced, while the next two still join into one character.
TEST_F(JniHelperTest, JavaTextComesBackAsUtf8) {
    const std::pair<const char*, std::string> cases[] = {
        {"0041", "A"},
        {"00E9 65E5", "é日"},
        {"D83D DE00", "😀"},
        {"0000", std::string(1, '\0')},
        {"D800", "\xEF\xBF\xBD"},
        {"DE00 0041",
         "\xEF\xBF\xBD"
         "A"},
        {"D83D D83D DE00", "\xEF\xBF\xBD😀"},
    };
    for (const auto& [units, text] : cases)
        EXPECT_EQ(bridge_test::fromUnits(units), text) << units;
}

// Asks Java for the count through the given env, so a native thread shows up in it once it is
// attached.
int liveJavaThreads(JNIEnv* env) {
    jclass threadClass = env->FindClass("java/lang/Thread");
    jmethodID activeCount = env->GetStaticMethodID(threadClass, "activeCount", "()I");
    jint count = env->CallStaticIntMethod(threadClass, activeCount);
    EXPECT_FALSE(JniHelper::clearException(env, "activeCount"));
    env->DeleteLocalRef(threadClass);
    return count;
}

TEST_F(JniHelperTest, AThreadIsAttachedOnFirstUseAndDetachedWhenItEnds) {
    const int before = liveJavaThreads(JniHelper::getEnv());
    int during = 0;
    bool sameEnv = false;
    std::thread worker([&] {
        JNIEnv* env = JniHelper::getEnv();
        // A failure here leaves only the lambda. The count then stays 0, so the comparison with
        // before + 1 fails too.
        ASSERT_NE(env, nullptr);
        sameEnv = JniHelper::getEnv() == env;
        during = liveJavaThreads(env);
    });
    worker.join();
    EXPECT_TRUE(sameEnv);
    EXPECT_EQ(during, before + 1);
    EXPECT_EQ(liveJavaThreads(JniHelper::getEnv()), before);
}

TEST_F(JniHelperTest, FailedLookupsLogAndLeaveNoExceptionBehind) {
    std::vector<std::string> lines;
    auto previous = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    JniMethodInfo info;
    EXPECT_FALSE(JniHelper::getMethodInfo(info, "com/zentravio/Missing", "run", "()V"));
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(info, "java/lang/Thread", "noSuchMethod", "()V"));
    EXPECT_FALSE(JniHelper::getMethodInfo(info, "java/lang/Thread", "getName", "()I"));
    engine::setLogSink(previous);
    EXPECT_FALSE(JniHelper::getEnv()->ExceptionCheck());
    ASSERT_EQ(lines.size(), 6u) << "each failure logs what Java threw and what was missing";
    EXPECT_NE(lines[1].find("class com/zentravio/Missing not found"), std::string::npos) << lines[1];
    EXPECT_NE(lines[5].find("method java/lang/Thread.getName()I not found"), std::string::npos) << lines[5];
}

// The harness itself: a real misuse must show up in what the suite checks after every test.
TEST_F(JniHelperTest, CheckJniWarningsReachTheSuitesCheck) {
    JNIEnv* env = JniHelper::getEnv();
    jclass missing = env->FindClass("com/zentravio/Missing");
    jclass string = env->FindClass("java/lang/String");  // with the exception still pending
    env->ExceptionClear();
    if (missing) env->DeleteLocalRef(missing);
    if (string) env->DeleteLocalRef(string);
    EXPECT_NE(bridge_test::takeJvmOutput().find("WARNING"), std::string::npos);
}

}  // namespace
