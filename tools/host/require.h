#pragma once

#include <stdexcept>
#include <string>

namespace host {

inline void require(bool succeeded, const char* step) {
    if (!succeeded) throw std::runtime_error(std::string("the plug-in failed at ") + step);
}

/// The record behind a pointer that the plug-in had to give.
template <class Record>
const Record& required(const void* record, const char* step) {
    require(record != nullptr, step);
    return *static_cast<const Record*>(record);
}

}  // namespace host
