/*
 * Builds message dialogs on the popup page and carries their button clicks to the callbacks of the
 * code that opened them. The factories differ just in type and callbacks and meet in make, which
 * initialises, fills, hides and autoreleases the dialog. Frame, text and buttons hang on the base
 * node, so the page's moves and scaling take them along. A click runs through the button's lambda
 * to a handler and on to call, which passes the dialog itself. Buttons the type lacks stay null.
 */
#include "game/ui/UIDialogNode.h"

#include <utility>

#include "engine/core/Sprite.h"
#include "engine/core/SpriteFrame.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "game/app/Game.h"

using engine::Vec2;
using UIDialogConstant::DialogSize;
using UIDialogConstant::DialogType;

namespace {

constexpr const char* kSheet = "Game/plist/ui_dialog.plist";
constexpr float kFontSize = 24;
constexpr float kTextWidth = 500;
constexpr Vec2 kTextPlace{0, 40};
// The close button's inset from the frame's top-right corner.
constexpr float kCloseInset = 35;
constexpr float kYesNoOffsetX = 80;
constexpr float kYesNoAboveBottom = 50;

}  // namespace

UIDialogNode* UIDialogNode::createDialog(DialogSize size) {
    return make(DialogType::NO_BUTTON, size, nullptr, nullptr);
}

UIDialogNode* UIDialogNode::createDialog(Callback cancel, DialogSize size) {
    return make(DialogType::CLOSE, size, nullptr, std::move(cancel));
}

UIDialogNode* UIDialogNode::createDialog(Callback confirm, Callback cancel, DialogSize size) {
    return make(DialogType::YES_NO, size, std::move(confirm), std::move(cancel));
}

UIDialogNode* UIDialogNode::make(DialogType type, DialogSize size, Callback confirm, Callback cancel) {
    auto* dialog = new UIDialogNode();
    // On failure release gives back the reference that new made, and the caller gets null, so a
    // factory's result needs a null check.
    if (!dialog->init()) {
        dialog->release();
        return nullptr;
    }
    dialog->setup(type, size, std::move(confirm), std::move(cancel));
    dialog->hide(false);
    // The caller gets no reference of its own: it must add the dialog to a parent or retain it
    // before the autorelease pool drains.
    dialog->autorelease();
    return dialog;
}

void UIDialogNode::setup(DialogType dialogType, DialogSize dialogSize, Callback confirm, Callback cancel) {
    // The sheet comes first because the frame picture is looked up by its name in this cache.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    setupBaseNode();
    confirmCallback = std::move(confirm);
    cancelCallback = std::move(cancel);
    type = dialogType;
    size = dialogSize;
    dialogTag = kNoTag;

    addContentLabel("", kFontSize);
    frame = engine::Sprite::createWithSpriteFrameName(size == DialogSize::NORMAL ? "popup_frame.png"
                                                                                 : "popup_frame_reset.png");
    getBaseNode()->addChild(frame, kFrameZ);

    // Places count from the frame's centre, the base node's origin. With a 600 x 400 frame the
    // close button sits at (265, 165), and yes and no at y = 50 - 200 = -150, 80 points left and
    // right of the middle.
    const engine::Size box = frame->getContentSize();
    if (type == DialogType::CLOSE) {
        contentLabel->setPosition(Vec2::ZERO);
        closeBtn = addButton("btn_dialog_close.png", "btn_dialog_close.png", &UIDialogNode::closeBtnCallback,
                             {box.width / 2 - kCloseInset, box.height / 2 - kCloseInset});
    } else if (type == DialogType::YES_NO) {
        const float y = kYesNoAboveBottom - box.height / 2;
        confirmBtn = addButton("btn_yes_off.png", "btn_yes_on.png", &UIDialogNode::confirmBtnCallback,
                               {-kYesNoOffsetX, y});
        cancelBtn = addButton("btn_no_off.png", "btn_no_on.png", &UIDialogNode::cancelBtnCallback,
                              {kYesNoOffsetX, y});
    }
}

void UIDialogNode::addContentLabel(const std::string& text, float fontSize) {
    contentLabel =
        engine::Label::createWithTTF(text, Game::getInstance()->titleFont, fontSize, {kTextWidth, 0},
                                     engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    contentLabel->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    contentLabel->setPosition(kTextPlace);
    contentLabel->setTextColor(engine::Color4B::WHITE);
    getBaseNode()->addChild(contentLabel, kTextZ);
}

engine::ui::Button* UIDialogNode::addButton(const char* normal, const char* pressed,
                                            void (UIDialogNode::*onClick)(engine::Ref*),
                                            const Vec2& position) {
    auto* button = engine::ui::Button::create(normal, pressed);
    // The lambda holds the dialog by bare pointer: a counted reference would form a cycle, as the
    // dialog owns the button through its base node.
    button->setClickCallback([this, onClick](engine::Ref* sender) { (this->*onClick)(sender); });
    button->setPosition(position);
    getBaseNode()->addChild(button, kButtonZ);
    return button;
}

void UIDialogNode::setContentTxt(const std::string& text) {
    contentLabel->setString(text);
}

void UIDialogNode::setContentTxtFontSize(int fontSize) {
    // Copied before the removal, which may free the old label. The new label starts with the
    // default line height, so set a line height after the size; pointers from getContentLabel go
    // stale here.
    const std::string text = contentLabel->getString();
    contentLabel->removeFromParent();
    addContentLabel(text, static_cast<float>(fontSize));
}

void UIDialogNode::setContentTxtLineHeight(int height) {
    contentLabel->setLineHeight(static_cast<float>(height));
}

void UIDialogNode::setConfirmBtnPosition(const Vec2& position) {
    if (confirmBtn) confirmBtn->setPosition(position);
}

void UIDialogNode::setCancelBtnPosition(const Vec2& position) {
    if (cancelBtn) cancelBtn->setPosition(position);
}

Vec2 UIDialogNode::getConfirmBtnPosition() const {
    return confirmBtn ? confirmBtn->getPosition() : Vec2::ZERO;
}

Vec2 UIDialogNode::getCancelBtnPosition() const {
    return cancelBtn ? cancelBtn->getPosition() : Vec2::ZERO;
}

void UIDialogNode::setBgOpacity(int opacity) {
    setBgBtnOpacity(opacity);
}

void UIDialogNode::setFrameImgVisible(bool visible) {
    frame->setVisible(visible);
}

void UIDialogNode::addContentNode(engine::Node* node) {
    getBaseNode()->addChild(node, kContentNodeZ);
}

void UIDialogNode::closeBtnCallback(engine::Ref*) {
    call(cancelCallback);
}

void UIDialogNode::cancelBtnCallback(engine::Ref*) {
    call(cancelCallback);
}

void UIDialogNode::confirmBtnCallback(engine::Ref*) {
    call(confirmCallback);
}

// The function object is a member of the dialog, so the reference held here keeps it alive too for
// the length of the call.
void UIDialogNode::call(const Callback& callback) {
    if (!callback) return;
    // The callback may close the dialog for good, which must not free it while the callback runs.
    engine::RefPtr<UIDialogNode> hold(this);
    callback(this);
}
