#pragma once

#include <jni.h>

#include <string>

#include <gtest/gtest.h>

// The suite's one JVM: started before the first test with -Xcheck:jni and the recording double of
// the bridge class on its class path, and handed to the JNI helper. Everything the JVM
// prints is kept, so each test can check that -Xcheck:jni said nothing.
namespace bridge_test {

bool jvmRunning();
// What the JVM printed since the last take, without the lines that only echo its options.
std::string takeJvmOutput();

// The double's static controls (tests/java).
void resetDouble();
void answer(const std::string& method, const std::string& value);
void throwFrom(const std::string& method);
void setInstanceMissing(bool missing);
std::string takeCalls();
std::string describe(const std::string& text);
std::string fromUnits(const std::string& hexUnits);
std::string fireNatives(const std::string& event, const std::string& value);
// What the desktop's web view of that id holds (its describe(), tests' reading of the Java part).
std::string webViewRecord(int id);

// Skips the test without a JVM, and fails it when -Xcheck:jni reported anything.
class JvmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace bridge_test
