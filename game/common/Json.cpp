/*
 * Reads a JSON text into a document through a filter that counts open arrays and objects. The
 * reader sends its events to DepthLimit, which hands them on to the document and refuses one by
 * returning false, and that ends the reading. The parse function then tells a refusal for depth
 * from a syntax error, logs the one that happened and returns a document only when neither did.
 */
#include "game/common/Json.h"

#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "engine/base/Log.h"

// A document that freed its values one by one would recurse through the nesting when destroyed.
static_assert(!rapidjson::Document::AllocatorType::kNeedFree);

namespace {

// Passes the reader's events on to the document, and stops the reading at the array or object that
// would open one level past the limit.
class DepthLimit {
public:
    // Keeps a reference, so the document must outlive the filter.
    explicit DepthLimit(rapidjson::Document& document) : document_(document) {}

    bool Null() { return document_.Null(); }
    bool Bool(bool value) { return document_.Bool(value); }
    bool Int(int value) { return document_.Int(value); }
    bool Uint(unsigned value) { return document_.Uint(value); }
    bool Int64(int64_t value) { return document_.Int64(value); }
    bool Uint64(uint64_t value) { return document_.Uint64(value); }
    bool Double(double value) { return document_.Double(value); }
    // The reader's handler interface requires this event, though with the flags used here numbers
    // arrive through the typed events above.
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) {
        return document_.Key(text, length, copy);
    }
    // The depth is tested first, so a refused object never reaches the document.
    bool StartObject() { return open() && document_.StartObject(); }
    bool EndObject(rapidjson::SizeType members) {
        // Pairs with the increment in open(): siblings reuse the level, and only nesting adds up.
        --depth_;
        return document_.EndObject(members);
    }
    bool StartArray() { return open() && document_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth_;
        return document_.EndArray(elements);
    }

    bool tooDeep() const { return tooDeep_; }

private:
    bool open() {
        // Checked before counting, so 64 levels may be open at once and the 65th is refused.
        if (depth_ == kJsonMaxDepth) {
            tooDeep_ = true;
            return false;
        }
        ++depth_;
        return true;
    }

    rapidjson::Document& document_;
    int depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

std::optional<rapidjson::Document> parseJson(std::string_view text, const std::string& what,
                                             const std::string& outcome) {
    rapidjson::ParseResult result;
    bool tooDeep = false;
    // Populate calls this with the document as its argument and takes over the built root value
    // only when it returns true.
    auto read = [&](rapidjson::Document& document) {
        rapidjson::MemoryStream memory(text.data(), text.size());
        // The encoded stream skips a UTF-8 byte order mark, and the memory stream is bounded by
        // the size, so the view needs no terminating zero.
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> input(memory);
        DepthLimit limit(document);
        rapidjson::Reader reader;
        // The iterative flag keeps the parser's state on a heap stack. Anything but whitespace
        // after the root value counts as an error.
        result = reader.Parse<rapidjson::kParseIterativeFlag>(input, limit);
        // Copied out because the filter ends with this lambda.
        tooDeep = limit.tooDeep();
        return !result.IsError();
    };
    rapidjson::Document document;
    document.Populate(read);
    // Tested before the general error: a refusal also leaves an error in result, and would
    // otherwise be reported as text that is not JSON.
    if (tooDeep) {
        engine::log("%s nests arrays and objects deeper than %d levels (at byte %zu); %s", what.c_str(),
                    kJsonMaxDepth, result.Offset(), outcome.c_str());
        return std::nullopt;
    }
    if (result.IsError()) {
        engine::log("%s is not JSON (%s at byte %zu); %s", what.c_str(),
                    rapidjson::GetParseError_En(result.Code()), result.Offset(), outcome.c_str());
        return std::nullopt;
    }
    return document;
}
