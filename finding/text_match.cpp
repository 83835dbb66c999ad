#include "finding/text_match.h"

#include "store/folder_path.h"
#include "store/item.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
bool IsAscii(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The only characters beyond ASCII whose lower case holds ASCII letters: the dotted capital I
// ("i" and a combining dot) and the Kelvin sign ("k").
constexpr char16_t kCapitalIWithDot = 0x0130;
constexpr char16_t kKelvinSign = 0x212A;

bool HasAsciiLowering(const QString& text) {
    return text.contains(QChar(kCapitalIWithDot)) || text.contains(QChar(kKelvinSign));
}

char16_t FoldAscii(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

// An ASCII needle, lower-case already, in a text whose ASCII letters are folded to lower case
// as they are compared. A hit here is a hit in the lower-cased text; characters beyond ASCII
// match nothing (see HasAsciiLowering for the two that could).
bool ContainsFoldedAscii(const QString& text, const QString& needle) {
    const qsizetype n = text.size();
    const qsizetype m = needle.size();
    if (m > n)
        return false;
    const char16_t* t = QStringView(text).utf16();
    const char16_t* p = QStringView(needle).utf16();
    const char16_t first = p[0];
    const char16_t firstUpper =
        first >= u'a' && first <= u'z' ? static_cast<char16_t>(first - (u'a' - u'A')) : first;
    const auto matchesAt = [t, p, m](qsizetype i) {
        qsizetype j = 1;
        while (j < m && FoldAscii(t[i + j]) == p[j])
            ++j;
        return j == m;
    };
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight places at a time are tested for the needle's first letter, in either case: most
    // places are not it, and a note is long.
    const __m128i lower = _mm_set1_epi16(static_cast<short>(first));
    const __m128i upper = _mm_set1_epi16(static_cast<short>(firstUpper));
    for (; i + 8 <= n - m + 1; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(units, lower), _mm_cmpeq_epi16(units, upper))));
        while (mask) {
            const int bit = __builtin_ctz(mask);
            if (matchesAt(i + bit / 2))
                return true;
            mask &= ~(3u << bit);
        }
    }
#endif
    for (; i <= n - m; ++i) {
        if ((t[i] == first || t[i] == firstUpper) && matchesAt(i))
            return true;
    }
    return false;
}
} // namespace

bool OrgLowerContains(const QString& text, const QString& loweredNeedle) {
    if (loweredNeedle.isEmpty())
        return true;
    // Lower-casing a whole note for every item on every keystroke would be the costly part of a
    // search; the copy is made only where the shortcuts below cannot decide.
    if (IsAscii(loweredNeedle)) {
        if (ContainsFoldedAscii(text, loweredNeedle))
            return true;
        return HasAsciiLowering(text) && text.toLower().contains(loweredNeedle);
    }
    // A case-blind match finds every place the lower-cased copy would (each character folds like
    // its lower case), so a miss is final, except around the dotted capital I, whose lower case
    // is two characters; a hit is confirmed (the long s, for one, matches "s" case-blind only).
    if (!text.contains(loweredNeedle, Qt::CaseInsensitive))
        return text.contains(QChar(kCapitalIWithDot)) && text.toLower().contains(loweredNeedle);
    return text.toLower().contains(loweredNeedle);
}

bool OrgLowerEquals(const QString& text, const QString& loweredWord) {
    if (IsAscii(text) && IsAscii(loweredWord))
        return text.compare(loweredWord, Qt::CaseInsensitive) == 0;
    return text.toLower() == loweredWord;
}

bool OrgMayOccurInNumberText(const QString& loweredNeedle) {
    // What "%G" and decimal integers can print, lower-cased: digits, signs, the point (and a
    // comma, should a locale ever print one), the exponent's "e", and "inf" and "nan".
    static const QString numberCharacters = QStringLiteral("0123456789+-.,einfa");
    for (QChar c : loweredNeedle) {
        if (!numberCharacters.contains(c))
            return false;
    }
    return true;
}

bool OrgItemIsInFolder(const COrgItem& item, const QString& folderPath, bool includeSubfolders) {
    for (const QString& folder : item.GetFolders()) {
        if (includeSubfolders ? OrgFolderPathIsAtOrBelow(folder, folderPath)
                              : OrgFolderPathsEqual(folder, folderPath))
            return true;
    }
    return false;
}

QStringList OrgSplitWords(const QString& text) {
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
