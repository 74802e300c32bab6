#include "ravok/core/profiler.h"

#include <gtest/gtest.h>

#include "ravok/core/thread.h"

namespace ravok {
namespace {

/// The document with each run of digits, such as a time stamp, turned into one '#'.
std::string shapeOf(IProfiler& profiler) {
    std::string shape;
    for (const uint8_t c : profiler.toBytes()) {
        if (!std::isdigit(c)) {
            shape += static_cast<char>(c);
        } else if (shape.back() != '#') {
            shape += '#';
        }
    }
    return shape;
}

TEST(TraceProfiler, JoinsEachThreadsEventsIntoOneFinalDocument) {
    TraceProfiler profiler;
    profiler.category("gui").begin("draw");
    Thread([&] { profiler.instant("a\"b"); });
    profiler.end();

    const std::string expected =
        R"([{ "name": "draw", "cat": "gui", "ph": "B", "pid": #, "tid": #, "ts": # },
{ "ph": "E", "pid": #, "tid": #, "ts": # },
{ "name": "a\u#b", "cat": "none", "ph": "i", "pid": #, "tid": #, "ts": # }])";
    EXPECT_EQ(shapeOf(profiler), expected);
    profiler.instant("late");
    EXPECT_EQ(shapeOf(profiler), expected);
}

TEST(NullProfiler, RecordsNothing) {
    EXPECT_TRUE(NullProfiler().category("gui").begin("a").instant("b").end().toBytes().empty());
}

}  // namespace
}  // namespace ravok
