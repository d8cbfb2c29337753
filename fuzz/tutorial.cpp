// Read first: fuzzes the tutorial script loader with arbitrary bytes: a
// document that does not parse leaves no tutorials, and any document that
// does parse yields steps without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "data/TutorialData.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (setenv("FF_QUIET_LOG", "1", 0), true);
    (void)quiet;
    TutorialData* td = TutorialData::shareTutorialData();
    bool parsed = td->loadTutorialText(reinterpret_cast<const char*>(data), size);
    for (int level = -1; level < 8; ++level) {
        bool has = td->isTutorial(level);
        auto steps = td->getTutorialData(level);
        if (has != !steps.empty()) std::abort();
        if (!parsed && has) std::abort();
    }
    TutorialData::destroyInstance();
    return 0;
}
