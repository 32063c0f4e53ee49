#pragma once

#include <cstdint>
#include <string>

// The battle's 64-bit counters and HP, stored through DataManager as "%lld" text.

// The signed number at the start of the stored text. A text with no number there logs and loads
// as the default, as if nothing were stored; a number past the int64 range logs and loads as the
// nearest limit.
int64_t loadStoredCounter(const std::string& key, int64_t defaultValue);
void saveStoredCounter(const std::string& key, int64_t value);
