#pragma once

#include <rapidjson/document.h>

#include <optional>
#include <string>
#include <string_view>

// The deepest nesting of arrays and objects in any document the game reads; none of its own goes
// past a handful of levels.
constexpr int kJsonMaxDepth = 64;

// Parses text as one JSON document without recursing, so a hostile text cannot exhaust the stack.
// A text that is not JSON, or that nests arrays and objects deeper than kJsonMaxDepth, gives nothing
// and one log line, "<what> <fault>; <outcome>": what names the text read, outcome what follows from
// its refusal. Nothing past the limit is ever built, and the document, whose values all live in its
// own pool, is freed without walking them.
std::optional<rapidjson::Document> parseJson(std::string_view text, const std::string& what,
                                             const std::string& outcome);
