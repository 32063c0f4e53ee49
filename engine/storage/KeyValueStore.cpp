#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>
#include <strings.h>

#include <locale.h>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/base/StringUtils.h"
#include "engine/storage/FileAccess.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "store.sqlite";
// Long enough to ride out a checkpoint by another connection, short enough not to stall a frame for long.
constexpr int kBusyTimeoutMs = 200;

// Stored numbers must read back the same whatever locale the host process has switched to.
locale_t cLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", nullptr);
    return locale;
}

bool leadingDouble(const std::string& text, double& out) {
    char* end = nullptr;
    out = strtod_l(text.c_str(), &end, cLocale());
    return end != text.c_str();
}

bool leadingFloat(const std::string& text, float& out) {
    char* end = nullptr;
    out = strtof_l(text.c_str(), &end, cLocale());
    return end != text.c_str();
}

bool leadingInteger(const std::string& text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str()) return false;
    out = value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
    return true;
}

template <typename Number>
std::string shortestText(Number value) {
    // Shortest text that reads back to exactly the same bits, independent of the locale.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Errors of the surroundings rather than of the file: the file is kept for the next start. Not among
// them: a file SQLite only opens read-only (a newer write format) and a schema SQLite runs out of memory
// on are faults of the file, which would otherwise keep every later start from saving anything.
bool isTransient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PROTOCOL:  // a write-ahead-log locking race lost again and again
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_PERM:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

// Raw bytes, so keys and values with any content (NUL included) come back unchanged.
std::string columnBytes(sqlite3_stmt* statement, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
    int size = sqlite3_column_bytes(statement, column);
    return bytes == nullptr ? std::string() : std::string(bytes, static_cast<size_t>(size));
}

int execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The first column of the first row as text ("" when there is no row).
int firstText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    out = rc == SQLITE_ROW ? columnBytes(statement, 0) : "";
    sqlite3_finalize(statement);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

struct KeyValueStore::Statements {
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    ~Statements() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
    }
};

KeyValueStore& KeyValueStore::getInstance() {
    return *Singleton<KeyValueStore>::get(
        [] { return new KeyValueStore(FileAccess::getWritablePath() + kFileName); });
}

void KeyValueStore::destroyInstance() {
    Singleton<KeyValueStore>::destroy();
}

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {
    open();
}

KeyValueStore::~KeyValueStore() {
    // Closing with a transaction open would roll it back.
    if (inTransaction_) {
        transactionDepth_ = 1;
        commitTransaction();
    }
    flush();
    close();
}

void KeyValueStore::open() {
    int rc = openAndLoad();
    if (rc == SQLITE_OK) return;
    close();
    values_.clear();
    if (isTransient(rc)) {
        log("store: %s is unavailable (%s); this session keeps values in memory only", path_.c_str(),
            sqlite3_errstr(rc));
        return;
    }
    moveAside();
    rc = openAndLoad();
    if (rc == SQLITE_OK) return;
    close();
    values_.clear();
    log("store: cannot create %s (%s); this session keeps values in memory only", path_.c_str(),
        sqlite3_errstr(rc));
}

int KeyValueStore::openAndLoad() {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string verdict;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        rc = firstText(db_, "PRAGMA quick_check", verdict);
    }
    if (rc == SQLITE_OK && verdict != "ok") {
        log("store: %s failed its check: %s", path_.c_str(), verdict.c_str());
        return SQLITE_CORRUPT;
    }
    // Everything that can reject the file runs before anything writes to it, so a file moved aside is
    // exactly the file that was found. A file just made holds nothing to keep, so it takes the
    // write-ahead log at once: its table then needs none of the rollback journal's syncs, and reaches
    // the main file with the first checkpoint.
    const bool fresh = rc == SQLITE_OK && isEmpty();
    if (fresh) useWriteAheadLog();
    if (rc == SQLITE_OK) {
        rc = execute(db_,
                     "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                     "value TEXT NOT NULL) WITHOUT ROWID");
    }
    if (rc == SQLITE_OK) rc = prepareStatements();
    if (rc == SQLITE_OK) rc = loadValues();
    if (rc != SQLITE_OK) {
        log("store: cannot open %s: %s", path_.c_str(), db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        return rc;
    }
    rc = proveWritable();
    if (isTransient(rc)) {
        // A lock held elsewhere or a full disk passes; the loaded file stays in use and writes that fail
        // meanwhile are retried at each flush.
        log("store: cannot write %s for now (%s)", path_.c_str(), sqlite3_errstr(rc));
    } else if (rc != SQLITE_OK) {
        log("store: cannot write %s: %s", path_.c_str(), sqlite3_errstr(rc));
        return rc;
    }
    if (!fresh) useWriteAheadLog();
    return SQLITE_OK;
}

bool KeyValueStore::isEmpty() {
    std::string pages;
    return firstText(db_, "PRAGMA page_count", pages) == SQLITE_OK && pages == "0";
}

void KeyValueStore::useWriteAheadLog() {
    // WAL with synchronous=NORMAL: a commit survives a process kill without an fsync per write. A rollback
    // journal, should WAL be refused, is just as safe, only slower.
    std::string mode;
    if (firstText(db_, "PRAGMA journal_mode=WAL", mode) != SQLITE_OK || mode != "wal") {
        log("store: %s runs without a write-ahead log (%s)", path_.c_str(), sqlite3_errmsg(db_));
    }
    execute(db_, "PRAGMA synchronous=NORMAL");
    // Copying the log into the database costs two fsyncs, many times a write: besides checkpoint() and
    // the close, it happens once the log holds this many pages (about 1 MB).
    execute(db_, "PRAGMA wal_autocheckpoint=256");
}

int KeyValueStore::proveWritable() {
    int rc = execute(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = execute(db_, "INSERT OR REPLACE INTO kv(key, type, value) VALUES('', 0, '')");
    // A failed statement may already have ended the transaction.
    if (!sqlite3_get_autocommit(db_)) {
        int rollback = execute(db_, "ROLLBACK");
        if (rc == SQLITE_OK) rc = rollback;
    }
    return rc;
}

int KeyValueStore::prepareStatements() {
    statements_ = std::make_unique<Statements>();
    int rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, type, value) VALUES(?1, ?2, ?3)", -1,
                                &statements_->upsert, nullptr);
    if (rc != SQLITE_OK) return rc;
    return sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &statements_->remove, nullptr);
}

int KeyValueStore::loadValues() {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM kv", -1, &select, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key = columnBytes(select, 0);
        int type = sqlite3_column_int(select, 1);
        if (type < static_cast<int>(Type::String) || type > static_cast<int>(Type::Double)) {
            log("store: key \"%s\" has unknown type %d; it reads as text", key.c_str(), type);
            type = static_cast<int>(Type::String);
        }
        values_.insert_or_assign(std::move(key), Value{static_cast<Type>(type), columnBytes(select, 2)});
        rc = SQLITE_OK;
    }
    // Finalizing keeps the step's error message on the connection for the caller's log line.
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void KeyValueStore::moveAside() {
    std::error_code error;
    if (!fs::exists(path_, error)) return;
    std::string base = formatString("%s.corrupt-%lld", path_.c_str(), static_cast<long long>(Clock::now()));
    std::string target = base;
    for (int n = 1; fs::exists(target, error); ++n)
        target = formatString("%s-%d", base.c_str(), n);
    fs::rename(path_, target, error);
    if (error) {
        log("store: cannot move %s aside: %s", path_.c_str(), error.message().c_str());
        return;
    }
    // The journal travels with its database, so the moved copy opens with everything it had.
    if (fs::exists(path_ + "-wal", error)) fs::rename(path_ + "-wal", target + "-wal", error);
    fs::remove(path_ + "-shm", error);
    log("store: moved the unusable %s to %s and started a fresh store", path_.c_str(), target.c_str());
}

void KeyValueStore::close() {
    statements_.reset();
    if (db_ != nullptr) sqlite3_close(db_);
    db_ = nullptr;
}

const KeyValueStore::Value* KeyValueStore::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Value* value = find(key);
    return value ? value->text : defaultValue;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Value* value = find(key);
    if (value == nullptr) return defaultValue;
    if (value->type == Type::Bool) return value->text == "true" ? 1 : 0;
    int result;
    return leadingInteger(value->text, result) ? result : defaultValue;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Value* value = find(key);
    if (value == nullptr) return defaultValue;
    if (strcasecmp(value->text.c_str(), "true") == 0) return true;
    if (strcasecmp(value->text.c_str(), "false") == 0) return false;
    double number;
    return leadingDouble(value->text, number) ? number != 0 : defaultValue;
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) const {
    const Value* value = find(key);
    if (value == nullptr) return defaultValue;
    if (value->type == Type::Bool) return value->text == "true" ? 1.0f : 0.0f;
    float result;
    return leadingFloat(value->text, result) ? result : defaultValue;
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) const {
    const Value* value = find(key);
    if (value == nullptr) return defaultValue;
    if (value->type == Type::Bool) return value->text == "true" ? 1.0 : 0.0;
    double result;
    return leadingDouble(value->text, result) ? result : defaultValue;
}

bool KeyValueStore::hasKey(const std::string& key) const {
    return find(key) != nullptr;
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    set(key, Type::String, value);
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    set(key, Type::Integer, std::to_string(value));
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    set(key, Type::Bool, value ? "true" : "false");
}

void KeyValueStore::setFloatForKey(const std::string& key, float value) {
    set(key, Type::Float, shortestText(value));
}

void KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    set(key, Type::Double, shortestText(value));
}

void KeyValueStore::set(const std::string& key, Type type, std::string text) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second.type == type && it->second.text == text &&
        !unsaved_.contains(key)) {
        return;
    }
    values_.insert_or_assign(key, Value{type, std::move(text)});
    writeKey(key);
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    if (values_.erase(key) == 0 && !unsaved_.contains(key)) return;
    writeKey(key);
}

void KeyValueStore::writeKey(const std::string& key) {
    if (db_ == nullptr) return;
    const Value* value = find(key);
    sqlite3_stmt* statement = value ? statements_->upsert : statements_->remove;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value != nullptr) {
        sqlite3_bind_int(statement, 2, static_cast<int>(value->type));
        sqlite3_bind_text(statement, 3, value->text.data(), static_cast<int>(value->text.size()),
                          SQLITE_STATIC);
    }
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) {
        log("store: cannot save key \"%s\" (%s); kept in memory, retried at the next flush", key.c_str(),
            sqlite3_errmsg(db_));
        unsaved_.insert(key);
        return;
    }
    unsaved_.erase(key);
    if (inTransaction_) transactionKeys_.push_back(key);
}

KeyValueStore::Transaction::Transaction() {
    KeyValueStore::getInstance().beginTransaction();
}

KeyValueStore::Transaction::~Transaction() {
    KeyValueStore::getInstance().commitTransaction();
}

void KeyValueStore::beginTransaction() {
    if (transactionDepth_++ > 0 || db_ == nullptr) return;
    int rc = execute(db_, "BEGIN IMMEDIATE");
    inTransaction_ = rc == SQLITE_OK;
    if (!inTransaction_)
        log("store: cannot begin a transaction (%s); writing key by key", sqlite3_errstr(rc));
}

void KeyValueStore::commitTransaction() {
    if (transactionDepth_ == 0 || --transactionDepth_ > 0 || !inTransaction_) return;
    inTransaction_ = false;
    // A failed write inside can make SQLite end the transaction by itself.
    int rc = sqlite3_get_autocommit(db_) ? SQLITE_ABORT : execute(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        log("store: cannot commit %zu writes (%s); kept in memory, retried at the next flush",
            transactionKeys_.size(), sqlite3_errstr(rc));
        if (!sqlite3_get_autocommit(db_)) execute(db_, "ROLLBACK");
        unsaved_.insert(transactionKeys_.begin(), transactionKeys_.end());
    }
    transactionKeys_.clear();
}

void KeyValueStore::flush() {
    if (db_ == nullptr) return;
    std::vector<std::string> retries(unsaved_.begin(), unsaved_.end());
    for (const std::string& key : retries)
        writeKey(key);
}

void KeyValueStore::checkpoint() {
    flush();
    // The log is copied once the open transaction has committed.
    if (db_ == nullptr || inTransaction_) return;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) log("store: cannot copy the log of %s: %s", path_.c_str(), sqlite3_errmsg(db_));
}

}  // namespace engine
