/*
 * Makes the benchmark data: documents filled from generators seeded by the item count, so one
 * count always yields the same items, with folders three levels deep, a mix of tasks, to-dos,
 * notes and contacts, and RTF bodies. Saved database files and their encrypted copies are cached
 * under the generator version and item count, in a configured folder or a temporary one that lasts
 * the run, and loaded documents are kept per count until released. Calendar task sets are built in
 * memory, then turned into bytes and read back before use. Any failure to make, save, load or
 * encrypt ends the process with a message.
 */
#include "bench/bench_data.h"

#include "base/date_math.h"
#include "schedule/repetition.h"
#include "store/document.h"
#include "store/file_crypt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

// Bump when the generated content changes, so files cached by an earlier run are not reused.
constexpr int kGeneratorVersion = 1;

// Built once on first use and shared. Each line of the literal ends in a single space, so
// splitting on spaces gives no empty words.
const QStringList& Words() {
    static const QStringList words =
        QStringLiteral(
            "meeting report budget review call client project draft invoice plan schedule design release "
            "team update contract order payment travel hotel flight dentist doctor birthday gift garden "
            "car service insurance tax return school lesson piano football dinner lunch breakfast coffee "
            "book article notes idea research paper slides demo backup server network printer laptop "
            "phone email letter parcel delivery kitchen bathroom paint window door roof heating water "
            "electricity rent mortgage bank account savings shares pension holiday summer winter spring "
            "autumn weekend Monday Friday morning evening quarterly annual weekly urgent later follow "
            "check prepare send buy fix clean call visit write read finish start cancel confirm")
            .split(QLatin1Char(' '));
    return words;
}

QString Phrase(CRandom& random, int minWords, int maxWords) {
    const QStringList& words = Words();
    // Below gets the size of the range plus one, giving counts from minWords up to maxWords; the
    // first letter is then capitalised, as in a title.
    const int count = minWords + random.Below(maxWords - minWords + 1);
    QString phrase;
    for (int i = 0; i < count; ++i) {
        if (i)
            phrase += QLatin1Char(' ');
        phrase += words.at(random.Below(int(words.size())));
    }
    // Guards the capitalisation when no words were picked.
    if (!phrase.isEmpty())
        phrase[0] = phrase[0].toUpper();
    return phrase;
}

// Two 64-bit draws fill the 8-4-4-4-12 hex groups of a braced GUID: the high 32 bits of a, its
// next 16, its low 16, then the high 16 bits of b and its low 48, all upper-cased.
QString Guid(CRandom& random) {
    const quint64 a = random.Next();
    const quint64 b = random.Next();
    return QStringLiteral("{%1-%2-%3-%4-%5}")
        .arg(a >> 32, 8, 16, QLatin1Char('0'))
        .arg((a >> 16) & 0xFFFF, 4, 16, QLatin1Char('0'))
        .arg(a & 0xFFFF, 4, 16, QLatin1Char('0'))
        .arg(b >> 48, 4, 16, QLatin1Char('0'))
        .arg(b & 0xFFFFFFFFFFFFULL, 12, 16, QLatin1Char('0'))
        .toUpper();
}

// A whole-day offset below days, plus a time of day rounded to 1/96 of a day, that is to the
// quarter hour: a draw of 0.5 for the time gives 48/96, midday.
COrgDateTime RandomDate(CRandom& random, double from, double days) {
    return COrgDateTime(from + std::floor(random.Unit() * days) + std::round(random.Unit() * 96.0) / 96.0);
}

// Eight top folders, six under each and six under each of those: 288 leaves, whose parents
// FindOrCreatePath makes on the way. The index suffix keeps siblings apart when the same word is
// drawn twice.
QStringList BuildFolders(COrgDocument& doc, CRandom& random) {
    QStringList paths;
    const QStringList& words = Words();
    for (int a = 0; a < 8; ++a) {
        const QString top = words.at(random.Below(int(words.size()))) + QStringLiteral(" %1").arg(a);
        for (int b = 0; b < 6; ++b) {
            const QString middle = top + QLatin1Char('\\') + words.at(random.Below(int(words.size()))) +
                                   QStringLiteral(" %1").arg(b);
            for (int c = 0; c < 6; ++c) {
                const QString leaf = middle + QLatin1Char('\\') + words.at(random.Below(int(words.size()))) +
                                     QStringLiteral(" %1").arg(c);
                doc.Tree().FindOrCreatePath(leaf);
            }
        }
    }
    // Give every folder a GUID and variables as the program's folders have, and note its path.
    doc.Tree().Walk([&](COrgFolder* folder) {
        // The root is skipped: it gets no GUID or variables and its path is not listed.
        if (!folder->GetParent())
            return true;
        folder->SetGuid(Guid(random));
        folder->Vars().SetInt64(QStringLiteral("sort_order"), random.Below(100));
        folder->Vars().SetString(QStringLiteral("icon"), QStringLiteral("folder_%1").arg(random.Below(20)));
        // Every folder is listed, not only leaves: for a document with no folders before, 8 + 48 +
        // 288 = 344 paths.
        paths << doc.Tree().GetPath(folder);
        return true;
    });
    return paths;
}

// Holds the temporary cache folder for the whole run; the folder goes when the pointer is
// destroyed at exit, so its files last only as long as the process.
std::unique_ptr<QTemporaryDir>& TemporaryCache() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

// Documents loaded by OrgBenchDocument, keyed by item count, until OrgBenchReleaseDocument drops
// them.
std::map<int, std::unique_ptr<COrgDocument>>& OpenDocuments() {
    static std::map<int, std::unique_ptr<COrgDocument>> documents;
    return documents;
}

[[noreturn]] void Fail(const QString& what) {
    std::fprintf(stderr, "bench_data: %s\n", qPrintable(what));
    std::exit(1);
}

// Each token carries its comma, so picked days join directly, as in mon,thu,.
const char* const kWeekdays[] = {"mon,", "tue,", "wed,", "thu,", "fri,", "sat,", "sun,"};

// Tasks over three years around June 2024, in five folders. Every third task
// repeats: by days (every 1 to 7), by weekdays, monthly, every few weeks or yearly.
std::unique_ptr<COrgDocument> MakeCalendarTasks(int count) {
    auto doc = std::make_unique<COrgDocument>();
    // Seeded from the count: each size gets its own set, the same on every run.
    CRandom random(0xCA1E0000ULL + quint64(count));
    const qint64 first = OrgDaysFromCivil(2023, 1, 1);
    for (int i = 0; i < count; ++i) {
        COrgItem task(COrgForReading{});
        task.SetType(OrgItemTask);
        // Sequential GUIDs from i in lower-case hex: task 255 gets
        // {000000ff-0000-0000-0000-000000000000}.
        task.SetGuid(QStringLiteral("{%1-0000-0000-0000-000000000000}").arg(i, 8, 16, QLatin1Char('0')));
        task.SetTitle(QStringLiteral("Task %1").arg(i));
        task.SetFolders({QStringLiteral("\\Folder %1").arg(random.Below(5))});
        task.SetPriority(random.Below(5) * 25);
        // A day within three years of the first day, plus a start on a quarter hour.
        const double start = double(first + random.Below(3 * 365)) + random.Below(96) / 96.0;
        task.SetTaskStart(COrgDateTime(start));
        // Mostly within the day; one in twenty spans several days.
        const double length = random.Below(20) == 0 ? 1.0 + random.Below(3) : (1 + random.Below(8)) / 24.0;
        task.SetTaskEnd(COrgDateTime(start + length));
        if (i % 3 == 0) {
            COrgVarSet& vars = task.Vars();
            vars.SetInt64(kOrgVarRepeatActive, 1);
            // Five repeat kinds, one per draw; the weekly kind may pick no day at all and then
            // stores an empty weekday list.
            switch (random.Below(5)) {
            case 0:
                vars.SetString(kOrgVarRepeatType, kOrgRepeatDays);
                vars.SetInt64(kOrgVarRepeatCount, 1 + random.Below(7));
                break;
            case 1: {
                vars.SetString(kOrgVarRepeatType, kOrgRepeatWeekly);
                QString days;
                for (const char* day : kWeekdays) {
                    if (random.Below(3) == 0)
                        days += QLatin1String(day);
                }
                vars.SetString(kOrgVarRepeatWeekdays, days);
                break;
            }
            case 2:
                vars.SetString(kOrgVarRepeatType, kOrgRepeatMonthly);
                // Day 1 to 31, so some months lack the chosen day.
                vars.SetInt64(kOrgVarRepeatMonthDay, 1 + random.Below(31));
                break;
            case 3:
                vars.SetString(kOrgVarRepeatType, kOrgRepeatWeeks);
                vars.SetInt64(kOrgVarRepeatCount, 1 + random.Below(4));
                break;
            default:
                vars.SetString(kOrgVarRepeatType, kOrgRepeatYears);
                break;
            }
        }
        doc->AddItem(task);
    }
    return doc;
}

} // namespace

// Appends words until the body reaches size bytes, so it ends at least that long plus the closing,
// overshooting by up to one word and its markup. About 3 in 100 words follow a word with an RTF
// hex escape, 2 in 100 follow a bold word, and a paragraph ends every 14 words.
QByteArray OrgBenchRtfBody(CRandom& random, int size) {
    QByteArray body = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 "
                      "Arial;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs20 ";
    const QStringList& words = Words();
    int inParagraph = 0;
    while (body.size() < size) {
        const int pick = random.Below(100);
        if (pick < 3)
            body += "caf\\'e9 ";
        else if (pick < 5)
            body += "\\b important\\b0  ";
        body += words.at(random.Below(int(words.size()))).toLatin1();
        body += ' ';
        if (++inParagraph == 14) {
            body += "\\par\r\n";
            inParagraph = 0;
        }
    }
    body += "\\par\r\n}\r\n";
    return body;
}

QString OrgBenchPassword() {
    return QStringLiteral("bench-password");
}

void OrgBenchFillDocument(COrgDocument& doc, int itemCount) {
    // Draws come in a fixed order from a count-seeded generator, so one count always gives the
    // same document; changing the number or order of draws changes the content and calls for a new
    // kGeneratorVersion.
    CRandom random(0x5EED0000ULL + quint64(itemCount));
    const QStringList folders = BuildFolders(doc, random);
    const QStringList& contactFields = OrgContactFieldNames();
    const double start = double(OrgDaysFromCivil(2015, 1, 1));
    doc.Vars().SetString(QStringLiteral("org_recent_folder"), folders.first());

    for (int i = 0; i < itemCount; ++i) {
        COrgItem item(COrgForReading{});
        const int mix = random.Below(100);
        // Picks 0-39 make tasks, 40-64 to-dos, 65-84 notes and 85-99 contacts: 40, 25, 20 and 15
        // in a hundred.
        const int type = mix < 40   ? OrgItemTask
                         : mix < 65 ? OrgItemToDo
                         : mix < 85 ? OrgItemNote
                                    : OrgItemContact;
        item.SetType(type);
        item.SetGuid(Guid(random));
        item.SetTitle(Phrase(random, 3, 8));
        QStringList keywords;
        // Zero to three keywords, repeats allowed.
        for (int k = random.Below(4); k > 0; --k)
            keywords << Words().at(random.Below(int(Words().size())));
        item.SetKeywords(keywords);
        QStringList itemFolders;
        // One to five draws with duplicates dropped, so an item may end with fewer folders than
        // drawn.
        for (int f = 1 + random.Below(5); f > 0; --f) {
            const QString& folder = folders.at(random.Below(int(folders.size())));
            if (!itemFolders.contains(folder))
                itemFolders << folder;
        }
        item.SetFolders(itemFolders);
        item.SetBody(OrgBenchRtfBody(random, 1000));
        item.SetPriority(random.Below(5) * 25);

        COrgVarSet& vars = item.Vars();
        vars.SetString(QStringLiteral("location"), Phrase(random, 1, 3));
        vars.SetDouble(QStringLiteral("estimate_hours"), random.Below(400) / 4.0);
        vars.SetInt64(QStringLiteral("revision"), random.Below(50));
        vars.SetBool(QStringLiteral("flagged"), random.Below(10) == 0);
        vars.SetString(QStringLiteral("category"), Words().at(random.Below(int(Words().size()))));
        if (type == OrgItemTask || type == OrgItemToDo) {
            const COrgDateTime taskStart = RandomDate(random, start, 3650);
            item.SetTaskStart(taskStart);
            item.SetTaskEnd(COrgDateTime(taskStart.GetDouble() + random.Below(8) / 24.0));
            item.SetCompletion(random.Below(5) * 25);
            // One hour (1/24 of a day) before the start.
            vars.SetDouble(QStringLiteral("reminder_time"), taskStart.GetDouble() - 1.0 / 24.0);
        }
        if (type == OrgItemContact) {
            // Six draws of field names; a repeated name overwrites the earlier value, so a contact
            // can end with fewer than six fields.
            for (int f = 0; f < 6; ++f)
                vars.SetString(contactFields.at(random.Below(int(contactFields.size()))),
                               Phrase(random, 1, 2));
        }
        const COrgDateTime created = RandomDate(random, start, 3650);
        item.SetCreated(created);
        // Modified up to 300 days after created.
        item.SetModified(COrgDateTime(created.GetDouble() + random.Below(300)));
        doc.AddItem(item);
    }
}

QString OrgBenchCacheFolder() {
    // Chosen once per process. A configured folder persists between runs, which is why the
    // generated file names carry the generator version; without one, a temporary folder holds the
    // files for this run only.
    static const QString folder = [] {
        const QString configured = qEnvironmentVariable("DIVAVEVIV_BENCH_CACHE");
        if (!configured.isEmpty()) {
            if (!QDir().mkpath(configured))
                Fail(QStringLiteral("cannot make ") + configured);
            return QDir(configured).absolutePath();
        }
        TemporaryCache() = std::make_unique<QTemporaryDir>();
        if (!TemporaryCache()->isValid())
            Fail(QStringLiteral("cannot make a temporary folder"));
        return TemporaryCache()->path();
    }();
    return folder;
}

QString OrgBenchScratchFile(const QString& name) {
    return QDir(OrgBenchCacheFolder()).filePath(name);
}

QString OrgBenchDatabaseFile(int itemCount) {
    // Named by generator version and item count; a non-empty file is reused, and an empty or
    // missing one is generated again.
    const QString path =
        OrgBenchScratchFile(QStringLiteral("bench_v%1_%2.organizer").arg(kGeneratorVersion).arg(itemCount));
    if (QFileInfo(path).size() > 0)
        return path;
    QElapsedTimer timer;
    timer.start();
    std::fprintf(stderr, "bench_data: generating %d items...\n", itemCount);
    {
        // The block frees the generated document before the file's size is read and reported.
        COrgDocument doc;
        OrgBenchFillDocument(doc, itemCount);
        if (!doc.Save(path))
            Fail(QStringLiteral("cannot save ") + path + QStringLiteral(": ") + doc.LastError());
    }
    std::fprintf(stderr, "bench_data: %s, %lld bytes, in %.1f s\n", qPrintable(path),
                 static_cast<long long>(QFileInfo(path).size()), double(timer.elapsed()) / 1000.0);
    return path;
}

QString OrgBenchEncryptedFile(int itemCount) {
    const QString path =
        OrgBenchScratchFile(QStringLiteral("bench_v%1_%2.encrypted").arg(kGeneratorVersion).arg(itemCount));
    if (QFileInfo(path).size() > 0)
        return path;
    // Makes the plain database first if it is not cached, then encrypts it with the fixed
    // benchmark password, which readers get back from OrgBenchPassword.
    const int result = OrgEncryptFile(OrgBenchDatabaseFile(itemCount), path, OrgBenchPassword());
    if (result != OrgCryptOk)
        Fail(QStringLiteral("cannot encrypt: ") + OrgCryptResultText(result));
    return path;
}

COrgDocument& OrgBenchDocument(int itemCount) {
    // operator[] makes an empty entry on first use, which the load then fills; the returned
    // reference stays good until OrgBenchReleaseDocument erases the entry.
    std::unique_ptr<COrgDocument>& doc = OpenDocuments()[itemCount];
    if (!doc) {
        doc = std::make_unique<COrgDocument>();
        const QString path = OrgBenchDatabaseFile(itemCount);
        if (!doc->Load(path))
            Fail(QStringLiteral("cannot load ") + path + QStringLiteral(": ") + doc->LastError());
    }
    return *doc;
}

void OrgBenchReleaseDocument(int itemCount) {
    // Destroys the document; the next OrgBenchDocument for this count loads it from the file
    // again.
    OpenDocuments().erase(itemCount);
}

COrgDocument& OrgBenchCalendarTasks(int count) {
    // A cache of its own, never released and never written to disk: each count is built in memory
    // on first use.
    static std::map<int, std::unique_ptr<COrgDocument>> documents;
    auto& doc = documents[count];
    if (!doc) {
        // Read back from its bytes, as a database is opened: every item's texts in allocations of
        // their own, not sharing the generator's constants, so lookups cost what they do in use.
        const QByteArray bytes = MakeCalendarTasks(count)->ToBytes();
        doc = std::make_unique<COrgDocument>();
        if (!doc->FromBytes(bytes))
            Fail(QStringLiteral("cannot read back the calendar tasks: ") + doc->LastError());
    }
    return *doc;
}
