#include "finding/text_match.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// What every finding tool promises: the lower-cased text contains the lower-cased phrase.
bool Reference(const QString& text, const QString& needle) {
    return text.toLower().contains(needle.toLower());
}

TEST(TextMatchTest, ContainsAsTheLowerCasedTextWould) {
    const char16_t* texts[] = {
        u"Grab cake",     u"GRAB CAKE",          u"ab-c",        u"",
        u"\u017Fun",      // long s: "s" matches it case-blind, but it lower-cases to itself
        u"\u0130stanbul", // dotted capital I lower-cases to "i" and a combining dot
        u"\u212A\u00C9Y", // Kelvin sign lower-cases to "k"
        u"STRA\u1E9EE",   u"\u03A3\u039F\u03A3", u"\U00010400x", u"caf\u00C9 Latte",
    };
    const char16_t* needles[] = {u"ab c",         u"grab",       u"s",        u"\u017F",   u"i",
                                 u"i\u0307",      u"stan",       u"k",        u"k\u00E9y", u"stra\u00DF",
                                 u"\u03C3\u03BF", u"\U00010428", u"\u00E9 l", u"cake!",    u""};
    for (const char16_t* t : texts) {
        for (const char16_t* n : needles) {
            const QString text = QString::fromUtf16(t);
            const QString needle = QString::fromUtf16(n).toLower();
            EXPECT_EQ(OrgLowerContains(text, needle), Reference(text, needle))
                << text.toStdString() << " / " << needle.toStdString();
        }
    }
}

TEST(TextMatchTest, AgreesWithTheReferenceOnRandomTexts) {
    // Texts over an alphabet of the characters that make case matching hard.
    const QString alphabet =
        QString::fromUtf16(u"aAbBsSkK \u017F\u0130i\u0307\u212A\u00E9\u00C9\u03A3\u03C3\u03C2");
    QRandomGenerator random(20240305);
    const auto make = [&](int maxLength) {
        QString text;
        for (int i = random.bounded(maxLength + 1); i > 0; --i)
            text += alphabet[random.bounded(static_cast<int>(alphabet.size()))];
        return text;
    };
    // Longer texts are searched eight places at a time, then the rest one by one.
    for (int round = 0; round < 40000; ++round) {
        const QString text = make(round % 2 ? 8 : 40);
        const QString needle = make(3).toLower();
        ASSERT_EQ(OrgLowerContains(text, needle), Reference(text, needle))
            << text.toStdString() << " / " << needle.toStdString();
        ASSERT_EQ(OrgLowerEquals(text, needle), text.toLower() == needle)
            << text.toStdString() << " / " << needle.toStdString();
    }
}

TEST(TextMatchTest, NumberTextsHoldOnlyNumberCharacters) {
    for (const char* needle : {"42", "-1.5", "1e+06", "inf", "nan", "0,5"})
        EXPECT_TRUE(OrgMayOccurInNumberText(QString::fromLatin1(needle))) << needle;
    for (const char* needle : {"budget", "4 2", "x1", "true"})
        EXPECT_FALSE(OrgMayOccurInNumberText(QString::fromLatin1(needle))) << needle;
}

} // namespace
