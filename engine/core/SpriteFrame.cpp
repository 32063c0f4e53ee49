/*
 * Builds sprite frames from textures and keeps a cache of them by name. loadSheet parses a
 * property list, gets one texture from the director's texture cache and turns the readable frame
 * entries into SpriteFrame objects. The cache keeps two tables in step: the frames by name,
 * holding one reference to each, and the names that came from each sheet, which let a sheet be
 * removed as a unit. Lookups return the cached pointer without adding a reference, so a caller
 * that keeps a frame must retain it.
 */
#include "engine/core/SpriteFrame.h"

#include <tinyxml2.h>

#include <cstdio>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Singleton.h"
#include "engine/core/Director.h"
#include "engine/core/Texture2D.h"
#include "engine/storage/FileAccess.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

// An untrimmed, unrotated frame: the offset is zero and the original size equals the rectangle's
// size.
SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    return true;
}

namespace {

// "{x,y}" and "{{x,y},{w,h}}" as the sheets write them.
bool parseNumbers(const char* text, float* out, int count) {
    // Missing text fails before out is touched, so a caller's defaults survive.
    if (!text) return false;
    int found = 0;
    const char* p = text;
    while (*p && found < count) {
        // Braces, commas and spaces are skipped, so "{{2,4},{30,10}}" gives 2, 4, 30, 10. Numbers
        // past count are ignored.
        if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.' || *p == '+') {
            char* end = nullptr;
            out[found++] = std::strtof(p, &end);
            // strtof consumed nothing, as with a lone "-". Going on would stay on the same
            // character for ever.
            if (end == p) return false;
            p = end;
        } else {
            ++p;
        }
    }
    return found == count;
}

// A plist dictionary: alternating <key> and value elements.
const tinyxml2::XMLElement* dictValue(const tinyxml2::XMLElement* dict, const char* key) {
    if (!dict) return nullptr;
    for (const auto* k = dict->FirstChildElement("key"); k; k = k->NextSiblingElement("key")) {
        // Only direct children are searched, so a key of the same name inside a nested dictionary
        // does not match. The value is the next element of whatever kind, or null when the key
        // comes last.
        if (k->GetText() && std::string(k->GetText()) == key) return k->NextSiblingElement();
    }
    return nullptr;
}

// Null for an absent element as well as for one without text, so callers can test once and try the
// next key name.
const char* textOf(const tinyxml2::XMLElement* e) {
    return e ? e->GetText() : nullptr;
}
}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    return Singleton<SpriteFrameCache>::get();
}

void SpriteFrameCache::destroyInstance() {
    Singleton<SpriteFrameCache>::destroy();
}

SpriteFrameCache::~SpriteFrameCache() {
    removeSpriteFrames();
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    loadSheet(plist, "");
}

void SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    loadSheet(plist, textureFile);
}

void SpriteFrameCache::loadSheet(const std::string& plist, std::string textureFile) {
    // Sheets are known by the name as passed, not by the resolved path. A loaded sheet is left as
    // it is, even when another texture file is given.
    if (isSpriteFramesWithFileLoaded(plist)) return;
    std::string fullPath = FileAccess::fullPathForFilename(plist);
    if (fullPath.empty()) return;
    tinyxml2::XMLDocument doc;
    std::string text = FileAccess::getStringFromFile(fullPath);
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        log("sprite sheet %s is not a property list", plist.c_str());
        return;
    }
    const auto* root = doc.FirstChildElement("plist");
    const auto* top = root ? root->FirstChildElement("dict") : nullptr;
    const auto* frames = dictValue(top, "frames");
    if (!frames) {
        log("sprite sheet %s has no frames", plist.c_str());
        return;
    }
    if (textureFile.empty()) {
        const auto* metadata = dictValue(top, "metadata");
        const char* textureName = textOf(dictValue(metadata, "textureFileName"));
        // Sheets differ in their key names, so each value is looked up under one name and then
        // under a second.
        if (!textureName) textureName = textOf(dictValue(metadata, "realTextureFileName"));
        // The texture's name is taken relative to the sheet's folder: "ui/a.plist" naming "b.png"
        // gives "ui/b.png". Without a slash find_last_of returns npos, npos + 1 wraps to 0 and the
        // folder part is empty.
        textureFile = textureName ? plist.substr(0, plist.find_last_of('/') + 1) + textureName
                                  : plist.substr(0, plist.find_last_of('.')) + ".png";
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(textureFile);
    if (!texture) {
        log("sprite sheet %s: texture %s is missing", plist.c_str(), textureFile.c_str());
        return;
    }
    std::vector<std::string> names;
    for (const auto* key = frames->FirstChildElement("key"); key; key = key->NextSiblingElement("key")) {
        const auto* frameDict = key->NextSiblingElement();
        const char* name = key->GetText();
        // An entry without a name or with a value other than a dictionary is skipped, and the rest
        // of the sheet still loads.
        if (!name || !frameDict || std::string(frameDict->Name()) != "dict") continue;
        float rect[4], offset[2] = {0, 0}, source[2];
        const char* rectText = textOf(dictValue(frameDict, "frame"));
        if (!rectText) rectText = textOf(dictValue(frameDict, "textureRect"));
        if (!parseNumbers(rectText, rect, 4)) {
            log("sprite sheet %s: frame %s has no rectangle", plist.c_str(), name);
            continue;
        }
        const char* offsetText = textOf(dictValue(frameDict, "offset"));
        if (!offsetText) offsetText = textOf(dictValue(frameDict, "spriteOffset"));
        // The result is not checked because the offset is optional: with no such key it stays {0,
        // 0}.
        parseNumbers(offsetText, offset, 2);
        const char* sourceText = textOf(dictValue(frameDict, "sourceSize"));
        if (!sourceText) sourceText = textOf(dictValue(frameDict, "spriteSourceSize"));
        // Without a source size the frame counts as untrimmed. The size comes from the rectangle
        // before the swap below, so it is that of the upright picture.
        if (!parseNumbers(sourceText, source, 2)) {
            source[0] = rect[2];
            source[1] = rect[3];
        }
        const auto* rotatedElement = dictValue(frameDict, "rotated");
        if (!rotatedElement) rotatedElement = dictValue(frameDict, "textureRotated");
        // Property lists write a boolean as an empty <true/> or <false/> element, so the element's
        // name is the value, not its text.
        bool rotated = rotatedElement && std::string(rotatedElement->Name()) == "true";
        // A rotated frame is stored turned: its rectangle in the texture has w and h swapped.
        Rect stored{rect[0], rect[1], rotated ? rect[3] : rect[2], rotated ? rect[2] : rect[3]};
        // For a rotated entry {{2,4},{30,10}}, stored is at 2,4 and is 10 wide and 30 high, while
        // the original size stays upright.
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, stored, rotated, {offset[0], offset[1]},
                                                            {source[0], source[1]});
        addSpriteFrame(frame, name);
        names.emplace_back(name);
    }
    // Recorded only once the sheet has been read through, so one that failed earlier can be tried
    // again.
    sheets_[plist] = std::move(names);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return sheets_.count(plist) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // Retained before the old entry is released: adding the same frame again under its name must
    // not let its count reach zero in between.
    frame->retain();
    // try_emplace leaves an existing entry alone, so a taken name needs the swap below.
    auto [it, inserted] = frames_.try_emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    // Gives back the reference taken in addSpriteFrame. The sheet the name came from still counts
    // as loaded, so adding that sheet again does not bring the frame back.
    it->second->release();
    frames_.erase(it);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = sheets_.find(plist);
    if (it == sheets_.end()) return;
    // Removing by name does not touch sheets_, so the list being walked stays valid. Names already
    // gone are ignored.
    for (const std::string& name : it->second)
        removeSpriteFrameByName(name);
    sheets_.erase(it);
}

void SpriteFrameCache::removeSpriteFrames() {
    // The sheet records are cleared along with the frames. If they stayed, loadSheet would take
    // the sheets as loaded and add nothing.
    for (auto& [name, frame] : frames_)
        frame->release();
    frames_.clear();
    sheets_.clear();
}

}  // namespace engine
