/*
 * Checks that KeyValueStore gives typed values back exactly, saves changes to a SQLite file and
 * keeps working when that file is locked, spoiled or cannot be made. The store is a single
 * instance that opens under the writable path set before getInstance, so a test sets the path
 * first and destroys the instance to see what was really saved. A second connection to the same
 * file shows what has been committed and plays another process holding a lock. Values the file
 * refuses stay in memory and wait for a later flush.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "engine/base/Clock.h"
#include "engine/storage/FileAccess.h"
#include "engine/storage/KeyValueStore.h"

using engine::FileAccess;
using engine::KeyValueStore;
using storage_test::Connection;
using storage_test::LogCapture;
using storage_test::readFile;
using storage_test::TempDir;
using storage_test::writeFile;

namespace {

namespace fs = std::filesystem;

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        KeyValueStore::destroyInstance();
        FileAccess::resetForTests();
        FileAccess::setWritablePath(dir.path());
    }
    void TearDown() override {
        KeyValueStore::destroyInstance();
        FileAccess::resetForTests();
    }

    // References from before the call are dead afterwards; go on with the one returned. What it
    // reads can only come from the file.
    static KeyValueStore& reopen() {
        KeyValueStore::destroyInstance();
        return KeyValueStore::getInstance();
    }

    TempDir dir;
    const std::string dbPath = dir / "store.sqlite";
};

// The samples sit at the edges of each type and of text storage: "00042" must not turn into 42,
// the text with a nul keeps all 10 characters, and FLT_TRUE_MIN is the smallest float above zero.
TEST_F(KeyValueStoreTest, TypedValuesRoundTripExactlyAndPersist) {
    const std::pair<const char*, std::string> strings[] = {
        {"s.empty", ""},
        {"s.text", "hello world"},
        {"s.lines", "one\ntwo\r\nthree"},
        {"s.nul", std::string("nul\0inside", 10)},
        {"s.utf8", "日本語のテキスト 🎮"},
        {"s.long", std::string(100000, 'z')},
        {"s.number", "00042"},
    };
    const std::pair<const char*, int> ints[] = {
        {"i.min", INT_MIN}, {"i.max", INT_MAX}, {"i.zero", 0}, {"i.neg", -1}};
    const std::pair<const char*, bool> bools[] = {{"b.true", true}, {"b.false", false}};
    const std::pair<const char*, float> floats[] = {
        {"f.tenth", 0.1f},        {"f.negzero", -0.0f}, {"f.max", FLT_MAX},
        {"f.tiny", FLT_TRUE_MIN}, {"f.inf", INFINITY},  {"f.third", 1.0f / 3},
    };
    const std::pair<const char*, double> doubles[] = {
        {"d.tenth", 0.1},         {"d.negzero", -0.0},   {"d.max", DBL_MAX},
        {"d.tiny", DBL_TRUE_MIN}, {"d.ninf", -INFINITY}, {"d.third", 1.0 / 3},
    };

    KeyValueStore& store = KeyValueStore::getInstance();
    for (const auto& [key, value] : strings)
        store.setStringForKey(key, value);
    for (const auto& [key, value] : ints)
        store.setIntegerForKey(key, value);
    for (const auto& [key, value] : bools)
        store.setBoolForKey(key, value);
    for (const auto& [key, value] : floats)
        store.setFloatForKey(key, value);
    for (const auto& [key, value] : doubles)
        store.setDoubleForKey(key, value);
    store.setFloatForKey("f.nan", NAN);
    store.setDoubleForKey("d.nan", NAN);

    auto check = [&](const KeyValueStore& s) {
        for (const auto& [key, value] : strings)
            EXPECT_EQ(s.getStringForKey(key, "default"), value) << key;
        for (const auto& [key, value] : ints)
            EXPECT_EQ(s.getIntegerForKey(key, 7), value) << key;
        // The default is the opposite of the value, so a lost key cannot pass. The defaults of the
        // other types differ from their samples for the same reason.
        for (const auto& [key, value] : bools)
            EXPECT_EQ(s.getBoolForKey(key, !value), value) << key;
        for (const auto& [key, value] : floats) {
            // Compared as bits because == takes -0.0 and 0.0 for equal and would let a lost sign
            // through.
            EXPECT_EQ(std::bit_cast<uint32_t>(s.getFloatForKey(key, 7)), std::bit_cast<uint32_t>(value))
                << key;
        }
        for (const auto& [key, value] : doubles) {
            EXPECT_EQ(std::bit_cast<uint64_t>(s.getDoubleForKey(key, 7)), std::bit_cast<uint64_t>(value))
                << key;
        }
        EXPECT_TRUE(std::isnan(s.getFloatForKey("f.nan", 7)));
        EXPECT_TRUE(std::isnan(s.getDoubleForKey("d.nan", 7)));
    };
    check(store);
    check(reopen());
}

// Stores one value, then reads it as each of the five types. Numbers are taken from the front of
// the text: "  -12.5e1x" gives -12 as an integer, which stops at the point, and -125 as a float,
// which takes the exponent. An integer out of range is held at INT_MAX or INT_MIN. Text without a
// number gives the numeric defaults, though "TRUE" and "false" still serve as a bool.
TEST_F(KeyValueStoreTest, OtherTypesConvertThroughTheStoredText) {
    constexpr int kInt = -7;
    constexpr float kFloat = -7.5f;
    constexpr double kDouble = -7.25;
    struct Case {
        std::function<void(KeyValueStore&, const std::string&)> set;
        std::string text;
        int integer;
        std::optional<bool> boolean;  // nullopt: the default comes back
        float floating;
        double real;
    };
    auto str = [](std::string v) {
        return [v](KeyValueStore& s, const std::string& k) { s.setStringForKey(k, v); };
    };
    auto num = [](int v) {
        return [v](KeyValueStore& s, const std::string& k) { s.setIntegerForKey(k, v); };
    };
    // The stored type matters as well as the text: a bool set to true reads as the integer 1,
    // while the string "TRUE" gives the integer default.
    auto flag = [](bool v) { return [v](KeyValueStore& s, const std::string& k) { s.setBoolForKey(k, v); }; };
    auto flt = [](float v) {
        return [v](KeyValueStore& s, const std::string& k) { s.setFloatForKey(k, v); };
    };
    auto dbl = [](double v) {
        return [v](KeyValueStore& s, const std::string& k) { s.setDoubleForKey(k, v); };
    };
    const Case cases[] = {
        {str("42abc"), "42abc", 42, true, 42, 42},
        {str("  -12.5e1x"), "  -12.5e1x", -12, true, -125, -125},
        {str("abc"), "abc", kInt, std::nullopt, kFloat, kDouble},
        {str(""), "", kInt, std::nullopt, kFloat, kDouble},
        {str("TRUE"), "TRUE", kInt, true, kFloat, kDouble},
        {str("false"), "false", kInt, false, kFloat, kDouble},
        {str("0"), "0", 0, false, 0, 0},
        {str("0.25"), "0.25", 0, true, 0.25f, 0.25},
        {str("99999999999"), "99999999999", INT_MAX, true, 99999999999.0f, 99999999999.0},
        {str("-99999999999"), "-99999999999", INT_MIN, true, -99999999999.0f, -99999999999.0},
        {num(5), "5", 5, true, 5, 5},
        {num(0), "0", 0, false, 0, 0},
        {num(-3), "-3", -3, true, -3, -3},
        {flag(true), "true", 1, true, 1, 1},
        {flag(false), "false", 0, false, 0, 0},
        {flt(0.1f), "0.1", 0, true, 0.1f, 0.1},
        {flt(2.5f), "2.5", 2, true, 2.5f, 2.5},
        {dbl(1234.5678), "1234.5678", 1234, true, 1234.5678f, 1234.5678},
        {dbl(-0.75), "-0.75", 0, true, -0.75f, -0.75},
    };
    KeyValueStore& store = KeyValueStore::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        c.set(store, "key");
        EXPECT_EQ(store.getStringForKey("key", "default"), c.text);
        EXPECT_EQ(store.getIntegerForKey("key", kInt), c.integer);
        // Asked with both defaults: a real value is the same either way, while nullopt lets each
        // default through.
        EXPECT_EQ(store.getBoolForKey("key", false), c.boolean.value_or(false));
        EXPECT_EQ(store.getBoolForKey("key", true), c.boolean.value_or(true));
        EXPECT_EQ(store.getFloatForKey("key", kFloat), c.floating);
        EXPECT_EQ(store.getDoubleForKey("key", kDouble), c.real);
    }
}

// A deleted key must look like one never set, also after a reopen, so the deletion has to reach
// the file and not just the memory.
TEST_F(KeyValueStoreTest, MissingAndDeletedKeysGiveTheDefaults) {
    KeyValueStore& store = KeyValueStore::getInstance();
    store.setIntegerForKey("gone", 3);
    store.deleteValueForKey("gone");
    auto check = [](const KeyValueStore& s) {
        for (const char* key : {"never", "gone"}) {
            SCOPED_TRACE(key);
            EXPECT_FALSE(s.hasKey(key));
            EXPECT_EQ(s.getStringForKey(key), "");
            EXPECT_EQ(s.getStringForKey(key, "fallback"), "fallback");
            EXPECT_EQ(s.getIntegerForKey(key), 0);
            EXPECT_EQ(s.getIntegerForKey(key, -4), -4);
            EXPECT_FALSE(s.getBoolForKey(key));
            EXPECT_TRUE(s.getBoolForKey(key, true));
            EXPECT_EQ(s.getFloatForKey(key), 0.0f);
            EXPECT_EQ(s.getFloatForKey(key, 1.5f), 1.5f);
            EXPECT_EQ(s.getDoubleForKey(key), 0.0);
            EXPECT_EQ(s.getDoubleForKey(key, 2.5), 2.5);
        }
    };
    check(store);
    check(reopen());
}

TEST_F(KeyValueStoreTest, AnyKeyTextIsItsOwnKeyAndPersists) {
    const std::vector<std::string> keys = {
        "MY_SAVED_DEFENSE_ATTACK[3]",
        "DATA_SAVE_USER_BASE_LEVEL_[2]_[5]",
        "device_id",
        "[",
        "]",
        "'",
        "\"",
        "'); DROP TABLE kv; --",
        "%s%d%n",
        "日本語キー",
        "",
        " ",
        "a\nb",
        std::string("nul\0inside", 10),
        std::string("nul", 3),
    };
    KeyValueStore& store = KeyValueStore::getInstance();
    // The values start at 100, away from the default 0, and are all written before one is read. If
    // the last two keys were cut at the nul and became one, key 13 would read 114 and not 113.
    for (size_t i = 0; i < keys.size(); ++i)
        store.setIntegerForKey(keys[i], static_cast<int>(i) + 100);
    KeyValueStore& reopened = reopen();
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(reopened.hasKey(keys[i]));
        EXPECT_EQ(reopened.getIntegerForKey(keys[i]), static_cast<int>(i) + 100);
    }
}

// The steps build on each other, so their order matters. A value of another type is a change even
// if its text is the same: integer 1 then string "1", or float 0.1f then double 0.1, both write.
// Repeating a value or deleting a missing key does not.
TEST_F(KeyValueStoreTest, OnlyRealChangesReachTheDatabase) {
    KeyValueStore& store = KeyValueStore::getInstance();
    // A connection of its own, because SQLite's data version tells a connection about commits made
    // by others.
    Connection observer(dbPath);
    struct Step {
        const char* what;
        std::function<void()> run;
        bool changesFile;
    };
    const Step steps[] = {
        {"new int", [&] { store.setIntegerForKey("a", 1); }, true},
        {"same int", [&] { store.setIntegerForKey("a", 1); }, false},
        {"same text, other type", [&] { store.setStringForKey("a", "1"); }, true},
        {"same string", [&] { store.setStringForKey("a", "1"); }, false},
        {"new float", [&] { store.setFloatForKey("f", 0.1f); }, true},
        {"same float", [&] { store.setFloatForKey("f", 0.1f); }, false},
        {"new bool", [&] { store.setBoolForKey("b", true); }, true},
        {"same bool", [&] { store.setBoolForKey("b", true); }, false},
        {"other double", [&] { store.setDoubleForKey("f", 0.1); }, true},
        {"delete a missing key", [&] { store.deleteValueForKey("missing"); }, false},
        {"delete", [&] { store.deleteValueForKey("a"); }, true},
        {"delete again", [&] { store.deleteValueForKey("a"); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        std::string before = observer.dataVersion();
        step.run();
        EXPECT_EQ(observer.dataVersion() != before, step.changesFile);
    }
}

TEST_F(KeyValueStoreTest, CheckpointMovesWritesIntoTheMainFile) {
    KeyValueStore& store = KeyValueStore::getInstance();
    // Puts the table itself into the main file; without this the copy taken below might have no kv
    // to query.
    store.checkpoint();
    store.setStringForKey("saved", "yes");
    store.flush();
    auto mainFileValue = [&]() {
        // The main file alone, without its write-ahead log, is what survives a power cut.
        std::string copy = dir / "copy.sqlite";
        fs::remove(copy);
        fs::copy_file(dbPath, copy);
        return Connection(copy).text("SELECT value FROM kv WHERE key = ?1", "saved");
    };
    // A flush alone does not bring the value into the main file; it takes the second checkpoint to
    // do that.
    EXPECT_EQ(mainFileValue(), std::nullopt);
    store.checkpoint();
    EXPECT_EQ(mainFileValue(), "yes");
}

TEST_F(KeyValueStoreTest, UnusableFileIsMovedAsideAndAFreshStoreStarts) {
    auto truncatedStore = [&] {
        KeyValueStore& store = KeyValueStore::getInstance();
        // 2000 values of 100 make 200,000 bytes, so cutting the file in half takes away stored
        // data. The store is closed before the cut so that it does not have the file open while it
        // shrinks.
        for (int i = 0; i < 2000; ++i)
            store.setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
        KeyValueStore::destroyInstance();
        fs::resize_file(dbPath, fs::file_size(dbPath) / 2);
    };
    auto otherSchema = [&] { Connection(dbPath).exec("CREATE TABLE kv(something_else INTEGER)"); };
    auto fixture = [this](const char* name) {
        return [this, name] {
            fs::copy_file(std::string(IDLE_SOURCE_DIR "/tests/engine/storage/fixtures/") + name, dbPath);
        };
    };
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"not a database", [&] { writeFile(dbPath, std::string(5000, 'x')); }},
        {"truncated", truncatedStore},
        {"another table layout", otherSchema},
        {"a directory", [&] { fs::create_directory(dbPath); }},
        // A valid store whose header asks for a newer writer: it opens and reads, every write fails.
        {"a file SQLite opens read-only", fixture("unwritable-format.sqlite")},
        {"a schema SQLite runs out of memory on", fixture("schema-out-of-memory.sqlite")},
    };
    // Fixes the time that goes into the name of the moved file, so the name can be written out
    // below.
    engine::Clock::set(1700000000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyValueStore::destroyInstance();
        fs::remove_all(dir.path());
        fs::create_directory(dir.path());
        c.spoil();
        std::string original = fs::is_regular_file(dbPath) ? readFile(dbPath) : "";

        LogCapture log;
        KeyValueStore& store = KeyValueStore::getInstance();
        EXPECT_EQ(log.count("moved the unusable"), 1);
        const std::string aside = dbPath + ".corrupt-1700000000";
        ASSERT_TRUE(fs::exists(aside));
        if (fs::is_regular_file(aside)) {
            EXPECT_TRUE(readFile(aside) == original) << "the moved file is exactly the one found";
        }

        store.setStringForKey("after", "fresh");
        EXPECT_EQ(reopen().getStringForKey("after"), "fresh");
        EXPECT_TRUE(fs::exists(aside)) << "a fresh start keeps the old file";
    }
    engine::Clock::useSystemTime();
}

// While the lock is held both the sets and the deletion fail on file but count at once in memory.
// The second set repeats the value of the first, so the log may show one failure or more. Once the
// lock is gone, the file still lacks the value until the flush writes both changes.
TEST_F(KeyValueStoreTest, FailedWritesStayInMemoryAndFlushRetriesThem) {
    KeyValueStore& store = KeyValueStore::getInstance();
    store.setStringForKey("gone", "soon");
    Connection other(dbPath);
    LogCapture log;
    other.exec("BEGIN IMMEDIATE");  // holds the write lock, as a second process would
    store.setStringForKey("kept", "value");
    store.setStringForKey("kept", "value");
    store.deleteValueForKey("gone");
    other.exec("COMMIT");
    EXPECT_GE(log.count("cannot save key \"kept\""), 1);
    EXPECT_EQ(store.getStringForKey("kept"), "value");
    EXPECT_FALSE(store.hasKey("gone"));
    EXPECT_EQ(other.text("SELECT value FROM kv WHERE key = 'kept'"), std::nullopt);

    store.flush();
    EXPECT_EQ(other.text("SELECT value FROM kv WHERE key = 'kept'"), "value");
    EXPECT_EQ(other.text("SELECT value FROM kv WHERE key = 'gone'"), std::nullopt);
    EXPECT_EQ(reopen().getStringForKey("kept"), "value");
}

// The transactions nest: the end of the inner one commits nothing, so flag stays absent from the
// file until the outer scope closes, when score and flag arrive together.
TEST_F(KeyValueStoreTest, ATransactionsSetsReachTheFileTogetherAtItsEnd) {
    KeyValueStore& store = KeyValueStore::getInstance();
    store.setStringForKey("score", "1");
    Connection other(dbPath);
    {
        KeyValueStore::Transaction outer;
        store.setStringForKey("score", "2");
        {
            KeyValueStore::Transaction inner;
            store.setStringForKey("flag", "true");
        }
        EXPECT_EQ(store.getStringForKey("score"), "2") << "reads see the new value at once";
        EXPECT_EQ(other.text("SELECT value FROM kv WHERE key = 'score'"), "1")
            << "not on file before the end";
        EXPECT_EQ(other.text("SELECT value FROM kv WHERE key = 'flag'"), std::nullopt);
    }
    EXPECT_EQ(other.text("SELECT value FROM kv WHERE key = 'score'"), "2");
    EXPECT_EQ(other.text("SELECT value FROM kv WHERE key = 'flag'"), "true");

    // Closed with a transaction open (the store ends first): what it held is kept.
    {
        KeyValueStore::Transaction open;
        store.setStringForKey("late", "x");
        // Destroying the store commits the set; the transaction's own end comes after the store it
        // began on is gone. The reference is dead from here on, so the check uses the other
        // connection.
        KeyValueStore::destroyInstance();
    }
    EXPECT_EQ(other.text("SELECT value FROM kv WHERE key = 'late'"), "x");
}

// The lock covers the whole life of the transaction, so neither its start nor its end can write.
// Its sets are treated like other failed writes: readable at once and left for the flush.
TEST_F(KeyValueStoreTest, ATransactionThatCannotBeginLeavesItsSetsForTheFlush) {
    KeyValueStore& store = KeyValueStore::getInstance();
    Connection other(dbPath);
    LogCapture log;
    other.exec("BEGIN IMMEDIATE");
    {
        KeyValueStore::Transaction refused;
        store.setStringForKey("kept", "value");
    }
    other.exec("COMMIT");
    EXPECT_EQ(log.count("cannot begin a transaction"), 1);
    EXPECT_EQ(store.getStringForKey("kept"), "value");
    store.flush();
    EXPECT_EQ(other.text("SELECT value FROM kv WHERE key = 'kept'"), "value");
}

// A locked file is not a spoiled one: the store must open without moving it aside, even when it
// cannot read it and gives the default for a value the file holds. What was saved before has to be
// there again after the lock.
TEST_F(KeyValueStoreTest, FileBusyAtOpenIsKeptWithEverySavedValue) {
    struct Case {
        const char* what;
        const char* hold;  // what another connection holds while the store opens
        bool readable;     // whether the store can read past that lock
    };
    // With a write-ahead log a writer does not stop readers, even under BEGIN EXCLUSIVE; it takes
    // the exclusive locking mode as well to shut the store out.
    const Case cases[] = {
        {"another writer's write lock", "BEGIN IMMEDIATE", true},
        {"another connection's exclusive lock", "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeyValueStore::destroyInstance();
        fs::remove_all(dir.path());
        fs::create_directory(dir.path());
        KeyValueStore::getInstance().setStringForKey("saved", "before");
        KeyValueStore::destroyInstance();

        // Held in an optional so that reset can close the connection, and so drop its lock, before
        // the flush.
        std::optional<Connection> other(std::in_place, dbPath);
        other->exec(c.hold);
        LogCapture log;
        KeyValueStore& store = KeyValueStore::getInstance();
        EXPECT_EQ(store.getStringForKey("saved"), c.readable ? "before" : "");
        store.setStringForKey("during", "the lock");
        other.reset();
        store.flush();
        EXPECT_EQ(log.count("moved"), 0);
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path()))
            EXPECT_EQ(entry.path().string().find(".corrupt"), std::string::npos) << entry.path();

        KeyValueStore& reopened = reopen();
        EXPECT_EQ(reopened.getStringForKey("saved"), "before");
        if (c.readable) {
            EXPECT_EQ(reopened.getStringForKey("during"), "the lock");
        }
    }
}

// A directory cannot be made below a plain file, so the store has nowhere to put its database. The
// path is set before getInstance, which is when the store opens. A flush with no file behind it
// must leave the value readable.
TEST_F(KeyValueStoreTest, StoreThatCannotBeCreatedKeepsValuesInMemory) {
    writeFile(dir / "file", "in the way");
    FileAccess::setWritablePath(dir / "file/store-dir");
    LogCapture log;
    KeyValueStore& store = KeyValueStore::getInstance();
    EXPECT_EQ(log.count("in memory only"), 1);
    store.setIntegerForKey("level", 12);
    store.flush();
    EXPECT_EQ(store.getIntegerForKey("level"), 12);
}

}  // namespace
