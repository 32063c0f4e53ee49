/*
 * Reads the ad accounts, web domains and host names from Settings on each call, with a fallback
 * for when a setting is absent.
 */
#include "game/ads/AdsConfig.h"

#include "game/services/Settings.h"

namespace {

// Indexed by the numeric value of AdsId, so the names must stay in the order of that enum, and a
// new role needs its name at the same place.
constexpr const char* kSettingNames[] = {
    "admob_app_id",        "admob_interstitial_unit", "admob_video_unit",
    "nend_api_key",        "nend_full_board_spot",    "adfurikun_interstitial_app",
    "adfurikun_video_app", "yomob_app_key",           "yomob_video_key",
};

}  // namespace

std::string configuredAdsId(AdsId role) {
    return Settings::get(kSettingNames[static_cast<int>(role)], "");
}

std::string adsServiceOrigin() {
    return Settings::origin("ads_host", "ad.zentravio.example");
}

std::string makerWebDomain() {
    return Settings::get("ads_web_domain", "zentravio.example");
}

std::vector<std::string> imobilePageHosts() {
    std::string list = Settings::get(
        "imobile_page_hosts",
        "spad.imobile.example,spdeliver.imobile.example,sp.imobile.example,www.imobile.example");
    std::vector<std::string> hosts;
    std::size_t start = 0;
    // For "a,,b" this yields a and b: the empty piece is skipped and start ends at 5, past the
    // size of 4. Spaces around a comma stay in the host.
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string host = list.substr(start, end - start);
        if (!host.empty()) hosts.push_back(host);
        start = end + 1;
    }
    return hosts;
}

std::string clickRewardHost() {
    return Settings::get("click_reward_host", "click-reward.zentravio.example");
}
