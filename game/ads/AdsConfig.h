#pragma once

#include <string>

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
