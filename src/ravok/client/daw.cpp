#include "ravok/client/daw.h"

namespace ravok {

namespace {

struct KnownHost {
    std::string_view word;
    DAW daw;
};

/// The first match wins, so the order matters.
constexpr KnownHost kKnownHosts[] = {
    {"reaper", DAW::reaper},
    {"cubase", DAW::cubase},
    {"nuendo", DAW::nuendo},
    {"cakewalk", DAW::cakewalk},
    {"samplitude", DAW::samplitude},
    {"fruity", DAW::fruity},
    {"live", DAW::live},
    {"melodyne", DAW::melodyne},
    {"vstmanlib", DAW::vstManLib},
    {"aulab", DAW::auLab},
    {"garageband", DAW::garageBand},
    {"forte", DAW::forte},
    {"chainer", DAW::chainer},
    {"audition", DAW::audition},
    {"orion", DAW::orion},
    {"sawstudio", DAW::sawStudio},
    {"logic", DAW::logic},
    {"digital", DAW::digital},
    {"audiomulch", DAW::audioMulch},
    {"presonus", DAW::presonus},
    {"vst3plugintesthost", DAW::vst3PluginTestHost},
    {"vsthost", DAW::vstHost},
    {"protools", DAW::proTools},
    {"ardour", DAW::ardour},
    {"standalone", DAW::standalone},
    {"clap-validator", DAW::clapValidator},
    {"clap-info", DAW::clapInfo},
    {"bitwig", DAW::bitwig},
};

}  // namespace

DAW identifyDAW(std::string_view name) {
    for (const KnownHost& host : kKnownHosts) {
        if (name.find(host.word) != std::string_view::npos) return host.daw;
    }
    return DAW::unknown;
}

}  // namespace ravok
