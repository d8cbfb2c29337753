// Read first: libFuzzer target for the sprite-sheet reader. Any bytes must
// either parse or be refused with a reason; nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/PlistValue.h"
#include "engine/render/SpriteSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    std::string error;
    if (auto sheet = engine::parseSpriteSheet(text, size, &error)) {
        for (const auto& f : sheet->frames) {
            // Whatever is accepted must be sane geometry.
            if (f.rect.size.width < 0 || f.rect.size.height < 0 || f.originalSize.width < 0) __builtin_trap();
        }
    } else if (error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    engine::Rect r;
    engine::parsePlistRect(std::string(text, size), &r);
    return 0;
}
