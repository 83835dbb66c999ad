#pragma once
// A stable merge sort for lists the user waits on: n log n comparisons where the Shell sort needs
// about n^1.5, and, like it, in bounds whatever the comparison answers. A comparison of user data
// need not be a strict weak order (a number against a text that reads as none compares equal to
// it), which std::sort answers with reads past the end; every loop here is bounded by indexes.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

// Sorts [first, last) so that, for a comparison that is an order, compare(a, b) > 0 never holds
// for an element a before b; elements that compare equal keep their order. compare returns a
// negative number, zero or a positive number, like strcmp.
template <typename RandomIt, typename Compare>
void OrgMergeSort(RandomIt first, RandomIt last, Compare compare) {
    using Value = typename std::iterator_traits<RandomIt>::value_type;
    const std::ptrdiff_t count = last - first;
    if (count < 2)
        return;
    // Short runs by insertion, which is quickest at that size and for input already in order.
    constexpr std::ptrdiff_t kRun = 24;
    for (std::ptrdiff_t start = 0; start < count; start += kRun) {
        const std::ptrdiff_t end = std::min(start + kRun, count);
        for (std::ptrdiff_t i = start + 1; i < end; ++i) {
            if (compare(first[i - 1], first[i]) <= 0)
                continue;
            Value value = std::move(first[i]);
            std::ptrdiff_t j = i;
            do {
                first[j] = std::move(first[j - 1]);
                --j;
            } while (j > start && compare(first[j - 1], value) > 0);
            first[j] = std::move(value);
        }
    }
    if (count <= kRun)
        return;
    // Then runs merged pairwise, back and forth between the list and a buffer.
    std::vector<Value> buffer(static_cast<size_t>(count));
    auto merge = [&compare](auto from, auto to, std::ptrdiff_t begin, std::ptrdiff_t middle,
                            std::ptrdiff_t end) {
        std::ptrdiff_t left = begin;
        std::ptrdiff_t right = middle;
        std::ptrdiff_t out = begin;
        // Two runs already in order need no comparison per element.
        if (left < middle && right < end && compare(from[middle - 1], from[middle]) <= 0) {
            for (; left < end; ++left)
                to[out++] = std::move(from[left]);
            return;
        }
        while (left < middle && right < end) {
            // Right before left only when strictly greater: that keeps equal elements in order.
            if (compare(from[left], from[right]) > 0)
                to[out++] = std::move(from[right++]);
            else
                to[out++] = std::move(from[left++]);
        }
        while (left < middle)
            to[out++] = std::move(from[left++]);
        while (right < end)
            to[out++] = std::move(from[right++]);
    };
    bool inBuffer = false;
    for (std::ptrdiff_t width = kRun; width < count; width *= 2) {
        for (std::ptrdiff_t begin = 0; begin < count; begin += 2 * width) {
            const std::ptrdiff_t middle = std::min(begin + width, count);
            const std::ptrdiff_t end = std::min(begin + 2 * width, count);
            if (inBuffer)
                merge(buffer.begin(), first, begin, middle, end);
            else
                merge(first, buffer.begin(), begin, middle, end);
        }
        inBuffer = !inBuffer;
    }
    if (inBuffer) {
        for (std::ptrdiff_t i = 0; i < count; ++i)
            first[i] = std::move(buffer[static_cast<size_t>(i)]);
    }
}

template <typename Container, typename Compare>
void OrgMergeSort(Container& container, Compare compare) {
    OrgMergeSort(std::begin(container), std::end(container), compare);
}
