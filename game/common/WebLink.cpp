/*
 * Cuts the host out of a web address and decides from it whether a link is acceptable. The two
 * yes-or-no questions rest on webLinkHost, so they share one reading of a URL, and an empty host
 * is their common sign for "not a web link".
 */
#include "game/common/WebLink.h"

#include <cctype>

namespace {

std::string lowered(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string webLinkHost(const std::string& url) {
    std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return "";
    std::string scheme = lowered(url.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") return "";
    std::size_t start = schemeEnd + 3;
    // A backslash ends the authority as well, the way browsers read it in web addresses.
    std::size_t end = url.find_first_of("/?#\\", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (std::size_t user = authority.rfind('@'); user != std::string::npos) authority.erase(0, user + 1);
    std::string host;
    if (!authority.empty() && authority.front() == '[') {
        // Colons inside brackets belong to an IPv6 address, so the port split must not see them.
        std::size_t close = authority.find(']');
        if (close == std::string::npos) return "";
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    // One blank or control character refuses the whole host instead of being stripped.
    for (unsigned char c : host)
        if (std::isspace(c) || std::iscntrl(c)) return "";
    return lowered(host);
}

bool isWebLink(const std::string& url) {
    return !webLinkHost(url).empty();
}

bool isWebLinkUnder(const std::string& url, const std::string& domain) {
    std::string host = webLinkHost(url);
    std::string wanted = lowered(domain);
    if (host.empty() || wanted.empty()) return false;
    if (host == wanted) return true;
    // The dot test keeps whole labels: for "a.b.example" under "b.example" the sizes are 11 and 9,
    // and index 1 holds the dot.
    return host.size() > wanted.size() &&
           host.compare(host.size() - wanted.size(), wanted.size(), wanted) == 0 &&
           host[host.size() - wanted.size() - 1] == '.';
}
