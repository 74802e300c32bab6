#include <cmath>
#include <vector>

#include "artwork/lettering.h"
#include "artwork/sections.h"

// A block diagram of the audio path, printed on the faceplate.

namespace artwork {
namespace {

constexpr float kWire = 1.4F;
constexpr float kPathY = 607.5F;
constexpr float kDryY = kPathY - 48.0F;
constexpr Color kInk = kOnFaceplate.strong;

/// Lays blocks out from left to right, each wired to the one before.
class Chain {
public:
    Chain(Painter& painter, float left) : painter_(painter), end_(left) {}

    /// Draws a wire of length `gap`, names a block of `width` after it and returns its centre.
    Point next(float gap, float width, std::string_view name) {
        if (gap > 0.0F) painter_.fill(stroke({{end_, kPathY}, {end_ + gap, kPathY}}, kWire), kInk);
        const Point centre{end_ + gap + width / 2, kPathY};
        if (!name.empty())
            print(painter_, name, kLegend, kOnFaceplate.quiet, centre + Point{0.0F, 38.0F});
        end_ += gap + width;
        return centre;
    }

private:
    Painter& painter_;
    float end_;
};

Shape arrowHead(Point tip, float angle) {
    constexpr float kRadius = 3.8F;
    return regularPolygon(tip - direction(angle) * kRadius, kRadius, 3, angle);
}

Shape amplifier(Point centre) {
    return polygon({centre + Point{-9.0F, -10.0F}, centre + Point{9.0F, 0.0F},
                    centre + Point{-9.0F, 10.0F}})
        .outline(kWire);
}

/// A box with an arrow that points up or down.
Shape rateChanger(Point centre, float angle) {
    const Point reach = direction(angle) * 6.5F;
    return rectangle(Rect::around(centre, 21.0F, 21.0F), 2.5F).outline(kWire) |
           stroke({centre - reach * 0.85F, centre + reach * 0.5F}, kWire) |
           arrowHead(centre + reach, angle);
}

Shape mixer(Point centre) {
    const Point across{4.5F, 0.0F};
    const Point down{0.0F, 4.5F};
    return circle(centre, 9.0F).outline(kWire) | stroke({centre - across, centre + across}, kWire) |
           stroke({centre - down, centre + down}, kWire);
}

/// A resonant low-pass on logarithmic axes: |H(w)| = 1 / |1 - w^2 + j w / Q|.
Shape responseCurve(const Rect& plot) {
    constexpr int kPoints = 60;
    constexpr float kQ = 3.0F;
    const Point size = plot.max - plot.min;
    std::vector<Point> points;
    for (int i = 0; i <= kPoints; ++i) {
        const float x = static_cast<float>(i) / kPoints;
        const float w = std::exp2(5.6F * (x - 0.66F));
        const float dB = -20.0F * std::log10(std::hypot(1.0F - w * w, w / kQ));
        points.push_back(plot.min + size * Point{x, 0.32F - dB / 33.0F});
    }
    return stroke(points, 1.8F);
}

void ladder(Painter& painter, Point centre) {
    const Rect block = Rect::around(centre, 57.0F, 45.0F);
    painter.fill(rectangle(block, 4.0F), kInk);
    painter.fill(responseCurve(block.grown(-8.0F)), kAmber);
}

void dryPath(Painter& painter, Point tap, Point mix) {
    const Point middle{(tap.x() + mix.x()) / 2, kDryY};
    const Rect name = print(painter, "DRY", kLegend, kOnFaceplate.quiet, middle).grown(6.0F);
    const Point entry = mix - Point{0.0F, 9.0F};
    painter.fill(
        circle(tap, 2.6F) | stroke({tap, {tap.x(), kDryY}, {name.min.x(), kDryY}}, kWire) |
            stroke({{name.max.x(), kDryY}, {mix.x(), kDryY}, entry - Point{0.0F, 3.0F}}, kWire) |
            arrowHead(entry, degrees(180.0F)),
        kInk);
}

}  // namespace

void paintSignalPath(Painter& painter) {
    constexpr float kJack = 7.0F;
    const float left = kMargin + 16.0F;
    sectionTitle(painter, "SIGNAL PATH", kOnFaceplate, {left, 513.5F}, kLeftColumnEnd - 16.0F);

    Chain chain(painter, left);
    painter.fill(circle(chain.next(0.0F, kJack, {}), kJack / 2).outline(kWire), kInk);
    painter.fill(amplifier(chain.next(9.0F, 18.0F, "GAIN")), kInk);
    const Point tap = chain.next(8.5F, 0.0F, {});
    painter.fill(rateChanger(chain.next(10.0F, 21.0F, "UP"), 0.0F), kInk);
    ladder(painter, chain.next(13.0F, 57.0F, "LADDER"));
    painter.fill(rateChanger(chain.next(13.0F, 21.0F, "DOWN"), degrees(180.0F)), kInk);
    const Point mix = chain.next(24.0F, 18.0F, "MIX");
    painter.fill(mixer(mix), kInk);
    painter.fill(amplifier(chain.next(18.0F, 18.0F, "GAIN")), kInk);
    painter.fill(circle(chain.next(11.0F, kJack, {}), kJack / 2).outline(kWire), kInk);
    dryPath(painter, tap, mix);
}

}  // namespace artwork
