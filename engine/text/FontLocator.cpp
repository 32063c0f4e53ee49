/*
 * Turns a family name and optional language into a font file and face index by asking fontconfig.
 * matchFont() answers from a map when it can and otherwise calls queryFontconfig(), which builds a
 * pattern, applies substitutions to it and takes the best match. The configuration is loaded on
 * the first query and shared by later ones.
 */
#include "engine/text/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <utility>

#include "engine/base/Log.h"

namespace engine {
namespace {

// Our own configuration rather than fontconfig's implicit global one, so it is freed at exit and
// leak checkers stay quiet.
class Fontconfig {
public:
    Fontconfig() : config_(FcInitLoadConfigAndFonts()) {
        if (!config_) log("fontconfig cannot load its configuration; system fonts are unavailable");
    }
    ~Fontconfig() {
        if (config_) FcConfigDestroy(config_);
    }
    Fontconfig(const Fontconfig&) = delete;
    Fontconfig& operator=(const Fontconfig&) = delete;
    FcConfig* get() const { return config_; }

private:
    FcConfig* config_;
};

FontLocation queryFontconfig(const std::string& family, const std::string& language) {
    static Fontconfig fontconfig;
    FontLocation found;
    FcConfig* config = fontconfig.get();
    if (!config) return found;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return found;
    // Built field by field rather than parsed, so names with ':' or '-' stay whole family names.
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (!language.empty()) {
        if (FcLangSet* langs = FcLangSetCreate()) {
            FcLangSetAdd(langs, reinterpret_cast<const FcChar8*>(language.c_str()));
            FcPatternAddLangSet(pattern, FC_LANG, langs);
            // The pattern took its own copy of the set.
            FcLangSetDestroy(langs);
        }
    }
    // Both substitutions have to run before FcFontMatch(): the first applies the configuration's
    // rules, the second fills in default values for fields still unset.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            // The string belongs to the match, so it is copied before the match is destroyed.
            found.path = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

FontLocation matchFont(const std::string& family, const std::string& language) {
    static std::map<std::pair<std::string, std::string>, FontLocation> answers;
    auto key = std::make_pair(family, language);
    if (auto it = answers.find(key); it != answers.end()) return it->second;
    FontLocation found = queryFontconfig(family, language);
    if (found.empty()) {
        log("fontconfig has no font for \"%s\"%s%s; text in it draws nothing", family.c_str(),
            language.empty() ? "" : " in language ", language.c_str());
    }
    // Empty answers are kept as well, so a failed pair is queried and logged once.
    // Label::purgeFontCache() does not clear this map.
    answers.emplace(std::move(key), found);
    return found;
}

}  // namespace engine
