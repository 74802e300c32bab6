#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <type_traits>
#include <utility>

namespace flate {

/// An owned array of plain values on the C heap. Its sizes come from files, so running out of
/// memory is an answer here and not the end of the process.
template <class T>
class Buffer {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    constexpr Buffer() = default;
    Buffer(Buffer&& other) noexcept { swap(other); }
    Buffer& operator=(Buffer&& other) noexcept {
        Buffer(std::move(other)).swap(*this);
        return *this;
    }
    ~Buffer() { std::free(data_); }

    /// Elements of no particular value. The buffer is null when the heap refuses.
    static Buffer allocate(size_t count) {
        Buffer buffer;
        return buffer.resize(count) ? std::move(buffer) : Buffer();
    }

    /// Elements of zero bytes. The buffer is null when the heap refuses.
    static Buffer allocateZeroed(size_t count) {
        Buffer buffer;
        buffer.data_ = static_cast<T*>(std::calloc(std::max<size_t>(count, 1), sizeof(T)));
        if (buffer) buffer.size_ = buffer.capacity_ = count;
        return buffer;
    }

    explicit operator bool() const { return data_ != nullptr; }
    size_t size() const { return size_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return size_ == 0; }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::span<T> span() { return {data_, size_}; }
    std::span<const T> span() const { return {data_, size_}; }

    T& operator[](size_t index) {
        assert(index < size_);
        return data_[index];
    }
    const T& operator[](size_t index) const {
        assert(index < size_);
        return data_[index];
    }

    /// Keeps the elements that both sizes have. Changes nothing when it fails.
    [[nodiscard]] bool resize(size_t count) {
        if (!reserve(count)) return false;
        size_ = count;
        return true;
    }

    /// Like `resize` to `count` more elements, but doubles the storage until they fit.
    [[nodiscard]] bool extend(size_t count) {
        if (count > kMaxCount - size_) return false;
        size_t capacity = capacity_;
        while (capacity < size_ + count) capacity = std::max(2 * capacity, kFirstCapacity);
        return reserve(capacity) && resize(size_ + count);
    }

    [[nodiscard]] bool append(std::span<const T> elements) {
        if (!extend(elements.size())) return false;
        std::copy(elements.begin(), elements.end(), data_ + size_ - elements.size());
        return true;
    }

    /// Hands the block to the caller, who must `std::free` it.
    [[nodiscard]] T* release() {
        size_ = capacity_ = 0;
        return std::exchange(data_, nullptr);
    }

private:
    static constexpr size_t kFirstCapacity = 128;
    static constexpr size_t kMaxCount = PTRDIFF_MAX / sizeof(T);

    bool reserve(size_t count) {
        if (data_ && count <= capacity_) return true;
        if (count > kMaxCount) return false;
        void* block = std::realloc(data_, std::max<size_t>(count, 1) * sizeof(T));
        if (!block) return false;
        data_ = static_cast<T*>(block);
        capacity_ = count;
        return true;
    }

    void swap(Buffer& other) {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }

    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

}  // namespace flate
