/*
 * Checks how singletons are made, found and ended. Nothing exists until the first get(),
 * destroyAllSingletons() ends them newest first, and an instance can still be reached while its
 * own destructor runs. The helper types report their end by pushing a name onto the shared list or
 * by storing a pointer in a static member, and the tests compare these traces. The fixture empties
 * the registry around each test, since both registry and list outlive a single test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"

using engine::Singleton;

namespace {

std::vector<std::string> ended;

template <int N>
struct Plain {
    ~Plain() { ended.push_back("plain " + std::to_string(N)); }
};

struct Counted : engine::Ref {
    ~Counted() override { ended.push_back("counted"); }
};

// Ends the first plain one, which makes a third while it goes.
struct MakesAnother {
    ~MakesAnother() {
        Singleton<Plain<3>>::get();
        ended.push_back("makes another");
    }
};

// Asks for itself while it goes, as a node ended by a director's destructor asks for the director.
struct AsksForItself {
    ~AsksForItself() { seenWhileGoing = Singleton<AsksForItself>::find(); }
    // Static, so it can be read after the instance is gone. The test compares the address and does
    // not follow it.
    static inline AsksForItself* seenWhileGoing = nullptr;
};

// Makes itself again if it can while it goes, as TRELM's end reaches for TRELM; Ref-counted or not.
template <typename Base>
struct AsksToMakeItself : Base {
    AsksToMakeItself() { ++made; }
    ~AsksToMakeItself() { seenWhileGoing = Singleton<AsksToMakeItself>::get(); }
    static inline int made = 0;
    static inline AsksToMakeItself* seenWhileGoing = nullptr;
};
struct NoBase {};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Ending leftovers can itself push names, so the list is cleared afterwards, not before.
        engine::destroyAllSingletons();
        ended.clear();
    }
    void TearDown() override { engine::destroyAllSingletons(); }
};

TEST_F(SingletonTest, FirstUseMakesOneInstanceAndFindMakesNone) {
    EXPECT_EQ(Singleton<Plain<1>>::find(), nullptr);
    Plain<1>* first = Singleton<Plain<1>>::get();
    EXPECT_EQ(Singleton<Plain<1>>::get(), first);
    EXPECT_EQ(Singleton<Plain<1>>::find(), first);
}

TEST_F(SingletonTest, DestroyAllEndsTheNewestFirstAndWhatTheyMakeWhileGoing) {
    Singleton<Plain<1>>::get();
    Singleton<MakesAnother>::get();
    Singleton<Plain<2>>::get();
    // Plain 2 goes first as the newest. MakesAnother then registers plain 3 before pushing its own
    // name, so plain 3 is now the newest and goes ahead of plain 1.
    engine::destroyAllSingletons();
    EXPECT_EQ(ended, (std::vector<std::string>{"plain 2", "makes another", "plain 3", "plain 1"}));
    EXPECT_EQ(Singleton<Plain<1>>::find(), nullptr);
    EXPECT_EQ(Singleton<Plain<3>>::find(), nullptr);
}

TEST_F(SingletonTest, OneDestroyedAloneLeavesTheListAndComesBackFresh) {
    Singleton<Plain<1>>::get();
    Singleton<Plain<2>>::get();
    Singleton<Plain<1>>::destroy();
    // The second call finds nothing to end, and the list below still holds a single name.
    Singleton<Plain<1>>::destroy();
    EXPECT_EQ(ended, (std::vector<std::string>{"plain 1"}));
    EXPECT_EQ(Singleton<Plain<1>>::find(), nullptr);
    // Made again, it now counts as newer than plain 2 and so ends before it.
    Singleton<Plain<1>>::get();
    ended.clear();
    engine::destroyAllSingletons();
    EXPECT_EQ(ended, (std::vector<std::string>{"plain 1", "plain 2"})) << "each ended once, newest first";
}

TEST_F(SingletonTest, WhileItGoesItStillAnswersForItself) {
    AsksForItself* instance = Singleton<AsksForItself>::get();
    engine::destroyAllSingletons();
    EXPECT_EQ(AsksForItself::seenWhileGoing, instance);
    EXPECT_EQ(Singleton<AsksForItself>::find(), nullptr);
}

template <typename Kind>
void expectGetAnswersTheInstanceWhileItGoes() {
    Kind* instance = Singleton<Kind>::get();
    // The constructor has just raised the count to 1. From zero, a count above 0 can only come
    // from an instance made during the teardown.
    Kind::made = 0;
    engine::destroyAllSingletons();
    EXPECT_EQ(Kind::seenWhileGoing, instance);
    EXPECT_EQ(Kind::made, 0) << "no second instance made";
    EXPECT_EQ(Singleton<Kind>::find(), nullptr) << "none registered either";
}

TEST_F(SingletonTest, WhileEitherKindGoesGetAnswersItAndMakesNoOther) {
    expectGetAnswersTheInstanceWhileItGoes<AsksToMakeItself<NoBase>>();
    expectGetAnswersTheInstanceWhileItGoes<AsksToMakeItself<engine::Ref>>();
}

TEST_F(SingletonTest, ARefCountedOneIsReleasedSoAHolderKeepsItAlive) {
    Counted* instance = Singleton<Counted>::get();
    instance->retain();
    engine::destroyAllSingletons();
    EXPECT_TRUE(ended.empty());
    // The held instance is still alive, so a fresh one cannot share its address.
    EXPECT_NE(Singleton<Counted>::get(), instance) << "the next use makes a fresh one";
    instance->release();
    EXPECT_EQ(ended, (std::vector<std::string>{"counted"}));
}

}  // namespace
