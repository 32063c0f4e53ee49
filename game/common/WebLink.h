#pragma once

#include <string>

// Links that come from outside (a download, a setting, a page) are only ever opened or loaded as
// web pages, and a page's host decides what a view may do with it.

// True for an http or https URL with a host (the scheme in any case).
bool isWebLink(const std::string& url);
// The host of an http or https URL, lower-cased, without user, port or brackets; "" for anything
// else. "http://maker.example@other.example/" has the host "other.example".
std::string webLinkHost(const std::string& url);
// True when the URL is a web link whose host is the domain or lies under it ("a.b.example" lies
// under "b.example"; "ab.example" does not). An empty domain matches nothing.
bool isWebLinkUnder(const std::string& url, const std::string& domain);
