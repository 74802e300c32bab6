#include "ravok/macos/carbon/core_services.h"

namespace ravok::macos {

void CoreServicesLoader::loadSymbols() {
    RAVOK_BIND(SetComponentInstanceStorage);
    RAVOK_BIND(GetComponentInstanceStorage);
    RAVOK_BIND(GetComponentInfo);
}

}  // namespace ravok::macos
