/*
 * Pure rules behind the item editors' fields, with no widgets: the priority and completion boxes
 * map between stored values and shown text, the folder list and keyword completion read the
 * document while holding its lock, contact helpers build display names and link targets handed to
 * the desktop, and the date helpers keep a task's end after its start and write a to-do's deadline
 * back only where it differs. Values are plain numbers and strings in, so a window can call these
 * in any order.
 */
#include "editors/edit_fields.h"

#include "base/options.h"
#include "platform/desktop.h"
#include "store/document.h"
#include "store/folder_tree.h"
#include "store/item.h"
#include "store/item_operations.h"
#include "store/item_types.h"
#include "store/new_item.h"

#include <QSet>
#include <algorithm>
#include <mutex>

// ---- priority and completion ----

QStringList OrgGeneralComboEntries(EOrgGeneralCombo kind, bool percents) {
    // With percents, the list runs 0% to 100% in 11 steps of 10, the same for either kind.
    if (percents) {
        QStringList entries;
        for (int p = 0; p <= 100; p += 10)
            entries << QString::number(p) + QLatin1Char('%');
        return entries;
    }
    if (kind == EOrgGeneralCombo::Priority)
        return {QStringLiteral("low"), QStringLiteral("medium"), QStringLiteral("high")};
    return {QStringLiteral("no"), QStringLiteral("yes")};
}

QString OrgGeneralComboText(EOrgGeneralCombo kind, bool percents, int value) {
    if (percents)
        return QString::number(value) + QLatin1Char('%');
    // Priority is cut into thirds: 0..33 is low, 34..66 medium, 67 and above high, so 50 from
    // "medium" shows as "medium" again.
    if (kind == EOrgGeneralCombo::Priority)
        return value <= 33   ? QStringLiteral("low")
               : value <= 66 ? QStringLiteral("medium")
                             : QStringLiteral("high");
    // Completion shows "yes" only at 100 or more; 99 still shows "no".
    return value >= 100 ? QStringLiteral("yes") : QStringLiteral("no");
}

int OrgGeneralComboStore(EOrgGeneralCombo kind, const QString& textArg, int current) {
    const QString text = textArg.toLower();
    // A leading digit means a typed number: "75 %" loses its trailing blanks and percent signs and
    // stores 75, while "150" or "7x" fail the check and keep the current value.
    if (!text.isEmpty() && text.at(0).isDigit()) {
        QString number = text;
        while (!number.isEmpty() && (number.endsWith(QLatin1Char('%')) || number.endsWith(QLatin1Char(' '))))
            number.chop(1);
        bool ok = false;
        const int value = number.toInt(&ok);
        return ok && value >= 0 && value <= 100 ? value : current;
    }
    if (kind == EOrgGeneralCombo::Priority) {
        if (text == QLatin1String("low"))
            return 0;
        // "normal" is taken as a synonym for medium, though it is never offered in the entries.
        if (text == QLatin1String("medium") || text == QLatin1String("normal"))
            return 50;
        if (text == QLatin1String("high"))
            return 100;
        return current;
    }
    if (text == QLatin1String("yes"))
        return 100;
    // "no" undoes "done" only: a task half done stays half done.
    if (text == QLatin1String("no"))
        return current >= 100 ? 0 : current;
    return current;
}

// ---- folder list ----

QList<SOrgFolderEntry> OrgFolderSelectorEntries(COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    // The lock is held for the whole walk so the tree and its parent links cannot change
    // underneath.
    std::lock_guard guard(doc->Lock());
    QList<SOrgFolderEntry> entries;
    const COrgFolderTree& tree = doc->Tree();
    tree.Walk([&](COrgFolder* folder) {
        // Depth is counted by climbing parents: the root has none and so gets the root path as
        // both text and path, a child of the root is indented one blank.
        int depth = 0;
        for (const COrgFolder* up = folder->GetParent(); up; up = up->GetParent())
            ++depth;
        if (depth == 0)
            entries.append({kOrgRootPath, kOrgRootPath});
        else
            entries.append({QString(depth, QLatin1Char(' ')) + folder->GetTitle(), tree.GetPath(folder)});
        return true;
    });
    return entries;
}

// ---- keywords ----

bool OrgKeywordsNeedCommaHint(const QString& text) {
    // Only blanks are counted, so "a b c d" (three blanks, no comma) asks for the hint and "a b c"
    // does not.
    return text.count(QLatin1Char(' ')) > 2 && !text.contains(QLatin1Char(','));
}

QString SOrgKeywordCompletion::Candidate(int index) const {
    if (index < 0)
        return QString();
    // Indexes run through the folder's candidates first and then the others, with no slot for the
    // separator: with 3 folder candidates, index 4 is others[1]; out of range gives an empty
    // string.
    if (index < inFolder.size())
        return inFolder.at(index);
    index -= static_cast<int>(inFolder.size());
    return index < others.size() ? others.at(index) : QString();
}

SOrgKeywordCompletion OrgKeywordCompletion(const QString& text, int caret, const QString& folderPath,
                                           COrgDocument* docArg) {
    SOrgKeywordCompletion result;
    // The word spans back from the caret to just after the previous comma, then commas and blanks
    // are trimmed from both ends. For "red, blue, gr" with the caret at 13, the comma at 9 gives
    // start 10, the blank moves it to 11, and the word is "gr" over 11..13.
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    int start = static_cast<int>(text.lastIndexOf(QLatin1Char(','), caret - 1)) + 1;
    int end = caret;
    const auto trimmable = [](QChar c) { return c == QLatin1Char(',') || c.isSpace(); };
    while (start < end && trimmable(text.at(start)))
        ++start;
    while (end > start && trimmable(text.at(end - 1)))
        --end;
    result.wordStart = start;
    result.wordEnd = end;
    result.word = text.mid(start, end - start);

    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    // An empty folder path means the root. GUIDs are compared upper-cased, so a case difference
    // does not hide an item from its folder.
    const QString folder = folderPath.isEmpty() ? kOrgRootPath : folderPath;
    const QStringList inFolderGuids = OrgItemsInFolder(folder, doc);
    QSet<QString> folderItems;
    for (const QString& guid : inFolderGuids)
        folderItems.insert(guid.toUpper());
    QSet<QString> seen;
    // An empty word matches every keyword; otherwise a keyword matches when it contains the word
    // anywhere, ignoring case.
    const auto matches = [&](const QString& keyword) {
        return result.word.isEmpty() || keyword.contains(result.word, Qt::CaseInsensitive);
    };
    // The loop stops at the folder limit both per item and across items, so the first items in
    // document order fill the list before sorting.
    for (int i = 0; i < doc->GetItemCount() && result.inFolder.size() < kOrgKeywordFolderLimit; ++i) {
        const COrgItem& item = doc->GetItemAt(i);
        if (!folderItems.contains(item.GetGuid().toUpper()))
            continue;
        for (const QString& keyword : item.GetKeywords()) {
            if (result.inFolder.size() >= kOrgKeywordFolderLimit)
                break;
            // seen holds lower-cased keywords shared by both passes: a keyword differing only in
            // case is offered once, and a keyword found in the folder never reappears among the
            // others.
            if (matches(keyword) && !seen.contains(keyword.toLower())) {
                seen.insert(keyword.toLower());
                result.inFolder << keyword;
            }
        }
    }
    std::sort(result.inFolder.begin(), result.inFolder.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // The other items are searched only when the folder gave fewer than its limit, matching the
    // menu's second section.
    if (result.inFolder.size() < kOrgKeywordFolderLimit) {
        for (int i = 0; i < doc->GetItemCount() && result.others.size() < kOrgKeywordOtherLimit; ++i) {
            const COrgItem& item = doc->GetItemAt(i);
            if (folderItems.contains(item.GetGuid().toUpper()))
                continue;
            for (const QString& keyword : item.GetKeywords()) {
                if (result.others.size() >= kOrgKeywordOtherLimit)
                    break;
                if (matches(keyword) && !seen.contains(keyword.toLower())) {
                    seen.insert(keyword.toLower());
                    result.others << keyword;
                }
            }
        }
        std::sort(result.others.begin(), result.others.end(),
                  [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    }
    return result;
}

QString OrgApplyKeyword(const QString& text, const SOrgKeywordCompletion& completion, const QString& keyword,
                        int* caret) {
    QString result = text;
    // Only the trimmed word is replaced, so the blanks and commas around it stay: "red, blue, gr"
    // with "green" becomes "red, blue, green" and the caret lands at 16.
    result.replace(completion.wordStart, completion.wordEnd - completion.wordStart, keyword);
    if (caret)
        *caret = completion.wordStart + static_cast<int>(keyword.size());
    return result;
}

// ---- contacts ----

QString OrgContactDisplayName(const QString& first, const QString& middle, const QString& last,
                              const QString& company) {
    QString name;
    // Empty parts are skipped so no double blanks appear: ("Ann", "", "Lee") gives "Ann Lee"; with
    // all three empty the company is used.
    for (const QString& part : {first, middle, last})
        if (!part.isEmpty())
            name += part + QLatin1Char(' ');
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name.isEmpty() ? company : name;
}

QString OrgContactTitle(const COrgItem& contact, bool preferStoredTitle) {
    if (preferStoredTitle && !contact.GetTitle().isEmpty())
        return contact.GetTitle();
    const COrgVarSet& vars = contact.Vars();
    return OrgContactDisplayName(
        vars.GetString(QStringLiteral("First name")), vars.GetString(QStringLiteral("Middle name")),
        vars.GetString(QStringLiteral("Last name")), vars.GetString(QStringLiteral("Company")));
}

QString OrgContactGroupPrefix(EOrgContactGroup group) {
    // The enum's values 0 and 1 index the prefix list directly.
    return OrgContactGroupPrefixes().at(static_cast<int>(group));
}

QString OrgMessengerWebAddress() {
    const QString address = OrgGetOptions().GetString(kOrgOptMessengerWebAddress);
    return address.isEmpty() ? kOrgDefaultMessengerWebAddress : address;
}

QString OrgContactLinkTarget(EOrgContactLink kind, const QString& valueArg) {
    // Surrounding blanks are dropped before the scheme checks, and a value that is blank after
    // trimming yields an empty target.
    const QString value = valueArg.trimmed();
    if (value.isEmpty())
        return QString();
    switch (kind) {
    case EOrgContactLink::Email:
        return value.contains(QLatin1String("mailto:"), Qt::CaseInsensitive)
                   ? value
                   : QStringLiteral("mailto:") + value;
    case EOrgContactLink::Messenger:
        return value.contains(QLatin1String("http://"), Qt::CaseInsensitive) ||
                       value.contains(QLatin1String("https://"), Qt::CaseInsensitive)
                   ? value
                   : OrgMessengerWebAddress() + value;
    case EOrgContactLink::Web:
        return value.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                       value.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)
                   ? value
                   : QStringLiteral("http://") + value;
    // A call target is always prefixed, whatever the value already holds.
    case EOrgContactLink::Call:
        return QStringLiteral("callto:") + value;
    }
    return QString();
}

bool OrgOpenContactLink(EOrgContactLink kind, const QString& value) {
    const QString target = OrgContactLinkTarget(kind, value);
    if (target.isEmpty())
        return false;
    // An empty target returns false above without any message; only a refused open shows the box.
    if (OrgDesktop().OpenUrl(target))
        return true;
    // The desktop gives no error number of its own; 2 is the classic "not found".
    OrgDesktop().MessageBox(QStringLiteral("Opening file failed, error:") + QStringLiteral("2"));
    return false;
}

// ---- dates ----

COrgDateTime OrgEditorShownDate(const COrgDateTime& stored, bool showNowForEmpty, const COrgDateTime& now) {
    // The replacement applies only when the caller asks for it, so an existing item with an unset
    // date still shows the stored date.
    if (showNowForEmpty && (stored.GetYear() == 1899 || !stored.IsValid()))
        return now;
    return stored;
}

namespace {
// kOrgNewTaskMinutes is converted to days, the unit of m_duration, by dividing by the 1440 minutes
// of a day.
constexpr double kNewTaskDuration = kOrgNewTaskMinutes / 1440.0;
} // namespace

// The duration is fixed here, from the times the editor opened with; later changes to start or end
// do not alter it.
COrgTaskTimes::COrgTaskTimes(const COrgDateTime& start, const COrgDateTime& end, bool newTask)
    : m_start(start), m_end(end), m_new(newTask), m_duration(end.GetDouble() - start.GetDouble()) {}

double COrgTaskTimes::KeptDuration() const {
    // A task stored with its end before its start has no duration to keep: putting the end back
    // before the start would refuse every correction the user makes.
    if (m_new || m_duration < 0)
        return kNewTaskDuration;
    return m_duration;
}

// An end equal to the start is accepted. With start 10:00, end 11:00 and no new task, moving the
// start to 12:00 sets the end to 13:00 and returns true.
bool COrgTaskTimes::SetStart(const COrgDateTime& start) {
    m_start = start;
    if (m_start.GetDouble() <= m_end.GetDouble())
        return false;
    m_end = COrgDateTime(m_start.GetDouble() + KeptDuration());
    return true;
}

bool COrgTaskTimes::SetEnd(const COrgDateTime& end) {
    m_end = end;
    // The end is put back to start plus the kept duration, not merely to the start, so the task
    // never ends up with no length.
    if (m_end.GetDouble() >= m_start.GetDouble())
        return false;
    m_end = COrgDateTime(m_start.GetDouble() + KeptDuration());
    return true;
}

SOrgDeadlineFields OrgLoadDeadline(const COrgItem& todo, const COrgDateTime& now) {
    SOrgDeadlineFields fields;
    fields.set = todo.HasFlag(kOrgFlagDeadline);
    fields.when = OrgEditorShownDate(todo.GetTaskEnd(), true, now);
    return fields;
}

void OrgSaveDeadline(COrgItem& todo, const SOrgDeadlineFields& fields) {
    // Flag and end are written only when they differ, so loading and saving without a change
    // leaves the item untouched.
    if (todo.HasFlag(kOrgFlagDeadline) != fields.set)
        todo.SetFlag(kOrgFlagDeadline, fields.set);
    if (todo.GetTaskEnd() != fields.when)
        todo.SetTaskEnd(fields.when);
}
