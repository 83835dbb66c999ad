#include "store/item_compare.h"

#include "base/merge_sort.h"
#include "store/item.h"

#include <algorithm>
#include <utility>

namespace {
const QString kTaskEndVar = QStringLiteral("org_taskend");

bool IsCSpace(char16_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char16_t c) {
    return c >= '0' && c <= '9';
}

template <typename T>
int Order(T a, T b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The first units of a text packed so that comparing the words compares the units in order; a
// shorter text is padded with zero units, which the full comparison settles. Texts whose first
// 24 units are all below 256 (most titles in Western languages) keep 24 of them a byte each, so
// that texts sharing their first words still compare without being read; others keep 12 units.
void PackPrefix(const QString& text, quint64 (&prefix)[3], bool& narrow) {
    prefix[0] = prefix[1] = prefix[2] = 0;
    const QChar* units = text.constData();
    const qsizetype wide = std::min<qsizetype>(text.size(), 24);
    narrow = true;
    for (qsizetype i = 0; i < wide && narrow; ++i)
        narrow = units[i].unicode() < 256;
    if (narrow) {
        for (qsizetype i = 0; i < wide; ++i)
            prefix[i / 8] |= quint64(units[i].unicode()) << (8 * (7 - i % 8));
        return;
    }
    const qsizetype n = std::min<qsizetype>(text.size(), 12);
    for (qsizetype i = 0; i < n; ++i)
        prefix[i / 4] |= quint64(units[i].unicode()) << (16 * (3 - i % 4));
}

// Two texts by their UTF-16 units, as QString::compare orders them, from unit `from` on (the
// units before it are known to be equal). Inline, because sorting a long list compares texts
// that share their first words a million times.
int CompareUnits(const QString& a, const QString& b, qsizetype from) {
    const QChar* pa = a.constData();
    const QChar* pb = b.constData();
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = from; i < n; ++i) {
        if (pa[i] != pb[i])
            return pa[i].unicode() < pb[i].unicode() ? -1 : 1;
    }
    return Order(a.size(), b.size());
}

int CompareTexts(const QString& foldedA, const QString& a, const QString& foldedB, const QString& b,
                 qsizetype equalUnits = 0) {
    // Letter case is ignored first so that "apple" and "Zebra" sort as people expect; the exact
    // texts then decide, so that different texts never count as equal.
    const int folded = CompareUnits(foldedA, foldedB, equalUnits);
    if (folded != 0)
        return folded;
    return CompareUnits(a, b, 0);
}

// Two present values of different types: b is converted to a's type first.
int CompareConverted(const COrgVar& a, COrgVar b) {
    if (!b.ChangeType(a.GetType()))
        return 0;
    switch (a.GetType()) {
    case OrgVarDouble:
        return Order(a.GetDouble(), b.GetDouble());
    case OrgVarBool:
        return Order(a.GetInt32(), b.GetInt32());
    case OrgVarInt64:
        return Order(a.GetInt64(), b.GetInt64());
    case OrgVarString:
        // The numeric rule is for two stored texts only: a number converted to text compares as
        // text, as every other converted value does.
        return CompareTexts(a.GetString().toCaseFolded(), a.GetString(), b.GetString().toCaseFolded(),
                            b.GetString());
    default:
        return 0;
    }
}
} // namespace

bool OrgIsNumericSortText(const QString& text, double* value) {
    if (text.isEmpty() || text[0].isLetter())
        return false;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && IsCSpace(text[i].unicode()))
        ++i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    bool digits = false;
    while (i < n && IsDigit(text[i].unicode())) {
        ++i;
        digits = true;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && IsDigit(text[i].unicode())) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (value)
        *value = OrgTextToDouble(text);
    return true;
}

COrgSortKey::COrgSortKey(const COrgItem& item, const QString& variable) {
    SCore& core = m_core;
    core.valid = true;
    const COrgVar value = item.GetVariable(variable);
    core.missing = value.IsEmpty();
    core.type = core.missing ? quint8(OrgVarNone) : value.GetType();
    if (variable.compare(kTaskEndVar, Qt::CaseInsensitive) == 0) {
        core.deadlineRule = item.GetType() == OrgItemToDo;
        core.deadlineSet = item.HasFlag(kOrgFlagDeadline);
    }
    switch (core.type) {
    case OrgVarDouble:
        core.number = value.GetDouble();
        break;
    case OrgVarBool:
        core.integer = value.GetInt32();
        break;
    case OrgVarInt64:
        core.integer = value.GetInt64();
        break;
    case OrgVarString:
        m_text = value.GetString();
        m_folded = m_text.toCaseFolded();
        PackPrefix(m_folded, core.prefix, core.narrowPrefix);
        core.numericText = OrgIsNumericSortText(m_text, &core.number);
        break;
    default:
        // Byte blocks and lists have no order and convert to nothing: the type is all we need.
        break;
    }
}

bool COrgSortKey::StillFits(const COrgItem& item, const QString& variable) const {
    if (!m_core.valid || m_core.type != OrgVarString || m_core.deadlineRule)
        return false;
    const QString& title = item.GetTitle();
    return title.constData() == m_text.constData() && title.size() == m_text.size() && variable.size() == 9 &&
           variable.compare(QLatin1String("org_title"), Qt::CaseInsensitive) == 0;
}

bool COrgSortKey::SameValue(const COrgSortKey& other) const {
    const SCore& a = m_core;
    const SCore& b = other.m_core;
    if (a.valid != b.valid || a.missing != b.missing || a.type != b.type ||
        a.deadlineRule != b.deadlineRule || a.deadlineSet != b.deadlineSet)
        return false;
    switch (a.type) {
    case OrgVarDouble:
        return a.number == b.number || (a.number != a.number && b.number != b.number); // NaN keeps its place
    case OrgVarBool:
    case OrgVarInt64:
        return a.integer == b.integer;
    case OrgVarString:
        return m_text == other.m_text;
    default:
        return true;
    }
}

COrgVar COrgSortKey::ToVar() const {
    COrgVar var;
    switch (m_core.type) {
    case OrgVarDouble:
        var.SetDouble(m_core.number);
        break;
    case OrgVarBool:
        var.SetInt32(static_cast<qint32>(m_core.integer));
        break;
    case OrgVarInt64:
        var.SetInt64(m_core.integer);
        break;
    case OrgVarString:
        var.SetString(m_text);
        break;
    default:
        // Only the type matters: nothing converts to or from these.
        var.SetType(m_core.type, true);
        break;
    }
    return var;
}

// Ascending order of two keys from their cores; the full keys are read only when a text's first
// units tie or the types differ.
int OrgCompareSortCores(const COrgSortKey::SCore& a, const COrgSortKey::SCore& b, const COrgSortKey& fullA,
                        const COrgSortKey& fullB) {
    if (!a.valid || !b.valid)
        return 0;
    if ((a.deadlineRule || b.deadlineRule) && a.deadlineSet != b.deadlineSet) {
        // Set deadlines first: a to-do without one has no meaningful end to compare.
        return a.deadlineSet ? -1 : 1;
    }
    if (a.missing || b.missing)
        return a.missing == b.missing ? 0 : (a.missing ? -1 : 1);
    if (a.numericText && b.numericText)
        return Order(a.number, b.number);
    if (a.type != b.type)
        return CompareConverted(fullA.ToVar(), fullB.ToVar());
    switch (a.type) {
    case OrgVarDouble:
        return Order(a.number, b.number);
    case OrgVarBool:
    case OrgVarInt64:
        return Order(a.integer, b.integer);
    case OrgVarString:
        // Prefixes packed alike compare directly; a narrow one against a wide one does not.
        if (a.narrowPrefix != b.narrowPrefix)
            return CompareTexts(fullA.m_folded, fullA.m_text, fullB.m_folded, fullB.m_text);
        for (int i = 0; i < 3; ++i) {
            if (a.prefix[i] != b.prefix[i])
                return a.prefix[i] < b.prefix[i] ? -1 : 1;
        }
        // Equal packed units are equal text wherever both texts reach.
        return CompareTexts(
            fullA.m_folded, fullA.m_text, fullB.m_folded, fullB.m_text,
            std::min({fullA.m_folded.size(), fullB.m_folded.size(), qsizetype(a.narrowPrefix ? 24 : 12)}));
    default:
        return 0;
    }
}

int OrgCompareSortKeys(const COrgSortKey& a, const COrgSortKey& b, bool ascending) {
    const int result = OrgCompareSortCores(a.m_core, b.m_core, a, b);
    return ascending ? result : -result;
}

int OrgCompareItems(const COrgItem& a, const COrgItem& b, const QString& variable, bool ascending) {
    return OrgCompareSortKeys(COrgSortKey(a, variable), COrgSortKey(b, variable), ascending);
}

std::vector<int> OrgSortOrder(const std::vector<COrgSortKey>& keys, bool ascending,
                              const std::vector<int>* input) {
    // The small cores are sorted, not the keys or indexes into them: the sort's passes then move
    // little memory and read it in order, which is most of its cost on large lists.
    std::vector<COrgSortKey::SCore> cores(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        const int slot = input ? (*input)[i] : static_cast<int>(i);
        cores[i] = keys[static_cast<size_t>(slot)].m_core;
        cores[i].slot = slot;
    }
    OrgMergeSort(cores, [&](const COrgSortKey::SCore& a, const COrgSortKey::SCore& b) {
        const int result = OrgCompareSortCores(a, b, keys[a.slot], keys[b.slot]);
        return ascending ? result : -result;
    });
    std::vector<int> order(cores.size());
    for (size_t i = 0; i < cores.size(); ++i)
        order[i] = cores[i].slot;
    return order;
}

namespace {
template <typename Pointer>
void SortPointers(std::vector<Pointer>& items, const QString& variable, bool ascending) {
    std::vector<COrgSortKey> keys;
    keys.reserve(items.size());
    for (const COrgItem* item : items)
        keys.push_back(item ? COrgSortKey(*item, variable) : COrgSortKey());
    const std::vector<int> order = OrgSortOrder(std::move(keys), ascending);
    std::vector<Pointer> sorted;
    sorted.reserve(items.size());
    for (int index : order)
        sorted.push_back(items[index]);
    items.swap(sorted);
}
} // namespace

void OrgSortItems(std::vector<const COrgItem*>& items, const QString& variable, bool ascending) {
    SortPointers(items, variable, ascending);
}

void OrgSortItems(std::vector<COrgItem*>& items, const QString& variable, bool ascending) {
    SortPointers(items, variable, ascending);
}
