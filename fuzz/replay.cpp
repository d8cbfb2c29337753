// Read first: libFuzzer target for replay files (a play's level, seed,
// touches and board checks as JSON). Any bytes parse or are refused with a
// reason; a play that parses is in order, and writing it out and reading it
// back gives the same play.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/headless/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    replay::Replay play;
    std::string error;
    if (!replay::fromJson(text, &play, &error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (play.level < 1) std::abort();
    for (size_t i = 1; i < play.touches.size(); ++i)
        if (play.touches[i].frame < play.touches[i - 1].frame) std::abort();
    replay::Replay again;
    if (!replay::fromJson(replay::toJson(play), &again, &error)) std::abort();
    if (again.level != play.level || again.seed != play.seed || again.touches.size() != play.touches.size() ||
        again.checks.size() != play.checks.size() || again.endFrame != play.endFrame)
        std::abort();
    return 0;
}
