// Read first: a parsed XML property list (the format sprite sheets come in).
// parsePlist reads the bytes of a whole file; anything it does not understand
// makes it fail with a reason, never crash. Dictionaries keep their keys in
// file order and look up by name.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct PlistValue {
    enum class Kind { String, Integer, Real, Boolean, Dict, Array, Data, Date };
    Kind kind = Kind::String;
    std::string text;                                         // String, Data, Date; Integer/Real as written
    double number = 0;                                        // Integer, Real
    bool boolean = false;                                     // Boolean
    std::vector<std::pair<std::string, PlistValue>> entries;  // Dict
    std::vector<PlistValue> items;                            // Array

    bool isDict() const { return kind == Kind::Dict; }
    // Dict lookup; nullptr when absent or when this is not a dict.
    const PlistValue* find(const std::string& key) const;
    // The value read as a string (numbers and booleans as written), "" for containers.
    std::string asString() const;
    // Booleans; "true"/"1" strings and non-zero numbers count as true.
    bool asBool() const;
    double asNumber() const;
};

// Parses a whole XML plist held in memory. On failure returns nullopt and puts
// a short reason in *error.
std::optional<PlistValue> parsePlist(const char* data, size_t size, std::string* error);

}  // namespace engine
