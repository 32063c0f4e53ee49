#pragma once

#include <string>

// Values that a build or a player's machine may change without a rebuild (keys, hosts, ids).
// Some are secrets, so nothing here ever logs a value, only names.
class Settings {
public:
    // In order of precedence: the environment variable IDLEBATTLE_<NAME> (name upper-cased), a
    // string member `name` of the JSON object in "settings.json" under the writable path, else the
    // default. The file is read on the first call; a malformed file logs one line and is ignored.
    static std::string get(const std::string& name, const std::string& defaultValue);
    // A host setting as the origin of its service's URLs: a bare host is reached over HTTPS
    // ("https://<host>"); a value with its own scheme ("http://127.0.0.1:8080") is the origin as it is.
    static std::string origin(const std::string& name, const std::string& defaultHost);

    // Forgets the file's contents, so the next get reads it again from the then-current writable path.
    static void resetForTests();
};
