// Read first: libFuzzer target for the frame-animation files (the shop's coin
// burst, "*.ExportJson"). Any bytes are read or refused with a log line; what is
// read has movements with frames, and an armature made from it plays every
// movement without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/core/AutoreleasePool.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("FF_QUIET_LOG", "1", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::ArmatureDataManager& manager = engine::ArmatureDataManager::shared();
    manager.removeAll();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (manager.addArmatureFromText(text, "EFF/eff5/Fuzz.ExportJson")) {
        // The animation is kept by the name the file gives; try the names a file may carry.
        for (const char* name : {"Gold3", "Fuzz", ""}) {
            const engine::ArmatureAnimation* a = manager.animation(name);
            if (!a) continue;
            for (const engine::ArmatureMovement& m : a->movements)
                for (const std::string& f : m.framePaths)
                    if (f.empty()) std::abort();
            engine::Armature* armature = engine::Armature::create(name);
            for (int i = -1; i <= static_cast<int>(a->movements.size()); ++i) armature->playByIndex(i);
            armature->play("play");
        }
    }
    manager.removeAll();
    engine::AutoreleasePool::shared().drain();
    return 0;
}
