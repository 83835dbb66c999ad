#pragma once
// The rules of the editors' own fields, without their windows: the priority and completion boxes,
// the folder list, the keywords edit (its hint and auto-completion), the contact's display name,
// its two address groups and its clickable labels, the task's start and end, and the to-do's
// deadline.

#include "base/date_time.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class COrgDocument;
class COrgItem;

// ---- priority and completion (COrgGeneralComboBox) ----

enum class EOrgGeneralCombo { Priority, Completion };

// The entries offered: "0%" ... "100%" in steps of 10, or "low", "medium", "high" / "no", "yes".
QStringList OrgGeneralComboEntries(EOrgGeneralCombo kind, bool percents);
// What the box shows for a value: "75%", or the word of its level ("yes" only when done).
QString OrgGeneralComboText(EOrgGeneralCombo kind, bool percents, int value);
// The value a typed or chosen text stores, given the current one: a number (a trailing "%" and
// blanks allowed) from 0 to 100, or a word; anything else keeps the current value.
int OrgGeneralComboStore(EOrgGeneralCombo kind, const QString& text, int current);

// ---- folder list (COrgFolderSelectorListBox) ----

struct SOrgFolderEntry {
    QString text; // "\" for the root; titles indented by one blank per level below it
    QString path;
};
// The root, then every folder depth-first. doc null: the current database.
QList<SOrgFolderEntry> OrgFolderSelectorEntries(COrgDocument* doc = nullptr);

// ---- keywords edit (COrgKeywordsEditCtrl) ----

inline const QString kOrgKeywordsCommaHint =
    QStringLiteral("Do you remember, that you should separate keywords with commas, not spaces?");
// More than two blanks and no comma: the user probably separated keywords with blanks.
bool OrgKeywordsNeedCommaHint(const QString& text);

// Auto-completion at the caret.
struct SOrgKeywordCompletion {
    int wordStart = 0; // the word before the caret, back to the previous comma, trimmed
    int wordEnd = 0;
    QString word;
    QStringList inFolder; // keywords of the current folder's items that contain the word
    QStringList others;   // keywords of the other items, when the folder gave fewer than the limit
    int Count() const { return static_cast<int>(inFolder.size() + others.size()); }
    // The menu shown for several candidates: the folder's, a separator, the others. Returns the
    // candidate for a chosen entry number (the separator is not numbered).
    QString Candidate(int index) const;
};
constexpr int kOrgKeywordFolderLimit = 200;
constexpr int kOrgKeywordOtherLimit = 100;
SOrgKeywordCompletion OrgKeywordCompletion(const QString& text, int caret, const QString& folderPath,
                                           COrgDocument* doc = nullptr);
// The text with the word replaced by keyword; caret receives the position after it.
QString OrgApplyKeyword(const QString& text, const SOrgKeywordCompletion& completion, const QString& keyword,
                        int* caret = nullptr);

// ---- contacts ----

// First, middle and last name, each non-empty one followed by one blank, trailing blanks
// removed; the company when that is empty.
QString OrgContactDisplayName(const QString& first, const QString& middle, const QString& last,
                              const QString& company);
// The same from a stored contact's variables; with preferStoredTitle a non-empty stored title
// is returned instead.
QString OrgContactTitle(const COrgItem& contact, bool preferStoredTitle);

enum class EOrgContactGroup { Personal = 0, Business = 1 };
// "[Personal] " or "[Business] ".
QString OrgContactGroupPrefix(EOrgContactGroup group);

// The clickable labels of the contact editor.
enum class EOrgContactLink { Email, Messenger, Web, Call };
// The option that names the messenger service's web address, and its default.
inline const QString kOrgOptMessengerWebAddress = QStringLiteral("org_opt_s_messenger_web_address");
inline const QString kOrgDefaultMessengerWebAddress = QStringLiteral("https://mivvix.com/");
QString OrgMessengerWebAddress();
// What the desktop is asked to open for a label's value; empty (nothing to do) for an empty value.
QString OrgContactLinkTarget(EOrgContactLink kind, const QString& value);
// Hands the target to the desktop; "Opening file failed, error:" and a code when it refuses.
// False when there was nothing to open or it failed.
bool OrgOpenContactLink(EOrgContactLink kind, const QString& value);

// The contact editor's tooltips.
inline const QString kOrgContactTitleTip = QStringLiteral("Mr./Ms./etc...");
inline const QString kOrgContactEmailTip = QStringLiteral("Send e-mail");
inline const QString kOrgContactWebTip = QStringLiteral("Open URL");
inline const QString kOrgContactSkypeTip = QStringLiteral("Make a call");
inline const QString kOrgContactMessengerTip = QStringLiteral("Send a message through Mivvix");
inline const QString kOrgContactManualTitleTip =
    QStringLiteral("Check it if you want to enter the title by yourself");

// ---- task and to-do dates ----

inline const QString kOrgAutoRemoveTip = QStringLiteral("Remove the task 24h after the \"end time\"");

// What a date picker shows for a stored date: for a new item (or a to-do without a deadline) the
// zero date of 1899 stands for now.
COrgDateTime OrgEditorShownDate(const COrgDateTime& stored, bool showNowForEmpty, const COrgDateTime& now);

// The task editor's start and end. The duration is the one the task had when the editor opened.
class COrgTaskTimes {
public:
    COrgTaskTimes(const COrgDateTime& start, const COrgDateTime& end, bool newTask);
    const COrgDateTime& Start() const { return m_start; }
    const COrgDateTime& End() const { return m_end; }
    // The start was changed: a start after the end moves the end. True when it moved.
    bool SetStart(const COrgDateTime& start);
    // The end was changed: an end before the start is put back after the start (the caller beeps).
    // True when it was put back.
    bool SetEnd(const COrgDateTime& end);

private:
    double KeptDuration() const;

    COrgDateTime m_start;
    COrgDateTime m_end;
    bool m_new;
    double m_duration; // days
};

// The to-do's deadline: the check box is the deadline flag, the pickers the task end.
struct SOrgDeadlineFields {
    bool set = false;
    COrgDateTime when;
};
SOrgDeadlineFields OrgLoadDeadline(const COrgItem& todo, const COrgDateTime& now);
void OrgSaveDeadline(COrgItem& todo, const SOrgDeadlineFields& fields);
