#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <span>
#include <utility>

#include "ravok/core/vec.h"

namespace ravok {
namespace detail {

/// Slices shorter than this are sorted by insertion alone.
inline constexpr size_t kMergeThreshold = 64;

struct SortRun {
    size_t start;
    size_t length;
};

/// Between 32 and 64, chosen so that the number of runs is a power of two or just below one.
inline size_t tim_sort_min_run(size_t total) {
    if (total < kMergeThreshold) return total;
    const int shift = static_cast<int>(std::bit_width(total)) - 6;
    const size_t run = total >> shift;
    return run << shift == total ? run : run + 1;
}

/// The length of the run at the front. A descending run is reversed; it must descend strictly, or
/// equal elements would change places.
template <class T, class Less>
size_t tim_sort_count_run(std::span<T> elements, Less less) {
    if (elements.size() < 2) return elements.size();
    const bool descending = less(elements[1], elements[0]);
    size_t end = 2;
    while (end < elements.size() && less(elements[end], elements[end - 1]) == descending) ++end;
    if (descending) std::reverse(elements.begin(), elements.begin() + end);
    return end;
}

/// Inserts the elements from `start` on into the sorted ones before them.
template <class T, class Less>
void tim_sort_binary_inversion_sort_start(std::span<T> elements, size_t start, Less less) {
    for (auto next = elements.begin() + start; next != elements.end(); ++next) {
        if (!less(*next, *(next - 1))) continue;
        std::rotate(std::upper_bound(elements.begin(), next, *next, less), next, next + 1);
    }
}

/// Merges two neighbouring runs, of which only the shorter is copied out.
template <class T, class Less>
SortRun tim_sort_merge(std::span<T> elements, SortRun lower, SortRun upper, Vec<T>& temporary,
                       Less less) {
    T* const first = elements.data() + lower.start;
    T* const middle = first + lower.length;
    T* const last = middle + upper.length;
    temporary.reserve(std::min(lower.length, upper.length));
    if (lower.length < upper.length) {
        temporary.assign({first, middle});
        const T* a = temporary.begin();
        const T* b = middle;
        for (T* out = first; a != temporary.end(); ++out) {
            *out = b != last && less(*b, *a) ? *b++ : *a++;
        }
    } else {
        temporary.assign({middle, last});
        const T* a = middle;
        const T* b = temporary.end();
        for (T* out = last; b != temporary.begin();) {
            *--out = a != first && less(*(b - 1), *(a - 1)) ? *--a : *--b;
        }
    }
    return {lower.start, lower.length + upper.length};
}

/// Merges until each run on the stack is longer than the two above it together, which keeps the
/// merges balanced and the stack shallow. Returns the new depth.
template <class T, class Less>
size_t tim_sort_collapse(std::span<T> elements, std::span<SortRun> runs, Vec<T>& temporary,
                         Less less) {
    size_t depth = runs.size();
    const auto length = [&](size_t fromTop) { return runs[depth - 1 - fromTop].length; };
    while (depth >= 2) {
        const bool topTwo = length(1) <= length(0);
        const bool nextTwo = (depth >= 3 && length(2) <= length(1) + length(0)) ||
                             (depth >= 4 && length(3) <= length(2) + length(1));
        if (!topTwo && !nextTwo) break;
        const size_t lower = depth - (topTwo ? 2 : 3);
        runs[lower] = tim_sort_merge(elements, runs[lower], runs[lower + 1], temporary, less);
        runs[lower + 1] = runs[--depth];
    }
    return depth;
}

}  // namespace detail

/// A stable sort that costs about one comparison per element on nearly sorted input, and allocates
/// only when `temporary` must grow. `compare(a, b)` is negative when a comes first, zero for a tie
/// and positive otherwise.
template <class T, class Compare>
void timSort(std::span<T> elements, Vec<T>& temporary, Compare compare) {
    using namespace detail;
    const auto less = [&compare](const T& a, const T& b) { return compare(a, b) < 0; };
    const size_t minRun = tim_sort_min_run(elements.size());
    std::array<SortRun, 64> runs;
    size_t depth = 0;

    for (size_t start = 0; start < elements.size();) {
        const std::span<T> rest = elements.subspan(start);
        const size_t natural = tim_sort_count_run(rest, less);
        const size_t length = std::max(natural, std::min(minRun, rest.size()));
        tim_sort_binary_inversion_sort_start(rest.first(length), natural, less);
        runs[depth++] = {start, length};
        depth = tim_sort_collapse(elements, std::span(runs.data(), depth), temporary, less);
        start += length;
    }
    for (; depth >= 2; --depth) {
        runs[depth - 2] =
            tim_sort_merge(elements, runs[depth - 2], runs[depth - 1], temporary, less);
    }
}

}  // namespace ravok
