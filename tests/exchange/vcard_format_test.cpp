/*
 * Checks the vCard reader and writer through their public calls. OrgReadVCards turns bytes into
 * cards of named properties plus a list of problems. COrgVCardWriter builds bytes, which are read
 * back to show the round trip keeps every value. The reader cases cover unfolding, parameters,
 * groups, escapes, old-style encodings and character sets, and how faults are reported without
 * losing the rest of a card. The writer case checks line folding and that empty values are left
 * out.
 */
#include "exchange/vcard_format.h"

#include <gtest/gtest.h>

namespace {
// Decodes as UTF-8 so that expected texts with letters beyond ASCII compare as they are written in
// this source.
QString S(const char* text) {
    return QString::fromUtf8(text);
}

// Takes a NUL-terminated literal, so inputs that need raw byte values are built as QByteArray
// directly and passed to OrgReadVCards instead.
SOrgVCardReadResult Read(const char* text) {
    return OrgReadVCards(QByteArray(text));
}
} // namespace

TEST(VCardRead, FoldingParametersGroupsAndEscapes) {
    // Mixes CR LF, bare LF and a lone CR (after the TEL line) in one card, so the reader must
    // accept all three as line ends.
    const SOrgVCardReadResult result = Read("BEGIN:VCARD\r\n"
                                            "VERSION:3.0\r\n"
                                            "FN:Ada\r\n"
                                            "  Quill\r\n"
                                            "item1.EMAIL;type=INTERNET;TYPE=work,pref:ada@example.com\n"
                                            "TEL;TYPE=\"voice,home\";X-LABEL=\"a;b:c\":+1 555\r"
                                            "NOTE:one\\, two\\; three\\nfour\\\\five\\x\r\n"
                                            "N:Quill;Ada;Mary,Ann;;\r\n"
                                            "CATEGORIES:a\\,b,c\r\n"
                                            "END:VCARD\r\n");
    ASSERT_EQ(result.cards.size(), 1u);
    // On failure, prints every problem joined by a bar, so an unexpected message shows in the log.
    EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join(u'|').toStdString();
    const SOrgVCard& card = result.cards[0];
    EXPECT_EQ(card.version, "3.0");
    // A folded line loses its line end and the one blank after it.
    EXPECT_EQ(card.Find("FN")->Text(), "Ada Quill");
    const SOrgVCardProperty* email = card.Find("EMAIL");
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->group, "item1");
    // Type words are matched without regard to case, and both repeated TYPE parameters count:
    // type=INTERNET plus TYPE=work,pref gives three types.
    EXPECT_TRUE(email->HasType("WORK"));
    EXPECT_TRUE(email->HasType("pref"));
    EXPECT_TRUE(email->HasType("internet"));
    EXPECT_FALSE(email->HasType("HOME"));
    const SOrgVCardProperty* tel = card.Find("TEL");
    // The quoted TYPE value is still split at its comma, giving HOME and VOICE, while the quotes
    // keep the semicolon and colon of X-LABEL from ending the parameter or the property name part.
    EXPECT_TRUE(tel->HasType("HOME"));
    EXPECT_TRUE(tel->HasType("VOICE"));
    EXPECT_EQ(tel->Param("X-LABEL"), QStringList{"a;b:c"});
    EXPECT_EQ(tel->Text(), "+1 555");
    // Escaped comma, semicolon and backslash lose their backslash, \n becomes CR LF, and an
    // unknown escape such as \x keeps its backslash.
    EXPECT_EQ(card.Find("NOTE")->Text(), "one, two; three\r\nfour\\five\\x");
    // Components split at unescaped semicolons, keep commas inside a component, and keep the two
    // trailing empty components.
    EXPECT_EQ(card.Find("N")->Components(), (QStringList{"Quill", "Ada", "Mary,Ann", "", ""}));
    // List splits at unescaped commas only, so the escaped comma stays inside the first entry.
    EXPECT_EQ(card.Find("CATEGORIES")->List(), (QStringList{"a,b", "c"}));
}

TEST(VCardRead, Version21QuotedPrintableCharsetsAndBareTypes) {
    // As older phones write: bare type words, quoted-printable values folded with "=" at the end
    // of a line, a character set per property, and base64 continued on indented lines.
    QByteArray bytes = "BEGIN:VCARD\r\n"
                       "VERSION:2.1\r\n"
                       "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=D0=A1=D0=BE=D0=BA=D0=BE=D0=BB=\r\n"
                       "=D0=BE=D0=B2;=D0=94=D0=BC=D0=B8=D1=82=D1=80=D0=B8=D0=B9\r\n"
                       "TEL;WORK;FAX:+7 812\r\n"
                       "NOTE;CHARSET=WINDOWS-1250:";
    // The NOTE bytes are appended apart because they are not UTF-8; they must be decoded with the
    // charset named on the property.
    bytes += QByteArray("\xA3\xF3\x64\x9F");
    bytes += "\r\n"
             "ADR;HOME;ENCODING=QUOTED-PRINTABLE:;;Line one=0D=0ALine two;City\r\n"
             "PHOTO;ENCODING=BASE64;JPEG:aGVs\r\n"
             "  bG8=\r\n"
             "\r\n"
             "END:VCARD\r\n";
    const SOrgVCardReadResult result = OrgReadVCards(bytes);
    ASSERT_EQ(result.cards.size(), 1u);
    const SOrgVCard& card = result.cards[0];
    EXPECT_EQ(card.version, "2.1");
    // The quoted-printable value continues past the soft break at the "=" that ends the line, and
    // the decoded bytes are read in the named charset before being split into components.
    EXPECT_EQ(card.Find("N")->Components(), (QStringList{S("Соколов"), S("Дмитрий")}));
    EXPECT_TRUE(card.Find("TEL")->HasType("FAX"));
    EXPECT_TRUE(card.Find("TEL")->HasType("WORK"));
    EXPECT_EQ(card.Find("NOTE")->Text(), S("Łódź"));
    // The encoded CR LF inside the street stays as a real line break within the third component
    // rather than ending the property.
    EXPECT_EQ(card.Find("ADR")->Components().value(2), "Line one\r\nLine two");
    EXPECT_EQ(card.Find("PHOTO")->Param("ENCODING"), QStringList{"BASE64"});
    EXPECT_TRUE(card.Find("PHOTO")->HasType("JPEG"));
    // The base64 value is kept undecoded with its continuation joined in; the second blank of the
    // indented line stays in the value, so blanks are removed before decoding.
    QString photo = card.Find("PHOTO")->value;
    EXPECT_EQ(QByteArray::fromBase64(photo.remove(u' ').toLatin1()), "hello");
}

TEST(VCardRead, UnlabelledEightBitTextIsReadInTheCodePageItsLettersSuggest) {
    QByteArray bytes = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:";
    // No CHARSET is named here, so the reader must choose a single-byte code page from the
    // eight-bit letters alone; the NOTE is not checked but adds more such text to the card.
    bytes += QByteArray("\x8A\x9D\x61stn\xFD;Ji\xF8\xED");
    bytes += "\r\nNOTE:";
    bytes += QByteArray("P\xF8\xEDtel z Brna, \xE8\x61sto v \xDA\x73t\xED nad Labem");
    bytes += "\r\nEND:VCARD\r\n";
    const SOrgVCardReadResult result = OrgReadVCards(bytes);
    ASSERT_EQ(result.cards.size(), 1u);
    EXPECT_EQ(result.cards[0].Find("N")->Components(), (QStringList{S("Šťastný"), S("Jiří")}));
}

TEST(VCardRead, WhatIsNotReadIsSaidAndNothingElseIsLost) {
    struct SCase {
        const char* name;
        const char* text;
        size_t cards;
        const char* problem; // a part of the one problem expected; empty: none
    };
    // Each case expects at most one problem, matched as a substring so the message may say more;
    // line numbers count from 1 in the input, and stray lines outside cards are reported once with
    // their count.
    const SCase cases[] = {
        {"line that is no property", "BEGIN:VCARD\nFN:A\nno colon here\nTEL:1\nEND:VCARD\n", 1,
         "line 3: not a property"},
        {"card cut off", "BEGIN:VCARD\nFN:A\nEND:VCARD\nBEGIN:VCARD\nFN:B\n", 2,
         "the last card has no END:VCARD"},
        {"card in a card", "BEGIN:VCARD\nFN:A\nAGENT:\nBEGIN:VCARD\nFN:Agent\nEND:VCARD\nTEL:1\nEND:VCARD\n",
         1, "line 4: a card inside a card"},
        {"text around cards", "hello\nBEGIN:VCARD\nFN:A\nEND:VCARD\nbye\nEND:VCARD\n", 1,
         "line 1: text outside any card (3 lines in all)"},
        {"empty name", "BEGIN:VCARD\n:value\nEND:VCARD\n", 1, "line 2: not a property"},
        {"bad name", "BEGIN:VCARD\nF N:value\nEND:VCARD\n", 1, "line 2: not a property"},
        {"name beyond ASCII", "BEGIN:VCARD\nT\xD4L:1\nEND:VCARD\n", 1, "line 2: not a property"},
        {"group beyond ASCII", "BEGIN:VCARD\nit\xC3\xA9m.TEL:1\nEND:VCARD\n", 1, "line 2: not a property"},
        {"nothing", "", 0, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SOrgVCardReadResult result = Read(c.text);
        EXPECT_EQ(result.cards.size(), c.cards);
        // An empty problem text means the case must report no problems at all.
        if (*c.problem) {
            ASSERT_EQ(result.problems.size(), 1) << result.problems.join(u'|').toStdString();
            EXPECT_TRUE(result.problems[0].contains(S(c.problem))) << result.problems[0].toStdString();
        } else {
            EXPECT_TRUE(result.problems.isEmpty());
        }
    }
    // The card in a card leaves its owner whole.
    const SOrgVCardReadResult agent = Read(cases[2].text);
    // The nested card's FN does not replace the outer one, and the TEL after the nested END:VCARD
    // still belongs to the outer card.
    EXPECT_EQ(agent.cards[0].Find("FN")->Text(), "A");
    EXPECT_NE(agent.cards[0].Find("TEL"), nullptr);
}

TEST(VCardRead, AHostileCardCostsNoMoreThanItsLimits) {
    QByteArray bytes = "BEGIN:VCARD\n";
    // Fifty NOTE lines past the limit; the excess is dropped, so the card holds exactly
    // kOrgVCardMaxProperties properties.
    for (int i = 0; i < kOrgVCardMaxProperties + 50; ++i)
        bytes += "NOTE:x\n";
    // A thousand lines that are no property, each a problem, yet the problem list must stay short.
    for (int i = 0; i < 1000; ++i)
        bytes += "garbage\n";
    bytes += "END:VCARD\n";
    const SOrgVCardReadResult result = OrgReadVCards(bytes);
    ASSERT_EQ(result.cards.size(), 1u);
    EXPECT_EQ(result.cards[0].properties.size(), static_cast<size_t>(kOrgVCardMaxProperties));
    // A problem on every line is listed a few times and then counted.
    EXPECT_LT(result.problems.size(), 30);
}

TEST(VCardWrite, LinesAreFoldedAt75OctetsWithoutCuttingACharacter) {
    // The version given here is written on the card and comes back as card.version when the bytes
    // are read.
    COrgVCardWriter writer(QStringLiteral("4.0"));
    writer.Begin();
    // Forty two-octet UTF-8 letters make 80 octets, so the line must fold, and the fold must fall
    // between whole characters; the tail adds characters that need escaping and a CR LF.
    const QString note = QString(40, QChar(0x03A9)) + QStringLiteral(", ;\\ end\r\nnext");
    writer.Text(QStringLiteral("NOTE"), {}, note);
    writer.Structured(QStringLiteral("ADR"), {{QStringLiteral("TYPE"), QStringLiteral("home")}},
                      {QString(), QString(), QStringLiteral("Main St; 5"), QStringLiteral("Springfield")});
    writer.Structured(QStringLiteral("ORG"), {}, {QString(), QString()}); // all empty: nothing
    writer.Text(QStringLiteral("TITLE"), {}, QString());                  // empty: nothing
    writer.End();
    const QByteArray bytes = writer.Bytes();
    // Splitting at LF leaves each line's CR, hence 76; a character cut in two would decode to the
    // replacement character.
    for (const QByteArray& line : bytes.split('\n')) {
        EXPECT_LE(line.size(), 76) << line.toStdString(); // 75 octets and the CR
        EXPECT_FALSE(QString::fromUtf8(line).contains(QChar::ReplacementCharacter));
    }
    EXPECT_FALSE(bytes.contains("ORG"));
    EXPECT_FALSE(bytes.contains("TITLE"));
    const SOrgVCardReadResult back = OrgReadVCards(bytes);
    ASSERT_EQ(back.cards.size(), 1u);
    EXPECT_EQ(back.cards[0].version, "4.0");
    // Reading back restores the note exactly, CR LF and escaped characters included.
    EXPECT_EQ(back.cards[0].Find("NOTE")->Text(), note);
    EXPECT_EQ(back.cards[0].Find("ADR")->Components().value(2), "Main St; 5");
    // The lower-case home written as TYPE reads back as HOME because type checks ignore case.
    EXPECT_TRUE(back.cards[0].Find("ADR")->HasType("HOME"));
}
