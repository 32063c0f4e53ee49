/*
 * Puts the share text together from localized strings and the casualty total, and passes it to the
 * platform layer. shareGame sets this information before it opens the sheet.
 */
#include "game/screens/GameShare.h"

#include "engine/base/StringUtils.h"
#include "game/app/Game.h"
#include "game/platform/CommonFunction.h"
#include "game/services/LocaleManager.h"

void shareGame(const std::string& image, bool withCasualties) {
    setGameShareInfo(image, withCasualties);
    CommonFunction::getInstance()->showGameShare();
}

void setGameShareInfo(const std::string& image, bool withCasualties) {
    const LocaleManager& texts = *LocaleManager::getInstance();
    const std::string title = texts.getString("TEXT_APP_NAME", "");
    const std::string description = texts.getString("TEXT_SHARE_DESC", "");
    // With 1234 casualties the text is "1234 ", then the description. The description is an
    // argument, never the format, so a percent sign in it stays plain text.
    const std::string text =
        withCasualties
            ? engine::formatString("%lld %s", static_cast<long long>(Game::getInstance()->totalCasualties),
                                   description.c_str())
            : description;
    const std::string link = engine::formatString("%s", texts.getString("URL_SHARE_ANDROID", "").c_str());
    CommonFunction::getInstance()->setGameShareInfo(title, text, link, image);
}
