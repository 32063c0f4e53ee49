#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;

namespace engine {

template <typename T>
class Singleton;

// The game's settings: typed values under any key text, kept in one SQLite database
// (store.sqlite under FileAccess::getWritablePath()). Reads come from memory; every set that changes
// something is written through at once. Main thread only.
class KeyValueStore {
public:
    static KeyValueStore& getInstance();
    // Closes the database; the next getInstance opens it again under the then-current writable path.
    static void destroyInstance();

    // A value stored with another type converts through its text: numbers by their leading digits
    // (the default when there are none), bools from "true"/"false" or a number (non-zero is true),
    // and a stored bool reads as 1 or 0.
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0) const;
    bool hasKey(const std::string& key) const;

    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void deleteValueForKey(const std::string& key);

    // Retries writes that failed. Every other set is already committed, and survives a kill of the
    // process, so this is cheap.
    void flush();
    // Flushes, then copies the log into the main database file, so the file alone holds every value:
    // what a power cut leaves. Costs two fsyncs, so the app does it when it leaves the foreground; the
    // log is also copied as it grows and when the store closes. A reader elsewhere can hold part of it
    // back until the next time.
    void checkpoint();

    // While one lives, the sets reach the file in one commit at its end: a process killed before
    // then leaves none of them, after it all of them. Nested ones join the outermost. Reads see the
    // new values at once, as always. A commit that fails keeps the values in memory for the next
    // flush to write, as a failed set does.
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    ~KeyValueStore();

private:
    enum class Type : int { String = 0, Integer = 1, Bool = 2, Float = 3, Double = 4 };
    struct Value {
        Type type;
        std::string text;
    };
    struct Statements;

    friend class Singleton<KeyValueStore>;
    explicit KeyValueStore(std::string path);
    // A file that is corrupt, not a database or cannot be written is moved aside for a fresh one; when
    // even that fails the store lives in memory for this session.
    void open();
    // SQLite result code; SQLITE_OK when the file is loaded and takes writes.
    int openAndLoad();
    // A write that is rolled back, so the file stays exactly as it was found.
    int proveWritable();
    // True for a database without a single page yet: a file just made.
    bool isEmpty();
    void useWriteAheadLog();
    int prepareStatements();
    int loadValues();
    void moveAside();
    void close();
    void set(const std::string& key, Type type, std::string text);
    void writeKey(const std::string& key);
    const Value* find(const std::string& key) const;
    void beginTransaction();
    void commitTransaction();

    std::string path_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> statements_;
    std::unordered_map<std::string, Value> values_;
    // Keys whose last write failed; flush tries them again.
    std::unordered_set<std::string> unsaved_;
    int transactionDepth_ = 0;
    // BEGIN succeeded for the open transaction; without it the sets went through one by one.
    bool inTransaction_ = false;
    // Keys written inside the open transaction, to retry should its commit fail.
    std::vector<std::string> transactionKeys_;
};

}  // namespace engine
