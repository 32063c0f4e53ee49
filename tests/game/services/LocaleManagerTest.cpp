#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/FileAccess.h"
#include "game/services/LocaleManager.h"
#include "tests/game/JvmDriverFixture.h"

using engine::LanguageType;
using game_test::LogCapture;

namespace {

// Holds one value of each kind a lookup can meet: text, number, bool, and an array mixing a text,
// a nested array and a number. WHO names the document that was really loaded, which getLanguage
// alone does not tell.
constexpr const char* kEnglish = R"({
  "WHO": "en", "PLAIN": "plain", "NUMBER": 5, "FLAG": true,
  "LIST": ["a", ["b", "c"], 7]
})";
constexpr const char* kJapanese = R"({"WHO": "ja"})";

enum class Documents { Both, OnlyJapanese, OnlyEnglish, BrokenEnglish, EnglishIsAnArray };

class LocaleManagerTest : public ::testing::Test {
protected:
    void TearDown() override {
        game_test::forgetGameSingletons();
        driver.reset();
    }

    // A fresh store and a search path that holds only the documents asked for.
    void start(LanguageType device, const std::optional<std::string>& storedLanguage, Documents documents) {
        // Without this the next getInstance would return the manager of the previous case, with
        // its old language and document.
        game_test::forgetGameSingletons();
        driver.reset();
        driver.emplace(engine::testing::DriverOptions{.language = device, .useArtworks = false});
        std::string dir = driver->tempDir() + "/texts";
        std::filesystem::create_directories(dir);
        // Limits the lookup to this folder, so that a document left out on purpose is really
        // missing and is not found elsewhere.
        engine::FileAccess::setSearchPaths({dir});
        auto write = [&](const char* name, const std::string& text) {
            std::ofstream(dir + "/" + name) << text;
        };
        if (documents != Documents::OnlyJapanese) {
            // The broken text stops after a comma with its object still open, so it cannot be
            // parsed. The array is valid JSON but has no keys to look up. Both are present files,
            // unlike OnlyJapanese, where no English file is written.
            write("localized_en.json", documents == Documents::BrokenEnglish      ? R"({"WHO": "en",)"
                                       : documents == Documents::EnglishIsAnArray ? R"(["WHO", "en"])"
                                                                                  : kEnglish);
        }
        if (documents != Documents::OnlyEnglish) write("localized_ja.json", kJapanese);
        // Has to come before the first getInstance of LocaleManager, which takes the stored
        // language as it starts. With no value given the key stays absent, as on a first run.
        if (storedLanguage) DataManager::getInstance()->saveData("KEY_LANGUAGE", *storedLanguage);
    }

    std::optional<engine::testing::Driver> driver;
};

TEST_F(LocaleManagerTest, ChoosesTheLanguageAndItsDocumentAndAnswersEveryLookup) {
    struct Case {
        const char* what;
        LanguageType device;
        std::optional<std::string> stored;
        Documents documents;
        std::string key;
        std::optional<std::vector<int32_t>> path;
        std::string fallback;
        std::string expected;
        int32_t language;
        bool specified;
    };
    const auto E = LanguageType::ENGLISH;
    const auto J = LanguageType::JAPANESE;
    const auto D = Documents::Both;
    using P = std::vector<int32_t>;
    // In the path column {} means no path at all, while P{} is a path that is present but empty,
    // and the two reach different overloads. The language column is the chosen number, not the
    // document: a stored 5 stays 5 but reads English. A missing English file falls back to
    // Japanese with the language still 0, whereas a broken one does not, and a missing Japanese
    // file has no fallback.
    const Case cases[] = {
        {"an English device reads English", E, {}, D, "WHO", {}, "", "en", 0, false},
        {"a Japanese device reads Japanese", J, {}, D, "WHO", {}, "", "ja", 10, false},
        {"a German device reads English", LanguageType::GERMAN, {}, D, "WHO", {}, "", "en", 0, false},
        {"a Chinese device reads English", LanguageType::CHINESE, {}, D, "WHO", {}, "", "en", 0, false},
        {"a stored Japanese beats an English device", E, "10", D, "WHO", {}, "", "ja", 10, true},
        {"a stored German is taken as it is", J, "5", D, "WHO", {}, "", "en", 5, true},
        {"a stored -1 follows the device", J, "-1", D, "WHO", {}, "", "ja", 10, false},
        {"a stored text that is no number follows the device", J, "ten", D, "WHO", {}, "", "ja", 10, false},
        {"no English file: the Japanese one", E, {}, Documents::OnlyJapanese, "WHO", {}, "", "ja", 0, false},
        {"no Japanese document: nothing", J, {}, Documents::OnlyEnglish, "WHO", {}, "", "WHO", 10, false},
        {"a document that does not parse", E, {}, Documents::BrokenEnglish, "WHO", {}, "fb", "fb", 0, false},
        {"a document that is no object", E, {}, Documents::EnglishIsAnArray, "WHO", {}, "", "WHO", 0, false},
        {"a missing key with no fallback answers the key", E, {}, D, "TEXT_OK", {}, "", "TEXT_OK", 0, false},
        {"a missing key answers the fallback", E, {}, D, "TEXT_OK", {}, "OK", "OK", 0, false},
        {"the key is matched exactly", E, {}, D, "who", {}, "", "who", 0, false},
        {"a number is a miss", E, {}, D, "NUMBER", {}, "", "NUMBER", 0, false},
        {"a bool is a miss", E, {}, D, "FLAG", {}, "x", "x", 0, false},
        {"an array is a miss", E, {}, D, "LIST", {}, "x", "x", 0, false},
        {"index path [0]", E, {}, D, "LIST", P{0}, "", "a", 0, false},
        {"index path [1, 1]", E, {}, D, "LIST", P{1, 1}, "", "c", 0, false},
        {"an index past the end", E, {}, D, "LIST", P{3}, "", "LIST", 0, false},
        {"a negative index", E, {}, D, "LIST", P{-1}, "x", "x", 0, false},
        {"an element that is a number", E, {}, D, "LIST", P{2}, "", "LIST", 0, false},
        {"an element that is an array", E, {}, D, "LIST", P{1}, "x", "x", 0, false},
        {"a path through a text", E, {}, D, "LIST", P{0, 0}, "x", "x", 0, false},
        {"a path past a text", E, {}, D, "LIST", P{0, 5}, "x", "x", 0, false},
        {"an empty path", E, {}, D, "LIST", P{}, "x", "x", 0, false},
        {"a text with a path answers itself", E, {}, D, "PLAIN", P{4}, "", "plain", 0, false},
        {"a number with a path is a miss", E, {}, D, "NUMBER", P{0}, "x", "x", 0, false},
        {"a missing key with a path", E, {}, D, "NONE", P{0}, "", "NONE", 0, false},
    };
    LogCapture quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(c.device, c.stored, c.documents);
        LocaleManager& texts = *LocaleManager::getInstance();
        // A miss answers the fallback, or the key itself when the fallback is empty. For LIST with
        // path [1, 1] the lookup takes element 1, the array of b and c, and then its element 1,
        // which is c.
        EXPECT_EQ(c.path ? texts.getString(c.key, *c.path, c.fallback) : texts.getString(c.key, c.fallback),
                  c.expected);
        EXPECT_EQ(texts.getLanguage(), c.language);
        EXPECT_EQ(texts.isSpecified(), c.specified);
    }
}

TEST_F(LocaleManagerTest, BadDocumentsAreLoggedAndNeverLeaveAnEmptyAnswer) {
    const Documents cases[] = {Documents::OnlyJapanese, Documents::BrokenEnglish,
                               Documents::EnglishIsAnArray};
    for (Documents documents : cases) {
        start(LanguageType::ENGLISH, {}, documents);
        LogCapture log;
        // Of the three cases, the missing file is the one where Japanese steps in. It still has to
        // log a line, although the lookup succeeds.
        EXPECT_EQ(LocalizedString("WHO", ""), documents == Documents::OnlyJapanese ? "ja" : "WHO");
        EXPECT_FALSE(log.lines().empty());
    }
}

// A document past 64 levels of arrays and objects is refused whole, before anything deeper is built.
TEST_F(LocaleManagerTest, ADocumentNestedPastTheLimitIsRefusedInOneLine) {
    struct Case {
        int depth;
        std::string who;
        std::string deepest;
        size_t lines;
    };
    // The outer object counts as one level, so depth 64 means 63 arrays inside it and depth 65
    // means 64. A refused document loses WHO as well, although that text is not nested, and
    // Japanese does not step in for it. The depth of 200'000 shows that the refusal does not
    // depend on how far the nesting goes on.
    const Case cases[] = {{64, "en", "x", 0}, {65, "WHO", "DEEP", 1}, {200'000, "WHO", "DEEP", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        start(LanguageType::ENGLISH, {}, Documents::OnlyJapanese);
        const int inner = c.depth - 1;
        // Written after start but before getInstance, so the manager finds it when it loads. The
        // stream is a temporary and closes at the end of the statement, which puts the whole text
        // in the file before it is read.
        std::ofstream(driver->tempDir() + "/texts/localized_en.json")
            << R"({"WHO": "en", "DEEP": )" << std::string(inner, '[') << R"("x")" << std::string(inner, ']')
            << "}";
        LogCapture log;
        LocaleManager& texts = *LocaleManager::getInstance();
        EXPECT_EQ(texts.getString("WHO", ""), c.who);
        // The round brackets make a path of that many zeros, one for each array, which ends at the
        // text x.
        EXPECT_EQ(texts.getString("DEEP", std::vector<int32_t>(inner, 0), ""), c.deepest);
        EXPECT_EQ(log.lines().size(), c.lines);
        EXPECT_EQ(log.count("deeper than 64"), static_cast<int>(c.lines));
    }
}

TEST_F(LocaleManagerTest, ArraySizesCountOnlyArrays) {
    start(LanguageType::ENGLISH, {}, Documents::Both);
    LocaleManager& texts = *LocaleManager::getInstance();
    // The nested array counts as one element, so the size is 3 and not 4. A text and a missing key
    // both answer 0.
    EXPECT_EQ(texts.getStringArraySize("LIST"), 3);
    EXPECT_EQ(texts.getStringArraySize("PLAIN"), 0);
    EXPECT_EQ(texts.getStringArraySize("NONE"), 0);
}

TEST_F(LocaleManagerTest, ASetLanguageThatIsAcceptedIsStoredAndReloadsTheDocument) {
    struct Case {
        const char* what;
        std::optional<std::string> stored;
        int32_t asked;
        bool accepted;
        std::string who;
    };
    // Choosing the current language is accepted when it came from the device, because that turns
    // it into a stored choice, and refused when it was already stored. Chinese is accepted as 1
    // though it reads the English document.
    const Case cases[] = {
        {"Japanese", {}, 10, true, "ja"},
        {"Chinese reads English", "10", 1, true, "en"},
        {"the current language again, not stored at start", {}, 0, true, "en"},
        {"the current language again, stored at start", "10", 10, false, "ja"},
        {"below 0", {}, -1, false, "en"},
        {"3", {}, 3, false, "en"},
        {"9", {}, 9, false, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(LanguageType::ENGLISH, c.stored, Documents::Both);
        LocaleManager& texts = *LocaleManager::getInstance();
        int32_t before = texts.getLanguage();
        EXPECT_EQ(texts.setLanguage(c.asked), c.accepted);
        EXPECT_EQ(texts.getLanguage(), c.accepted ? c.asked : before);
        EXPECT_EQ(texts.getString("WHO", ""), c.who);
        // The default of -1 stands for nothing stored, so a refused call is shown to leave the
        // saved value as it was, whether that was a number or absent.
        EXPECT_EQ(DataManager::getInstance()->loadData("KEY_LANGUAGE", -1),
                  c.accepted ? c.asked : (c.stored ? std::stoi(*c.stored) : -1));
    }
}

// The documents the game ships, with every key the game reads.
TEST_F(LocaleManagerTest, TheShippedDocumentsHoldEveryTextTheGameReads) {
    const char* keys[] = {"TEXT_APP_NAME",
                          "TEXT_SHARE_DESC",
                          "URL_SHARE_ANDROID",
                          "IMAGE_SHARE",
                          "TEXT_OK",
                          "TEXT_CANCEL",
                          "TEXT_SOCIAL_MEDIA_PROMOTION_MESSAGE",
                          "URL_SOCIAL_MEDIA_PROMOTION_PAGE",
                          "IMAGE_ADS_CROSS_PROMOTION_BG"};
    for (LanguageType device : {LanguageType::ENGLISH, LanguageType::JAPANESE}) {
        game_test::forgetGameSingletons();
        driver.reset();
        // Unlike start, this leaves useArtworks at its default and sets no search path, so the
        // shipped documents are read instead of the small ones above.
        driver.emplace(engine::testing::DriverOptions{.language = device});
        LogCapture log;
        LocaleManager& texts = *LocaleManager::getInstance();
        for (const char* key : keys) {
            std::string text = texts.getString(key, "");
            // With an empty fallback a missing text answers its own key, so a result equal to the
            // key means that the document lacks it.
            EXPECT_NE(text, key) << key;
            EXPECT_FALSE(text.empty()) << key;
        }
        EXPECT_EQ(texts.getStringArraySize("TEXT_REGIONS"), 3);
        EXPECT_EQ(texts.getStringArraySize("TEXT_LANGUAGES"), 2);
        // The streamed part is evaluated when the check fails, and then there is at least one
        // line, so front is not called on an empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
    // These rely on the loop ending with the Japanese device, whose manager is still the current
    // one here.
    EXPECT_EQ(LocaleManager::getInstance()->getLanguageString(), "日本語");
    EXPECT_EQ(LocaleManager::getInstance()->getRegionString(), "その他の地域");
}

}  // namespace
