#pragma once

#include <algorithm>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Menu.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/scrollview/ScrollView.h"
#include "engine/text/Label.h"

namespace layout_test {

// What a player sees of a screen: its labels with their ink, and the pictures drawn, in draw order.
struct SeenLabel {
    const engine::Label* label = nullptr;
    engine::Rect ink;
    int order = 0;
};

struct SeenPicture {
    const engine::Sprite* sprite = nullptr;
    engine::Rect box;
    int order = 0;
    bool button = false;  // a menu item's picture
};

struct Seen {
    std::vector<SeenLabel> labels;
    std::vector<SeenPicture> pictures;
};

// Two labels of a screen, or a label and a button, that the layout lays over each other on purpose.
struct Exemption {
    std::string first;   // a pattern the one label's whole text matches
    std::string second;  // one for the other's, or for the button's picture (its path in artworks/)
    const char* why;
};

inline std::string shown(const engine::Label* label) {
    std::string text = label->getString();
    std::replace(text.begin(), text.end(), '\n', ' ');
    return "\"" + text + "\"";
}

inline std::string describe(const engine::Rect& r) {
    auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
    return "(" + n(r.getMinX()) + ".." + n(r.getMaxX()) + ", " + n(r.getMinY()) + ".." + n(r.getMaxY()) + ")";
}

inline engine::Rect intersection(const engine::Rect& a, const engine::Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX()), maxX = std::min(a.getMaxX(), b.getMaxX());
    const float minY = std::max(a.getMinY(), b.getMinY()), maxY = std::min(a.getMaxY(), b.getMaxY());
    if (maxX <= minX || maxY <= minY) return engine::Rect::ZERO;
    return {minX, minY, maxX - minX, maxY - minY};
}

inline std::string pictureName(const engine::Sprite* sprite) {
    const std::string& path = sprite->getTexture()->getPath();
    const std::size_t at = path.rfind("artworks/");
    return at == std::string::npos ? path : path.substr(at + 9);
}

// Within `slack` pixels of lying inside the box.
inline bool inside(const engine::Rect& r, const engine::Rect& box, float slack = 1) {
    return r.getMinX() >= box.getMinX() - slack && r.getMaxX() <= box.getMaxX() + slack &&
           r.getMinY() >= box.getMinY() - slack && r.getMaxY() <= box.getMaxY() + slack;
}

class Looker {
public:
    // Everything under the root that draws, as the renderer would visit it.
    Seen look(engine::Node* root) {
        seen_ = {};
        order_ = 0;
        engine::Node* parent = root->getParent();
        visit(root, parent ? parent->getNodeToWorldTransform() : engine::AffineTransform::IDENTITY,
              kEverywhere, kEverywhere);
        return seen_;
    }

private:
    static constexpr engine::Rect kEverywhere{-1e6f, -1e6f, 2e6f, 2e6f};

    // `clip`: where the scroll views around the node let it show. `scrolled`: the same, but only
    // along the directions they scroll, the edges a text can be scrolled past.
    void visit(engine::Node* node, const engine::AffineTransform& parentWorld, engine::Rect clip,
               engine::Rect scrolled) {
        if (!node->isVisible()) return;
        const engine::AffineTransform world = node->getNodeToParentTransform().concat(parentWorld);
        if (auto* view = dynamic_cast<engine::ScrollView*>(node); view && view->isClippingToBounds()) {
            const engine::Rect bounds = world.apply(engine::Rect(engine::Vec2::ZERO, view->getViewSize()));
            clip = intersection(clip, bounds);
            const engine::ScrollView::Direction direction = view->getDirection();
            const bool across = direction == engine::ScrollView::Direction::HORIZONTAL ||
                                direction == engine::ScrollView::Direction::BOTH;
            const bool down = direction == engine::ScrollView::Direction::VERTICAL ||
                              direction == engine::ScrollView::Direction::BOTH;
            scrolled = intersection(scrolled, {across ? bounds.getMinX() : kEverywhere.getMinX(),
                                               down ? bounds.getMinY() : kEverywhere.getMinY(),
                                               across ? bounds.size.width : kEverywhere.size.width,
                                               down ? bounds.size.height : kEverywhere.size.height});
        }
        node->sortAllChildren();
        const std::vector<engine::Node*>& children = node->getChildren();
        std::size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            visit(children[i], world, clip, scrolled);
        note(node, world, clip, scrolled);
        for (; i < children.size(); ++i)
            visit(children[i], world, clip, scrolled);
    }

    void note(engine::Node* node, const engine::AffineTransform& world, const engine::Rect& clip,
              const engine::Rect& scrolled) {
        const int order = order_++;
        if (auto* label = dynamic_cast<engine::Label*>(node)) {
            if (label->getString().empty()) return;
            const int alpha = label->getDisplayedOpacity() * label->getTextColor().a / 255;
            if (alpha < 32) return;
            const engine::Rect ink = world.apply(label->getTextBounds());
            if (ink.size.width < 1 || ink.size.height < 1) return;
            // Wholly out of its view it is not on the screen; scrolled partly out, that is the
            // view's business, not the layout's. Cut by the view's other edges is the layout's.
            if (!ink.intersectsRect(clip) || !inside(ink, scrolled, 0)) return;
            seen_.labels.push_back({label, ink, order});
            return;
        }
        if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
            if (!sprite->getTexture() || sprite->getDisplayedOpacity() < 32) return;
            const engine::Rect box = world.apply(engine::Rect(engine::Vec2::ZERO, sprite->getContentSize()));
            if (box.size.width < 1 || box.size.height < 1) return;
            const bool button = dynamic_cast<engine::MenuItem*>(sprite->getParent()) != nullptr;
            seen_.pictures.push_back({sprite, intersection(box, clip), order, button});
        }
    }

    Seen seen_;
    int order_ = 0;
};

// The picture's own pixel under a point of the screen is nearly opaque, and so is the sprite.
inline bool opaqueAt(const engine::Sprite* sprite, engine::Vec2 point) {
    if (sprite->getDisplayedOpacity() < 200) return false;
    const engine::Image* image = sprite->getTexture()->getImage();
    if (!image || image->width <= 0) return false;
    const engine::Vec2 local = sprite->convertToNodeSpace(point);
    const engine::Size size = sprite->getContentSize();
    if (local.x < 0 || local.y < 0 || local.x >= size.width || local.y >= size.height) return false;
    const engine::Rect& rect = sprite->getTextureRect();
    if (sprite->isTextureRectRotated()) return true;  // sheets' rotated frames: taken as opaque
    const float u = sprite->isFlippedX() ? size.width - local.x : local.x;
    const float v = sprite->isFlippedY() ? local.y : size.height - local.y;
    const int x = static_cast<int>(rect.getMinX() + u * rect.size.width / size.width);
    const int y = static_cast<int>(rect.getMinY() + v * rect.size.height / size.height);
    if (x < 0 || y < 0 || x >= image->width || y >= image->height) return false;
    return image->pixels[(static_cast<std::size_t>(y) * image->width + x) * 4 + 3] >= 200;
}

// Points spread over the inside of a rectangle.
inline std::vector<engine::Vec2> samples(const engine::Rect& r) {
    std::vector<engine::Vec2> points;
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 3; ++j) {
            points.push_back({r.getMinX() + r.size.width * (0.5f + static_cast<float>(i)) / 7,
                              r.getMinY() + r.size.height * (0.5f + static_cast<float>(j)) / 3});
        }
    }
    return points;
}

inline bool isAncestor(const engine::Node* maybe, const engine::Node* of) {
    for (const engine::Node* node = of->getParent(); node; node = node->getParent())
        if (node == maybe) return true;
    return false;
}

// Whether a picture drawn after `from` (and before `until`, when given) hides the point.
inline bool hiddenAt(const Seen& seen, const engine::Node* owner, int from, int until, engine::Vec2 point) {
    return std::any_of(seen.pictures.begin(), seen.pictures.end(), [&](const SeenPicture& picture) {
        return picture.order > from && (until < 0 || picture.order < until) &&
               !isAncestor(picture.sprite, owner) && picture.box.containsPoint(point) &&
               opaqueAt(picture.sprite, point);
    });
}

inline bool exempt(const std::vector<Exemption>& exemptions, const std::string& one,
                   const std::string& other) {
    return std::any_of(exemptions.begin(), exemptions.end(), [&](const Exemption& e) {
        const std::regex first(e.first), second(e.second);
        return (std::regex_match(one, first) && std::regex_match(other, second)) ||
               (std::regex_match(one, second) && std::regex_match(other, first));
    });
}

// Whether the picture shows over part of the rectangle: opaque there, and, when it is drawn before
// `order`, not hidden there by what is drawn between.
inline bool showsOver(const Seen& seen, const SeenPicture& picture, const engine::Rect& rect, int order) {
    const engine::Rect common = intersection(rect, picture.box);
    if (common.size.width <= 1 || common.size.height <= 1) return false;
    for (const engine::Vec2& point : samples(common)) {
        if (!opaqueAt(picture.sprite, point)) continue;
        if (picture.order < order && hiddenAt(seen, picture.sprite, picture.order, order, point)) continue;
        return true;
    }
    return false;
}

// What a label's own layout breaks: the screen's edge, its box, the frame it is on, the pictures
// drawn over it and the buttons it touches.
inline void labelFaults(const Seen& seen, const SeenLabel& seenLabel, const engine::Rect& screen,
                        const std::vector<Exemption>& exemptions, std::vector<std::string>& faults) {
    const engine::Label* label = seenLabel.label;
    const std::string name = shown(label) + " at " + describe(seenLabel.ink);
    if (!inside(seenLabel.ink, screen)) faults.push_back(name + " runs past the screen's edge");

    const engine::Size box = label->getDimensions();
    if (box.width > 0 && label->getTextBounds().size.width > box.width + 1)
        faults.push_back(name + " is wider than its box (" + std::to_string(static_cast<int>(box.width)) +
                         ")");
    if (box.height > 0) {
        const int holds =
            std::max(1, static_cast<int>(std::floor(box.height / label->getLineHeight() + 0.01f)));
        if (label->getLineCount() > holds)
            faults.push_back(name + " takes " + std::to_string(label->getLineCount()) +
                             " lines in a box for " + std::to_string(holds));
    }
    // A label without a box is laid out on the frame under its anchor point: the last picture drawn
    // before it there that is not a button. A char map's cells are the game's own size, and
    // counters hang out of their frames.
    if (box.width <= 0 && !label->isCharMap()) {
        const engine::Vec2 anchor = label->convertToWorldSpaceAR(engine::Vec2::ZERO);
        const SeenPicture* on = nullptr;
        for (const SeenPicture& picture : seen.pictures) {
            if (picture.order < seenLabel.order && !picture.button && picture.box.containsPoint(anchor) &&
                opaqueAt(picture.sprite, anchor))
                on = &picture;
        }
        if (on && on->box.size.width < screen.size.width - 1 && !inside(seenLabel.ink, on->box))
            faults.push_back(name + " runs past the frame it is on " + describe(on->box) + " (" +
                             pictureName(on->sprite) + ")");
    }
    for (const SeenPicture& picture : seen.pictures) {
        if (isAncestor(picture.sprite, label)) continue;
        const std::string what = pictureName(picture.sprite);
        if (picture.button) {
            // A button holds its own caption; any other text keeps off it.
            if (inside(seenLabel.ink, picture.box) ||
                !showsOver(seen, picture, seenLabel.ink, seenLabel.order) ||
                exempt(exemptions, label->getString(), what))
                continue;
            faults.push_back(name + " overlaps the button " + what + " at " + describe(picture.box));
        } else if (picture.order > seenLabel.order &&
                   showsOver(seen, picture, seenLabel.ink, seenLabel.order) &&
                   !exempt(exemptions, label->getString(), what)) {
            faults.push_back(name + " is partly hidden by " + what + ", drawn over it");
        }
    }
}

// The faults of a screen: labels past the screen's edge, past the box they are laid out in, under
// a picture that hides part of them or on a button not their own, buttons past the screen's edge,
// and labels over each other, except where an exemption names the pair. Only what `checked`
// takes counts; every picture drawn counts as a cover.
inline std::vector<std::string> faultsOf(const Seen& seen,
                                         const std::function<bool(const engine::Node*)>& checked,
                                         const engine::Rect& screen,
                                         const std::vector<Exemption>& exemptions) {
    std::vector<std::string> faults;
    std::vector<const SeenLabel*> shownLabels;
    for (const SeenLabel& seenLabel : seen.labels) {
        if (!checked(seenLabel.label)) continue;
        int hidden = 0;
        const std::vector<engine::Vec2> points = samples(seenLabel.ink);
        for (const engine::Vec2& point : points)
            hidden += hiddenAt(seen, seenLabel.label, seenLabel.order, -1, point);
        if (hidden == static_cast<int>(points.size())) continue;  // under a dialog: not on this screen
        shownLabels.push_back(&seenLabel);
        labelFaults(seen, seenLabel, screen, exemptions, faults);
    }
    for (const SeenPicture& picture : seen.pictures) {
        // A backdrop that takes every tap stands past every edge.
        if (!picture.button || !checked(picture.sprite) || inside(picture.box, screen) ||
            inside(screen, picture.box, 0))
            continue;
        const std::string what = pictureName(picture.sprite);
        if (!exempt(exemptions, what, ""))
            faults.push_back("the button " + what + " at " + describe(picture.box) +
                             " runs past the screen's edge");
    }
    for (std::size_t a = 0; a < shownLabels.size(); ++a) {
        for (std::size_t b = a + 1; b < shownLabels.size(); ++b) {
            const SeenLabel& first = *shownLabels[a];
            const SeenLabel& second = *shownLabels[b];
            const engine::Rect common = intersection(first.ink, second.ink);
            if (common.size.width <= 1 || common.size.height <= 1) continue;
            // The later one drawn over a picture that hides the earlier one there.
            if (hiddenAt(seen, first.label, first.order, second.order, {common.getMidX(), common.getMidY()}))
                continue;
            if (!exempt(exemptions, first.label->getString(), second.label->getString()))
                faults.push_back(shown(first.label) + " at " + describe(first.ink) + " overlaps " +
                                 shown(second.label) + " at " + describe(second.ink));
        }
    }
    return faults;
}

}  // namespace layout_test
