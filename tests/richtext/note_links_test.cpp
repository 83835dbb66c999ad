// Addresses in a note's text: which words are links, and what a click on one opens.
#include "richtext/note_links.h"

#include <gtest/gtest.h>

namespace {

// Turns each found link into its substring, so the cases compare text instead of offsets.
QStringList Links(const QString& text) {
    QStringList found;
    for (const SOrgNoteLink& link : OrgFindNoteLinks(text))
        found << text.mid(link.start, link.length);
    return found;
}

// A trailing period or closing parenthesis is left out of the link. Bare example.org and a@b are
// not links, while www addresses, schemes and full mail addresses are.
TEST(NoteLinks, FindsAddressesWithoutTheirTrailingPunctuation) {
    const struct {
        const char* text;
        QStringList links;
    } cases[] = {
        {"See https://example.org/a?b=1.", {"https://example.org/a?b=1"}},
        {"(www.example.org), then", {"www.example.org"}},
        {"mail ann.smith@example.co.uk or call callto:12345", {"ann.smith@example.co.uk", "callto:12345"}},
        {"ftp://files.example.org/x and file:///tmp/a.txt",
         {"ftp://files.example.org/x", "file:///tmp/a.txt"}},
        {"no links here, not even example.org or a@b", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Links(QString::fromUtf8(c.text)), c.links) << c.text;
}

TEST(NoteLinks, TheLinkAtAPosition) {
    const QString text = QStringLiteral("go to www.example.org now");
    EXPECT_EQ(OrgNoteLinkAt(text, 6).start, 6);
    EXPECT_EQ(OrgNoteLinkAt(text, 20).length, 15);
    EXPECT_EQ(OrgNoteLinkAt(text, 2).length, 0);
    EXPECT_EQ(OrgNoteLinkAt(text, 21).length, 0);
}

TEST(NoteLinks, AClickOpensMailForAddressesAndTheWebForTheRest) {
    EXPECT_EQ(OrgNoteLinkTarget(" ann@example.org\r\n"), "mailto:ann@example.org");
    EXPECT_EQ(OrgNoteLinkTarget("mailto:ann@example.org"), "mailto:ann@example.org");
    EXPECT_EQ(OrgNoteLinkTarget("www.example.org"), "http://www.example.org");
    EXPECT_EQ(OrgNoteLinkTarget("\thttps://example.org "), "https://example.org");
    EXPECT_TRUE(OrgNoteLinkTarget(" \t").isEmpty());
}

} // namespace
