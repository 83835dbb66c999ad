#pragma once
// The one way GUIDs are matched: letter case ignored, as the database has always matched them
// (its index compared upper-cased texts). A GUID is hexadecimal, so folding ASCII letters in
// place is all the rule needs for nearly every text, without a copy; any text with a character
// beyond ASCII (never a GUID the program wrote) is upper-cased whole, as before.

#include <QHash>
#include <QString>

struct SOrgGuidKey {
    QString guid;

    static bool IsAscii(const QString& text) {
        const QChar* units = text.constData();
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (units[i].unicode() >= 0x80)
                return false;
        }
        return true;
    }
    static char16_t Fold(char16_t unit) {
        return unit >= 'a' && unit <= 'z' ? static_cast<char16_t>(unit - 'a' + 'A') : unit;
    }
    static bool Same(const QString& a, const QString& b) {
        if (!IsAscii(a) || !IsAscii(b))
            return a.toUpper() == b.toUpper();
        if (a.size() != b.size())
            return false;
        const QChar* pa = a.constData();
        const QChar* pb = b.constData();
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (Fold(pa[i].unicode()) != Fold(pb[i].unicode()))
                return false;
        }
        return true;
    }
    bool operator==(const SOrgGuidKey& other) const { return Same(guid, other.guid); }
    // Hashes what Same compares: the upper-cased text, which for ASCII is the folded one.
    friend size_t qHash(const SOrgGuidKey& key, size_t seed) {
        char16_t folded[64];
        if (key.guid.size() > 64 || !IsAscii(key.guid))
            return qHash(key.guid.toUpper(), seed);
        const QChar* units = key.guid.constData();
        for (qsizetype i = 0; i < key.guid.size(); ++i)
            folded[i] = Fold(units[i].unicode());
        return qHash(QStringView(folded, key.guid.size()), seed);
    }
};
