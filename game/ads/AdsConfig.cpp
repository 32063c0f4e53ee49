#include "game/ads/AdsConfig.h"

#include "game/services/Settings.h"

namespace {

constexpr const char* kSettingNames[] = {
    "admob_app_id",        "admob_interstitial_unit", "admob_video_unit",
    "nend_api_key",        "nend_full_board_spot",    "adfurikun_interstitial_app",
    "adfurikun_video_app", "yomob_app_key",           "yomob_video_key",
};

}  // namespace

std::string configuredAdsId(AdsId role) {
    return Settings::get(kSettingNames[static_cast<int>(role)], "");
}
