#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "game/services/Settings.h"
#include "tests/game/DriverFixture.h"

using game_test::LogCapture;

namespace {

constexpr const char* kName = "test_setting";
constexpr const char* kVariable = "IDLEBATTLE_TEST_SETTING";

class SettingsTest : public game_test::DriverFixture {
protected:
    void TearDown() override {
        unsetenv(kVariable);
        DriverFixture::TearDown();
    }
};

TEST_F(SettingsTest, TheEnvironmentWinsOverTheFileWhichWinsOverTheDefault) {
    struct Case {
        const char* what;
        std::optional<std::string> environment;
        std::optional<std::string> file;
        std::string expected;
    };
    const Case cases[] = {
        {"neither", {}, {}, "fallback"},
        {"file only", {}, R"({"test_setting":"from file","other":"x"})", "from file"},
        {"both", "from env", R"({"test_setting":"from file"})", "from env"},
        {"an empty variable still counts", "", R"({"test_setting":"from file"})", ""},
        {"environment only", "from env", {}, "from env"},
        {"the file holds other names", {}, R"({"TEST_SETTING":"x","test":"y"})", "fallback"},
        {"an empty file object", {}, "{}", "fallback"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({});
        if (c.environment) {
            setenv(kVariable, c.environment->c_str(), 1);
        } else {
            unsetenv(kVariable);
        }
        if (c.file) writeWritableFile("settings.json", *c.file);
        LogCapture log;
        EXPECT_EQ(Settings::get(kName, "fallback"), c.expected);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(SettingsTest, TheVariableNameIsTheSettingUpperCased) {
    setenv(kVariable, "upper", 1);
    EXPECT_EQ(Settings::get("Test_Setting", "fallback"), "upper");
    EXPECT_EQ(Settings::get("test_setting", "fallback"), "upper");
}

TEST_F(SettingsTest, ABadFileLogsOneLineWithoutAnyValueAndIsIgnored) {
    struct Case {
        const char* what;
        std::string file;
        int lines;
    };
    const Case cases[] = {
        {"not JSON", R"({"test_setting":"s3cret")", 1},
        {"an array at the root", R"(["s3cret"])", 1},
        {"empty", "", 1},
        {"a value that is no string", R"({"test_setting":["s3cret"],"other":"s3cret"})", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start({});
        writeWritableFile("settings.json", c.file);
        LogCapture log;
        EXPECT_EQ(Settings::get(kName, "fallback"), "fallback");
        EXPECT_EQ(Settings::get(kName, "fallback"), "fallback");
        EXPECT_EQ(Settings::get("another", "second"), "second");
        EXPECT_EQ(static_cast<int>(log.lines().size()), c.lines);
        EXPECT_EQ(log.count("s3cret"), 0);
    }
}

// The file is refused whole past 64 levels of arrays and objects, before anything deeper is built.
TEST_F(SettingsTest, AFileNestedPastTheLimitIsRefusedInOneLine) {
    struct Case {
        int depth;
        std::string expected;
    };
    const Case cases[] = {{64, "from file"}, {65, "fallback"}, {200'000, "fallback"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        start({});
        const int inner = c.depth - 1;
        writeWritableFile("settings.json", R"({"test_setting":"from file","deep":)" +
                                               std::string(inner, '[') + std::string(inner, ']') + "}");
        LogCapture log;
        EXPECT_EQ(Settings::get(kName, "fallback"), c.expected);
        EXPECT_EQ(log.lines().size(), 1u) << "the refusal, or the one member that is no string";
        EXPECT_EQ(log.count("deeper than 64"), c.depth > 64 ? 1 : 0);
    }
}

TEST_F(SettingsTest, TheFileIsReadOnce) {
    writeWritableFile("settings.json", R"({"test_setting":"first"})");
    EXPECT_EQ(Settings::get(kName, "fallback"), "first");
    writeWritableFile("settings.json", R"({"test_setting":"second"})");
    EXPECT_EQ(Settings::get(kName, "fallback"), "first");
    Settings::resetForTests();
    EXPECT_EQ(Settings::get(kName, "fallback"), "second");
}

}  // namespace
