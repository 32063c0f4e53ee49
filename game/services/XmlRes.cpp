/*
 * Reads an XML file, passes its "data" element to the derived class's readData and supplies the
 * readers that turn element text into numbers. readData may receive null, so an implementation has
 * to cope with that. The elements belong to a document that lives just for the load, so values
 * must be copied out and no element pointer kept.
 */
#include "game/services/XmlRes.h"

#include <tinyxml2.h>

#include <sstream>

#include "engine/base/Log.h"
#include "engine/storage/FileAccess.h"
#include "game/common/LeadingNumber.h"

namespace {

// GetText gives null for an element without text, so a missing element and an empty one both read
// as an empty string.
const char* textOf(const tinyxml2::XMLElement* element) {
    const char* text = element ? element->GetText() : nullptr;
    return text ? text : "";
}

// Stops at the shorter of count and the pieces found, so extra pieces are ignored and unmatched
// entries keep the caller's values. A missing element leaves them all as they were.
template <typename T, typename Read>
void readArray(const tinyxml2::XMLElement* element, T* values, int count, Read read) {
    if (!element) return;
    std::vector<std::string> pieces = split(textOf(element), ',');
    for (int i = 0; i < count && i < static_cast<int>(pieces.size()); ++i)
        values[i] = read(pieces[static_cast<std::size_t>(i)]);
}

}  // namespace

void XmlRes::loadXML(const std::string& path) {
    // Returns before readData, unlike the unparsable case below, so values from the constructor or
    // an earlier load survive.
    if (!engine::FileAccess::isFileExist(path)) {
        engine::log("tables: %s is missing; its values stay as they are", path.c_str());
        return;
    }
    std::string text = engine::FileAccess::getStringFromFile(path);
    tinyxml2::XMLDocument document;
    // A parse error is logged but does not end the load; readData still runs.
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        engine::log("tables: %s is not readable XML (%s); its values read as missing", path.c_str(),
                    document.ErrorStr());
    }
    const tinyxml2::XMLElement* root = document.FirstChildElement("data");
    // Logged only if parsing succeeded, so a broken file does not produce a second message.
    if (!root && !document.Error()) engine::log("tables: %s has no \"data\" root", path.c_str());
    readData(root);
}

// A null parent gives 0 directly, while a missing child is read as empty text.
int64_t XmlRes::getXMLLongLongValue(const tinyxml2::XMLElement* parent, const char* name) const {
    return parent ? leadingInt64(textOf(parent->FirstChildElement(name))) : 0;
}

float XmlRes::getXMLfloatValue(const tinyxml2::XMLElement* parent, const char* name) const {
    return parent ? leadingFloat(textOf(parent->FirstChildElement(name))) : 0;
}

// Takes the list element itself, where the single-value readers take the parent and a name.
void XmlRes::getXMLintArray(const tinyxml2::XMLElement* element, int32_t* values, int count) const {
    readArray(element, values, count, leadingInt);
}

void XmlRes::getXMLlonglongArray(const tinyxml2::XMLElement* element, int64_t* values, int count) const {
    readArray(element, values, count, leadingInt64);
}

void XmlRes::getXMLfloatArray(const tinyxml2::XMLElement* element, float* values, int count) const {
    readArray(element, values, count, leadingFloat);
}

std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> pieces;
    // The other overload returns a reference to the local vector, so the return value is a copy
    // made before that vector ends.
    return split(text, delimiter, pieces);
}

// Appends to pieces without clearing it. An empty piece between two delimiters keeps its place,
// but none follows a final delimiter: "1,,3" gives three pieces and "1,2," gives two.
std::vector<std::string>& split(const std::string& text, char delimiter, std::vector<std::string>& pieces) {
    std::istringstream in(text);
    std::string piece;
    while (std::getline(in, piece, delimiter))
        pieces.push_back(piece);
    return pieces;
}

// Calls each kind of reader and drops the results, so the object itself does not change. The
// element may be null, hence the tests before FirstChildElement; the value readers make that test
// themselves.
void SampleRes::readData(const tinyxml2::XMLElement* element) {
    int32_t ints[5] = {};
    float floats[5] = {};
    int64_t longs[5] = {};
    getXMLintArray(element ? element->FirstChildElement("IntArray") : nullptr, ints, 5);
    getXMLfloatArray(element ? element->FirstChildElement("FloatArray") : nullptr, floats, 5);
    getXMLlonglongArray(element ? element->FirstChildElement("LongLongArray") : nullptr, longs, 5);
    getXMLLongLongValue(element, "LongLongValue");
    getXMLfloatValue(element, "FloatValue");
    const tinyxml2::XMLElement* items = element ? element->FirstChildElement("ItemArray") : nullptr;
    for (const tinyxml2::XMLElement* item = items ? items->FirstChildElement() : nullptr; item;
         item = item->NextSiblingElement())
        getXMLLongLongValue(item, "Id");
}
