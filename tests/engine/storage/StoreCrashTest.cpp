/*
 * Kills a child process with SIGKILL while it writes a fixed sequence of values, then checks what
 * the database file still holds. The parent waits for a number of reported writes, kills the
 * child, has SQLite check the file, and reopens the store to read the keys back. The store
 * singleton is destroyed before the fork, so the child opens its own and no SQLite connection
 * crosses into it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "StorageTestSupport.h"
#include "engine/base/StringUtils.h"
#include "engine/storage/FileAccess.h"
#include "engine/storage/KeyValueStore.h"

using engine::FileAccess;
using engine::formatString;
using engine::KeyValueStore;
using storage_test::ChildProcess;
using storage_test::Connection;
using storage_test::TempDir;

namespace {

constexpr int kKeys = 100;

// The child's writes form one sequence: write number n sets key n % kKeys in round n / kKeys.
std::string valueOf(int round, int key) {
    return formatString("v%d_%d", round, key);
}

TEST(StoreCrash, KilledWriterLeavesAnIntactFileHoldingEveryFinishedWrite) {
    struct Case {
        int killAfter;
        bool flushEachWrite;
    };
    const Case cases[] = {{1, false}, {3, true}, {77, false}, {150, true}, {1234, false}, {3001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(
            formatString("kill after %d writes%s", c.killAfter, c.flushEachWrite ? ", flushing" : ""));
        TempDir dir;
        KeyValueStore::destroyInstance();
        FileAccess::resetForTests();
        FileAccess::setWritablePath(dir.path());

        ChildProcess writer([&](int reportFd) {
            KeyValueStore& store = KeyValueStore::getInstance();
            for (int round = 0;; ++round) {
                for (int key = 0; key < kKeys; ++key) {
                    store.setStringForKey(formatString("k%d", key), valueOf(round, key));
                    if (c.flushEachWrite) store.flush();
                    ChildProcess::reportStep(reportFd);
                }
            }
        });
        // This is a lower bound: the child keeps writing until the signal lands, so the file may
        // hold more than killAfter writes.
        ASSERT_TRUE(writer.waitForSteps(c.killAfter));
        ASSERT_TRUE(writer.kill());

        {
            Connection check(dir / "store.sqlite");
            EXPECT_EQ(check.text("PRAGMA integrity_check"), "ok");
            EXPECT_LE(std::stoi(check.text("SELECT count(*) FROM kv").value_or("0")), kKeys);
        }

        KeyValueStore& store = KeyValueStore::getInstance();
        long held = 0;  // how many writes of the sequence the file holds
        for (int key = 0; key < kKeys; ++key) {
            int round = -1;
            int parsedKey = -1;
            std::string value = store.getStringForKey(formatString("k%d", key));
            if (value.empty()) continue;
            ASSERT_EQ(std::sscanf(value.c_str(), "v%d_%d", &round, &parsedKey), 2) << value;
            ASSERT_EQ(value, valueOf(round, key)) << "a value the child never wrote for this key";
            // Turns a value back into its place in the sequence: "v2_5" gives 2 * 100 + 5 + 1 =
            // 206 writes.
            held = std::max(held, static_cast<long>(round) * kKeys + key + 1);
        }
        EXPECT_GE(held, c.killAfter) << "every write the child finished survives";
        for (int key = 0; key < kKeys; ++key) {
            // The file must hold an unbroken prefix of the sequence. With held at 150, k49 expects
            // round (149 - 49) / 100 = 1, while k50 gets 99 / 100 = 0. Keys at or past held were
            // never written and read back empty.
            std::string expected = held > key ? valueOf(static_cast<int>((held - 1 - key) / kKeys), key) : "";
            EXPECT_EQ(store.getStringForKey(formatString("k%d", key)), expected) << "k" << key;
        }
        KeyValueStore::destroyInstance();
    }
    FileAccess::resetForTests();
}

}  // namespace
