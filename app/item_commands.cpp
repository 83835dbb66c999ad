/*
 * Carries out the commands that act on a selection of items, given as lists of GUIDs, and builds
 * the item context menu with its item-specific actions. Each public entry point finds the
 * document, holds its lock for the whole call and turns the GUIDs into items. When items change,
 * copies go into the undo log first and a change notice is published afterwards. Removal, deletion
 * and paste go to the store's item operations, and copying goes to the desktop clipboard. Opening,
 * properties and locating go to the main window when there is one. OrgItemContextMenu uses the
 * same refusal checks as the commands to show entries disabled in advance.
 */
#include "app/item_commands.h"

#include "platform/desktop.h"
#include "store/change_guard.h"
#include "store/change_notice.h"
#include "store/document.h"
#include "store/item_links.h"
#include "store/item_operations.h"
#include "store/new_item.h"
#include "store/undo_log.h"
#include "views/item_fields_text.h"

#include <QRegularExpression>
#include <QSet>

namespace {
// With no main window, or no folder selected, operations use the root path "\\".
QString CurrentFolder() {
    const COrgMainWindow* window = OrgMainWindow();
    const QString folder = window ? window->CurrentFolderPath() : QString();
    return folder.isEmpty() ? QStringLiteral("\\") : folder;
}

// Listeners learn about the change only by the GUIDs of the items.
void Refresh(COrgDocument* doc, const std::vector<COrgItem*>& items) {
    QStringList guids;
    for (const COrgItem* item : items)
        guids << item->GetGuid();
    OrgPublishChange(SOrgChange::Items(guids), doc);
}

// GUIDs that name no item, such as folders or items removed meanwhile, are dropped, so the result
// can be shorter than the list or empty.
std::vector<COrgItem*> Resolve(COrgDocument* doc, const QStringList& guids) {
    std::vector<COrgItem*> items;
    for (const QString& guid : guids)
        if (COrgItem* item = doc->FindItemByGuid(guid))
            items.push_back(item);
    return items;
}

// Whole copies are taken before any change so that undo can restore the earlier state; nothing is
// recorded for an empty selection.
void RecordModify(const std::vector<COrgItem*>& items) {
    std::vector<COrgItem> copies;
    copies.reserve(items.size());
    for (const COrgItem* item : items)
        copies.push_back(*item);
    if (!copies.empty())
        OrgUndoLog().Record(std::move(copies), OrgUndoModify);
}

// OrgCmdFlagNoConfirm skips the dialog; otherwise only OK lets the command go on.
bool Confirm(const QString& text, int flags) {
    if (flags & OrgCmdFlagNoConfirm)
        return true;
    return OrgDesktop().MessageBox(text, QString(), EOrgMsgButtons::OkCancel, EOrgMsgIcon::Question) ==
           OrgIdOk;
}

// Returns -1 for anything that is not a Convert command, and callers use that as the test for one.
int ConvertTarget(int command) {
    switch (command) {
    case OrgCmdConvertTask:
        return OrgItemTask;
    case OrgCmdConvertToDo:
        return OrgItemToDo;
    case OrgCmdConvertNote:
        return OrgItemNote;
    case OrgCmdConvertContact:
        return OrgItemContact;
    default:
        return -1;
    }
}

void Convert(COrgDocument* doc, const QStringList& guids, int type, int flags) {
    if (!Confirm(QStringLiteral("Are you sure you want to convert selected items?"), flags))
        return;
    const std::vector<COrgItem*> items = Resolve(doc, guids);
    // Items that already have the target type are also copied into the undo record, but the loop
    // below leaves them unchanged.
    RecordModify(items);
    for (COrgItem* item : items) {
        if (item->GetType() == type)
            continue;
        item->SetType(type);
        if (type == OrgItemTask) {
            // A new task starts a quarter of an hour from now and reminds five minutes before.
            OrgSetNewTaskTimes(*item);
            item->Vars().SetString(QStringLiteral("reminder_s_type"), QStringLiteral("popup"));
            item->Vars().SetString(QStringLiteral("reminder_s_before_units"), QStringLiteral("minutes"));
            item->Vars().SetInt64(QStringLiteral("reminder_n_before_count"), 5);
        }
    }
    Refresh(doc, items);
    // Only a conversion of a single item that still exists opens the editor afterwards; converting
    // several items opens nothing.
    if (guids.size() == 1 && !items.empty())
        if (COrgMainWindow* window = OrgMainWindow())
            window->OpenItemEditor(items.front()->GetGuid());
}
} // namespace

QString OrgItemsAsText(const QStringList& guids, int command, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    const std::vector<COrgItem*> items = Resolve(doc, guids);
    QString text;
    bool first = true;
    for (const COrgItem* item : items) {
        // The first item gets no separator, and a lone item never gets one. With items A (body
        // "x") and B (empty body), Copy title and contents gives
        // "A\r\nx\r\n*********************\r\nB", and Copy title only gives "A\r\nB".
        const QString separator = (!first && items.size() > 1) ? QStringLiteral("\r\n") : QString();
        first = false;
        if (command == OrgCmdCopyTitle) {
            text += separator + item->GetTitle();
            continue;
        }
        if (!separator.isEmpty())
            text += QStringLiteral("\r\n*********************");
        text += separator + item->GetTitle();
        const QString contents = item->GetPlainText();
        if (!contents.isEmpty())
            text += QStringLiteral("\r\n") + contents;
        // Copy everything then adds the item's fields, one "name:value" line for each.
        if (command == OrgCmdCopyEverything) {
            text += separator;
            for (const auto& [name, value] : OrgItemFieldsForText(*item, doc))
                text += name + QLatin1Char(':') + value + QStringLiteral("\r\n");
        }
    }
    return text;
}

bool OrgItemsCommand(const QStringList& guids, int command, int flags, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    // A single folder GUID makes the whole command return false untouched, even when the other
    // GUIDs are items.
    for (const QString& guid : guids)
        if (doc->Tree().FindByGuid(guid))
            return false; // folders take no item commands
    COrgMainWindow* window = OrgMainWindow();

    // Priority, completion and conversion change the items themselves; deletions and pastes are
    // refused by the store's operations.
    const bool changesItems = (command >= OrgCmdPriority0 && command <= OrgCmdPriority0 + 10) ||
                              (command >= OrgCmdCompleted0 && command <= OrgCmdCompleted0 + 10) ||
                              command == OrgCmdCompletedToggle || ConvertTarget(command) >= 0;
    // A refused change still counts as handled and returns true, so the caller does nothing
    // further.
    if (changesItems && OrgRefuseChange(guids, doc))
        return true;

    if (command >= OrgCmdPriority0 && command <= OrgCmdPriority0 + 10) {
        const std::vector<COrgItem*> items = Resolve(doc, guids);
        RecordModify(items);
        for (COrgItem* item : items)
            item->SetPriority((command - OrgCmdPriority0) * 10);
        Refresh(doc, items);
        return true;
    }
    if ((command >= OrgCmdCompleted0 && command <= OrgCmdCompleted0 + 10) ||
        command == OrgCmdCompletedToggle) {
        const std::vector<COrgItem*> items = Resolve(doc, guids);
        RecordModify(items);
        for (COrgItem* item : items) {
            if (command == OrgCmdCompletedToggle)
                item->SetCompletion(item->GetCompletion() == 100 ? 0 : 100);
            else
                item->SetCompletion((command - OrgCmdCompleted0) * 10);
        }
        Refresh(doc, items);
        return true;
    }
    if (const int type = ConvertTarget(command); type >= 0) {
        Convert(doc, guids, type, flags);
        return true;
    }

    switch (command) {
    case OrgCmdOpen:
        if (window && !guids.isEmpty())
            window->OpenItemEditor(guids.first());
        return true;
    case OrgCmdProperties:
        if (window && !guids.isEmpty())
            window->ShowItemProperties(guids.first());
        return true;
    case OrgCmdLocate:
        if (window && !guids.isEmpty())
            window->LocateItem(guids.first());
        return true;
    case OrgCmdRemove:
    case OrgCmdDeleteCompletely:
        // An empty selection only beeps. The refusal check runs before the question, so the user
        // is not asked to confirm a deletion that would be refused.
        if (guids.isEmpty()) {
            OrgDesktop().Beep();
            return true;
        }
        if (OrgRefuseChange(guids, doc))
            return true;
        if (!Confirm(QStringLiteral("Are you sure you want to delete selected items?"), flags))
            return true;
        // Remove maps to OrgOpRemove and Delete completely to OrgOpDelete, both acting in the
        // current folder with the refresh flag.
        OrgOperationItems(guids, command == OrgCmdRemove ? OrgOpRemove : OrgOpDelete, CurrentFolder(),
                          QString(), OrgOpFlagRefresh, doc);
        return true;
    case OrgCmdCopy: {
        // Copy puts the items' link text on the clipboard, not their titles; an empty text leaves
        // the clipboard as it was.
        const QString text = OrgItemLinksText(guids, doc);
        if (!text.isEmpty())
            OrgDesktop().SetClipboardText(text);
        return true;
    }
    case OrgCmdPaste:
        // Paste ignores the selection and copies whatever the clipboard text names into the
        // current folder, keeping the titles.
        OrgItemsOperation(OrgDesktop().ClipboardText(), OrgOpCopy, CurrentFolder(), CurrentFolder(),
                          OrgOpFlagRefresh | OrgOpFlagKeepTitle, doc);
        return true;
    case OrgCmdCopyTitle:
    case OrgCmdCopyTitleContents:
    case OrgCmdCopyEverything: {
        const QString text = OrgItemsAsText(guids, command, doc);
        if (!text.isEmpty())
            OrgDesktop().SetClipboardText(text);
        return true;
    }
    default:
        // An unknown command returns false, telling the caller it was not handled here.
        return false;
    }
}

QString COrgItemAction::MenuText() const {
    static const char* const names[] = {"", "Open", "Write e-mail to", "Visit", "Call"};
    // A kind outside 1 to 4 gets no verb, which leaves a leading space before the value.
    const QString name = QString::fromLatin1(kind >= 1 && kind <= 4 ? names[kind] : "");
    return name + QLatin1Char(' ') + value;
}

QString COrgItemAction::Target() const {
    // Mail and call values gain a URL scheme; Visit and any other kind are opened as written.
    if (kind == OrgActionMail)
        return QStringLiteral("mailto:") + value;
    if (kind == OrgActionCall)
        return QStringLiteral("callto:") + value;
    return value;
}

QList<COrgItemAction> OrgItemActions(const COrgItem& item) {
    QList<COrgItemAction> actions;
    // Contact fields are read in the table's order, personal before business, and blank ones are
    // skipped.
    if (item.GetType() == OrgItemContact) {
        static const struct {
            const char* field;
            int kind;
        } fields[] = {{"[Personal] E-mails", OrgActionMail},      {"[Business] E-mails", OrgActionMail},
                      {"[Personal] Web", OrgActionVisit},         {"[Business] Web", OrgActionVisit},
                      {"[Personal] Mobile phone", OrgActionCall}, {"[Business] Mobile phone", OrgActionCall},
                      {"[Personal] Phone", OrgActionCall},        {"[Business] Phone", OrgActionCall},
                      {"[Personal] Skype", OrgActionCall},        {"[Business] Skype", OrgActionCall}};
        for (const auto& f : fields) {
            const QString value = item.Vars().GetString(QString::fromLatin1(f.field)).trimmed();
            if (!value.isEmpty())
                actions.append({f.kind, value});
        }
    }
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // Each whitespace-separated word in the title and in the plain text that starts with http: or
    // https:, in any letter case, becomes a Visit action unless an equal action is already listed.
    for (const QString& text : {item.GetTitle(), item.GetPlainText()}) {
        for (const QString& word : text.split(space, Qt::SkipEmptyParts)) {
            if (word.startsWith(QLatin1String("http:"), Qt::CaseInsensitive) ||
                word.startsWith(QLatin1String("https:"), Qt::CaseInsensitive)) {
                const COrgItemAction visit{OrgActionVisit, word};
                if (!actions.contains(visit))
                    actions.append(visit);
            }
        }
    }
    return actions;
}

bool OrgRunItemAction(const COrgItemAction& action) {
    return OrgDesktop().OpenUrl(action.Target());
}

QList<COrgItemAction> OrgItemContextActions(const QStringList& guids, COrgDocument* docArg) {
    COrgDocument* doc = OrgDocOrCurrent(docArg);
    std::lock_guard guard(doc->Lock());
    QList<COrgItemAction> actions;
    // Actions from all selected items are merged without duplicates and capped at 200, the size of
    // the identifier block that starts at OrgCmdItemActionFirst.
    for (const COrgItem* item : Resolve(doc, guids))
        for (const COrgItemAction& action : OrgItemActions(*item))
            if (actions.size() < 200 && !actions.contains(action))
                actions << action;
    return actions;
}

QList<COrgMenuEntry> OrgItemContextMenu(const QStringList& guids, bool offerLocate, COrgDocument* doc,
                                        bool restricted) {
    // Builds eleven entries, 0% to 100%, with commands first to first + 10, and appends the lowest
    // and highest labels to the two ends.
    const auto percents = [](int first, const QString& lowest, const QString& highest) {
        QList<COrgMenuEntry> entries;
        for (int i = 0; i <= 10; ++i) {
            QString text = QString::number(i * 10) + QLatin1Char('%');
            if (i == 0)
                text += lowest;
            else if (i == 10)
                text += highest;
            entries.append({text, first + i, {}});
        }
        return entries;
    };
    QList<COrgMenuEntry> completed = {{QStringLiteral("Toogle"), OrgCmdCompletedToggle, {}}, {}};
    completed.append(percents(OrgCmdCompleted0, QStringLiteral(" (no)"), QStringLiteral(" (yes)")));
    QList<COrgMenuEntry> menu = {
        {QStringLiteral("Open\t(Enter or double click)"), OrgCmdOpen, {}},
        {},
        {QStringLiteral("&Copy\t(Ctrl+C)"), OrgCmdCopy, {}},
        {QStringLiteral("&Paste\t(Ctrl+V)"), OrgCmdPaste, {}},
        {QStringLiteral("Copy as &text"),
         0,
         {{QStringLiteral("&Title only"), OrgCmdCopyTitle, {}},
          {QStringLiteral("Title && &&contents"), OrgCmdCopyTitleContents, {}},
          {QStringLiteral("&Everything"), OrgCmdCopyEverything, {}}}},
        {},
        {QStringLiteral("Conv&ert to"),
         0,
         {{QStringLiteral("&Task"), OrgCmdConvertTask, {}},
          {QStringLiteral("To &do"), OrgCmdConvertToDo, {}},
          {QStringLiteral("&Note"), OrgCmdConvertNote, {}},
          {QStringLiteral("&Contact"), OrgCmdConvertContact, {}}}},
        {},
        {QStringLiteral("P&riority"), 0,
         percents(OrgCmdPriority0, QStringLiteral(" (low)"), QStringLiteral(" (high)"))},
        {QStringLiteral("C&ompleted"), 0, completed},
        {},
        {QStringLiteral("&Remove\t(del)"), OrgCmdRemove, {}},
        {},
        {QStringLiteral("&Locate item"), OrgCmdLocate, {}},
        {QStringLiteral("&Properties\t(Alt+Enter)"), OrgCmdProperties, {}},
    };
    // Everything but Paste needs a selection; Paste and Remove act on the current folder.
    for (COrgMenuEntry& entry : menu) {
        if (entry.IsSeparator())
            continue;
        const bool needsSelection = entry.command != OrgCmdPaste;
        const bool needsFolder = entry.command == OrgCmdPaste || entry.command == OrgCmdRemove;
        // Only top-level entries are set here. With nothing selected every entry but Paste is
        // disabled, and a restricted folder disables Paste and Remove.
        entry.enabled = !(needsSelection && guids.isEmpty()) && !(needsFolder && restricted);
    }
    // What would change the items, or the database, is shown disabled rather than refused later.
    const bool databaseLocked = !OrgChangeRefusal({}, doc).isEmpty();
    const bool itemsLocked = !OrgChangeRefusal(guids, doc).isEmpty();
    for (COrgMenuEntry& entry : menu) {
        // A top-level entry with a submenu counts as changing items unless its submenu begins with
        // Copy title. So Convert, Priority and Completed are disabled on locked items, while Copy
        // as text stays enabled.
        const bool changesItems =
            entry.command == OrgCmdRemove || (entry.command == 0 && !entry.submenu.isEmpty() &&
                                              entry.submenu.first().command != OrgCmdCopyTitle);
        if ((entry.command == OrgCmdPaste && databaseLocked) || (changesItems && itemsLocked))
            entry.enabled = false;
    }
    const auto removeCommand = [&menu](int command) {
        menu.erase(std::remove_if(menu.begin(), menu.end(),
                                  [command](const COrgMenuEntry& e) { return e.command == command; }),
                   menu.end());
    };
    // Properties and Locate need exactly one item, and Locate is shown only when the caller offers
    // it.
    if (guids.size() > 1) {
        removeCommand(OrgCmdProperties);
        removeCommand(OrgCmdLocate);
    } else if (!offerLocate) {
        removeCommand(OrgCmdLocate);
    }
    const QList<COrgItemAction> actions = OrgItemContextActions(guids, doc);
    if (!actions.isEmpty()) {
        COrgMenuEntry specific{QStringLiteral("Item specific"), 0, {}};
        // Entry i runs command OrgCmdItemActionFirst + i, where i is its position in the list
        // OrgItemContextActions gives for the same GUIDs. The text is cut to 100 characters before
        // its ampersands are doubled.
        for (int i = 0; i < actions.size(); ++i)
            // An address may hold "&", which a menu would take for an access key.
            specific.submenu.append(
                {actions[i].MenuText().left(100).replace(QLatin1Char('&'), QStringLiteral("&&")),
                 OrgCmdItemActionFirst + i,
                 {}});
        // The entry is inserted before the last one, which is Properties for a single selection
        // and the separator after Remove for several.
        menu.insert(menu.size() - 1, specific);
    }
    return menu;
}
