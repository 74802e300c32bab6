#include "rarez/io.h"

#include <algorithm>

namespace rarez {

size_t MemoryStream::read(std::span<uint8_t> bytes) {
    const size_t count = std::min(bytes.size(), bytes_.size() - cursor_);
    std::copy_n(bytes_.data() + cursor_, count, bytes.data());
    cursor_ += count;
    return count;
}

size_t MemoryStream::write(std::span<const uint8_t> bytes) {
    if (!ownsData_) return 0;
    const size_t end = cursor_ + bytes.size();
    if (end > storage_.size() && !storage_.extend(end - storage_.size())) return 0;
    std::copy(bytes.begin(), bytes.end(), storage_.data() + cursor_);
    bytes_ = storage_.span();
    cursor_ = end;
    return bytes.size();
}

bool MemoryStream::seek(int64_t offset, SeekOrigin origin) {
    const auto size = int64_t(bytes_.size());
    int64_t base = 0;
    if (origin == SeekOrigin::current) base = int64_t(cursor_);
    if (origin == SeekOrigin::end) base = size;
    if (offset < -base || offset > size - base) return false;
    cursor_ = size_t(base + offset);
    return true;
}

int64_t MemoryStream::tell() const {
    return cursor_ < INT32_MAX ? int64_t(cursor_) : -1;
}

}  // namespace rarez
