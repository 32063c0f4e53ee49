/*
 * Checks file lookup, whole-file reads and writes, directory creation and the choice of a writable
 * path against real files in a temporary directory. FileAccess is used through static calls, so
 * its root, search paths and reported names are shared by the tests; the fixture resets them
 * around each test and points the root at its own directory. Lookup turns a name into a full path,
 * and reads by name go through the same search. Failures show as empty or false results, some with
 * a log line that LogCapture catches.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "engine/storage/FileAccess.h"

using engine::FileAccess;
using storage_test::ChildProcess;
using storage_test::LogCapture;
using storage_test::readFile;
using storage_test::TempDir;
using storage_test::writeFile;

namespace {

namespace fs = std::filesystem;

class FileAccessTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset must come first: it puts the root back to the current directory, which would
        // undo the next call.
        FileAccess::resetForTests();
        FileAccess::setResourceRoot(root.path());
    }
    void TearDown() override { FileAccess::resetForTests(); }

    TempDir root;
};

// A relative search path is tried under the root, and the root itself comes last: with only "a"
// listed, root-only.txt falls through to the root, while only-b.txt is not found because b is not
// listed.
TEST_F(FileAccessTest, SearchPathsAreTriedInOrderThenTheRoot) {
    TempDir elsewhere;
    for (const char* file : {"a/x.txt", "b/x.txt", "x.txt", "b/only-b.txt", "root-only.txt", "a/sub/y.txt"}) {
        writeFile(root / file, file);
    }
    writeFile(elsewhere / "x.txt", "elsewhere");

    struct Case {
        std::vector<std::string> searchPaths;
        std::string name;
        std::string expected;  // under the root; "" when not found
    };
    const Case cases[] = {
        {{"a", "b"}, "x.txt", "a/x.txt"},
        {{"b", "a"}, "x.txt", "b/x.txt"},
        {{}, "x.txt", "x.txt"},
        {{"a", "b"}, "only-b.txt", "b/only-b.txt"},
        {{"a"}, "only-b.txt", ""},
        {{"a"}, "root-only.txt", "root-only.txt"},
        {{"a"}, "sub/y.txt", "a/sub/y.txt"},
        {{"missing-dir", "a"}, "x.txt", "a/x.txt"},
        {{"a"}, "sub", ""},  // a directory is not a file
        {{"a"}, "", ""},
    };
    LogCapture quiet;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileAccess::setSearchPaths(c.searchPaths);
        EXPECT_EQ(FileAccess::getSearchPaths(), c.searchPaths);
        std::string expected = c.expected.empty() ? "" : root / c.expected;
        EXPECT_EQ(FileAccess::fullPathForFilename(c.name), expected);
        EXPECT_EQ(FileAccess::isFileExist(c.name), !expected.empty());
    }

    FileAccess::setSearchPaths({});
    FileAccess::addSearchPath(elsewhere.path());
    FileAccess::addSearchPath("a");
    // An absolute search path is used as it stands, outside the root. Adding it again keeps its
    // first place, so its x.txt wins over the one in a.
    FileAccess::addSearchPath(elsewhere.path());
    EXPECT_EQ(FileAccess::getSearchPaths(), (std::vector<std::string>{elsewhere.path(), "a"}))
        << "a path already there is not added again";
    EXPECT_EQ(FileAccess::fullPathForFilename("x.txt"), elsewhere / "x.txt");
    // An absolute name skips the search paths: b is not among them here, yet the file is found.
    EXPECT_EQ(FileAccess::fullPathForFilename(root / "b/x.txt"), root / "b/x.txt");
    EXPECT_EQ(FileAccess::fullPathForFilename(root / "b/none.txt"), "");
}

TEST_F(FileAccessTest, RootDefaultsToTheCurrentDirectory) {
    FileAccess::resetForTests();
    EXPECT_EQ(FileAccess::getResourceRoot(), fs::current_path().string());
}

// Nine lookups of one name, three in each of three rounds, leave a single line; the existence
// check adds none for its own missing name.
TEST_F(FileAccessTest, MissingFileGivesEmptyResultsAndLogsOncePerName) {
    LogCapture log;
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(FileAccess::fullPathForFilename("missing.png"), "");
        EXPECT_EQ(FileAccess::getStringFromFile("missing.png"), "");
        EXPECT_TRUE(FileAccess::getDataFromFile("missing.png").empty());
        EXPECT_FALSE(FileAccess::isFileExist("never-asked.png"));
    }
    EXPECT_EQ(log.lines(), std::vector<std::string>{"file not found: missing.png"});

    FileAccess::resetForTests();
    FileAccess::fullPathForFilename("missing.png");
    EXPECT_EQ(log.lines().size(), 2u) << "reset forgets the names already reported";
}

TEST_F(FileAccessTest, ReadsWholeFilesAsTextAndBytes) {
    // The length is given because the text would otherwise end at its inner nul. It counts 9 + 4 +
    // 6 + 1 characters and the literal's own closing nul, 21 in all, so the file ends in a nul
    // byte too.
    const std::string content("line one\nnul\0inside\xff", 21);
    writeFile(root / "data/blob.bin", content);
    FileAccess::addSearchPath("data");
    EXPECT_EQ(FileAccess::getStringFromFile("blob.bin"), content);
    EXPECT_EQ(FileAccess::getDataFromFile("blob.bin"), std::vector<uint8_t>(content.begin(), content.end()));
}

TEST_F(FileAccessTest, WritesReplaceTheTargetWholeAndLeaveNothingBeside) {
    std::string target = root / "save.txt";
    ASSERT_TRUE(FileAccess::writeStringToFile("old", target));
    ASSERT_TRUE(FileAccess::writeStringToFile("new and longer", target));
    EXPECT_EQ(readFile(target), "new and longer");
    const std::vector<uint8_t> bytes = {0, 1, 2, 255, 0};
    ASSERT_TRUE(FileAccess::writeDataToFile(bytes, root / "bytes.bin"));
    EXPECT_EQ(FileAccess::getDataFromFile(root / "bytes.bin"), bytes);
    // Lists the whole directory, so a helper file left behind by a write would show as an extra
    // name. Sorted because the iteration order is unspecified.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root.path()))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bytes.bin", "save.txt"}));

    LogCapture log;
    EXPECT_FALSE(FileAccess::writeStringToFile("x", root / "no-such-dir/file.txt"));
    EXPECT_EQ(log.count("cannot write"), 1);
}

// The child rewrites the target without end, alternating two contents, until the parent kills it
// after a few finished writes. Odd counts leave it heading for the longer text and even ones for
// the shorter, so either replacement can be cut short.
TEST_F(FileAccessTest, KilledWriterLeavesOldOrNewContent) {
    const std::string target = root / "big.dat";
    // Different sizes and fillers, so a torn or mixed file cannot pass for either.
    const std::string first(3 << 20, 'a');
    const std::string second(2 << 20, 'b');
    ASSERT_TRUE(FileAccess::writeStringToFile(first, target));
    for (int killAfter : {1, 2, 5}) {
        SCOPED_TRACE(killAfter);
        ChildProcess writer([&](int reportFd) {
            for (;;) {
                FileAccess::writeStringToFile(second, target);
                ChildProcess::reportStep(reportFd);
                FileAccess::writeStringToFile(first, target);
                ChildProcess::reportStep(reportFd);
            }
        });
        // Without a finished write the check below would prove little, as the target already holds
        // the first text.
        ASSERT_TRUE(writer.waitForSteps(killAfter));
        EXPECT_TRUE(writer.kill());
        std::string content = readFile(target);
        EXPECT_TRUE(content == first || content == second) << "size " << content.size();
    }
}

TEST_F(FileAccessTest, CreatesDirectoriesAndRemovesFiles) {
    EXPECT_TRUE(FileAccess::createDirectory(root / "a/b/c"));
    EXPECT_TRUE(fs::is_directory(root / "a/b/c"));
    EXPECT_TRUE(FileAccess::createDirectory(root / "a/b/c"));

    writeFile(root / "file", "x");
    LogCapture log;
    EXPECT_FALSE(FileAccess::createDirectory(root / "file/sub"));
    EXPECT_EQ(log.count("cannot create directory"), 1);

    EXPECT_TRUE(FileAccess::removeFile(root / "file"));
    EXPECT_FALSE(fs::exists(root / "file"));
    EXPECT_FALSE(FileAccess::removeFile(root / "file"));
    EXPECT_EQ(log.lines().size(), 1u) << "removing a missing file is not an error";
}

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied at once, since setenv and unsetenv may invalidate the pointer getenv
    // returned. An empty optional clears the variable, which is not the same as setting it to an
    // empty text.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(FileAccessTest, WritablePathEndsWithSlashAndIsCreated) {
    struct Case {
        std::optional<std::string> dataHome;
        std::optional<std::string> setPath;
        std::string expected;
    };
    // A path set by hand wins over XDG_DATA_HOME, and that wins over HOME. A relative
    // XDG_DATA_HOME is passed over as if unset. The closing slash is added only where it is
    // lacking, so "slashed/" does not get a second one.
    const Case cases[] = {
        {root / "xdg", std::nullopt, root / "xdg/idlebattle/"},
        {std::nullopt, std::nullopt, root / "home/.local/share/idlebattle/"},
        {"relative/xdg", std::nullopt, root / "home/.local/share/idlebattle/"},
        {root / "xdg", root / "chosen/deep", root / "chosen/deep/"},
        {root / "xdg", root / "slashed/", root / "slashed/"},
    };
    ScopedEnv home("HOME", root / "home");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        // Runs after the variables are set and before a path is asked for, so nothing chosen in an
        // earlier case carries over.
        FileAccess::resetForTests();
        if (c.setPath) FileAccess::setWritablePath(*c.setPath);
        EXPECT_EQ(FileAccess::getWritablePath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

}  // namespace
