// Read first: the XML property-list reader (see PlistValue.h). The XML is
// parsed by tinyxml2; this file walks the elements. Nesting is limited so a
// hostile file cannot exhaust the stack.
#include "engine/render/PlistValue.h"

#include <cstdlib>
#include <cstring>
#include <tinyxml2.h>

namespace engine {

namespace {

// Turns the bytes of an XML property list into a tree of PlistValue. parsePlist lets tinyxml2
// build the document, steps inside the plist wrapper and hands one element to readValue, which
// calls itself for the children of dicts and arrays. The first failure anywhere writes a reason
// and unwinds the whole walk, so no partly read tree is returned. Text is copied out, so the
// result outlives the XML document.
constexpr int kMaxDepth = 64;

// GetText yields null for an element without text, such as an empty string or key, and building a
// std::string from null is undefined, so that becomes empty text.
const char* textOf(const tinyxml2::XMLElement* e) {
    const char* t = e->GetText();
    return t ? t : "";
}

bool parseNumber(const char* s, bool integer, double* out) {
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
    if (!*s) return false;
    char* end = nullptr;
    double v = integer ? static_cast<double>(std::strtoll(s, &end, 10)) : std::strtod(s, &end);
    if (end == s) return false;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // Trailing characters fail the whole number: an integer written 1.5 stops strtoll at the dot
    // and is refused, while 1.5 as a real passes.
    if (*end) return false;
    *out = v;
    return true;
}

// error must not be null here; parsePlist sees to that. The root enters at depth 0, so an element
// at depth 64 is still read and one at 65 fails.
bool readValue(const tinyxml2::XMLElement* e, int depth, PlistValue* out, std::string* error) {
    if (depth > kMaxDepth) {
        *error = "nesting too deep";
        return false;
    }
    const char* name = e->Name();
    if (std::strcmp(name, "dict") == 0) {
        out->kind = PlistValue::Kind::Dict;
        for (const tinyxml2::XMLElement* k = e->FirstChildElement(); k; k = k->NextSiblingElement()) {
            if (std::strcmp(k->Name(), "key") != 0) {
                *error = std::string("expected <key> in <dict>, found <") + k->Name() + ">";
                return false;
            }
            const tinyxml2::XMLElement* v = k->NextSiblingElement();
            if (!v) {
                *error = std::string("key \"") + textOf(k) + "\" has no value";
                return false;
            }
            PlistValue child;
            if (!readValue(v, depth + 1, &child, error)) return false;
            out->entries.emplace_back(textOf(k), std::move(child));
            // Key and value are siblings, so the loop takes two at a time: moving k to the value
            // lets the loop step land on the next key.
            k = v;
        }
        return true;
    }
    if (std::strcmp(name, "array") == 0) {
        out->kind = PlistValue::Kind::Array;
        for (const tinyxml2::XMLElement* v = e->FirstChildElement(); v; v = v->NextSiblingElement()) {
            PlistValue child;
            if (!readValue(v, depth + 1, &child, error)) return false;
            out->items.push_back(std::move(child));
        }
        return true;
    }
    if (std::strcmp(name, "string") == 0) {
        out->kind = PlistValue::Kind::String;
        out->text = textOf(e);
        return true;
    }
    if (std::strcmp(name, "integer") == 0 || std::strcmp(name, "real") == 0) {
        bool integer = name[0] == 'i';
        out->kind = integer ? PlistValue::Kind::Integer : PlistValue::Kind::Real;
        out->text = textOf(e);
        if (!parseNumber(out->text.c_str(), integer, &out->number)) {
            *error = std::string("bad number \"") + out->text + "\"";
            return false;
        }
        return true;
    }
    if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
        out->kind = PlistValue::Kind::Boolean;
        out->boolean = name[0] == 't';
        out->text = name;
        return true;
    }
    if (std::strcmp(name, "data") == 0 || std::strcmp(name, "date") == 0) {
        // The two names differ only in their last letter.
        out->kind =
            name[1] == 'a' && name[2] == 't' && name[3] == 'a' ? PlistValue::Kind::Data : PlistValue::Kind::Date;
        out->text = textOf(e);
        return true;
    }
    *error = std::string("unknown element <") + name + ">";
    return false;
}

}  // namespace

const PlistValue* PlistValue::find(const std::string& key) const {
    if (kind != Kind::Dict) return nullptr;
    // Duplicate keys are all kept in entries; the scan returns the first one in file order.
    for (const auto& entry : entries)
        if (entry.first == key) return &entry.second;
    return nullptr;
}

std::string PlistValue::asString() const {
    if (kind == Kind::Dict || kind == Kind::Array) return "";
    return text;
}

bool PlistValue::asBool() const {
    switch (kind) {
    case Kind::Boolean: return boolean;
    case Kind::Integer:
    case Kind::Real: return number != 0;
    case Kind::String: return text == "true" || text == "1" || text == "YES";
    default: return false;
    }
}

double PlistValue::asNumber() const {
    if (kind == Kind::Integer || kind == Kind::Real) return number;
    if (kind == Kind::Boolean) return boolean ? 1 : 0;
    // Text that is not wholly a number gives 0, so "12" reads as 12 and "12px" as 0.
    if (kind == Kind::String) {
        double v = 0;
        if (parseNumber(text.c_str(), false, &v)) return v;
    }
    return 0;
}

std::optional<PlistValue> parsePlist(const char* data, size_t size, std::string* error) {
    std::string ignored;
    if (!error) error = &ignored;
    tinyxml2::XMLDocument doc;
    if (!data || size == 0) {
        *error = "empty file";
        return std::nullopt;
    }
    if (doc.Parse(data, size) != tinyxml2::XML_SUCCESS) {
        *error = std::string("not well-formed XML (") + doc.ErrorName() + ")";
        return std::nullopt;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) {
        *error = "no root element";
        return std::nullopt;
    }
    // The wrapper is optional: a bare dict root is read too. Of several values inside the wrapper,
    // the first is read and the others are passed over.
    if (std::strcmp(root->Name(), "plist") == 0) {
        root = root->FirstChildElement();
        if (!root) {
            *error = "empty <plist>";
            return std::nullopt;
        }
    }
    PlistValue value;
    if (!readValue(root, 0, &value, error)) return std::nullopt;
    return value;
}

}  // namespace engine
