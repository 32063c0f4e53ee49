/*
 * Taps the share buttons of the my-page and compares the calls that reach the Java bridge with the
 * expected share text and image.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/JvmGameFixture.h"
#include "tests/game/screens/MyPageSupport.h"

using game_test::bridgeCalls;
using Calls = std::vector<std::string>;

namespace {

using MyPageShareTest = game_test::MyPageFixture<game_test::JvmGameFixture>;

TEST_F(MyPageShareTest, EachShareButtonHandsTheShareTextAndImageAndOpensNoSheet) {
    game().totalCasualties = 4321;  // not in the text: the description alone
    // Reading the calls also empties the list, so each later comparison sees just the calls made
    // since.
    bridgeCalls();
    const Calls info = {
        "setGameShareInfo|Idle Battle|soldiers have fallen holding the line against the monster. Join the "
        "Earth "
        "Defence Force in Idle Battle!|https://www.zentravio.example/idlebattle/|share.png"};
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        driver().tap(centreOnScreen(shareButton(k)));
        EXPECT_EQ(bridgeCalls(), info);
    }
    driver().tap({320, 650});
    EXPECT_EQ(bridgeCalls(), Calls{}) << "beside the buttons";

    // Out of sight and back, the kept status cell's buttons still work.
    setFinished({1, 2, 3, 4, 5, 6, 7, 8, 9});
    game().myPageReload = true;
    page().update(1.0f / 60);
    // Scrolled this deep, the status cell leaves the view, as the assertion confirms; show()
    // brings the table back to its top.
    scrollToDepth(page().tableView->getContentSize().height - 596);
    ASSERT_EQ(cell(1), nullptr);
    page().show();
    step();
    driver().tap(centreOnScreen(shareButton(2)));
    EXPECT_EQ(bridgeCalls(), info);
}

}  // namespace
