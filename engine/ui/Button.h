#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

// Where a widget's image names point: picture files, or frames of the sprite-frame cache.
enum class TextureType { LOCAL, PLIST };

// A button of up to three images, one for each press state. Without a pressed image the normal
// one shows while pressed, and likewise without a disabled image. While pressed the image grows
// about its centre by the zoom scale; the touch area stays the content box, which is the normal
// image's size (0 x 0 without one, so a button without images takes no touches until it is
// given a size). A missing picture or frame is logged and gives an image of size 0.
class Button : public Widget {
public:
    static constexpr float kDefaultZoomScale = 0.1f;

    static Button* create();
    // An empty name means no image for that state.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureType type = TextureType::LOCAL);
    bool init() override;
    bool initWithImages(const std::string& normal, const std::string& pressed, const std::string& disabled,
                        TextureType type);

    // Replaces all three images and takes the normal one's size.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureType type = TextureType::LOCAL);
    Sprite* getNormalImage() const { return normal_; }
    Sprite* getPressedImage() const { return pressed_; }
    Sprite* getDisabledImage() const { return disabled_; }

    // The share of its size by which the pressed image grows: 0.1 makes it 10 % larger, 0 keeps
    // it still. Must be a number above -1; anything else is logged and ignored.
    void setZoomScale(float scale);
    float getZoomScale() const { return zoomScale_; }

    // The images stay centred in the content box.
    void setContentSize(const Size& size) override;

    Button() = default;

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    Sprite* loadImage(const std::string& name, TextureType type);
    // Shows the image of the current press state, at its zoom, and hides the others.
    void showImageOfState();

    Sprite* normal_ = nullptr;  // the images are parts of the widget
    Sprite* pressed_ = nullptr;
    Sprite* disabled_ = nullptr;
    float zoomScale_ = kDefaultZoomScale;
};

}  // namespace engine::ui
