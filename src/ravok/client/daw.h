#pragma once

#include <cstdint>
#include <string_view>

namespace ravok {

/// The host application, for the few places where hosts need different treatment.
enum class DAW : int32_t {
    unknown = 0,
    reaper = 1,
    proTools = 2,
    cubase = 3,
    nuendo = 4,
    cakewalk = 5,
    fruity = 7,
    samplitude = 8,
    live = 9,
    melodyne = 12,
    vstManLib = 13,
    auLab = 14,
    forte = 15,
    chainer = 16,
    audition = 17,
    orion = 18,
    sawStudio = 20,
    logic = 21,
    garageBand = 22,
    digital = 23,
    standalone = 24,
    audioMulch = 25,
    presonus = 26,
    vstHost = 27,
    vst3PluginTestHost = 28,
    ardour = 29,
    clapValidator = 30,
    clapInfo = 31,
    bitwig = 33,
};

enum class PluginFormat : int32_t { clap = 5 };

/// Recognises a host by a word in its name, which must be in small letters.
DAW identifyDAW(std::string_view name);

}  // namespace ravok
