#include "ravok/macos/carbon/audio_unit.h"

namespace ravok::macos {

void AudioUnitLoader::loadSymbols() {
    RAVOK_BIND(AudioUnitGetProperty);
    RAVOK_BIND(AudioUnitRender);
}

void AudioToolboxLoader::loadSymbols() {
    RAVOK_BIND(AUEventListenerNotify);
}

}  // namespace ravok::macos
