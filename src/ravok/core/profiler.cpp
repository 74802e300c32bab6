#include "ravok/core/profiler.h"

#include <array>
#include <bit>
#include <chrono>
#include <cstdio>

namespace ravok {
namespace {

std::string jsonString(std::string_view text) {
    std::string quoted(1, '"');
    for (const char c : text) {
        if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < ' ') {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", c);
            quoted += escape.data();
        } else {
            quoted += c;
        }
    }
    return quoted += '"';
}

void appendListItem(std::string& list, std::string_view item) {
    if (!list.empty() && !item.empty()) list += ",\n";
    list += item;
}

long long monotonicMicroseconds() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

IProfiler& TraceProfiler::category(std::string_view name) {
    const ScopedLock lock(lock_);
    callingThread().category = name;
    return *this;
}

IProfiler& TraceProfiler::instant(std::string_view name) {
    return recordNamed('i', name);
}

IProfiler& TraceProfiler::begin(std::string_view name) {
    return recordNamed('B', name);
}

IProfiler& TraceProfiler::end() {
    return record('E', "");
}

std::span<const uint8_t> TraceProfiler::toBytes() {
    const ScopedLock lock(lock_);
    if (document_.empty()) {
        std::string events;
        for (const ThreadContext& context : threads_) appendListItem(events, context.events);
        document_.append("[").append(events).append("]");
    }
    return {reinterpret_cast<const uint8_t*>(document_.data()), document_.size()};
}

TraceProfiler::ThreadContext& TraceProfiler::callingThread() {
    const pthread_t self = pthread_self();
    for (ThreadContext& context : threads_) {
        if (pthread_equal(context.thread, self)) return context;
    }
    return threads_.pushBack({self, "none", ""});
}

IProfiler& TraceProfiler::recordNamed(char phase, std::string_view name) {
    const ScopedLock lock(lock_);
    std::string fields = "\"name\": ";
    fields.append(jsonString(name)).append(", \"cat\": ");
    fields.append(jsonString(callingThread().category)).append(", ");
    return record(phase, fields);
}

IProfiler& TraceProfiler::record(char phase, std::string_view leadingFields) {
    std::array<char, 96> stamp{};
    std::snprintf(stamp.data(), stamp.size(), R"("ph": "%c", "pid": 0, "tid": %zu, "ts": %lld })",
                  phase, std::bit_cast<size_t>(pthread_self()), monotonicMicroseconds());
    const ScopedLock lock(lock_);
    std::string& events = callingThread().events;
    appendListItem(events, "{ ");
    events.append(leadingFields).append(stamp.data());
    return *this;
}

}  // namespace ravok
