#pragma once

#include <array>
#include <span>
#include <vector>

namespace support {

/// The plug-in's parameters, as the musician sets them.
struct FilterKnobs {
    double inputGainDb = 0;
    int oversampling = 2;
    bool mode = false;
    int stage = 0;
    double cutoffHz = 12050;
    int resonance = 2;
    double mixPercent = 100;
    double outputGainDb = 0;
};

/// The filter in plain scalar code, one channel and one step at a time. It defines the sound: the
/// engine is held against it, and timed against it.
class PlainFilter {
public:
    void reset(double sampleRate);

    /// One block of at most 512 frames, in place.
    void process(std::span<float> left, std::span<float> right, const FilterKnobs& knobs);

private:
    struct Ladder {
        float g = 0;
        float k = 0;
        int stage = 0;
        float cutoff = 1000;
        float smoothing = 1;
        std::array<float, 4> s{};
        float previousS3 = 0;
        std::array<float, 6001> table{};
        std::array<float, 13> delay{};
        int passes = 2;

        void reset(float rate);
        void prepare(double rate, const FilterKnobs& knobs);
        float saturate(float v) const;
        float process(float x);
    };

    struct Biquad {
        int factor = 0;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;

        void run(std::span<float> samples, int newFactor, double rate);
    };

    struct Channel {
        Ladder ladder;
        Biquad up;
        Biquad down;
        std::vector<float> dry;
        std::vector<float> oversampled;
    };

    double rate_ = 0;
    float wet_ = 1;
    float dry_ = 0;
    std::array<Channel, 2> channels_;
};

}  // namespace support
