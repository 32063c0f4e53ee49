#pragma once

#include <string>
#include <vector>

// The ids and keys of the game's own ad accounts, by role. Each is a setting (the README's Settings
// table lists their names), empty until a build configures it.
enum class AdsId {
    AdmobApp,
    AdmobInterstitialUnit,
    AdmobVideoUnit,
    NendApiKey,
    NendFullBoardSpot,
    AdfurikunInterstitialApp,
    AdfurikunVideoApp,
    YomobAppKey,
    YomobVideoKey,
};

std::string configuredAdsId(AdsId role);

// The maker's ad web service as an origin ("https://<ads_host>", or the setting as it is when it
// has its own scheme): the more-apps page lives there.
std::string adsServiceOrigin();
// The maker's web domain ("ads_web_domain"): pages on it or under it load inside the ad views.
std::string makerWebDomain();
// The page hosts of the i-mobile network ("imobile_page_hosts", comma-separated), which also load
// inside the web-view ad slots.
std::vector<std::string> imobilePageHosts();
// The one host whose pages a click-reward ad shows and believes ("click_reward_host").
std::string clickRewardHost();
