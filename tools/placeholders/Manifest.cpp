/*
 * Turns the manifest's text into the list of pictures to draw, collecting an error for each bad
 * line instead of stopping at the first. parseManifest reads the lines once, sending style rules
 * to parseStyle and the rest to parseEntry, which fills an Entry through the small parsers above
 * it. A second pass gives the entries their kinds, and a third looks for rules that decided
 * nothing. Helpers with a message to give return it, and nullopt means success, so `if (auto error
 * = ...)` is the failure branch.
 */
#include "tools/placeholders/Manifest.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string_view>

namespace placeholders {
namespace {

// Large enough for any full-screen background at the design resolution and then some.
constexpr int kMaxSide = 8192;

// Cuts spaces and tabs only. The result points into the caller's text and is valid only as long as
// that is.
std::string_view trim(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

bool endsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::optional<std::string> parsePath(std::string_view text, Entry& entry) {
    if (text.empty()) return "empty path";
    // The path is later joined to the artworks folder, where a leading '/' would replace the
    // folder and a '..' component would climb out of it.
    if (text.front() == '/' || text.find('\\') != std::string_view::npos) {
        return "path must be relative and use '/'";
    }
    size_t start = 0;
    // `<=` lets a trailing slash be seen: for "art/" the second turn starts at 4, the text's size,
    // and finds an empty component.
    while (start <= text.size()) {
        size_t slash = text.find('/', start);
        std::string_view part = text.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..") return "path has an empty, '.' or '..' component";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // Only this copy is lowered, for the extension test; entry.path keeps its case.
    std::string name = lower(text);
    if (endsWith(name, ".png")) {
        entry.type = FileType::Png;
    } else if (endsWith(name, ".jpg") || endsWith(name, ".jpeg")) {
        entry.type = FileType::Jpeg;
    } else {
        return "path must end in .png, .jpg or .jpeg";
    }
    entry.path = std::string(text);
    return std::nullopt;
}

bool parseInt(std::string_view text, int& value) {
    text = trim(text);
    if (text.empty()) return false;
    // from_chars reports an out-of-range number instead of wrapping, and `end` must reach the end
    // of the text, so "12px" fails. A minus sign gets through here; parseSize turns the negative
    // value away.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// "W x H" with optional spaces around the x.
bool parseSize(std::string_view text, int& width, int& height) {
    // Splits at the first x, so "8x8x8" fails when parseInt meets "8x8". The outputs may already
    // have changed when this returns false.
    size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    return parseInt(text.substr(0, x), width) && parseInt(text.substr(x + 1), height) && width > 0 &&
           height > 0 && width <= kMaxSide && height <= kMaxSide;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two digits make a channel: "#FF8000" has (7 - 1) / 2 = 3 pairs, giving 255, 8 * 16 + 0 = 128 and
// 0, while alpha keeps its 255. `color` is written only when every digit is good.
bool parseColor(std::string_view text, Color& color) {
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return false;
    uint8_t channels[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (text.size() - 1) / 2; ++i) {
        int high = hexDigit(text[1 + 2 * i]);
        int low = hexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<uint8_t>(high * 16 + low);
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

// The glyph font is ASCII only.
bool isPrintableAscii(std::string_view text) {
    // Bytes of a UTF-8 sequence fail whether char is signed or not, being either negative or above
    // 126.
    for (char c : text) {
        if (c < 32 || c > 126) return false;
    }
    return true;
}

constexpr std::string_view kCharmapWord = "charmap";

// The word must end the label or be followed by a space, so "charmaps" stays an ordinary label.
// The bare word counts too, and parseCharmap then answers with the expected form.
bool isCharmapLabel(std::string_view label) {
    return label.substr(0, kCharmapWord.size()) == kCharmapWord &&
           (label.size() == kCharmapWord.size() || label[kCharmapWord.size()] == ' ');
}

// "charmap CWxCH chars": exactly one space before the characters, so a space can be a glyph.
std::optional<std::string> parseCharmap(std::string_view label, Entry& entry) {
    // Skips the word and one space; the min keeps substr in range for the bare word. "charmap
    // 16x24 0123" leaves "16x24 0123", split at index 5.
    std::string_view rest = label.substr(std::min(label.size(), kCharmapWord.size() + 1));
    size_t space = rest.find(' ');
    Charmap charmap;
    if (space == std::string_view::npos ||
        !parseSize(rest.substr(0, space), charmap.cellWidth, charmap.cellHeight)) {
        return "charmap label must read 'charmap CWxCH characters'";
    }
    // The label is trimmed, so at least one character follows the space.
    charmap.chars = std::string(rest.substr(space + 1));
    // parseSize has made both cell sides at least 1, so nothing here divides by zero. A 64 x 48
    // picture with 16 x 24 cells has 4 * 2 = 8 cells; fewer characters are accepted, more are not.
    if (entry.width % charmap.cellWidth != 0 || entry.height % charmap.cellHeight != 0) {
        return "picture size is not a whole number of charmap cells";
    }
    size_t cells = static_cast<size_t>(entry.width / charmap.cellWidth) *
                   static_cast<size_t>(entry.height / charmap.cellHeight);
    if (charmap.chars.size() > cells) {
        return "charmap has " + std::to_string(charmap.chars.size()) + " characters but only " +
               std::to_string(cells) + " cells";
    }
    entry.charmap = std::move(charmap);
    return std::nullopt;
}

// Serves both directions, names to kinds in parseStyle and kinds to names in kindName. A Kind left
// out could not be chosen by a rule and would print as "?".
constexpr std::pair<std::string_view, Kind> kKindNames[] = {
    {"flat", Kind::Flat},       {"fill", Kind::Fill},       {"surface", Kind::Surface},
    {"stripes", Kind::Stripes}, {"bricks", Kind::Bricks},   {"gradient", Kind::Gradient},
    {"bar", Kind::Bar},         {"hazard", Kind::Hazard},   {"panel", Kind::Panel},
    {"sign", Kind::Sign},       {"plate", Kind::Plate},     {"text", Kind::Text},
    {"glow", Kind::Glow},       {"shadow", Kind::Shadow},   {"ring", Kind::Ring},
    {"beam", Kind::Beam},       {"monster", Kind::Monster}, {"soldier", Kind::Soldier},
    {"hero", Kind::Hero},       {"base", Kind::Base},       {"fireball", Kind::Fireball},
    {"rocket", Kind::Rocket},   {"god", Kind::God},         {"assistant", Kind::Assistant},
    {"key", Kind::Key},         {"finger", Kind::Finger},
};

std::string_view kindName(Kind kind) {
    for (const auto& [name, named] : kKindNames) {
        if (named == kind) return name;
    }
    return "?";
}

// One parsed style line. Position in the list is priority, because applyStyle stops at the first
// match.
struct StyleRule {
    int line = 0;
    std::string pattern;
    Kind kind = Kind::Flat;
    bool decides = false;  // whether it is the first rule to match some picture
};

// '*' stands for any run of characters, '/' included, and '?' for any one character.
bool globMatches(std::string_view pattern, std::string_view text) {
    // On a mismatch only the latest star is retried, taking one more character each time. With
    // "*.png" and "a.png.png" the star first takes "a", the pattern runs out at index 5, and the
    // star grows until it holds "a.png" and the rest fits.
    size_t p = 0, t = 0;
    size_t starAt = std::string_view::npos, resumeAt = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
            ++p, ++t;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            resumeAt = t;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    // The text is used up, so only stars, which can stand for nothing, may remain.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

constexpr std::string_view kStyleWord = "style";

// A picture line has three bars, so a path that happens to start with the word is still a picture.
bool isStyleLine(std::string_view line) {
    return line.substr(0, kStyleWord.size()) == kStyleWord && line.size() > kStyleWord.size() &&
           (line[kStyleWord.size()] == ' ' || line[kStyleWord.size()] == '\t') &&
           std::count(line.begin(), line.end(), '|') == 1;
}

// "style <path pattern> | <kind>"
std::optional<std::string> parseStyle(std::string_view line, StyleRule& rule) {
    line.remove_prefix(kStyleWord.size());
    // isStyleLine has counted exactly one bar, so find succeeds.
    size_t bar = line.find('|');
    std::string_view pattern = trim(line.substr(0, bar));
    std::string_view name = trim(line.substr(bar + 1));
    if (pattern.empty()) return "style rule must read 'style <path pattern> | <kind>'";
    for (const auto& [known, kind] : kKindNames) {
        if (known != name) continue;
        rule.pattern = std::string(pattern);
        rule.kind = kind;
        return std::nullopt;
    }
    std::string kinds;
    for (const auto& [known, kind] : kKindNames)
        kinds += (kinds.empty() ? "" : ", ") + std::string(known);
    return "unknown kind '" + std::string(name) + "'; the kinds are " + kinds;
}

// Whether a kind leaves pixels clear even when its colour is opaque.
bool drawsTransparency(Kind kind) {
    // Relies on the order of Kind: an opaque kind added after Panel would be refused to JPEGs.
    return kind >= Kind::Panel;
}

// The first rule that matches the entry's path gives it its kind.
std::optional<std::string> applyStyle(std::vector<StyleRule>& rules, Entry& entry) {
    for (StyleRule& rule : rules) {
        if (!globMatches(rule.pattern, entry.path)) continue;
        // Marked before the JPEG test, so a rule refused there is not also reported as deciding
        // nothing.
        rule.decides = true;
        entry.kind = rule.kind;
        if (entry.type == FileType::Jpeg && !entry.charmap && drawsTransparency(rule.kind)) {
            return "a JPEG cannot be transparent, and its style (line " + std::to_string(rule.line) + ") '" +
                   std::string(kindName(rule.kind)) + "' leaves pixels clear";
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Whatever follows the third bar is the label, further bars included. The path goes first because
// its extension sets the type the alpha test needs, and the size goes before parseCharmap, which
// divides it into cells.
std::optional<std::string> parseEntry(std::string_view line, Entry& entry) {
    std::string_view fields[3];
    for (std::string_view& field : fields) {
        size_t bar = line.find('|');
        if (bar == std::string_view::npos) return "expected 'path | W x H | #RRGGBB[AA] | label'";
        field = trim(line.substr(0, bar));
        line.remove_prefix(bar + 1);
    }
    if (auto error = parsePath(fields[0], entry)) return error;
    if (!parseSize(fields[1], entry.width, entry.height)) {
        return "size must read 'W x H' with each side 1.." + std::to_string(kMaxSide);
    }
    if (!parseColor(fields[2], entry.color)) return "colour must read #RRGGBB or #RRGGBBAA";
    if (entry.type == FileType::Jpeg && entry.color.a != 255) return "a JPEG cannot be transparent";
    std::string_view label = trim(line);
    if (!isPrintableAscii(label)) return "label must be printable ASCII";
    entry.label = std::string(label);
    if (isCharmapLabel(label)) return parseCharmap(label, entry);
    return std::nullopt;
}

}  // namespace

Manifest parseManifest(const std::string& text) {
    Manifest manifest;
    std::map<std::string, int> seen;
    std::vector<StyleRule> rules;
    std::vector<Entry> entries;
    std::string_view rest = text;
    int number = 0;
    while (!rest.empty()) {
        // Counted before anything is skipped, so blank and comment lines keep the reported numbers
        // right.
        ++number;
        size_t newline = rest.find('\n');
        std::string_view line = rest.substr(0, newline);
        rest.remove_prefix(newline == std::string_view::npos ? rest.size() : newline + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = trim(line);
        if (line.empty() || line.front() == '#') continue;

        if (isStyleLine(line)) {
            StyleRule rule;
            rule.line = number;
            if (auto error = parseStyle(line, rule)) {
                manifest.errors.push_back({number, *error});
            } else {
                rules.push_back(std::move(rule));
            }
            continue;
        }
        Entry entry;
        entry.line = number;
        if (auto error = parseEntry(line, entry)) {
            manifest.errors.push_back({number, *error});
            continue;
        }
        // The first good line for a path wins. Lines that failed parseEntry never get here and so
        // do not reserve their path.
        auto [previous, added] = seen.emplace(entry.path, number);
        if (!added) {
            manifest.errors.push_back(
                {number, "path already listed on line " + std::to_string(previous->second)});
            continue;
        }
        entries.push_back(std::move(entry));
    }
    // Rules apply wherever they stand, so every picture is read before any is styled.
    for (Entry& entry : entries) {
        if (auto error = applyStyle(rules, entry)) {
            manifest.errors.push_back({entry.line, *error});
            continue;
        }
        manifest.entries.push_back(std::move(entry));
    }
    // A rule is also reported when earlier rules took all its matches, or when the only pictures
    // it fits had bad lines.
    for (const StyleRule& rule : rules) {
        if (!rule.decides) manifest.errors.push_back({rule.line, "style rule decides no picture's kind"});
    }
    // The passes add errors out of line order. A line gets at most one error, so it does not
    // matter that std::sort is unstable.
    std::sort(manifest.errors.begin(), manifest.errors.end(),
              [](const ManifestError& a, const ManifestError& b) { return a.line < b.line; });
    return manifest;
}

}  // namespace placeholders
