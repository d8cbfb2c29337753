// Read first: see SettingsStore.h. This file keeps the values in memory: the
// getters and setters, the pending set, and the shared instance. Opening a
// file is in SettingsStoreOpen.cpp, committing in SettingsStoreCommit.cpp.
#include "engine/store/SettingsStore.h"

#include <cstdlib>

namespace engine {
namespace {

std::shared_ptr<SettingsStore>& sharedSlot() {
    static std::shared_ptr<SettingsStore> slot;
    return slot;
}

}  // namespace

SettingsStore& SettingsStore::shared() {
    auto& slot = sharedSlot();
    if (!slot) slot = openInMemory();
    return *slot;
}

void SettingsStore::setShared(std::shared_ptr<SettingsStore> store) { sharedSlot() = std::move(store); }

std::shared_ptr<SettingsStore> SettingsStore::openInMemory() {
    // Nothing to save to: values live in the map alone, so no database at all.
    return std::shared_ptr<SettingsStore>(new SettingsStore());
}

void SettingsStore::markPending(const std::string& key) {
    if (_saving != Saving::Memory) _pending.insert(key);
    else _changedInMemory = true;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool def) {
    const Value* v = find(key);
    if (!v) return def;
    switch (v->type) {
    case Value::Type::Integer: return v->number != 0;
    case Value::Type::Text: return v->text == "true" || v->text == "1";
    default: return def;
    }
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) { setIntegerForKey(key, value ? 1 : 0); }

int SettingsStore::getIntegerForKey(const std::string& key, int def) {
    const Value* v = find(key);
    if (!v) return def;
    switch (v->type) {
    case Value::Type::Integer: return static_cast<int>(v->number);
    case Value::Type::Text: return static_cast<int>(std::strtol(v->text.c_str(), nullptr, 10));
    default: return def;
    }
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    Value& v = _values[key];
    v.type = Value::Type::Integer;
    v.number = value;
    v.text.clear();
    markPending(key);
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& def) {
    std::string value = def;
    findString(key, &value);
    return value;
}

bool SettingsStore::findString(const std::string& key, std::string* out) {
    const Value* v = find(key);
    if (!v) return false;
    switch (v->type) {
    case Value::Type::Integer: *out = std::to_string(v->number); break;
    case Value::Type::Text:
    case Value::Type::Real: *out = v->text; break;
    default: break;  // NULL or a blob: the default stays
    }
    return true;
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    Value& v = _values[key];
    v.type = Value::Type::Text;
    v.text = value;
    markPending(key);
}

bool SettingsStore::hasKey(const std::string& key) { return find(key) != nullptr; }

void SettingsStore::removeKey(const std::string& key) {
    if (_values.erase(key)) markPending(key);
}

}  // namespace engine
