/*
 * Puts together one share payload (title, text, link and image) from the localized texts and
 * passes it to CommonFunction. Every route ends in setShareInfo, so the wording is made in one
 * place, and the two calls that open the sheet set the payload first and show it second.
 */
#include "game/screens/GameShare.h"

#include <optional>

#include "engine/base/StringUtils.h"
#include "game/app/Game.h"
#include "game/platform/CommonFunction.h"
#include "game/services/LocaleManager.h"

namespace {

// Without casualties the text is the description alone.
void setShareInfo(const std::string& image, std::optional<int64_t> casualties) {
    const LocaleManager& texts = *LocaleManager::getInstance();
    const std::string title = texts.getString("TEXT_APP_NAME", "");
    const std::string description = texts.getString("TEXT_SHARE_DESC", "");
    // An empty optional and a count of 0 differ: 1234 gives "1234 " before the description, 0
    // still gives "0 ", and only the empty optional leaves the number out.
    const std::string text =
        casualties ? engine::formatString("%lld %s", static_cast<long long>(*casualties), description.c_str())
                   : description;
    const std::string link = engine::formatString("%s", texts.getString("URL_SHARE_ANDROID", "").c_str());
    CommonFunction::getInstance()->setGameShareInfo(title, text, link, image);
}

std::optional<int64_t> soldiersLost(bool withCasualties) {
    if (!withCasualties) return std::nullopt;
    return Game::getInstance()->totalCasualties;
}

}  // namespace

void shareGame(const std::string& image, bool withCasualties) {
    setGameShareInfo(image, withCasualties);
    CommonFunction::getInstance()->showGameShare();
}

void shareGameWithCasualties(const std::string& image, int64_t casualties) {
    setShareInfo(image, casualties);
    CommonFunction::getInstance()->showGameShare();
}

void setGameShareInfo(const std::string& image, bool withCasualties) {
    setShareInfo(image, soldiersLost(withCasualties));
}
