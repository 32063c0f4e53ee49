/*
 * Checks how parseJson treats nesting depth and malformed text. Two builders produce text of an
 * exact depth, which a table then feeds in on both sides of the 64-level limit. A refusal must
 * return no document and log exactly one line, while an accepted text logs nothing. The last two
 * tests walk or size the parsed result to show that nothing was cut off.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/LogCapture.h"
#include "game/common/Json.h"

using engine::testing::LogCapture;

namespace {

std::string arrays(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// Depth must be at least 1, as the innermost object is the bare "{}": objects(3) gives
// {"a":{"a":{}}}. With 0, the closing run's length would wrap to a huge count.
std::string objects(int depth) {
    std::string text;
    for (int level = 1; level < depth; ++level)
        text += R"({"a":)";
    return text + "{}" + std::string(depth - 1, '}');
}

TEST(Json, RefusesNestingPastTheLimitInOneLineNamingTheText) {
    struct Case {
        const char* what;
        std::string text;
        const char* fault;  // null when the text is accepted
    };
    const char* deep = "nests arrays and objects deeper than 64 levels";
    const char* notJson = "is not JSON";
    // Depth counts, not the number of brackets: two 63-deep members inside one array reach 64 and
    // pass. The unclosed texts must report depth rather than bad JSON, so the limit has to act
    // before the end of the text is reached.
    const Case cases[] = {
        {"a value at the root", "null", nullptr},
        {"one level", "[]", nullptr},
        {"64 arrays", arrays(64), nullptr},
        {"64 objects", objects(64), nullptr},
        {"two 63-deep members side by side", "[" + arrays(63) + "," + arrays(63) + "]", nullptr},
        {"65 arrays", arrays(65), deep},
        {"65 objects", objects(65), deep},
        {"arrays and objects, 65 in all", "[" + objects(64) + "]", deep},
        {"200,000 arrays closed", arrays(200'000), deep},
        {"200,000 arrays never closed", std::string(200'000, '['), deep},
        {"200,000 objects never closed",
         [] {
             std::string text;
             for (int level = 0; level < 200'000; ++level)
                 text += R"({"a":)";
             return text;
         }(),
         deep},
        {"an empty text", "", notJson},
        {"a text cut short", "[1,", notJson},
        {"a text after the document", R"({"a":1} trailing)", notJson},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        std::optional<rapidjson::Document> document = parseJson(c.text, "reader: the text", "it is dropped");
        EXPECT_EQ(document.has_value(), c.fault == nullptr);
        if (!c.fault) {
            EXPECT_TRUE(log.lines().empty());
            continue;
        }
        // Stops here on a mismatch, because front() on an empty list is undefined.
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines().front();
        EXPECT_EQ(line.rfind("reader: the text ", 0), 0u) << line;
        EXPECT_NE(line.find(c.fault), std::string::npos) << line;
        // The suffix "; it is dropped" is 15 characters long.
        EXPECT_EQ(line.substr(line.size() - 15), "; it is dropped") << line;
    }
}

TEST(Json, ADocumentAtTheLimitHoldsEveryLevel) {
    std::optional<rapidjson::Document> document = parseJson(objects(64), "the text", "");
    ASSERT_TRUE(document);
    const rapidjson::Value* at = &*document;
    // 63 descents lead from the root, level 1, to the empty object at level 64.
    for (int level = 1; level < 64; ++level) {
        ASSERT_TRUE(at->IsObject()) << level;
        ASSERT_TRUE(at->HasMember("a")) << level;
        at = &(*at)["a"];
    }
    EXPECT_TRUE(at->IsObject());
    EXPECT_EQ(at->MemberCount(), 0u);
}

// Each element adds 63 levels to the outer array's one, so the depth returns to 1 between
// elements; a counter that never came down would refuse the second element.
TEST(Json, AHugeDocumentAtTheLimitIsReadAndFreed) {
    std::string text = "[";
    for (int element = 0; element < 10'000; ++element)
        text += element == 0 ? arrays(63) : "," + arrays(63);
    text += "]";
    std::optional<rapidjson::Document> document = parseJson(text, "the text", "");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->Size(), 10'000u);
}

}  // namespace
