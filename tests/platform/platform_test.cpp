#include "platform/code_page.h"
#include "platform/fake_desktop.h"
#include "platform/guid.h"

#include <gtest/gtest.h>

TEST(CodePage, Windows1252UpperHalf) {
    struct Case {
        unsigned char byte;
        char16_t unit;
    };
    const Case cases[] = {{0x41, u'A'},      {0x80, u'\u20AC'}, {0x8A, u'\u0160'}, {0x93, u'\u201C'},
                          {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
                          {0x81, u'\u0081'}, {0x8D, u'\u008D'}}; // undefined bytes keep their value
    for (const Case& c : cases) {
        const QByteArray bytes(1, static_cast<char>(c.byte));
        const QString text = OrgWin1252ToUnicode(bytes);
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text[0].unicode(), c.unit) << int(c.byte);
        EXPECT_EQ(OrgUnicodeToWin1252(text), bytes) << int(c.byte);
    }
}

TEST(CodePage, Windows1250Polish) {
    // "zażółć" in Windows-1250
    const QByteArray bytes("za\xbf\xf3\xb3\xe6");
    EXPECT_EQ(OrgCodePageToUnicode(bytes, 1250), QString::fromUtf8("zażółć"));
    EXPECT_EQ(OrgUnicodeToCodePage(QString::fromUtf8("zażółć"), 1250), bytes);
}

TEST(CodePage, UnmappableBecomesQuestionMark) {
    EXPECT_EQ(OrgUnicodeToWin1252(QString::fromUtf8("a\u0105b")), QByteArray("a?b"));
    // A character outside the basic plane is one question mark, not two.
    EXPECT_EQ(OrgUnicodeToWin1252(QString::fromUtf8("x\U0001F600y")), QByteArray("x?y"));
}

TEST(Guid, BracedFormThirdGroupLowerCase) {
    const QUuid uuid(0xABCDEF01, 0xABCD, 0xABCD, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45, 0x67, 0x89);
    EXPECT_EQ(OrgFormatGuid(uuid), QStringLiteral("{ABCDEF01-ABCD-abcd-ABCD-EF0123456789}"));
    const QString fresh = OrgCreateGuidText();
    EXPECT_EQ(fresh.size(), 38);
    EXPECT_TRUE(OrgIsGuidText(fresh));
    EXPECT_NE(fresh, OrgCreateGuidText());
}

TEST(Guid, Validation) {
    EXPECT_TRUE(OrgIsGuidText(QStringLiteral("{ABCDEF01-ABCD-abcd-ABCD-EF0123456789}")));
    EXPECT_FALSE(OrgIsGuidText(QStringLiteral("ABCDEF01-ABCD-abcd-ABCD-EF0123456789")));
    EXPECT_FALSE(OrgIsGuidText(QStringLiteral("{ABCDEF01-ABCD-abcd-ABCD-EF012345678G}")));
    EXPECT_FALSE(OrgIsGuidText(QStringLiteral("{ABCDEF01xABCD-abcd-ABCD-EF0123456789}")));
    EXPECT_FALSE(OrgIsGuidText(QString()));
}

TEST(FakeUi, RecordsAndAnswersInOrder) {
    COrgFakeDesktop ui;
    COrgDesktopGuard guard(&ui);
    ui.QueueAnswer(OrgIdYes);
    ui.QueueText(QStringLiteral("secret"));
    EXPECT_EQ(OrgDesktop().MessageBox(QStringLiteral("Sure?"), QString(), EOrgMsgButtons::YesNo), OrgIdYes);
    EXPECT_EQ(OrgDesktop().MessageBox(QStringLiteral("Again?"), QString(), EOrgMsgButtons::YesNo), OrgIdNo);
    EXPECT_EQ(OrgDesktop().PromptPassword(EOrgPasswordMode::Enter),
              std::optional<QString>(QStringLiteral("secret")));
    EXPECT_EQ(OrgDesktop().PromptPassword(EOrgPasswordMode::Enter), std::nullopt);
    EXPECT_EQ(ui.Messages(), (QStringList{QStringLiteral("Sure?"), QStringLiteral("Again?")}));
}
