#include "plugin/dsp/moogfilter_qlen.h"

#include <algorithm>
#include <cmath>

namespace plugin {
namespace {

using ravok::simd::splat;

constexpr float kSmoothingSeconds = 0.0005F;
constexpr float kLowestCutoffHz = 20;
constexpr float kHighestResonance = 5;
constexpr float kResetResonance = 0.70710677F;

/// Newest sample first. They are not symmetric and sum to 0.751; saved projects rely on both.
constexpr std::array kFirCoefficients{
    0.0040123053F,   -2.1951785e-18F, -0.023321524F, -2.1951785e-18F, 0.071602523F,
    -2.1951785e-18F, 0.39761135F,     0.28237751F,   0.071602523F,    -0.033476505F,
    -0.023321524F,   -2.1951785e-18F, 0.0040123053F};

/// g = 1 - exp(-2 tan x), with x = (2 / pi) cutoff / rate, each function by its series.
float onePoleCoefficient(float cutoffHz, double passRate) {
    constexpr float kTwoOverPi = 0.63661975F;
    constexpr double kLargestX = 0.5;  // the series diverge beyond; reached only below 8 kHz
    const auto x = static_cast<float>(std::min(cutoffHz * kTwoOverPi / passRate, kLargestX));

    const float x3 = x * x * x;
    const float x5 = x3 * x * x;
    const float x7 = x5 * x * x;
    const float tangent = x + 0.33333334F * x3 + 0.13333334F * x5 + 0.053968254F * x7;

    const float y = -2 * tangent;
    const float y2 = y * y;
    const float y3 = y2 * y;
    const float y4 = y3 * y;
    return 1 - (1 + y + 0.5F * y2 + 0.16666667F * y3 + 0.041666668F * y4);
}

}  // namespace

void Moogfilter::reset(double sampleRate) {
    sampleRate_ = sampleRate;
    smoothing_ = 1 - std::exp(-1 / (kSmoothingSeconds * static_cast<float>(sampleRate)));
    g_ = Stereo{};
    k_ = splat(kResetResonance);
    stages_ = Stages{};
    delayLine_ = DelayLine{};
    saturate_.fill();
}

void Moogfilter::prepare(const Controls& controls) {
    const float targetHz = std::max(kLowestCutoffHz, controls.cutoffHz);
    smoothedCutoffHz_ += (targetHz - smoothedCutoffHz_) * smoothing_;

    // The coefficient uses the previous block's pass count and knows nothing of the oversampling
    // around the ladder, so the cutoff moves with that. Saved projects rely on this sound.
    g_ = splat(onePoleCoefficient(smoothedCutoffHz_, passes_ * sampleRate_));
    k_ = splat(std::clamp(controls.resonance, 0.0F, kHighestResonance));
    passes_ = controls.passes;
    tappedStage_ = controls.tappedStage;
}

void Moogfilter::process(std::span<Stereo> samples, float gain) {
    Stages stages = stages_;  // a copy, so that it can stay in registers
    for (Stereo& sample : samples) sample = processSampleLPF_optimized(stages, sample) * gain;
    stages_ = stages;
}

inline Stereo Moogfilter::processSampleLPF_optimized(Stages& stages, Stereo input) {
    if (passes_ <= 0) return input;
    Stereo drive = input * (1 + 0.5F * k_);  // makes up for the level that feedback takes away
    for (int i = 0; i < passes_; ++i) {
        stages = pass(stages, drive);
        delayLine_.push(stages[tappedStage_]);
        drive = Stereo{};
    }
    return firOutput();
}

// The time goes into waiting for look-ups, not into arithmetic. With a vector of its own, a stage
// waits only for its neighbour, so the feedback's two look-ups in a row overlap the next passes.
// Filling the idle lanes with a second stage would put them in every pass's way.
inline Moogfilter::Stages Moogfilter::pass(const Stages& stages, Stereo drive) const {
    const Stereo feedback = saturate_((stages.s3 + stages.previousS3) * 0.5F);
    const Stereo t3 = saturate_(stages.s3);
    const Stereo t2 = saturate_(stages.s2);
    const Stereo t1 = saturate_(stages.s1);
    const Stereo t0 = saturate_(stages.s0);
    const Stereo input = saturate_(drive - k_ * feedback);
    return {.s0 = stages.s0 + g_ * (input - t0),
            .s1 = stages.s1 + g_ * (t0 - t1),
            .s2 = stages.s2 + g_ * (t1 - t2),
            .s3 = stages.s3 + g_ * (t2 - t3),
            .previousS3 = stages.s3};
}

inline Stereo Moogfilter::firOutput() const {
    const std::span<const Stereo, kFirLength> taps = delayLine_.newestFirst();
    Stereo sum = kFirCoefficients[0] * taps[0];
#pragma GCC unroll 12
    for (size_t i = 1; i < kFirLength; ++i) sum += kFirCoefficients[i] * taps[i];
    return sum;
}

inline void Moogfilter::DelayLine::push(Stereo value) {
    newest_ = (newest_ == 0 ? kFirLength : newest_) - 1;
    values_[newest_] = values_[newest_ + kFirLength] = value;
}

inline std::span<const Stereo, Moogfilter::kFirLength> Moogfilter::DelayLine::newestFirst() const {
    return std::span(values_).subspan(newest_).first<kFirLength>();
}

}  // namespace plugin
