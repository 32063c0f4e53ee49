#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/image/Image.h"

namespace engine {

// A picture the renderer can draw. Made from a file, its size comes from the file's header and
// the pixels are decoded only when a renderer first asks for them, so logic runs never decode.
class Texture2D : public Ref {
public:
    static Texture2D* createWithFile(const std::string& fullPath);
    static Texture2D* createWithImage(Image image);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::string& getPath() const { return path_; }

    // Decoded pixels; null when the file cannot be decoded (logged once).
    const Image* getImage() const;
    // Replaces the pixels (render targets, glyph atlases); bumps the version.
    void updateImage(Image image);
    // Renderers re-upload when this changes.
    unsigned getVersion() const { return version_; }

    // Renderers keep their own per-texture objects; this hook tells them a texture is gone.
    using ReleaseHook = std::function<void(const Texture2D*)>;
    static void setReleaseHook(ReleaseHook hook);

protected:
    Texture2D() = default;
    ~Texture2D() override;

private:
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    unsigned version_ = 0;
    mutable std::unique_ptr<Image> image_;
    mutable bool decodeFailed_ = false;
};

// Textures by path. Holds one reference to each.
class TextureCache {
public:
    ~TextureCache();
    // Resolves the name through the file search paths. A missing file logs and gives null.
    Texture2D* addImage(const std::string& name);
    Texture2D* addImage(Image image, const std::string& key);
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t count() const;
    // Decodes the pictures loaded so far that are not yet, so that the frame that first draws them
    // need not; a host does it while the GL driver is still starting.
    void decodeAll() const;

private:
    std::vector<std::pair<std::string, Texture2D*>> textures_;
    std::vector<std::pair<std::string, Texture2D*>>::iterator find(const std::string& key);
};

}  // namespace engine
