/*
 * Checks the delimiter splitter and the XML table reader, mostly by writing small files to the
 * writable folder and loading them through init. In most cases init hands the root element to
 * ProbeRes::readData, which stores what it reads in public members for the test to compare. Those
 * members start at -1, so a value left alone can be told from one read as 0.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/services/XmlRes.h"
#include "tests/game/DriverFixture.h"

using game_test::LogCapture;

namespace {

// Reads one array of each kind and two scalars from the root, keeping them.
class ProbeRes : public XmlRes {
public:
    void readData(const tinyxml2::XMLElement* root) override {
        ++reads;
        // A null root is a legal argument here: a file that exists but yields no usable "data"
        // root still gets its readData call.
        sawRoot = root != nullptr;
        // FirstChildElement needs a root, hence the guard; the array readers themselves accept a
        // null element and then leave the array as it was.
        getXMLintArray(root ? root->FirstChildElement("Ints") : nullptr, ints, 3);
        getXMLlonglongArray(root ? root->FirstChildElement("Longs") : nullptr, longs, 3);
        getXMLfloatArray(root ? root->FirstChildElement("Floats") : nullptr, floats, 3);
        longValue = getXMLLongLongValue(root, "Long");
        floatValue = getXMLfloatValue(root, "Float");
    }

    int reads = 0;
    bool sawRoot = false;
    int32_t ints[3] = {-1, -1, -1};
    int64_t longs[3] = {-1, -1, -1};
    float floats[3] = {-1, -1, -1};
    int64_t longValue = -1;
    float floatValue = -1;
};

class XmlResTest : public game_test::DriverFixture {
protected:
    // Loads a table with the text as the body of its "data" root.
    ProbeRes load(const std::string& body) {
        // Each load overwrites the same file, so the values live on only in the returned ProbeRes.
        writeWritableFile("table.xml", "<data>" + body + "</data>");
        ProbeRes res;
        res.init(engine::FileAccess::getWritablePath() + "table.xml");
        return res;
    }
};

TEST(Split, PiecesBetweenDelimitersAsTheyStand) {
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(split("1,2,3", ','), (Pieces{"1", "2", "3"}));
    EXPECT_EQ(split("1,,3", ','), (Pieces{"1", "", "3"}));
    EXPECT_EQ(split(",1", ','), (Pieces{"", "1"}));
    EXPECT_EQ(split("1,2,", ','), (Pieces{"1", "2"})) << "a delimiter at the end adds nothing";
    EXPECT_EQ(split("", ','), Pieces{});
    EXPECT_EQ(split(" 4, x", ','), (Pieces{" 4", " x"})) << "not trimmed";
    // The overload with a list appends to it, so "kept" stays in front, and returns that same list
    // by reference.
    Pieces list{"kept"};
    EXPECT_EQ(&split("a;b", ';', list), &list);
    EXPECT_EQ(list, (Pieces{"kept", "a", "b"}));
}

TEST_F(XmlResTest, ArraysFillAsFarAsTheTextAndTheCountGo) {
    struct Case {
        const char* text;
        int32_t ints[3];
    };
    // An empty piece between commas takes its slot as 0, while a slot with no piece keeps -1. In "
    // 4,x,9abc" the space is skipped, "x" gives 0 and "9abc" stops at 9. Numbers beyond 32 bits
    // end at the nearest limit.
    const Case cases[] = {
        {"5,6,7,8", {5, 6, 7}},
        {"5", {5, -1, -1}},
        {"1,,3", {1, 0, 3}},
        {"1,2,", {1, 2, -1}},
        {" 4,x,9abc", {4, 0, 9}},
        {"", {-1, -1, -1}},
        {"99999999999,-99999999999",
         {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), -1}},
    };
    for (const Case& c : cases) {
        ProbeRes res = load(std::string("<Ints>") + c.text + "</Ints>");
        EXPECT_EQ(std::vector<int32_t>(res.ints, res.ints + 3), std::vector<int32_t>(c.ints, c.ints + 3))
            << "'" << c.text << "'";
    }
}

TEST_F(XmlResTest, SixtyFourBitsFloatsAndScalarsReadByTheirTypes) {
    // 9000000000 needs more than 32 bits, the twenty-digit number exceeds 64, and 1e99 fits a
    // double but not a float.
    ProbeRes res = load(
        "<Longs>9000000000,-3,99999999999999999999</Longs><Floats>1.5,2,1e99</Floats>"
        "<Long>123456789012</Long><Float>0.25</Float>");
    EXPECT_EQ(res.longs[0], 9'000'000'000);
    EXPECT_EQ(res.longs[1], -3);
    EXPECT_EQ(res.longs[2], std::numeric_limits<int64_t>::max()) << "stops at the limit";
    EXPECT_FLOAT_EQ(res.floats[0], 1.5f);
    EXPECT_FLOAT_EQ(res.floats[1], 2.0f);
    EXPECT_FLOAT_EQ(res.floats[2], std::numeric_limits<float>::max()) << "no undefined narrowing";
    EXPECT_EQ(res.longValue, 123'456'789'012);
    EXPECT_FLOAT_EQ(res.floatValue, 0.25f);

    ProbeRes empty = load("<Long></Long><Float>x</Float>");
    EXPECT_EQ(empty.longValue, 0) << "an empty child reads 0";
    EXPECT_EQ(empty.floatValue, 0);
    // The root exists but has no children: the scalar is overwritten with 0, whereas the array
    // keeps its -1.
    EXPECT_EQ(load("").longValue, 0) << "an absent child too";
    EXPECT_EQ(load("").ints[0], -1) << "an absent array changes nothing";
}

TEST_F(XmlResTest, AMissingOrBrokenFileIsLoggedAndReadsNothingOrNoRoot) {
    LogCapture log;
    ProbeRes missing;
    missing.init(engine::FileAccess::getWritablePath() + "nowhere.xml");
    EXPECT_EQ(missing.reads, 0);
    EXPECT_TRUE(log.saw("nowhere.xml is missing"));

    // An unclosed root, a root of another name and plain text each give one read with a null root.
    // The second has a well-formed Ints child, so the -1 shows that it was not looked at.
    for (const char* text : {"<data><Ints>1,2</Ints>", "<other><Ints>1</Ints></other>", "not xml at all"}) {
        writeWritableFile("broken.xml", text);
        ProbeRes broken;
        broken.init(engine::FileAccess::getWritablePath() + "broken.xml");
        EXPECT_EQ(broken.reads, 1) << text;
        EXPECT_FALSE(broken.sawRoot) << text;
        EXPECT_EQ(broken.ints[0], -1) << text;
    }
    EXPECT_EQ(log.count("broken.xml"), 3);
}

TEST_F(XmlResTest, TheSampleReadsEveryKindWithoutKeepingAny) {
    writeWritableFile("sample.xml",
                      "<data><IntArray>1,2</IntArray><FloatArray>1.5</FloatArray><LongLongArray>9000000000"
                      "</LongLongArray><LongLongValue>7</LongLongValue><FloatValue>0.5</FloatValue>"
                      "<ItemArray><Item><Id>1</Id></Item><Item><Id>2</Id></Item></ItemArray></data>");
    SampleRes sample;
    // The sample's values cannot be inspected, so a silent log is the whole check.
    LogCapture log;
    sample.init(engine::FileAccess::getWritablePath() + "sample.xml");
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
