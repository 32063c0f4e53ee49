#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

// The base of the game's XML tables: a subclass names the file, the base loads it and hands the
// document's root element "data" to readData, and the subclass pulls its numbers out of child
// elements with the typed readers below. A scalar is the text of a named child; an array is the
// text of one element with the values separated by commas. Numbers read by the C library's rules
// (leading blanks, digits as far as they go, 0 for a text that is no number), stopping at the
// type's limits.
class XmlRes {
public:
    virtual ~XmlRes() = default;

    void init(const std::string& path) { loadXML(path); }
    // A missing file reads nothing; an unreadable one (or one without a "data" root) calls readData
    // with no element. Each logs one line naming the file.
    void loadXML(const std::string& path);
    // The subclass reads its values; element is null when the file had no "data" root.
    virtual void readData(const tinyxml2::XMLElement* element) {}

    // The named child's text; 0 when the parent, the child or its text is missing.
    int64_t getXMLLongLongValue(const tinyxml2::XMLElement* parent, const char* name) const;
    float getXMLfloatValue(const tinyxml2::XMLElement* parent, const char* name) const;
    // Up to count entries from the element's comma-separated text; entries past the pieces keep
    // what they held, pieces past count are ignored, and a null element changes nothing.
    void getXMLintArray(const tinyxml2::XMLElement* element, int32_t* values, int count) const;
    void getXMLlonglongArray(const tinyxml2::XMLElement* element, int64_t* values, int count) const;
    void getXMLfloatArray(const tinyxml2::XMLElement* element, float* values, int count) const;
};

// The pieces between the delimiters: an empty piece between two delimiters or before a leading
// one counts, a delimiter at the very end adds none, an empty text gives none. Not trimmed.
std::vector<std::string> split(const std::string& text, char delimiter);
// The same, appended to the list, which is returned.
std::vector<std::string>& split(const std::string& text, char delimiter, std::vector<std::string>& pieces);

// Every reader at work on a small example table; it keeps nothing it reads.
class SampleRes : public XmlRes {
public:
    void readData(const tinyxml2::XMLElement* element) override;
};
