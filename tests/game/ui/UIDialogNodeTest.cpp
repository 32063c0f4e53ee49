/*
 * Checks the pop-up dialog's buttons, layout, callbacks, text, tag and drawing order against a
 * running scene. Cases that need touches put the dialog on the scene through open and press its
 * buttons through tap, which sends a touch through the driver. The callbacks made by record note
 * their name and sender in the fixture, so a test can compare the order of calls afterwards. Cases
 * about layout alone question a dialog that was never added to the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/ui/UIDialogNode.h"
#include "tests/game/GameTestSupport.h"

using engine::Vec2;
using UIDialogConstant::DialogSize;
using UIDialogConstant::DialogType;

namespace {

// Dialogs open at the screen's centre; the sheet's frames are 400 x 300 and 400 x 240.
class UIDialogNodeTest : public game_test::GameFixture {
protected:
    // The base fixture goes first, because game() and driver() are used right after it.
    void SetUp() override {
        GameFixture::SetUp();
        game().initData();
        scene = engine::Scene::create();
        driver().runScene(scene);
    }

    // Dialogs are made hidden, so show is needed before a tap can be expected to work.
    UIDialogNode* open(UIDialogNode* dialog) {
        dialog->setPosition(Game::SCREEN_CENTER);
        scene->addChild(dialog);
        dialog->show();
        return dialog;
    }

    // The button's own origin is turned into world coordinates, so the touch lands on it wherever
    // the dialog stands.
    void tap(const engine::Node* button) { driver().tap(button->convertToWorldSpaceAR(Vec2::ZERO)); }

    // Both lists grow together, so calls[i] and senders[i] belong to the same press. The callback
    // keeps the bare pointer and the fixture's address: pass string literals, and let no dialog
    // call back after the test has ended.
    UIDialogNode::Callback record(const char* what) {
        return [this, what](engine::Ref* sender) {
            calls.push_back(what);
            senders.push_back(sender);
        };
    }

    static bool shows(const engine::Sprite* sprite, const char* frame) {
        return sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }

    engine::Scene* scene = nullptr;
    std::vector<std::string> calls;
    std::vector<engine::Ref*> senders;
};

TEST_F(UIDialogNodeTest, EachTypeHasItsButtonsAndEachSizeItsFrame) {
    struct Case {
        UIDialogNode* dialog;
        DialogType type;
        const char* frame;
        bool close;
        bool yesNo;
        Vec2 text;
    };
    // The number of callbacks picks the type: none gives no button, one the close button, two the
    // yes and no pair. The size 7 gets the same frame as RESET.
    UIDialogNode* plain = UIDialogNode::createDialog(DialogSize::NORMAL);
    UIDialogNode* closing = UIDialogNode::createDialog(record("cancel"), DialogSize::RESET);
    UIDialogNode* asking =
        UIDialogNode::createDialog(record("confirm"), record("cancel"), static_cast<DialogSize>(7));
    // The text stands at height 0 only for the close dialog of size RESET. The yes/no dialog on
    // the same frame keeps it at 40, as does a close dialog of size NORMAL further down.
    const Case cases[] = {
        {plain, DialogType::NO_BUTTON, "popup_frame.png", false, false, {0, 40}},
        {closing, DialogType::CLOSE, "popup_frame_reset.png", true, false, {0, 0}},
        {asking, DialogType::YES_NO, "popup_frame_reset.png", false, true, {0, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        UIDialogNode& d = *c.dialog;
        EXPECT_EQ(d.getType(), c.type);
        EXPECT_FALSE(d.isVisible()) << "made hidden";
        EXPECT_TRUE(shows(d.getFrame(), c.frame));
        EXPECT_EQ(d.getCloseBtn() != nullptr, c.close);
        EXPECT_EQ(d.getConfirmBtn() != nullptr, c.yesNo);
        // A close dialog has no cancel button, even though its single callback is named "cancel"
        // here.
        EXPECT_EQ(d.getCancelBtn() != nullptr, c.yesNo);
        EXPECT_EQ(d.getContentLabel()->getPosition(), c.text);
        EXPECT_EQ(d.getTag(), -99999);
    }
}

TEST_F(UIDialogNodeTest, ButtonsStandByTheFramesCorners) {
    UIDialogNode* closing = UIDialogNode::createDialog(record("cancel"), DialogSize::NORMAL);
    // On a 400 x 300 frame centred on the dialog the top right corner is (200, 150), so the button
    // stands 35 in from both edges.
    EXPECT_EQ(closing->getCloseBtn()->getPosition(), (Vec2{165, 115}));
    EXPECT_EQ(closing->getCancelBtnPosition(), Vec2::ZERO) << "the close button is not the no button";
    // Without a no button the setter has nothing to move, and the close button must stay where it
    // was.
    closing->setCancelBtnPosition({1, 1});
    EXPECT_EQ(closing->getCloseBtn()->getPosition(), (Vec2{165, 115}));

    UIDialogNode* asking =
        UIDialogNode::createDialog(record("confirm"), record("cancel"), DialogSize::NORMAL);
    EXPECT_EQ(asking->getConfirmBtnPosition(), (Vec2{-80, -100}));
    EXPECT_EQ(asking->getCancelBtnPosition(), (Vec2{80, -100}));
    asking->setConfirmBtnPosition({-120, -90});
    EXPECT_EQ(asking->getConfirmBtnPosition(), (Vec2{-120, -90}));
    // A position asked of a button that does not exist reads as zero instead of failing.
    EXPECT_EQ(UIDialogNode::createDialog(DialogSize::NORMAL)->getConfirmBtnPosition(), Vec2::ZERO);
}

TEST_F(UIDialogNodeTest, ButtonsCallBackWithTheDialogAndLeaveItOpen) {
    UIDialogNode* asking =
        open(UIDialogNode::createDialog(record("confirm"), record("cancel"), DialogSize::NORMAL));
    tap(asking->getConfirmBtn());
    // This second tap only counts because the first left the dialog open; a dialog that hid itself
    // on confirm would lose the "cancel" entry.
    tap(asking->getCancelBtn());
    UIDialogNode* closing = open(UIDialogNode::createDialog(record("close"), DialogSize::NORMAL));
    tap(closing->getCloseBtn());
    EXPECT_EQ(calls, (std::vector<std::string>{"confirm", "cancel", "close"}));
    // The sender is the dialog and not the button pressed, which is what lets a callback cast it
    // and hide it.
    EXPECT_EQ(senders, (std::vector<engine::Ref*>{asking, asking, closing}));
    EXPECT_TRUE(asking->isVisible());
    EXPECT_TRUE(closing->isVisible());
}

TEST_F(UIDialogNodeTest, ACallbackMayCloseTheDialogForGood) {
    // The dialog is removed from inside its own button's callback, while the touch is still being
    // handled.
    UIDialogNode* dialog = open(UIDialogNode::createDialog(
        [](engine::Ref* sender) { static_cast<UIDialogNode*>(sender)->hide(true); }, DialogSize::NORMAL));
    step();
    tap(dialog->getCloseBtn());
    // The dialog is already off the scene when tap returns, so its pointer must not be used from
    // here on. The frame after this would show up anything that still reached for it.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    step();
}

TEST_F(UIDialogNodeTest, TheTextKeepsItsWordsAcrossAFontSizeAndReturnsToItsPlace) {
    UIDialogNode* dialog = UIDialogNode::createDialog(record("cancel"), DialogSize::NORMAL);
    dialog->setContentTxt("Come back tomorrow for more hearts");
    dialog->setContentTxtFontSize(30);
    // The label is fetched after the size change, so the checks hold whether the dialog keeps its
    // label or makes a new one.
    engine::Label* label = dialog->getContentLabel();
    EXPECT_EQ(label->getString(), "Come back tomorrow for more hearts");
    EXPECT_EQ(label->getPosition(), (Vec2{0, 40}));
    EXPECT_EQ(label->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getDimensions().width, 500);
    EXPECT_EQ(label->getParent(), dialog->getBaseNode());
    EXPECT_EQ(label->getLocalZOrder(), UIDialogNode::kTextZ);
    // A replaced label left behind beside the new one would make this 4.
    EXPECT_EQ(dialog->getBaseNode()->getChildrenCount(), 3u) << "frame, close button and one text";
}

TEST_F(UIDialogNodeTest, TheDialogsTagIsItsOwn) {
    UIDialogNode* dialog = UIDialogNode::createDialog(DialogSize::NORMAL);
    dialog->setTag(7);
    EXPECT_EQ(dialog->getTag(), 7);
    // getTag goes by the pointer's static type: through the dialog it reads the dialog's tag,
    // through a plain node the node's own, which stays unset.
    EXPECT_EQ(static_cast<engine::Node*>(dialog)->getTag(), engine::Node::INVALID_TAG);

    engine::Node* node = dialog;
    // setTag, unlike getTag, reaches the dialog's version through a node pointer as well.
    node->setTag(11);
    EXPECT_EQ(dialog->getTag(), 11) << "set through the node, the dialog's own tag";
    EXPECT_EQ(node->getTag(), engine::Node::INVALID_TAG);
}

TEST_F(UIDialogNodeTest, ContentGoesBetweenTheFrameAndTheText) {
    UIDialogNode* dialog = UIDialogNode::createDialog(DialogSize::NORMAL);
    auto* picture = engine::Sprite::create("UI/btn_add.png");
    // The picture is added last and still comes second, so the order follows the z values and not
    // the time of adding.
    dialog->addContentNode(picture);
    EXPECT_EQ(picture->getParent(), dialog->getBaseNode());
    const std::vector<engine::Node*> order = dialog->getBaseNode()->getChildren();
    // The three indexed reads below need exactly this size, so a mismatch ends the test here.
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], dialog->getFrame());
    EXPECT_EQ(order[1], picture);
    EXPECT_EQ(order[2], dialog->getContentLabel());
    dialog->setFrameImgVisible(false);
    EXPECT_FALSE(dialog->getFrame()->isVisible());
    dialog->setBgOpacity(200);
    EXPECT_EQ(dialog->getBgBtn()->getOpacity(), 200);
}

}  // namespace
