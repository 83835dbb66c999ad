#include "views/calendar_boxes.h"

#include "base/date_math.h"
#include "store/document.h"
#include "store/folder_path.h"
#include "store/item.h"

#include <algorithm>
#include <cmath>
#include <mutex>

COrgCalendarRange::COrgCalendarRange(qint64 firstDayNumber, int dayCount) : m_first(firstDayNumber) {
    dayCount = std::max(dayCount, 0);
    m_days.reserve(static_cast<size_t>(dayCount));
    for (int i = 0; i < dayCount; ++i)
        m_days.emplace_back(OrgDayAt(firstDayNumber + i));
}

COrgDateTime COrgCalendarRange::Midnight(int index) const {
    return OrgDayAt(m_first + index);
}

namespace {

// Whether a task that does not repeat may show in [first, last] at all, from the stored values
// alone: a calendar day is the whole part of the value or the day after it (a time that rounds
// up to midnight), so anything more than a day away is out. Most tasks of a large database are
// turned away here, without working out calendar fields.
bool MayShowWithin(const COrgItem& task, qint64 first, qint64 last) {
    const COrgDateTime& start = task.GetTaskStart();
    const COrgDateTime& end = task.GetTaskEnd();
    if (!start.IsValid() || !std::isfinite(start.GetDouble()))
        return false;
    double low = std::trunc(start.GetDouble());
    double high = low;
    if (end.IsValid() && std::isfinite(end.GetDouble())) {
        low = std::min(low, std::trunc(end.GetDouble()));
        high = std::max(high, std::trunc(end.GetDouble()));
    }
    return high + 1.0 >= static_cast<double>(first) && low - 1.0 <= static_cast<double>(last);
}

} // namespace

std::vector<const COrgItem*> OrgCalendarCandidates(COrgDocument* doc, const QString& folderPath, qint64 first,
                                                   qint64 last,
                                                   const std::function<bool(const COrgItem&)>& shown) {
    std::vector<const COrgItem*> tasks;
    doc = OrgDocOrCurrent(doc);
    if (!doc)
        return tasks;
    std::lock_guard<std::recursive_mutex> lock(doc->Lock());
    // The folder test of the lists (OrgListCollectItems), asked in the same order of conditions.
    const QString folder = OrgNormalizeFolderPath(folderPath);
    const int count = doc->GetItemCount();
    for (int i = 0; i < count; ++i) {
        const COrgItem& item = doc->GetItemAt(i);
        if (item.GetType() != OrgItemTask)
            continue;
        if (!MayShowWithin(item, first, last) && !OrgIsRepeating(item))
            continue;
        if (!OrgFolderPathsShowIn(item.GetFolders(), folder))
            continue;
        if (shown && !shown(item))
            continue;
        tasks.push_back(&item);
    }
    return tasks;
}

void OrgForEachTaskAppearance(const COrgItem& task, const COrgCalendarRange& range,
                              const std::function<void(const SOrgTaskAppearance&)>& visit) {
    const int count = range.DayCount();
    if (count <= 0)
        return;
    const qint64 first = range.FirstDay();
    const qint64 last = first + count - 1;
    // The rule is read once, not once per day of the range.
    const COrgRepetitionRule rule(task);
    if (!rule.IsRepeating() && !MayShowWithin(task, first, last))
        return;
    COrgDateFields startFields;
    // Without calendar fields a start has no day to show on (the occurrence rule says the same).
    if (!task.GetTaskStart().GetFields(startFields))
        return;
    const qint64 startDay = OrgDaysFromCivil(startFields.year, startFields.month, startFields.day);
    const int startSecond = startFields.hour * 3600 + startFields.minute * 60 + startFields.second;
    SOrgTaskAppearance appearance;
    appearance.secondOfDay = startSecond;

    if (!rule.IsRepeating()) {
        // The times as stored: a task that does not repeat has no other occurrence.
        appearance.start = task.GetTaskStart();
        appearance.end = task.GetTaskEnd();
        qint64 endDay = 0;
        if (OrgDayNumber(task.GetTaskEnd(), endDay) && endDay != startDay) {
            // The occurrence rule reports such a task on its start day only; the grid shows it on
            // every day it spans.
            appearance.multiDay = true;
            for (qint64 day = std::max(startDay, first); day <= std::min(endDay, last); ++day) {
                appearance.dayIndex = static_cast<int>(day - first);
                appearance.start = OrgDayAt(day, startFields.hour, startFields.minute, startFields.second);
                appearance.secondOfDay = day == startDay ? startSecond : 0;
                visit(appearance);
            }
            return;
        }
        // Only the start day can report it; no need to ask the others.
        if (startDay < first || startDay > last)
            return;
        appearance.dayIndex = static_cast<int>(startDay - first);
        if (!OrgOccursOnDay(task, range.Day(appearance.dayIndex), true))
            return;
        visit(appearance);
        return;
    }

    // An occurrence keeps the start's time of day and the stored duration.
    const double duration = OrgLinearDays(task.GetTaskEnd()) - OrgLinearDays(task.GetTaskStart());
    // Nothing occurs before the first occurrence, so the days before the start are skipped.
    for (qint64 day = std::max(startDay, first); day <= last; ++day) {
        const int index = static_cast<int>(day - first);
        if (!rule.OccursOn(range.Day(index)))
            continue;
        appearance.dayIndex = index;
        appearance.start = OrgDayAt(day, startFields.hour, startFields.minute, startFields.second);
        appearance.end = OrgAddDays(appearance.start, duration);
        appearance.occurrenceShiftDays = day - startDay;
        visit(appearance);
    }
}

SOrgCalendarBox OrgMakeCalendarBox(const COrgItem& task, const SOrgTaskAppearance& appearance) {
    SOrgCalendarBox box;
    box.guid = task.GetGuid();
    box.itemIndex = task.GetIndex();
    box.multiDay = appearance.multiDay;
    box.subscribed = task.IsSubscribed();
    box.title = task.GetTitle();
    box.priority = task.GetPriority();
    box.completion = task.GetCompletion();
    box.start = appearance.start;
    box.end = appearance.end;
    box.occurrenceShiftDays = appearance.occurrenceShiftDays;
    return box;
}

namespace {

// Counts of inserted values at positions 0..n-1 of a sorted coordinate list.
class CFenwick {
public:
    explicit CFenwick(size_t size) : m_tree(size + 1, 0) {}
    void Add(size_t position) {
        for (size_t i = position + 1; i < m_tree.size(); i += i & (~i + 1))
            ++m_tree[i];
    }
    // How many inserted values sit at positions below `end`.
    int CountBelow(size_t end) const {
        int sum = 0;
        for (size_t i = end; i > 0; i -= i & (~i + 1))
            sum += m_tree[i];
        return sum;
    }

private:
    std::vector<int> m_tree;
};

// Touching boxes overlap: the bottom of one lies within the other, bounds included.
bool Overlap(const SOrgRect& a, const SOrgRect& b) {
    return (b.bottom >= a.top && b.bottom <= a.bottom) || (a.bottom >= b.top && a.bottom <= b.bottom);
}

void LayoutByPairs(std::vector<SOrgCalendarBox>& boxes, size_t first, size_t last, int width) {
    std::vector<SOrgRect> rects;
    for (size_t i = first; i < last; ++i)
        rects.push_back(boxes[i].rect);
    for (size_t i = 0; i < rects.size(); ++i) {
        int overlapping = 0;
        int before = 0;
        for (size_t j = 0; j < rects.size(); ++j) {
            if (j == i || !Overlap(rects[i], rects[j]))
                continue;
            ++overlapping;
            if (j < i)
                ++before;
        }
        OrgCalendarPlaceBox(boxes[first + i].rect, overlapping, before, width);
    }
}

} // namespace

void OrgCalendarPlaceBox(SOrgRect& rect, int overlapping, int before, int width) {
    const int n = overlapping + 1;
    double w = static_cast<double>(width) / n - 3.0;
    if (w >= 0.0) {
        rect.left += static_cast<int>(std::trunc(before * w));
    } else if (n > 1 && width > 4) {
        // More boxes than the column has pixels for: stepping by a negative width would push
        // them left, over the hour labels and the days before. They share the column instead.
        rect.left += static_cast<int>(std::trunc(before * static_cast<double>(width - 4) / (n - 1)));
    }
    if (w < 4.0)
        w = 4.0;
    rect.right = rect.left + static_cast<int>(std::trunc(w));
    // A gap between neighbours, where there is room for it; the box keeps its 4 pixels.
    if (before > 0 && width >= 100)
        rect.left = std::max(rect.left, std::min(rect.left + 4, rect.right - 4));
}

void OrgCalendarLayoutColumn(std::vector<SOrgCalendarBox>& boxes, size_t first, size_t last, int width) {
    last = std::min(last, boxes.size());
    if (first >= last)
        return;
    const size_t count = last - first;
    bool proper = true;
    for (size_t i = first; i < last && proper; ++i)
        proper = boxes[i].rect.top <= boxes[i].rect.bottom;
    // Boxes are never upside down, but the counting below relies on it.
    if (!proper) {
        LayoutByPairs(boxes, first, last, width);
        return;
    }

    // For boxes with top <= bottom the overlap rule is plain interval intersection: j overlaps i
    // unless j starts below i's bottom or ends above i's top, and never both. So the counts come
    // from sorted tops and bottoms instead of comparing every pair: a column can hold thousands
    // of occurrences of repeating tasks.
    std::vector<int> tops(count);
    std::vector<int> bottoms(count);
    for (size_t i = 0; i < count; ++i) {
        tops[i] = boxes[first + i].rect.top;
        bottoms[i] = boxes[first + i].rect.bottom;
    }
    std::vector<int> sortedTops = tops;
    std::vector<int> sortedBottoms = bottoms;
    std::sort(sortedTops.begin(), sortedTops.end());
    std::sort(sortedBottoms.begin(), sortedBottoms.end());
    std::vector<int> coordinates = sortedTops;
    coordinates.insert(coordinates.end(), sortedBottoms.begin(), sortedBottoms.end());
    std::sort(coordinates.begin(), coordinates.end());
    coordinates.erase(std::unique(coordinates.begin(), coordinates.end()), coordinates.end());
    const auto position = [&](int value) {
        return static_cast<size_t>(std::lower_bound(coordinates.begin(), coordinates.end(), value) -
                                   coordinates.begin());
    };

    CFenwick earlierTops(coordinates.size());
    CFenwick earlierBottoms(coordinates.size());
    const int total = static_cast<int>(count);
    for (size_t i = 0; i < count; ++i) {
        const int top = tops[i];
        const int bottom = bottoms[i];
        const int startingBelow =
            total - static_cast<int>(std::upper_bound(sortedTops.begin(), sortedTops.end(), bottom) -
                                     sortedTops.begin());
        const int endingAbove = static_cast<int>(
            std::lower_bound(sortedBottoms.begin(), sortedBottoms.end(), top) - sortedBottoms.begin());
        const int overlapping = total - 1 - startingBelow - endingAbove;

        const int earlier = static_cast<int>(i);
        // Earlier tops at or below this bottom's position: those up to bottom are not "below".
        const int earlierStartingBelow = earlier - earlierTops.CountBelow(position(bottom) + 1);
        const int earlierEndingAbove = earlierBottoms.CountBelow(position(top));
        const int before = earlier - earlierStartingBelow - earlierEndingAbove;

        earlierTops.Add(position(top));
        earlierBottoms.Add(position(bottom));
        OrgCalendarPlaceBox(boxes[first + i].rect, overlapping, before, width);
    }
}
