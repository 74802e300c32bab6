#pragma once

#include <cstdint>

#include "ravok/macos/shared_lib_loader.h"

namespace ravok::macos {

using Handle = char**;
using Component = struct ComponentRecord*;
using ComponentInstance = struct ComponentInstanceRecord*;
struct ComponentDescription;

inline void (*SetComponentInstanceStorage)(ComponentInstance, Handle storage);
inline Handle (*GetComponentInstanceStorage)(ComponentInstance);
inline int16_t (*GetComponentInfo)(Component, ComponentDescription*, Handle name, Handle info,
                                   Handle icon);

class CoreServicesLoader final : public SharedLibLoader {
public:
    constexpr CoreServicesLoader()
        : SharedLibLoader("/System/Library/Frameworks/CoreServices.framework/CoreServices") {}

private:
    void loadSymbols() override;
};

}  // namespace ravok::macos
