/*
 * Tests the initialisation-file reader and writer through its public calls: LoadFromBytes or Load
 * fills it, GetSectionNames, GetKeyNames, GetValue and HasKey read it, SetValue edits it, and
 * ToBytes or Save writes it back. One shared sample text is loaded twice: once to check lookups,
 * and once to check that edits keep every untouched line byte for byte. The other tests cover the
 * encodings accepted on input and the ways a load can fail. They also cover how values and names
 * that could break the line structure are handled, and how a file on disk is replaced.
 */
#include "base/ini_file.h"

#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The sample packs in the parser's edge cases: a comment and a key before any section, a padded
// key and value, the same key three times differing only in case, a commented line holding '=', a
// line with no '=', a blank line, and a later section whose name differs from the first only in
// case. Every line ends in CR LF so the tests can check which line end the writer keeps.
const QByteArray kSample = "; written by hand\r\n"
                           "stray=before any section\r\n"
                           "[Options]\r\n"
                           "  Org_Opt_B_Start_Minimized =  1  \r\n"
                           "org_opt_n_usg_cnt=4\r\n"
                           "ORG_OPT_N_USG_CNT=99\r\n"
                           "; a comment=not a key\r\n"
                           "no equals sign here\r\n"
                           "\r\n"
                           "[Other]\r\n"
                           "colour=blue\r\n"
                           "[options]\r\n"
                           "late=ignored, the first section of a name counts\r\n";
} // namespace

// Section and key lookups ignore case, and of repeated keys the first gives the value. Keys in a
// later section of the same name are never seen. Spaces around key and value are dropped, so the
// padded line reads as "1".
TEST(IniFile, LookupIgnoresCaseAndFirstKeyWins) {
    COrgIniFile ini;
    ASSERT_EQ(ini.LoadFromBytes(kSample), COrgIniFile::ELoadResult::Loaded);
    // Sections are listed in order of appearance with their first spelling; the repeated
    // "[options]" adds nothing, and the stray key before any section adds no name.
    EXPECT_EQ(ini.GetSectionNames(), (QStringList{QStringLiteral("Options"), QStringLiteral("Other")}));
    // Key names keep the file's own spelling, and the upper-case repeat of the usage key is not
    // listed, so only two names come back.
    EXPECT_EQ(
        ini.GetKeyNames(QStringLiteral("OPTIONS")),
        (QStringList{QStringLiteral("Org_Opt_B_Start_Minimized"), QStringLiteral("org_opt_n_usg_cnt")}));
    EXPECT_EQ(ini.GetValue(QStringLiteral("options"), QStringLiteral("ORG_OPT_B_START_MINIMIZED")),
              QStringLiteral("1"));
    EXPECT_EQ(ini.GetValue(QStringLiteral("Options"), QStringLiteral("org_opt_n_usg_cnt")),
              QStringLiteral("4"));
    EXPECT_FALSE(ini.HasKey(QStringLiteral("Options"), QStringLiteral("late")));
    // A line starting with ';' is a comment even when it holds '='.
    EXPECT_FALSE(ini.HasKey(QStringLiteral("Options"), QStringLiteral("; a comment")));
    EXPECT_EQ(ini.GetValue(QStringLiteral("Other"), QStringLiteral("colour")), QStringLiteral("blue"));
    // A section that does not exist gives back the third argument.
    EXPECT_EQ(ini.GetValue(QStringLiteral("Nowhere"), QStringLiteral("x"), QStringLiteral("fallback")),
              QStringLiteral("fallback"));
}

// SetValue edits in place. An existing key is matched ignoring case and keeps the file's spelling.
// A new key goes after the last non-blank line of the first matching section. A missing section is
// added at the end.
TEST(IniFile, WritingKeepsEveryOtherLine) {
    COrgIniFile ini;
    ini.LoadFromBytes(kSample);
    ASSERT_TRUE(ini.SetValue(QStringLiteral("OPTIONS"), QStringLiteral("org_opt_b_start_minimized"),
                             QStringLiteral("0")));
    ASSERT_TRUE(
        ini.SetValue(QStringLiteral("Options"), QStringLiteral("org_opt_s_longdate"), QStringLiteral("%Y")));
    ASSERT_TRUE(ini.SetValue(QStringLiteral("Fresh"), QStringLiteral("k"), QStringLiteral("v")));
    // Only the edited line is rewritten, as plain key=value without its old padding. The new key
    // lands after "no equals sign here" but before the blank line. The new section follows a blank
    // separator line, and every line keeps the CR LF it was read with.
    const QByteArray expected = "; written by hand\r\n"
                                "stray=before any section\r\n"
                                "[Options]\r\n"
                                "Org_Opt_B_Start_Minimized=0\r\n"
                                "org_opt_n_usg_cnt=4\r\n"
                                "ORG_OPT_N_USG_CNT=99\r\n"
                                "; a comment=not a key\r\n"
                                "no equals sign here\r\n"
                                "org_opt_s_longdate=%Y\r\n"
                                "\r\n"
                                "[Other]\r\n"
                                "colour=blue\r\n"
                                "[options]\r\n"
                                "late=ignored, the first section of a name counts\r\n"
                                "\r\n"
                                "[Fresh]\r\n"
                                "k=v\r\n";
    EXPECT_EQ(ini.ToBytes(), expected);
}

// With nothing loaded there are no line ends to copy, so the writer uses LF alone and puts no
// blank line before the first section.
TEST(IniFile, NewFileGetsPlainLineEnds) {
    COrgIniFile ini;
    ini.SetValue(QStringLiteral("Options"), QStringLiteral("a"), QStringLiteral("1"));
    ini.SetValue(QStringLiteral("Options"), QStringLiteral("b"), QStringLiteral("2"));
    EXPECT_EQ(ini.ToBytes(), QByteArray("[Options]\na=1\nb=2\n"));
}

// Each input encoding must decode to the same text: UTF-16 in either byte order with its mark,
// UTF-8 with one mark, two marks or none, and Windows-1252. ToBytes always writes UTF-8 with no
// mark.
TEST(IniFile, ReadsEveryEncodingWritesUtf8) {
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const QString text = QString::fromUtf8("[Options]\r\nname=café €\r\n");
    // The UTF-16 inputs are built by hand from each 16-bit unit after the mark, low byte first for
    // LE and high byte first for BE; every character of the text fits in one unit.
    QByteArray utf16le("\xFF\xFE", 2);
    QByteArray utf16be("\xFE\xFF", 2);
    for (QChar c : text) {
        utf16le += char(c.unicode() & 0xFF);
        utf16le += char(c.unicode() >> 8);
        utf16be += char(c.unicode() >> 8);
        utf16be += char(c.unicode() & 0xFF);
    }
    const Case cases[] = {
        {"UTF-16LE with mark", utf16le},
        {"UTF-16BE with mark", utf16be},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-8 with the mark twice", "\xEF\xBB\xBF\xEF\xBB\xBF" + text.toUtf8()},
        {"UTF-8", text.toUtf8()},
        {"Windows-1252", QByteArray("[Options]\r\nname=caf\xE9 \x80\r\n")},
    };
    for (const Case& c : cases) {
        COrgIniFile ini;
        ASSERT_EQ(ini.LoadFromBytes(c.bytes), COrgIniFile::ELoadResult::Loaded) << c.name;
        EXPECT_EQ(ini.GetValue(QStringLiteral("Options"), QStringLiteral("name")),
                  QString::fromUtf8("café €"))
            << c.name;
        // The output keeps the CR LF line ends read from the input and drops any mark.
        EXPECT_EQ(ini.ToBytes(), text.toUtf8()) << c.name;
    }
}

// The last byte of "café" in Windows-1252 also begins a UTF-8 sequence; with nothing after it the
// file is still not UTF-8, and the letter stays.
TEST(IniFile, AWindows1252FileKeepsItsLastLetter) {
    COrgIniFile ini;
    ASSERT_EQ(ini.LoadFromBytes("[Options]\r\nname=caf\xE9"), COrgIniFile::ELoadResult::Loaded);
    EXPECT_EQ(ini.GetValue(QStringLiteral("Options"), QStringLiteral("name")), QString::fromUtf8("café"));
    // The last line had no line end; ToBytes adds CR LF, taken from the earlier line.
    EXPECT_EQ(ini.ToBytes(), QString::fromUtf8("[Options]\r\nname=café\r\n").toUtf8());
}

// Each of the four failing paths has its own result: a NUL byte gives NotText, a file over
// kMaxFileSize bytes gives TooLarge, a folder gives ReadError and an absent path gives Missing.
TEST(IniFile, FilesThatAreNotInitialisationFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString binary = dir.filePath(QStringLiteral("binary.ini"));
    // The explicit length 20 (10 for "[Options]\n", 6 for "key=1\n", 4 trailing bytes) keeps the
    // NUL and the bytes after it, which would otherwise end the literal.
    ASSERT_TRUE(OrgWriteFileBytes(binary, QByteArray("[Options]\nkey=1\n\0\x01\x02\xFF", 20)));
    const QString huge = dir.filePath(QStringLiteral("huge.ini"));
    // The content is kMaxFileSize plus 16 bytes, so it lies just over the limit whatever the limit
    // is.
    ASSERT_TRUE(OrgWriteFileBytes(huge, "[Options]\nkey=1\n" + QByteArray(COrgIniFile::kMaxFileSize, 'x')));
    const QString folder = dir.filePath(QStringLiteral("folder.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));

    struct Case {
        QString path;
        COrgIniFile::ELoadResult result;
    };
    const Case cases[] = {
        {binary, COrgIniFile::ELoadResult::NotText},
        {huge, COrgIniFile::ELoadResult::TooLarge},
        {folder, COrgIniFile::ELoadResult::ReadError},
        {dir.filePath(QStringLiteral("missing.ini")), COrgIniFile::ELoadResult::Missing},
    };
    for (const Case& c : cases) {
        COrgIniFile ini;
        // The value set before loading shows that a failed Load still clears what was there.
        ini.SetValue(QStringLiteral("Options"), QStringLiteral("left"), QStringLiteral("over"));
        EXPECT_EQ(ini.Load(c.path), c.result) << c.path.toStdString();
        // Whatever was there before is gone and nothing of the file was taken.
        EXPECT_TRUE(ini.GetSectionNames().isEmpty()) << c.path.toStdString();
    }
}

// A value holding CR, LF or NUL is written with each of those characters turned into a space. The
// 15 characters of the input therefore read back as one key in one section: "a", CR, LF, "[Evil]",
// LF, "x=1", NUL, "y" become "a  [Evil] x=1 y".
TEST(IniFile, ValuesCannotBreakTheFileApart) {
    COrgIniFile ini;
    ASSERT_TRUE(ini.SetValue(QStringLiteral("Options"), QStringLiteral("path"),
                             QString::fromUtf8("a\r\n[Evil]\nx=1\0y", 15)));
    COrgIniFile back;
    back.LoadFromBytes(ini.ToBytes());
    EXPECT_EQ(back.GetSectionNames(), QStringList{QStringLiteral("Options")});
    EXPECT_EQ(back.GetValue(QStringLiteral("Options"), QStringLiteral("path")),
              QStringLiteral("a  [Evil] x=1 y"));

    // SetValue refuses these key names and returns false: empty, blank, holding '=' or a line
    // break, or starting with '[' or ';'. A section name holding ']' is refused as well.
    const QString refused[] = {QString(),
                               QStringLiteral(" "),
                               QStringLiteral("a=b"),
                               QStringLiteral("a\nb"),
                               QStringLiteral("[x"),
                               QStringLiteral(";x")};
    for (const QString& key : refused)
        EXPECT_FALSE(ini.SetValue(QStringLiteral("Options"), key, QStringLiteral("v"))) << key.toStdString();
    EXPECT_FALSE(ini.SetValue(QStringLiteral("a]b"), QStringLiteral("k"), QStringLiteral("v")));
    // The refused calls left nothing behind; only the key set earlier is there.
    EXPECT_EQ(ini.GetKeyNames(QStringLiteral("Options")), QStringList{QStringLiteral("path")});
}

// Save replaces the whole file, so the shorter new content leaves no tail of the longer old value.
// Save returns false when the target folder does not exist.
TEST(IniFile, SaveReplacesTheFileWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("org_options.ini"));
    ASSERT_TRUE(OrgWriteFileBytes(path, "[Options]\r\nkey=a much longer old value than the new one\r\n"));
    COrgIniFile ini;
    ASSERT_EQ(ini.Load(path), COrgIniFile::ELoadResult::Loaded);
    ini.SetValue(QStringLiteral("Options"), QStringLiteral("key"), QStringLiteral("new"));
    ASSERT_TRUE(ini.Save(path));
    EXPECT_EQ(OrgReadFileBytes(path), QByteArray("[Options]\r\nkey=new\r\n"));
    EXPECT_FALSE(ini.Save(dir.filePath(QStringLiteral("no/such/folder/x.ini"))));
}
