#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

#include "ravok/core/memory.h"

namespace ravok {

/// A growable array on the C heap. It never gives storage back before it dies, so a list that is
/// refilled for every block or frame stops allocating once it has reached its largest size.
/// It has no lock: its owner says which thread touches it.
template <class T, size_t Alignment = 1>
class Vec {
public:
    using value_type = T;

    constexpr Vec() = default;
    explicit Vec(size_t length) { resize(length); }
    Vec(Vec&& other) noexcept { swap(other); }
    Vec& operator=(Vec&& other) noexcept {
        Vec(std::move(other)).swap(*this);
        return *this;
    }
    ~Vec() {
        clear();
        alignedFree(data_, Alignment);
    }

    size_t size() const { return length_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return length_ == 0; }

    T* data() { return data_; }
    const T* data() const { return data_; }
    T* begin() { return data_; }
    const T* begin() const { return data_; }
    T* end() { return data_ + length_; }
    const T* end() const { return data_ + length_; }
    std::span<T> span() { return {data_, length_}; }
    std::span<const T> span() const { return {data_, length_}; }

    T& operator[](size_t index) {
        assert(index < length_);
        return data_[index];
    }
    const T& operator[](size_t index) const {
        assert(index < length_);
        return data_[index];
    }
    T& back() { return (*this)[length_ - 1]; }
    const T& back() const { return (*this)[length_ - 1]; }

    /// Grows the storage to exactly `count` elements, unless it already holds as many.
    void reserve(size_t count) {
        if (count > capacity_) reallocate(count);
    }

    /// New elements are value-initialised, so numbers are zero.
    void resize(size_t length) {
        reserve(length);
        if (length > length_) {
            std::uninitialized_value_construct(end(), data_ + length);
        } else {
            std::destroy(data_ + length, end());
        }
        length_ = length;
    }

    void clear() {
        std::destroy(begin(), end());
        length_ = 0;
    }

    T& pushBack(T element) {
        makeRoomFor(length_ + 1);
        return *new (data_ + length_++) T(std::move(element));
    }

    /// `elements` must lie outside this array.
    void append(std::span<const T> elements) {
        makeRoomFor(length_ + elements.size());
        std::uninitialized_copy(elements.begin(), elements.end(), end());
        length_ += elements.size();
    }

    void assign(std::span<const T> elements) {
        clear();
        append(elements);
    }

    void popBack() {
        std::destroy_at(&back());
        --length_;
    }

    /// Keeps the order of the other elements.
    void removeAt(size_t index) {
        std::move(&(*this)[index] + 1, end(), data_ + index);
        popBack();
    }

    /// Fills the gap with the last element.
    void removeUnordered(size_t index) {
        std::swap((*this)[index], back());
        popBack();
    }

    void swap(Vec& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(length_, other.length_);
        std::swap(capacity_, other.capacity_);
    }

private:
    static constexpr size_t bytesFor(size_t count) {
        static_assert(alignof(T) <= std::max(Alignment, alignof(std::max_align_t)));
        return count * sizeof(T);  // NOLINT(bugprone-sizeof-expression): T may be a pointer
    }

    /// Small arrays triple; those beyond a page grow by 1.625.
    void makeRoomFor(size_t length) {
        constexpr size_t kPageBytes = 4096;
        if (length <= capacity_) return;
        reallocate(bytesFor(length) <= kPageBytes ? 3 * length : length + length / 2 + length / 8);
    }

    void reallocate(size_t capacity) {
        if (capacity > PTRDIFF_MAX / bytesFor(1)) outOfMemory("ravok/core/vec");
        if constexpr (std::is_trivially_copyable_v<T>) {
            data_ = static_cast<T*>(alignedReallocImpl(data_, bytesFor(capacity), Alignment));
        } else {
            T* moved = static_cast<T*>(alignedReallocImpl(nullptr, bytesFor(capacity), Alignment));
            std::uninitialized_move(begin(), end(), moved);
            std::destroy(begin(), end());
            alignedFree(std::exchange(data_, moved), Alignment);
        }
        capacity_ = capacity;
    }

    T* data_ = nullptr;
    size_t length_ = 0;
    size_t capacity_ = 0;
};

}  // namespace ravok
