/*
 * Passes the creation, showing and hiding of network banners on to the Java part through
 * CommonFunction, keyed by the id given at construction. A constructor asks for the banner at once
 * but leaves it recorded as not visible. A show or hide lets the base class update that record
 * first and then calls the bridge, so the tests below see the new state.
 */
#include "game/ads/AdsBanner.h"

#include <sstream>

#include "game/platform/CommonFunction.h"

namespace {

CommonFunction& bridge() {
    return *CommonFunction::getInstance();
}

}  // namespace

void AdsBanner::show(bool record) {
    if (record) visible = true;
}

void AdsBanner::hide(bool record) {
    if (record) visible = false;
}

AdsBannerAdmob::AdsBannerAdmob(int id, const std::string& unitId, const BannerGeometry& g, bool flag) {
    setId(id);
    bridge().createAdmobBanner(id, unitId, g.x, g.y, g.width, g.height, g.screenWidth, g.screenHeight,
                               g.glWidth, g.glHeight, flag);
}

void AdsBannerAdmob::show(bool record) {
    AdsBanner::show(record);
    // With visible false, show(false) stops here, so the restore after a popup cannot bring up a
    // banner that was recorded as hidden.
    if (record || visible) bridge().showAdmobBanner(id);
}

void AdsBannerAdmob::hide(bool record) {
    AdsBanner::hide(record);
    bridge().hideAdmobBanner(id);
}

AdsBannerAdGeneration::AdsBannerAdGeneration(int id, const std::string& unitId, const BannerGeometry& g,
                                             bool flag) {
    setId(id);
    bridge().createAdGenerationBanner(id, unitId, g.x, g.y, g.width, g.height, g.screenWidth, g.screenHeight,
                                      g.glWidth, g.glHeight, flag);
}

void AdsBannerAdGeneration::show(bool record) {
    AdsBanner::show(record);
    if (record || visible) bridge().showAdGenerationBanner(id);
}

void AdsBannerAdGeneration::hide(bool record) {
    AdsBanner::hide(record);
    bridge().hideAdGenerationBanner(id);
}

AdsBannerAdstir::AdsBannerAdstir(int id, const BannerGeometry& g, const std::string& position) {
    setId(id);
    bridge().createAdstirBanner(id, g.x, g.y, g.width, g.height, g.screenWidth, g.screenHeight, g.glWidth,
                                g.glHeight, position);
}

void AdsBannerAdstir::show(bool record) {
    AdsBanner::show(record);
    bridge().showAdstirBanner(id);
}

void AdsBannerAdstir::hide(bool record) {
    AdsBanner::hide(record);
    bridge().hideAdstirBanner(id);
}

int AdsBannerAdstir::stoi(const std::string& text) {
    std::istringstream in(text);
    int value = 0;
    // "12px" gives 12, while "px", an empty text or a number too large for int fails the read and
    // gives -1. The text "-1" gives the same result as a failure.
    return in >> value ? value : -1;
}
