#pragma once
// The open database: its variables, header fields, folder tree and items, and how the whole of
// it is loaded from and saved to the main data file (plain or inside the password container).

#include "base/paths.h"
#include "store/folder_tree.h"
#include "store/guid_key.h"
#include "store/item.h"

#include <QHash>
#include <mutex>
#include <optional>
#include <vector>

// The version this program stamps into every file it saves.
constexpr double kOrgAppVersion = 2.4;
// The format version byte of every file this program writes.
constexpr quint8 kOrgFormatVersion = 1;

// What the last Load found. The document itself asks and tells nothing: its caller does
// (OrgLoadDocument in store/document_loader.h, for the program's own messages).
enum class EOrgLoadResult {
    Loaded,
    NotFound,       // no file at the path
    Empty,          // a file of size 0
    Unreadable,     // the file could not be read
    PasswordNeeded, // an encrypted file, and no password was given
    CryptError,     // the container could not be opened (LastCryptCode says why)
    WrongPassword,  // the password does not open the container
    Damaged,        // the bytes are not a database (LastError says where)
};

class COrgDocument {
public:
    COrgDocument();
    COrgDocument(const COrgDocument&) = delete;
    COrgDocument& operator=(const COrgDocument&) = delete;

    // Loads a database folder or main data file; an encrypted one needs its password. A failed
    // load leaves the document as it was; LastLoadResult and LastError say why.
    bool Load(const QString& path, const std::optional<QString>& password = std::nullopt);
    // Saves to path (empty: the main file). Written atomically: the old file or the new one. When
    // the document has a password and encrypting fails, the plain file is written and Save
    // reports failure with EncryptionFailed set.
    bool Save(const QString& path = QString());
    // The whole file layout, either direction.
    void Serialize(COrgArchive& archive);
    // The bytes Save writes before any encryption.
    QByteArray ToBytes();
    // Reads a whole file image into this document; false (and LastError) when it is not one.
    bool FromBytes(const QByteArray& bytes);
    // Empties the document: no items, a fresh root, no variables, no path, no password.
    void Clear();

    // Why the last Load or Save failed, for callers that report it themselves.
    const QString& LastError() const { return m_lastError; }
    EOrgLoadResult LastLoadResult() const { return m_lastLoad; }
    // The container's result code when the last load failed to decrypt.
    int LastCryptCode() const { return m_lastCryptCode; }
    // The file the last Load read (whole or not) carried a format version above this program's.
    bool LoadedNewerVersion() const { return m_lastLoadNewer; }
    // The last save wrote the plain file because encrypting failed.
    bool EncryptionFailed() const { return m_encryptionFailed; }

    COrgVarSet& Vars() { return m_vars; }
    const COrgVarSet& Vars() const { return m_vars; }
    COrgFolderTree& Tree() { return m_tree; }
    const COrgFolderTree& Tree() const { return m_tree; }

    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    COrgItem& GetItemAt(int index);
    const COrgItem& GetItemAt(int index) const;
    // Appends a copy of item and returns the stored one (its index set).
    COrgItem& AddItem(const COrgItem& item);
    COrgItem& AddItem(COrgItem&& item);
    void RemoveItemAt(int index);
    // Removes many items in one pass (indexes in any order, duplicates ignored).
    void RemoveItemsAt(std::vector<int> indexes);
    // The item with that GUID (letter case ignored), or null with outIndex -1.
    COrgItem* FindItemByGuid(const QString& guid, int* outIndex = nullptr);
    // Call after changing the GUID of a stored item (GUIDs normally never change).
    void GuidsChanged() { m_guidIndexValid = false; }
    // Sets every item's index to its position.
    void RefreshIndexes();

    const QString& GetMainFilePath() const { return m_mainFilePath; }
    void SetMainFilePath(const QString& path) { m_mainFilePath = path; }
    const QString& GetPassword() const { return m_password; }
    void SetPassword(const QString& password) { m_password = password; }

    // Set when the user chose read-only access: everything works but saving.
    bool IsReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }

    std::recursive_mutex& Lock() { return m_lock; }

    // The format version byte as read (every save writes kOrgFormatVersion), and header fields
    // kept and stored, never interpreted.
    quint8 m_formatVersion = kOrgFormatVersion;
    qint32 m_documentNumber = 0;
    QString m_reservedText[3];
    qint32 m_reservedNumber[3] = {0, 0, 0};
    quint8 m_reservedByte[3] = {0, 0, 0};

private:
    void ApplyUpgrades();
    void RebuildGuidIndex();

    COrgVarSet m_vars;
    COrgFolderTree m_tree;
    std::vector<COrgItem> m_items;
    // GUID (letter case ignored) to index, rebuilt lazily after structural changes.
    QHash<SOrgGuidKey, int> m_guidIndex;
    bool m_guidIndexValid = false;
    QString m_mainFilePath;
    QString m_password;
    QString m_lastError;
    EOrgLoadResult m_lastLoad = EOrgLoadResult::Loaded;
    int m_lastCryptCode = 0;
    bool m_lastLoadNewer = false;
    bool m_encryptionFailed = false;
    bool m_readOnly = false;
    std::recursive_mutex m_lock;
};

// The one open database. Traces an error while no database has been loaded, and still returns it.
COrgDocument* OrgGetCurDoc();
// The same document, for the start-up that is about to load it: nothing is loaded yet, and that
// is no error then.
COrgDocument* OrgCurDocForLoading();
// The document an operation acts on: doc itself, or the current one when doc is null.
inline COrgDocument* OrgDocOrCurrent(COrgDocument* doc) {
    return doc ? doc : OrgGetCurDoc();
}
