#pragma once

#include <cstdint>

#include "ravok/macos/carbon/core_services.h"
#include "ravok/macos/shared_lib_loader.h"

namespace ravok::macos {

using OSStatus = int32_t;
using AudioUnit = ComponentInstance;
using AUEventListenerRef = struct AUEventListener*;
struct AudioBufferList;
struct AudioTimeStamp;
struct AudioUnitEvent;

inline OSStatus (*AudioUnitGetProperty)(AudioUnit, uint32_t property, uint32_t scope,
                                        uint32_t element, void* data, uint32_t* size);
inline OSStatus (*AudioUnitRender)(AudioUnit, uint32_t* actionFlags, const AudioTimeStamp*,
                                   uint32_t outputBus, uint32_t frames, AudioBufferList*);

class AudioUnitLoader final : public SharedLibLoader {
public:
    constexpr AudioUnitLoader()
        : SharedLibLoader("/System/Library/Frameworks/AudioUnit.framework/AudioUnit") {}

private:
    void loadSymbols() override;
};

inline OSStatus (*AUEventListenerNotify)(AUEventListenerRef sender, void* object,
                                         const AudioUnitEvent*);

class AudioToolboxLoader final : public SharedLibLoader {
public:
    constexpr AudioToolboxLoader()
        : SharedLibLoader("/System/Library/Frameworks/AudioToolbox.framework/AudioToolbox") {}

private:
    void loadSymbols() override;
};

}  // namespace ravok::macos
