#pragma once

#include <string>

// Opens the game's links (the store page, the social page, an ad's link) in the desktop's browser
// through an opener program, xdg-open unless told otherwise. Only an http or https link opens; it
// goes to the program as its one argument, with no shell between that could read it. The program
// starts in its own process group, so the Ctrl-C that ends the game leaves the browser be, and with
// none of the game's files open; the frame does not wait for it.
class BrowserOpener {
public:
    explicit BrowserOpener(std::string command = "xdg-open");

    // True once the opener program runs with the link; false, with a log line, for a link that is no
    // web page or when the program cannot be started (none installed).
    bool open(const std::string& url) const;

private:
    std::string command_;
};
