#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/HostProcess.h"
#include "desktop/BrowserOpener.h"
#include "engine/base/Log.h"

// The opener program is a fake: a script that writes what it was given into a pipe the test reads.
namespace {

class BrowserOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        std::ofstream(fake)
            << "#!/bin/sh\n"
               "# its arguments, one a line, then its process group\n"
               "{ echo \"$#\"; printf '%s\\n' \"$@\"; set -- $(cat /proc/$$/stat); echo \"$5\"; } > "
            << pipe << "\n";
        ASSERT_EQ(chmod(fake.c_str(), 0700), 0);
        previousSink = engine::setLogSink([this](const std::string& line) { logged.push_back(line); });
    }
    void TearDown() override { engine::setLogSink(previousSink); }

    // What the fake wrote; waits for it to write, as the game never does.
    std::vector<std::string> fakeReport() {
        std::ifstream in(pipe);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    TempDir dir;
    std::string pipe = dir.path() + "/report";
    std::string fake = dir.path() + "/fake-opener";
    std::vector<std::string> logged;
    engine::LogSink previousSink;
};

// The fake cannot write before the test reads: an open() that waited for it would never return.
TEST_F(BrowserOpenerTest, AWebLinkIsTheProgramsOneArgumentUnreadByAShellAndTheCallerDoesNotWait) {
    const std::string link = "https://zentravio.example/store?id=a&b=$(touch%20x);c='d'`e`|f>g";
    ASSERT_TRUE(BrowserOpener(fake).open(link));
    std::vector<std::string> report = fakeReport();
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[0], "1");
    EXPECT_EQ(report[1], link);
    // Its own process group: the terminal's Ctrl-C to the game does not reach the browser.
    EXPECT_NE(report[2], std::to_string(getpgrp()));
    EXPECT_TRUE(logged.empty());
}

TEST_F(BrowserOpenerTest, WhatIsNoWholeWebLinkDoesNotOpenAndSaysSo) {
    BrowserOpener opener(fake);
    for (const char* url :
         {"", "javascript:alert(1)", "file:///etc/passwd", "ftp://zentravio.example/", "--help", "https://",
          "https://zentravio.example/a b", "https://zentravio.example/\n--new-window",
          "intent://zentravio.example/#Intent;end"}) {
        logged.clear();
        EXPECT_FALSE(opener.open(url)) << url;
        ASSERT_EQ(logged.size(), 1u) << url;
        EXPECT_NE(logged[0].find("only an http or https link opens"), std::string::npos) << logged[0];
    }
    // Had any of them reached the fake, its report would come before this one's, which is alone.
    ASSERT_TRUE(opener.open("HTTP://zentravio.example/"));
    std::vector<std::string> report = fakeReport();
    ASSERT_EQ(report.size(), 3u);
    EXPECT_EQ(report[1], "HTTP://zentravio.example/");
}

TEST_F(BrowserOpenerTest, WithoutTheProgramTheLinkDoesNotOpenAndOneLineSaysWhy) {
    EXPECT_FALSE(BrowserOpener(dir.path() + "/no-such-opener").open("https://zentravio.example/"));
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("cannot be started"), std::string::npos) << logged[0];
    EXPECT_NE(logged[0].find("https://zentravio.example/ does not open"), std::string::npos) << logged[0];
}

}  // namespace
