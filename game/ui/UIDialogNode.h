#pragma once

#include <functional>
#include <string>

#include "engine/base/Geometry.h"
#include "game/ui/UICustomPage.h"

namespace engine {
class Label;
class Node;
class Ref;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

namespace UIDialogConstant {
enum class DialogType { NO_BUTTON = 0, CLOSE = 1, YES_NO = 2 };
// Any value but NORMAL takes the reset frame.
enum class DialogSize { NORMAL = 0, RESET = 1 };
}  // namespace UIDialogConstant

// A message dialog on the popup page: a frame from the dialog sheet, a centred text and, by type,
// no button, a close button, or a yes and a no button. The buttons only call back, with the
// dialog as the sender: the code that opened the dialog decides whether it closes. Made hidden;
// the caller adds it to a scene, places it (its content is centred on the page position) and
// shows it with the page's operations.
class UIDialogNode : public UICustomPage {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    static constexpr int kNoTag = -99999;
    static constexpr int kFrameZ = 0;
    static constexpr int kContentNodeZ = 2010;
    static constexpr int kTextZ = 2500;
    static constexpr int kButtonZ = 2505;

    static UIDialogNode* createDialog(UIDialogConstant::DialogSize size);
    // The close button calls cancel.
    static UIDialogNode* createDialog(Callback cancel, UIDialogConstant::DialogSize size);
    static UIDialogNode* createDialog(Callback confirm, Callback cancel, UIDialogConstant::DialogSize size);

    void setup(UIDialogConstant::DialogType type, UIDialogConstant::DialogSize size, Callback confirm,
               Callback cancel);

    void setContentTxt(const std::string& text);
    // A new text of that size in place of the old one, back at the text's place of a dialog
    // with buttons.
    void setContentTxtFontSize(int size);
    void setContentTxtLineHeight(int height);
    // Nothing without a yes (no) button; the close button stays where it is.
    void setConfirmBtnPosition(const engine::Vec2& position);
    void setCancelBtnPosition(const engine::Vec2& position);
    // (0, 0) without such a button.
    engine::Vec2 getConfirmBtnPosition() const;
    engine::Vec2 getCancelBtnPosition() const;
    void setBgOpacity(int opacity);
    void setFrameImgVisible(bool visible);
    // Above the frame, below the text.
    void addContentNode(engine::Node* node);

    // The dialog's own tag, apart from the node's: set through a node pointer too.
    void setTag(int tag) override { dialogTag = tag; }
    int getTag() const { return dialogTag; }

    void closeBtnCallback(engine::Ref* sender);
    void cancelBtnCallback(engine::Ref* sender);
    void confirmBtnCallback(engine::Ref* sender);

    engine::Label* getContentLabel() const { return contentLabel; }
    engine::Sprite* getFrame() const { return frame; }
    engine::ui::Button* getCloseBtn() const { return closeBtn; }
    engine::ui::Button* getConfirmBtn() const { return confirmBtn; }
    engine::ui::Button* getCancelBtn() const { return cancelBtn; }
    UIDialogConstant::DialogType getType() const { return type; }

protected:
    ~UIDialogNode() override = default;

private:
    static UIDialogNode* make(UIDialogConstant::DialogType type, UIDialogConstant::DialogSize size,
                              Callback confirm, Callback cancel);
    // The text at its place of a dialog with buttons, on the base node.
    void addContentLabel(const std::string& text, float fontSize);
    engine::ui::Button* addButton(const char* normal, const char* pressed,
                                  void (UIDialogNode::*onClick)(engine::Ref*), const engine::Vec2& position);
    void call(const Callback& callback);

    Callback confirmCallback;
    Callback cancelCallback;
    engine::Sprite* frame = nullptr;
    engine::Label* contentLabel = nullptr;
    engine::ui::Button* closeBtn = nullptr;
    engine::ui::Button* confirmBtn = nullptr;
    engine::ui::Button* cancelBtn = nullptr;
    int dialogTag = kNoTag;
    UIDialogConstant::DialogType type = UIDialogConstant::DialogType::NO_BUTTON;
    UIDialogConstant::DialogSize size = UIDialogConstant::DialogSize::NORMAL;
};
