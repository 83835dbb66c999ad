// Writes the seed corpora of fuzz_database, fuzz_container and fuzz_rtf into OUT/<target>: small
// valid files that take the fuzzer past the first bytes of each format at once. Made from the
// current code on every run, so the seeds follow the format wherever it goes.
#include "store/document.h"
#include "store/file_crypt.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace {

// Makes the folder first and truncates any older file of the same name, so a rerun replaces each
// seed. A short write counts as a failure just like a failed open. An empty seed still succeeds,
// since 0 bytes written equals a size of 0.
bool WriteSeed(const QString& folder, const QString& name, const QByteArray& bytes) {
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

COrgItem MakeItem(int type, const QString& title, const QStringList& folders) {
    COrgItem item;
    item.SetType(type);
    item.SetTitle(title);
    item.SetFolders(folders);
    item.CreateGuid();
    return item;
}

// A few items of each type with variables of every type, nested folders and header fields.
void BuildSample(COrgDocument& doc) {
    doc.m_documentNumber = 3;
    doc.m_reservedText[1] = QStringLiteral("kept");
    doc.m_reservedNumber[0] = -1;
    doc.m_reservedByte[2] = 9;
    doc.Vars().SetString(QStringLiteral("org_recent_folder"), QStringLiteral("\\Work\\Projects"));
    // FindOrCreatePath makes Work, Projects and Alpha in one call. GetParent then steps back from
    // Alpha to Projects, so the variable and m_numberA land on the middle folder, not the leaf.
    COrgFolder* projects = doc.Tree().FindOrCreatePath(QStringLiteral("Work\\Projects\\Alpha"))->GetParent();
    projects->Vars().SetInt64(QStringLiteral("sort"), 2);
    projects->m_numberA = 1;
    doc.Tree().FindOrCreatePath(QStringLiteral("Home"));

    // Two items per type, from OrgItemTask to OrgItemContact. Item n 0 goes into the nested Alpha
    // folder and item n 1 into Home, so both folder depths are filed.
    for (int type = OrgItemTask; type <= OrgItemContact; ++type) {
        for (int n = 0; n < 2; ++n) {
            COrgItem item =
                MakeItem(type, QStringLiteral("Item %1.%2 \u00e9\u2713").arg(type).arg(n),
                         {n ? QStringLiteral("\\Home") : QStringLiteral("\\Work\\Projects\\Alpha")});
            item.SetKeywords({QStringLiteral("k%1").arg(n)});
            if (type == OrgItemTask) {
                // Only tasks get a start and an end, an hour apart and a day later for n 1, so the
                // reader meets set and unset task times.
                item.SetTaskStart(COrgDateTime::FromFields(2024, 5, 1 + n, 9));
                item.SetTaskEnd(COrgDateTime::FromFields(2024, 5, 1 + n, 10));
            }
            item.SetBody(QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Body \\'e9\\u8730?\\par}"));
            COrgVarSet& vars = item.Vars();
            vars.SetDouble(QStringLiteral("d"), 1.25);
            vars.SetBool(QStringLiteral("b"), n == 0);
            vars.SetInt64(QStringLiteral("i"), -42);
            vars.SetString(QStringLiteral("s"), QStringLiteral("text"));
            COrgVar bytes;
            bytes.SetType(OrgVarByteMem, true);
            bytes.GetByteMem()->Assign(QByteArray("\x01\x02\x03", 3));
            vars.Add(QStringLiteral("m"), bytes);
            // The inner list holds a string and sits inside the outer list next to a double, so
            // the seed carries a list two levels deep.
            COrgVar inner;
            inner.SetType(OrgVarList, true);
            inner.GetList()->Add(COrgVar(QStringLiteral("deep")));
            COrgVar list;
            list.SetType(OrgVarList, true);
            list.GetList()->Add(COrgVar(2.5));
            list.GetList()->Add(inner);
            vars.Add(QStringLiteral("l"), list);
            // Raw type number 12 with reserved fields set, stored under u as it stands beside the
            // named variable types.
            COrgVar unknown;
            unknown.SetType(12, true);
            unknown.SetReserved(1, 2);
            vars.Add(QStringLiteral("u"), unknown);
            doc.AddItem(item);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A wrong argument count returns 2, so it can be told apart from the 1 returned when a seed
    // could not be written.
    if (argc != 2) {
        std::fprintf(stderr, "Usage: fuzz_seeds OUT\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString databases = out.filePath(QStringLiteral("fuzz_database"));
    const QString containers = out.filePath(QStringLiteral("fuzz_container"));
    const QString rtf = out.filePath(QStringLiteral("fuzz_rtf"));
    // The same build-time password that fuzz_container opens with, so the sealed seeds decrypt
    // inside the fuzzer.
    const QString password = QStringLiteral(DIVAVEVIV_FUZZ_PASSWORD);
    // Each result is folded in with &=, so every seed is still attempted after a failure.
    bool ok = true;

    // The empty document's bytes are used three times: as a database seed, sealed as a container,
    // and as the base of the legacy seed.
    COrgDocument empty;
    const QByteArray emptyBytes = empty.ToBytes();
    COrgDocument sample;
    BuildSample(sample);
    // Set on the sample only, after BuildSample, so the empty seed carries no such variable.
    sample.Vars().SetDouble(QStringLiteral("org_app_version"), kOrgAppVersion);
    const QByteArray sampleBytes = sample.ToBytes();

    ok &= WriteSeed(databases, QStringLiteral("empty.organizer"), emptyBytes);
    ok &= WriteSeed(databases, QStringLiteral("sample.organizer"), sampleBytes);
    // A file from a newer version: same layout, a higher version byte.
    QByteArray newer = sampleBytes;
    newer[0] = 2;
    ok &= WriteSeed(databases, QStringLiteral("newer.organizer"), newer);
    // Old files hold untagged 8-bit strings: the first reserved text (after the version byte and
    // the document number) rewritten that way.
    QByteArray legacy = emptyBytes;
    // The bytes at offset 5 follow the version byte at 0 and the document number in bytes 1 to 4.
    // They are rewritten only when they match the expected tag, and the replacement keeps the
    // length at 4 bytes, so later offsets stay put. Without a match the seed is a plain copy of
    // the empty file.
    if (legacy.mid(5, 4) == QByteArray("\xFF\xFE\xFF\x00", 4))
        legacy.replace(5, 4,
                       QByteArray("\x03"
                                  "a\xE9z",
                                  4));
    ok &= WriteSeed(databases, QStringLiteral("legacy_strings.organizer"), legacy);

    // Sizes chosen against the padding rule: 0 bytes gives a header alone, 16 bytes one full block
    // plus a padding block (32), and 20 bytes pads to 32.
    const struct {
        const char* name;
        QByteArray plain;
    } sealed[] = {{"empty.enc", QByteArray()},
                  {"block.enc", QByteArray(16, 'x')},
                  {"odd.enc", QByteArray("0123456789abcdefghij")},
                  {"empty_database.enc", emptyBytes},
                  {"sample_database.enc", sampleBytes}};
    for (const auto& seed : sealed) {
        QByteArray container;
        ok &= OrgEncryptBytes(seed.plain, password, container) == OrgCryptOk;
        ok &= WriteSeed(containers, QString::fromLatin1(seed.name), container);
    }
    // An input the container reader must refuse, so its rejection path starts with a seed too.
    ok &= WriteSeed(containers, QStringLiteral("plain.bin"), QByteArray("not a container at all"));

    // Covers font tables, code pages, Unicode escapes with their fallbacks, pictures, fields,
    // nested groups and escaped specials, each read by both RTF readers.
    const char* bodies[] = {
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 Hello\\par World}",
        "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\u8364? \\uc2\\u1234ab end\\line\\tab x}",
        ("{\\rtf1{\\*\\generator x;}{\\pict\\wmetafile8 0102ab}{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt "
         "link}}\\par}"),
        "{\\rtf1 {{{nested}}} \\{braces\\} \\\\ back\\-slash\\~\\_}",
        // Notes from other Windows systems: fonts of other character sets, double-byte pages.
        ("{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fnil\\fcharset128 \\'82\\'6c\\'82\\'72;}"
         "{\\f1\\fcharset161 Greek;}}\\f0 \\'93\\'fa\\'96\\'7b\\'83e\\'95\\\\ \\f1\\'e1\\'e2\\par}"),
        "{\\rtf1\\ansi\\ansicpg950{\\fonttbl{\\f0\\fcharset136 T;}}\\f0\\uc2\\u25105\\'a7\\'da\\'a7]\\'a4U}",
        "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\cpg949 K;}{\\f1\\fcharset222 "
        "Th;}}\\f0\\'b0\\'a1{\\f1\\'a1}\\'82}",
    };
    // The seven bodies are written as body0.rtf to body6.rtf.
    int n = 0;
    for (const char* body : bodies)
        ok &= WriteSeed(rtf, QStringLiteral("body%1.rtf").arg(n++), QByteArray(body));

    return ok ? 0 : 1;
}
