/*
 * Makes textures from files or from images in memory and shares them through a cache keyed by
 * string. A file texture starts with just its path and size; getImage decodes the pixels on the
 * first call and keeps the result, or remembers the failure. The cache holds its own reference to
 * each entry, taken when it is added and given back when it is removed. Its lookups return
 * pointers without adding a reference.
 */
#include "engine/core/Texture2D.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/storage/FileAccess.h"

namespace engine {
namespace {
// A local static is built on first use, so the hook can be set or read during static
// initialisation whatever the order of the source files.
Texture2D::ReleaseHook& releaseHook() {
    static Texture2D::ReleaseHook hook;
    return hook;
}
}  // namespace

Texture2D* Texture2D::createWithFile(const std::string& fullPath) {
    int width = 0, height = 0;
    if (!readImageSize(fullPath, width, height)) return nullptr;
    auto* texture = new Texture2D();
    texture->path_ = fullPath;
    texture->width_ = width;
    texture->height_ = height;
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createWithImage(Image image) {
    auto* texture = new Texture2D();
    // Going through updateImage sets the size and makes the version 1, where a file texture starts
    // at 0.
    texture->updateImage(std::move(image));
    texture->autorelease();
    return texture;
}

Texture2D::~Texture2D() {
    if (releaseHook()) releaseHook()(this);
}

const Image* Texture2D::getImage() const {
    // decodeFailed_ keeps a bad file from being read again on each call. A texture without a path
    // has nothing to decode from.
    if (!image_ && !decodeFailed_ && !path_.empty()) {
        auto image = std::make_unique<Image>();
        if (loadImageFile(path_, *image)) {
            image_ = std::move(image);
        } else {
            decodeFailed_ = true;
        }
    }
    return image_.get();
}

void Texture2D::updateImage(Image image) {
    // The size must be read before the image is moved from below.
    width_ = image.width;
    height_ = image.height;
    image_ = std::make_unique<Image>(std::move(image));
    decodeFailed_ = false;
    ++version_;
}

void Texture2D::setReleaseHook(ReleaseHook hook) {
    releaseHook() = std::move(hook);
}

TextureCache::~TextureCache() {
    removeAllTextures();
}

std::vector<std::pair<std::string, Texture2D*>>::iterator TextureCache::find(const std::string& key) {
    return std::find_if(textures_.begin(), textures_.end(), [&](const auto& e) { return e.first == key; });
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    std::string fullPath = FileAccess::fullPathForFilename(name);
    if (fullPath.empty()) return nullptr;  // FileAccess has logged the miss
    // The key is the resolved path, so different names that resolve to one file share one texture.
    auto it = find(fullPath);
    if (it != textures_.end()) return it->second;
    Texture2D* texture = Texture2D::createWithFile(fullPath);
    if (!texture) {
        log("image cannot be read: %s", fullPath.c_str());
        return nullptr;
    }
    texture->retain();
    textures_.emplace_back(fullPath, texture);
    return texture;
}

Texture2D* TextureCache::addImage(Image image, const std::string& key) {
    auto it = find(key);
    if (it != textures_.end()) {
        // The texture object stays and only its pixels change, so whoever already holds it sees
        // the new picture.
        it->second->updateImage(std::move(image));
        return it->second;
    }
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    texture->retain();
    textures_.emplace_back(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    for (const auto& [k, texture] : textures_) {
        if (k == key) return texture;
    }
    // Image entries are stored under the key as given and file entries under their full path, so
    // the exact key is tried first and the resolved one second.
    std::string fullPath = FileAccess::fullPathForFilename(key);
    for (const auto& [k, texture] : textures_) {
        if (!fullPath.empty() && k == fullPath) return texture;
    }
    return nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
    auto it =
        std::find_if(textures_.begin(), textures_.end(), [&](const auto& e) { return e.second == texture; });
    if (it == textures_.end()) return;
    Texture2D* doomed = it->second;
    // Erased before the release, which may destroy the texture and run the release hook; by then
    // the list no longer holds the pointer.
    textures_.erase(it);
    doomed->release();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    if (Texture2D* texture = getTextureForKey(key)) removeTexture(texture);
}

void TextureCache::removeUnusedTextures() {
    std::vector<Texture2D*> unused;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means that the cache's own reference is the last one.
        if (it->second->getReferenceCount() == 1) {
            unused.push_back(it->second);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (Texture2D* texture : unused)
        texture->release();
}

void TextureCache::decodeAll() const {
    for (const auto& entry : textures_)
        entry.second->getImage();
}

void TextureCache::removeAllTextures() {
    // The list is emptied first, so a release hook that looks into the cache finds no entry for a
    // texture on its way out.
    auto all = std::move(textures_);
    textures_.clear();
    for (auto& entry : all)
        entry.second->release();
}

std::size_t TextureCache::count() const {
    return textures_.size();
}

}  // namespace engine
