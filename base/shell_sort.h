#pragma once
// The Shell sort the item lists use, with Knuth's gaps 1, 4, 13, 40, ... (next = 3 * gap + 1).
// It is not stable. Unlike std::sort it stays in bounds whatever the comparison answers, which
// matters because a comparison of user data need not be a strict weak order.

#include <iterator>
#include <utility>

// Sorts [first, last) so that compare(a, b) > 0 never holds for an element a before b, as far as
// the gaps reach. compare returns a negative number, zero or a positive number, like strcmp.
template <typename RandomIt, typename Compare>
void OrgShellSort(RandomIt first, RandomIt last, Compare compare) {
    using Diff = typename std::iterator_traits<RandomIt>::difference_type;
    const Diff count = last - first;
    if (count < 2)
        return;
    // The largest gap of the sequence below the row count.
    Diff gap = 1;
    while (gap * 3 + 1 < count)
        gap = gap * 3 + 1;
    for (; gap > 0; gap /= 3) {
        for (Diff i = gap; i < count; ++i) {
            auto value = std::move(first[i]);
            Diff j = i;
            while (j >= gap && compare(first[j - gap], value) > 0) {
                first[j] = std::move(first[j - gap]);
                j -= gap;
            }
            first[j] = std::move(value);
        }
    }
}

template <typename Container, typename Compare>
void OrgShellSort(Container& container, Compare compare) {
    OrgShellSort(std::begin(container), std::end(container), compare);
}
