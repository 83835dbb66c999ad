#pragma once
// The relations pane of an item editor without its window: the rows it lists (the item's own
// relations, then back-links, then similar items), their texts, and its commands (attachments,
// links, new linked items, voice messages, open, remove, convert). The window draws the rows
// and routes buttons, menus, drops and pastes here.

#include "links/similarity.h"
#include "store/relation.h"

#include <QList>
#include <QString>

class COrgDocument;
class COrgItem;

// Control ids of the pane's buttons, and their tips.
enum EOrgRelationsButton {
    OrgRelationsButtonAdd = 1253,
    OrgRelationsButtonRemove = 1254,
    OrgRelationsButtonVoice = 1255
};
inline const QString kOrgRelationsTipAdd = QStringLiteral("Add a new item/link/attachment");
inline const QString kOrgRelationsTipRemove = QStringLiteral("Remove selected relations");
inline const QString kOrgRelationsTipVoice = QStringLiteral("Record/edit a voice messagge");

// The row context menu: texts and command names.
inline const QString kOrgRelationsCmdOpen = QStringLiteral("open");
inline const QString kOrgRelationsCmdRemove = QStringLiteral("remove");
inline const QString kOrgRelationsCmdConvert = QStringLiteral("convert_to_static");
struct COrgRelationsMenuEntry {
    QString text;
    QString command;
};
const QList<COrgRelationsMenuEntry>& OrgRelationsContextMenu();

// Messages and prompts.
inline const QString kOrgRelationsSelectFile = QStringLiteral("Select a file");
inline const QString kOrgRelationsAllFilesFilter = QStringLiteral("All Files|*.*||");
inline const QString kOrgRelationsAttachmentTitlePrompt = QStringLiteral("Enter the title of attachment");
inline const QString kOrgRelationsAttachmentTitleCaption = QStringLiteral("Attachment title");
inline const QString kOrgRelationsNoFolderAttachments =
    QStringLiteral("You can't attach folders, you can only create links to them. Aborting.");
inline const QString kOrgRelationsNoFolderRelations = QStringLiteral("You can't add folders to relations");
inline const QString kOrgRelationsAutoNotRemovable =
    QStringLiteral("Back relations (links) and 'similar' items - both created dynamically, can't be removed");
inline const QString kOrgRelationsStoreFailed =
    QStringLiteral("The file could not be stored in the attachments folder:\r\n");
inline const QString kOrgRelationsLinkTitlePrompt = QStringLiteral("Enter the title of link");
inline const QString kOrgRelationsLinkTitleCaption = QStringLiteral("Link title");
inline const QString kOrgRelationsSelectFolder = QStringLiteral("Select a folder");
inline const QString kOrgRelationsUrlPrompt = QStringLiteral("Enter a web address or a path");
inline const QString kOrgRelationsUrlCaption = QStringLiteral("Link");
inline const QString kOrgRelationsNewItemPrompt = QStringLiteral("Enter the title of the new item");
inline const QString kOrgRelationsNewItemCaption = QStringLiteral("New item");
inline const QString kOrgSoundTemplateName = QStringLiteral("org_soundrecord.wav");
inline const QString kOrgVoiceMessageTitle = QStringLiteral("Voice message");
inline const QString kOrgRelationsNoSoundTemplate =
    QStringLiteral("The sound template \"org_soundrecord.wav\" is missing, so no voice message can be made.");

class COrgRelationsPane {
public:
    // item is the editor's working copy, changed in place; doc (null: the current database)
    // supplies back-links, similar items, the attachments folder and new items.
    COrgRelationsPane(COrgItem& item, COrgDocument* doc = nullptr,
                      int similarBudgetMs = kOrgSimilarBudgetPaneMs);

    // Rebuilds the rows: the item's relations, its back-links, its similar items.
    void Refresh();
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    const COrgRelation& GetRow(int row) const { return m_rows.at(row); }
    const COrgRelationList& Rows() const { return m_rows; }
    QString GetRowText(int row) const;
    // The item's own rows (kinds 1 and 2): they come first, in the item's order.
    bool IsStaticRow(int row) const;
    QString AttachmentsFolder() const;

    // A pane of a subscribed item shows its rows but changes nothing.
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Add commands. Each returns true when a relation was added (the rows are then refreshed).
    bool AddAttachment();
    bool AddFileLink();
    bool AddFolderLink();
    bool AddUrlLink();
    // A kind-2 link with the given target; an empty title asks for one.
    bool AddLink(const QString& target, const QString& title);
    // A kind-1 link to an item of the database (not to the item itself).
    bool AddItemLink(const QString& guid);
    // Creates an item of that type (asking for its title), files it beside this item and links
    // it. Returns its GUID, empty when nothing was made.
    QString AddNewItem(int type);
    // Item links dropped or pasted (the clipboard's item-link text): each item becomes a kind-1
    // link. A folder among them refuses the whole drop. False when the text is not item links.
    bool DropText(const QString& text);

    // The voice-message button: opens the selected attachment in the sound recorder, or makes a
    // new one from the sound template and opens that.
    bool VoiceMessage(int selectedRow);

    // The context menu's commands on the selected rows.
    bool RunCommand(const QString& command, const QList<int>& rows);
    bool Open(int row);
    bool Remove(const QList<int>& rows);
    bool ConvertToStatic(int row);

    // Where the sound template is read from (beside the program unless set).
    void SetSoundTemplatePath(const QString& path) { m_soundTemplate = path; }
    QString SoundTemplatePath() const;

private:
    void AppendStatic(const COrgRelation& relation);
    bool StoreAndAttach(const QString& sourcePath, const QString& title, QString* outPath = nullptr);
    COrgDocument* Doc() const;

    COrgItem& m_item;
    COrgDocument* m_doc;
    int m_budgetMs;
    bool m_readOnly = false;
    QString m_soundTemplate;
    COrgRelationList m_rows;
};
