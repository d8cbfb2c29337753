// Read first: libFuzzer target for picture decoding (the checks in front of
// the PNG and JPEG decoders, and the decoders behind them). Any bytes give a
// picture of sane size or an empty one; nothing may crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/backends/image/SdlImageIO.h"

// SDL keeps a per-thread error buffer (and the decoders some state) made on
// first use; make them before fuzzing so the leak check sees only real leaks.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string why;
    engine::decodeImageQuietly("not a picture <svg", "warm-up", &why);
    engine::decodeImageQuietly(std::string("\xFF\xD8\xFF\xE0", 4), "warm-up", &why);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    engine::Image img =
        engine::decodeImageQuietly(std::string(reinterpret_cast<const char*>(data), size), "fuzz", &why);
    if (img.empty()) {
        if (why.empty()) __builtin_trap();  // a refusal always says why
    } else if (img.width > 8192 || img.height > 8192 ||
               img.pixels.size() != static_cast<size_t>(img.width) * img.height * 4) {
        __builtin_trap();
    }
    return 0;
}
