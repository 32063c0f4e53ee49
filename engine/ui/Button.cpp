/*
 * Keeps up to three sprites under the widget's parts node and switches between them by visibility,
 * so a press neither adds nor removes nodes. Loading creates the sprites, takes the size from the
 * normal one and picks which to show. The press-state hooks and the zoom setter end in the same
 * refresh, which works out image and scale from the current press state.
 */
#include "engine/ui/Button.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Sprite.h"

namespace engine::ui {

Button* Button::create() {
    return createAutoreleased<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureType type) {
    return createWithInit<Button>(&Button::initWithImages, normal, pressed, disabled, type);
}

bool Button::init() {
    return initWithImages("", "", "", TextureType::LOCAL);
}

bool Button::initWithImages(const std::string& normal, const std::string& pressed,
                            const std::string& disabled, TextureType type) {
    if (!Widget::init()) return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureType type) {
    // The old sprites may be gone after this, so the three pointers must all be replaced before
    // the size and the refresh read them.
    parts()->removeAllChildren();
    normal_ = loadImage(normal, type);
    pressed_ = loadImage(pressed, type);
    disabled_ = loadImage(disabled, type);
    setContentSize(normal_ ? normal_->getContentSize() : Size::ZERO);
    showImageOfState();
}

Sprite* Button::loadImage(const std::string& name, TextureType type) {
    if (name.empty()) return nullptr;
    Sprite* image =
        type == TextureType::PLIST ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    parts()->addChild(image);
    return image;
}

void Button::setZoomScale(float scale) {
    // The negated comparison also turns away NaN. At -1 the pressed scale, 1 plus the zoom, would
    // be 0, and below that the image would be mirrored.
    if (!(scale > -1) || !std::isfinite(scale)) {
        log("button zoom scale must be a number above -1, got %g; keeping %g", scale, zoomScale_);
        return;
    }
    zoomScale_ = scale;
    showImageOfState();
}

void Button::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    const Vec2 centre{size.width / 2, size.height / 2};
    for (Sprite* image : {normal_, pressed_, disabled_}) {
        if (image) image->setPosition(centre);
    }
}

void Button::onPressStateChangedToNormal() {
    showImageOfState();
}

void Button::onPressStateChangedToPressed() {
    showImageOfState();
}

void Button::onPressStateChangedToDisabled() {
    showImageOfState();
}

void Button::showImageOfState() {
    // Without a normal image `shown` can stay null, and then all the images are hidden.
    Sprite* shown = normal_;
    if (getPressState() == PressState::PRESSED && pressed_) shown = pressed_;
    if (getPressState() == PressState::DISABLED && disabled_) shown = disabled_;
    // A zoom of 0.1 gives 1.1 while pressed. Hidden images get the scale too, so none keeps an old
    // one when it is shown later.
    const float scale = getPressState() == PressState::PRESSED ? 1 + zoomScale_ : 1;
    for (Sprite* image : {normal_, pressed_, disabled_}) {
        if (!image) continue;
        image->setVisible(image == shown);
        image->setScale(scale);
    }
}

}  // namespace engine::ui
