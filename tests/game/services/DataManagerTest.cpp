/*
 * Pins down how values travel through the data manager: typed value to text, text to the place the
 * storage mode selects, and back again. Local mode writes to the key-value store, cloud mode edits
 * one JSON document and sends it whole, and database mode keeps nothing. Many checks read the raw
 * store or the sent documents instead of loading through the manager, so a matching mistake in
 * saving and loading cannot hide. The exact texts matter because data already stored has to stay
 * readable.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "game/platform/GameServices.h"
#include "game/services/DataEncryptor.h"
#include "game/services/DataManager.h"
#include "tests/game/DriverFixture.h"

using game_test::LogCapture;

namespace {

class DataManagerTest : public game_test::DriverFixture {
protected:
    void SetUp() override {
        DriverFixture::SetUp();
        // The recorder takes the place of the game-services client, so cloud saves end up in its
        // list.
        GameServices::setInstance(&services);
    }
    void TearDown() override {
        // The global pointer is cleared before the recorder, a member of this fixture, is
        // destroyed.
        GameServices::setInstance(nullptr);
        DriverFixture::TearDown();
    }

    // The documents handed to the game-services client, as text.
    std::vector<std::string> sentDocuments() const {
        // One entry per cloud save, in the order sent. The bytes are copied by their length, so a
        // stray zero at the end would show up in the comparison.
        std::vector<std::string> documents;
        for (const auto& saved : services.savedGames()) {
            EXPECT_EQ(saved.name, "TestCloud");
            documents.emplace_back(saved.data.begin(), saved.data.end());
        }
        return documents;
    }

    RecordingGameServices services;
};

TEST_F(DataManagerTest, TypedSavesStoreTheirFixedTexts) {
    struct Case {
        const char* what;
        std::function<void(DataManager&, const std::string&)> save;
        std::string text;
    };
    // Floats carry 7 significant digits and doubles 16, with trailing zeros dropped: 12345.678f
    // becomes 12345.68. A float turns to exponent form from 1e7 upwards and below 0.0001, which is
    // why 1234567 stays plain and 0.00001 reads 1e-05.
    const Case cases[] = {
        {"int 42", [](DataManager& d, const std::string& k) { d.saveData(k, 42); }, "42"},
        {"int -7", [](DataManager& d, const std::string& k) { d.saveData(k, -7); }, "-7"},
        {"int min", [](DataManager& d, const std::string& k) { d.saveData(k, INT_MIN); }, "-2147483648"},
        {"true", [](DataManager& d, const std::string& k) { d.saveData(k, true); }, "1"},
        {"false", [](DataManager& d, const std::string& k) { d.saveData(k, false); }, "0"},
        {"float 0.1", [](DataManager& d, const std::string& k) { d.saveData(k, 0.1f); }, "0.1"},
        {"float 600", [](DataManager& d, const std::string& k) { d.saveData(k, 600.0f); }, "600"},
        {"float of 8 digits", [](DataManager& d, const std::string& k) { d.saveData(k, 12345.678f); },
         "12345.68"},
        {"float 1234567", [](DataManager& d, const std::string& k) { d.saveData(k, 1234567.0f); }, "1234567"},
        {"float 1e7", [](DataManager& d, const std::string& k) { d.saveData(k, 1e7f); }, "1e+07"},
        {"float 0.00001", [](DataManager& d, const std::string& k) { d.saveData(k, 0.00001f); }, "1e-05"},
        {"float 0.0001", [](DataManager& d, const std::string& k) { d.saveData(k, 0.0001f); }, "0.0001"},
        {"double 0.1", [](DataManager& d, const std::string& k) { d.saveData(k, 0.1); }, "0.1"},
        {"double third", [](DataManager& d, const std::string& k) { d.saveData(k, 1.0 / 3); },
         "0.3333333333333333"},
        {"string", [](DataManager& d, const std::string& k) { d.saveData(k, "two words"); }, "two words"},
        {"string with brackets",
         [](DataManager& d, const std::string& k) { d.saveData(k, std::string("[1]")); }, "[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The spaces and brackets in the key, like those in the last text, have to come through
        // unchanged.
        std::string key = std::string("KEY_") + c.what + "_[3]";
        c.save(data(), key);
        EXPECT_EQ(store().getStringForKey(key, "missing"), c.text);
    }
}

TEST_F(DataManagerTest, StoredTextsLoadAsIntAndBoolByTheStreamRules) {
    struct Case {
        std::string stored;
        int asInt;
        bool asBool;
    };
    // Leading blanks are skipped, one sign is allowed and must touch the digits, and whatever
    // follows the digits is ignored. Text without a number, or with one outside the int range,
    // reads as -1. The bool is true for any int but 0, so unreadable text, "false" included, loads
    // as true.
    const Case cases[] = {
        {"42", 42, true},
        {" 42abc", 42, true},
        {"-17", -17, true},
        {"+5", 5, true},
        {"0", 0, false},
        {" 0", 0, false},
        {"1", 1, true},
        {"2", 2, true},
        {"-1", -1, true},
        {"2147483647", INT_MAX, true},
        {"-2147483648", INT_MIN, true},
        {"abc", -1, true},
        {"", -1, true},
        {"false", -1, true},
        {"3000000000", -1, true},
        {"12345678901", -1, true},  // an 11-digit counter text
        {"\t\n-12x", -12, true},
        {"+-3", -1, true},
        {"+", -1, true},
        {"+ 4", -1, true},
        {"- 4", -1, true},
        {"2147483648", -1, true},
        {"-2147483649", -1, true},
        {"007", 7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored '" + c.stored + "'");
        store().setStringForKey("K", c.stored);
        // The default is for missing keys: "abc" is held, so it gives -1 and not 7.
        EXPECT_EQ(data().loadData("K", 7), c.asInt);
        EXPECT_EQ(data().loadData("K", false), c.asBool);
    }
}

TEST_F(DataManagerTest, StoredTextsLoadAsFloatAndDoubleFromTheirLeadingNumber) {
    struct Case {
        std::string stored;
        float asFloat;
        double asDouble;
    };
    // Unreadable text gives 0 here, unlike the -1 of the int load, and again not the default of 9.
    const Case cases[] = {
        {"2.5xyz", 2.5f, 2.5},  {"0.1", 0.1f, 0.1}, {" -3.25", -3.25f, -3.25}, {"1e-05", 1e-05f, 1e-05},
        {"600", 600.0f, 600.0}, {"abc", 0.0f, 0.0}, {"", 0.0f, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored '" + c.stored + "'");
        store().setStringForKey("K", c.stored);
        EXPECT_EQ(data().loadData("K", 9.0f), c.asFloat);
        EXPECT_EQ(data().loadData("K", 9.0), c.asDouble);
    }
}

TEST_F(DataManagerTest, AnUnparsableStoredTextLogsItsKeyAndStaysAsStored) {
    store().setStringForKey("DATA_SAVE_USER_ENABLED_LATER", "garbage");
    LogCapture log;
    EXPECT_EQ(data().loadData("DATA_SAVE_USER_ENABLED_LATER", 1), -1);
    EXPECT_TRUE(data().loadData("DATA_SAVE_USER_ENABLED_LATER", false));
    EXPECT_EQ(data().loadData("DATA_SAVE_USER_ENABLED_LATER", 1.5f), 0.0f);
    // Three loads, three lines: a failed load is reported each time, and the text is left in place
    // for someone to look at.
    EXPECT_EQ(log.count("DATA_SAVE_USER_ENABLED_LATER"), 3);
    EXPECT_EQ(store().getStringForKey("DATA_SAVE_USER_ENABLED_LATER"), "garbage");
}

TEST_F(DataManagerTest, AMissingKeyLoadsTheDefaultThroughItsTextAndWritesNothing) {
    EXPECT_EQ(data().loadData("NONE", 5), 5);
    EXPECT_EQ(data().loadData("NONE", -5), -5);
    EXPECT_FALSE(data().loadData("NONE", false));
    EXPECT_TRUE(data().loadData("NONE", true));
    EXPECT_EQ(data().loadData("NONE", "fallback"), "fallback");
    EXPECT_EQ(data().loadData("NONE", std::string()), "");
    // A default is written out and read back like a stored value. With 7 digits, 1/3 comes back as
    // 0.3333333, which is a different float; the 16 digits of a double bring back the same number.
    float third = data().loadData("NONE", 1.0f / 3);
    EXPECT_EQ(third, 0.3333333f);
    EXPECT_NE(third, 1.0f / 3);
    EXPECT_EQ(data().loadData("NONE", 1.0 / 3), 0.3333333333333333);
    EXPECT_FALSE(store().hasKey("NONE"));
}

TEST_F(DataManagerTest, EncryptedValuesAreStoredUnderTheCipherKeyAndReadBack) {
    data().saveData("SECRET", "hello", true);
    data().saveData("SECRET_INT", 1234, true);
    std::string stored = store().getStringForKey("SECRET");
    // Compares with the encryptor's own output, so a change of cipher key or algorithm, which
    // would make existing saves unreadable, fails here even if the round trip still works.
    EXPECT_EQ(stored, DataEncryptor::getInstance()->encrypt("hello", "Lomax+reed/Q"));
    EXPECT_EQ(data().loadData("SECRET", "", true), "hello");
    EXPECT_EQ(data().loadData("SECRET_INT", 0, true), 1234);
    EXPECT_EQ(data().loadData("SECRET", ""), stored) << "without decrypt the stored text comes back";

    // An empty text is a valid secret. It must come back as empty, not as the default, and without
    // the log line that a failed decryption causes.
    data().saveData("EMPTY", "", true);
    LogCapture log;
    EXPECT_EQ(data().loadData("EMPTY", "dflt", true), "");
    EXPECT_TRUE(log.lines().empty()) << "an encrypted empty text is no fault";
}

TEST_F(DataManagerTest, DecryptIsSkippedForTheDefaultTextAndFailsToEmptyOtherwise) {
    store().setStringForKey("PLAIN", "42");
    // The text is compared with the default before it is deciphered, which is also how a missing
    // key gets its default back undamaged.
    EXPECT_EQ(data().loadData("PLAIN", "42", true), "42") << "equal to the default: not deciphered";
    EXPECT_EQ(data().loadData("MISSING", "dflt", true), "dflt");
    LogCapture log;
    // With another default the plain "42" goes to the decryptor and fails to an empty text. The
    // int load then reads that empty text as -1, and the bool load as true.
    EXPECT_EQ(data().loadData("PLAIN", "0", true), "");
    EXPECT_EQ(data().loadData("PLAIN", 0, true), -1);
    EXPECT_TRUE(data().loadData("PLAIN", false, true));
    EXPECT_GE(log.count("PLAIN"), 3);
}

TEST_F(DataManagerTest, TheCipherKeyIsASetting) {
    // The variable is set while the manager is in use and still takes effect on the next save.
    ASSERT_EQ(setenv("IDLEBATTLE_CIPHER_KEY", "another-key!", 1), 0);
    data().saveData("SECRET", "hello", true);
    EXPECT_EQ(store().getStringForKey("SECRET"),
              DataEncryptor::getInstance()->encrypt("hello", "another-key!"));
    EXPECT_EQ(data().loadData("SECRET", "", true), "hello");
    // Besides restoring the environment for later tests, this puts the default key back for the
    // last load.
    ASSERT_EQ(unsetenv("IDLEBATTLE_CIPHER_KEY"), 0);
    EXPECT_EQ(data().loadData("SECRET", "", true), "") << "the default key does not read it";
}

TEST_F(DataManagerTest, DatabaseModeKeepsNothingAndLoadsDefaults) {
    store().setStringForKey("HELD", "3");
    // HELD is in the store beforehand, so the loads below show that the mode ignores it and the
    // saves show that it is not overwritten.
    data().setStorageMode(StorageMode::Database);
    data().saveData("HELD", 9);
    data().saveData("NEW", "x");
    EXPECT_EQ(store().getStringForKey("HELD"), "3");
    EXPECT_FALSE(store().hasKey("NEW"));
    EXPECT_EQ(data().loadData("HELD", 5), 5);
    EXPECT_EQ(data().loadData("HELD", "d"), "d");
    EXPECT_TRUE(services.savedGames().empty());
}

TEST_F(DataManagerTest, CloudModeSendsTheWholeDocumentAndAddsKeysItDoesNotHold) {
    store().setStringForKey("HELD", "3");
    data().setStorageMode(StorageMode::Cloud);
    // No document has been loaded yet, so this save starts one from nothing.
    data().saveData("FIRST", 1);
    // Replaces the document as a whole, so FIRST is gone from the later sends. Saving then turns
    // the number n into a text in its old position, while NEW goes to the end.
    data().onLoadGameData(R"({"a":"x","n":5,"HELD":"7"})");
    data().saveData("n", 6);
    data().saveData("a", "y\"z");
    // The encryption flag has no effect in this mode: the document carries a plain "1".
    data().saveData("NEW", true, true);

    const std::vector<std::string> expected = {
        R"({"FIRST":"1"})",
        R"({"a":"x","n":"6","HELD":"7"})",
        R"({"a":"y\"z","n":"6","HELD":"7"})",
        R"({"a":"y\"z","n":"6","HELD":"7","NEW":"1"})",
    };
    EXPECT_EQ(sentDocuments(), expected);
    for (const auto& saved : services.savedGames())
        EXPECT_NE(saved.data.back(), 0) << "no terminating zero";
    EXPECT_EQ(data().loadData("HELD", 5), 5) << "loads ignore the cloud document and the store";
    EXPECT_EQ(store().getStringForKey("HELD"), "3");
    EXPECT_FALSE(store().hasKey("NEW"));
    EXPECT_FALSE(store().hasKey("n"));
}

TEST_F(DataManagerTest, ASavedGameThatIsNotJsonLeavesTheCloudDocumentAsItWas) {
    data().setStorageMode(StorageMode::Cloud);
    data().onLoadGameData(R"({"kept":"1"})");
    // One text is empty, others break off early, and one is a complete object with something after
    // it. Each must be refused with one log line.
    const char* malformed[] = {"", "{", R"({"a":1} trailing)", "not json", R"({"a":})"};
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        LogCapture log;
        data().onLoadGameData(text);
        EXPECT_EQ(log.count("cloud saved game"), 1);
    }
    // The document cannot be read directly, so a save is used to send it and show what it holds.
    data().saveData("kept", 2);
    EXPECT_EQ(sentDocuments(), std::vector<std::string>{R"({"kept":"2"})"});
}

// Past 64 levels of arrays and objects a saved game is refused whole, so the document the writer
// gets back is never deeper than that.
TEST_F(DataManagerTest, ASavedGameNestedPastTheLimitLeavesTheCloudDocumentAsItWas) {
    struct Case {
        int depth;
        bool kept;
    };
    // Depth 64 is the last one accepted, and 65 the first refused. The depth of 200,000 would
    // overflow the stack of a parser that recursed to the bottom before checking.
    const Case cases[] = {{64, false}, {65, true}, {200'000, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        // A new instance forgets the document of the previous case, and also its mode, which is
        // why cloud mode is set again. The recorder keeps its list across cases, so only the last
        // document sent is compared.
        DataManager::destroyInstance();
        data().setStorageMode(StorageMode::Cloud);
        data().onLoadGameData(R"({"kept":"1"})");
        const std::string nested = std::string(c.depth, '[') + std::string(c.depth, ']');
        LogCapture log;
        data().onLoadGameData(nested);
        EXPECT_EQ(log.count("deeper than 64"), c.kept ? 1 : 0);
        data().saveData("kept", 2);
        // An accepted text replaces the document. It is an array and has no place for a key, so
        // the save sends it as it is.
        EXPECT_EQ(sentDocuments().back(), c.kept ? R"({"kept":"2"})" : nested);
    }
}

// A number past the double range reads as infinity, which the writer stops at: kept, it would cut
// every later cloud save short and lose the player's cloud progress.
TEST_F(DataManagerTest, ASavedGameWithANumberPastTheDoubleRangeLeavesTheCloudDocumentAsItWas) {
    for (const char* fixture :
         {"cloud_save_number_past_double.json", "cloud_save_bare_number_past_double.json"}) {
        SCOPED_TRACE(fixture);
        std::ifstream in(std::string(IDLE_SOURCE_DIR "/tests/game/services/fixtures/") + fixture);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A fixture that cannot be opened reads as empty text, which would be refused for another
        // reason than the one tested.
        ASSERT_FALSE(text.empty());
        DataManager::destroyInstance();
        data().setStorageMode(StorageMode::Cloud);
        data().onLoadGameData(R"({"kept":"1"})");
        LogCapture log;
        data().onLoadGameData(text);
        EXPECT_EQ(log.count("beyond the double range; the cloud document is kept"), 1);
        data().saveData("DATA_SAVE_SCORE", 123);
        // The refused text leaves no trace: the earlier key is still there and the new one follows
        // it.
        EXPECT_EQ(sentDocuments().back(), R"({"kept":"1","DATA_SAVE_SCORE":"123"})");
    }
}

TEST_F(DataManagerTest, ACloudDocumentThatIsNotAnObjectIsSentUnchanged) {
    data().setStorageMode(StorageMode::Cloud);
    data().onLoadGameData("[1,2]");
    LogCapture log;
    // There is no object to put the key in, so the value is dropped with one log line that names
    // the key, and the array goes out again.
    data().saveData("KEY", 3);
    EXPECT_EQ(sentDocuments(), std::vector<std::string>{"[1,2]"});
    EXPECT_EQ(log.count("KEY"), 1);
}

TEST_F(DataManagerTest, AnUnknownModeSavesLocallyWithoutEncryptionAndLoadsDefaults) {
    // A value outside the enum saves as in local mode, except that the encryption flag is ignored,
    // but loads as in database mode.
    data().setStorageMode(static_cast<StorageMode>(7));
    data().saveData("KEY", "plain", true);
    EXPECT_EQ(store().getStringForKey("KEY"), "plain");
    EXPECT_EQ(data().loadData("KEY", "dflt"), "dflt");
    EXPECT_TRUE(services.savedGames().empty());
}

// The tutorial status is read every frame: a damaged one is repaired once, not reported forever.
TEST_F(DataManagerTest, AnUnreadableOrNegativeTutorialStatusCountsAsOverAndIsRepaired) {
    // "-4" is a readable number but a negative one, and is treated like the unreadable texts.
    for (const char* text : {"abc", "-4", ""}) {
        SCOPED_TRACE(text);
        store().setStringForKey("DATA_SAVE_TUTORIAL_STATUS", text);
        LogCapture logs;
        EXPECT_EQ(tutorialStatus(), TutorialStatus::Finished);
        EXPECT_EQ(logs.count("tutorial: the stored status"), 1);
        // The first read wrote 20, the number of the finished status, over the bad text, so this
        // one finds a good value and logs nothing more.
        EXPECT_EQ(tutorialStatus(), TutorialStatus::Finished);
        EXPECT_EQ(logs.count("tutorial: the stored status"), 1) << "said once";
        EXPECT_EQ(stored("DATA_SAVE_TUTORIAL_STATUS"), "20");
    }
    // A valid status above 20 is kept and not pulled back to finished.
    store().setStringForKey("DATA_SAVE_TUTORIAL_STATUS", "23");
    EXPECT_EQ(tutorialStatus(), TutorialStatus::PostEnding);
}

}  // namespace
