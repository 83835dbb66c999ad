/*
 * Moves the whole database between memory and its main file, and keeps the item list and its GUID
 * lookup consistent. Load decrypts an encrypted file in memory or streams a plain one, parses into
 * a separate document, and only on success moves its parts in and runs ApplyUpgrades. Save stamps
 * the program version, then either streams the image into a safe file or builds it whole to
 * encipher it. Each item's index mirrors its position, and the GUID hash is rebuilt lazily once
 * removals or a load invalidate it.
 */
#include "store/document.h"

#include "base/paths.h"
#include "base/safe_file.h"
#include "base/trace.h"
#include "store/archive.h"
#include "store/file_crypt.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {
// The smallest item record: every string empty, no variables, no folders, no body.
constexpr quint64 kMinItemBytes = 90;

// Save writes kOrgAppVersion into this variable and ApplyUpgrades reads it back; a file without it
// counts as 0.0, so every upgrade step runs.
const QString kVersionVar = QStringLiteral("org_app_version");

// Reads the whole layout from ar into doc; false, with error naming size (the file's size), when
// it is not a database.
bool ReadDocument(COrgDocument& doc, COrgArchive& ar, qint64 size, QString& error) {
    try {
        // Only archive errors become a message; any other exception passes to the caller.
        doc.Serialize(ar);
    } catch (const COrgArchiveError& failure) {
        error = QStringLiteral("the file is damaged or is not a database (%1 at byte %2)")
                    .arg(QString::fromLatin1(failure.what()))
                    .arg(size);
        return false;
    }
    return true;
}

// Writes doc straight into a temporary file in large blocks; it replaces the old file only once
// every byte is on disk, so a failure at any point leaves the old file as it was.
bool SaveStreaming(COrgDocument& doc, const QString& path, QString& error) {
    COrgSafeFile file(path);
    if (!file.Open()) {
        error = file.ErrorString();
        return false;
    }
    try {
        // The sink returns the file's write result, and a refused block makes the archive throw,
        // so a full disk lands in the catch below and Commit is never reached.
        COrgArchive ar([&file](const char* data, qsizetype size) { return file.Write(data, size); });
        doc.Serialize(ar);
        // Hands over the last, partly filled block; without it a short file would be committed.
        ar.Flush();
    } catch (const COrgArchiveError& failure) {
        // When the sink failed, the file's own error is the more specific one; the archive's text
        // covers a failure while serializing.
        error = file.ErrorString().isEmpty() ? QString::fromLatin1(failure.what()) : file.ErrorString();
        return false;
    }
    if (!file.Commit()) {
        error = file.ErrorString();
        return false;
    }
    return true;
}
} // namespace

COrgDocument::COrgDocument() = default;

// Resets content, path, password and header fields, but keeps the results of the last load and
// save (LastError, LastLoadResult and the rest).
void COrgDocument::Clear() {
    std::lock_guard guard(m_lock);
    m_vars.RemoveAll();
    m_tree.Clear();
    m_items.clear();
    m_guidIndex.clear();
    m_guidIndexValid = false;
    m_mainFilePath.clear();
    m_password.clear();
    m_readOnly = false;
    m_formatVersion = kOrgFormatVersion;
    m_documentNumber = 0;
    for (int i = 0; i < 3; ++i) {
        m_reservedText[i].clear();
        m_reservedNumber[i] = 0;
        m_reservedByte[i] = 0;
    }
}

// An out-of-range index throws instead of reaching past the vector; no lock is taken.
COrgItem& COrgDocument::GetItemAt(int index) {
    if (index < 0 || index >= GetItemCount())
        throw std::invalid_argument("COrgDocument item index out of range");
    return m_items[static_cast<size_t>(index)];
}

const COrgItem& COrgDocument::GetItemAt(int index) const {
    if (index < 0 || index >= GetItemCount())
        throw std::invalid_argument("COrgDocument item index out of range");
    return m_items[static_cast<size_t>(index)];
}

COrgItem& COrgDocument::AddItem(const COrgItem& item) {
    return AddItem(COrgItem(item));
}

COrgItem& COrgDocument::AddItem(COrgItem&& item) {
    std::lock_guard guard(m_lock);
    m_items.push_back(std::move(item));
    COrgItem& stored = m_items.back();
    // A valid GUID index is kept up to date, but an existing entry is never overwritten, so an
    // earlier item with the same GUID keeps winning, as in RebuildGuidIndex.
    stored.SetIndex(GetItemCount() - 1);
    if (m_guidIndexValid && !stored.GetGuid().isEmpty() &&
        !m_guidIndex.contains(SOrgGuidKey{stored.GetGuid()}))
        m_guidIndex.insert(SOrgGuidKey{stored.GetGuid()}, stored.GetIndex());
    return stored;
}

void COrgDocument::RemoveItemAt(int index) {
    std::lock_guard guard(m_lock);
    if (index < 0 || index >= GetItemCount())
        throw std::invalid_argument("COrgDocument item index out of range");
    // Erasing shifts every later item down one, so their indexes are renumbered from here and the
    // position-based GUID index is invalidated.
    m_items.erase(m_items.begin() + index);
    for (int i = index; i < GetItemCount(); ++i)
        m_items[static_cast<size_t>(i)].SetIndex(i);
    m_guidIndexValid = false;
}

void COrgDocument::RemoveItemsAt(std::vector<int> indexes) {
    std::lock_guard guard(m_lock);
    // Every index is checked before any item moves, so an out-of-range one throws with the list
    // unchanged. One compacting pass then replaces repeated erases: with five items and indexes
    // {3, 1, 3}, items 0, 2 and 4 end up at 0, 1 and 2.
    std::vector<char> doomed(m_items.size(), 0);
    for (int index : indexes) {
        if (index < 0 || index >= GetItemCount())
            throw std::invalid_argument("COrgDocument item index out of range");
        doomed[static_cast<size_t>(index)] = 1;
    }
    size_t kept = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (doomed[i])
            continue;
        if (kept != i)
            m_items[kept] = std::move(m_items[i]);
        m_items[kept].SetIndex(static_cast<int>(kept));
        ++kept;
    }
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(kept), m_items.end());
    m_guidIndexValid = false;
}

void COrgDocument::RefreshIndexes() {
    for (int i = 0; i < GetItemCount(); ++i)
        m_items[static_cast<size_t>(i)].SetIndex(i);
}

// Indexes are renumbered first so they match the positions put into the hash; items with an empty
// GUID are never indexed.
void COrgDocument::RebuildGuidIndex() {
    RefreshIndexes();
    m_guidIndex.clear();
    m_guidIndex.reserve(GetItemCount());
    // Backwards, so that of two items sharing a GUID the first one wins, as a scan would find it.
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        const QString& guid = m_items[static_cast<size_t>(i)].GetGuid();
        if (!guid.isEmpty())
            m_guidIndex.insert(SOrgGuidKey{guid}, i);
    }
    m_guidIndexValid = true;
}

COrgItem* COrgDocument::FindItemByGuid(const QString& guid, int* outIndex) {
    std::lock_guard guard(m_lock);
    if (outIndex)
        *outIndex = -1;
    // An empty GUID matches nothing, not even items whose GUID is empty.
    if (guid.isEmpty())
        return nullptr;
    const SOrgGuidKey key{guid};
    // A hashed position is trusted only after the item there is checked to still carry the GUID. A
    // mismatch or a position past the end means the index is stale: it is rebuilt once and
    // searched again, and a second miss returns null. A GUID newly given to an item stays unfound
    // until GuidsChanged() or a structural change invalidates the index.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!m_guidIndexValid)
            RebuildGuidIndex();
        const auto found = m_guidIndex.constFind(key);
        if (found == m_guidIndex.constEnd())
            return nullptr;
        const int index = found.value();
        if (index < GetItemCount() &&
            SOrgGuidKey::Same(m_items[static_cast<size_t>(index)].GetGuid(), guid)) {
            COrgItem& item = m_items[static_cast<size_t>(index)];
            item.SetIndex(index);
            if (outIndex)
                *outIndex = index;
            return &item;
        }
        // A GUID changed behind the index's back: rebuild once and look again.
        m_guidIndexValid = false;
    }
    return nullptr;
}

// Layout in order: format byte, document number, three reserved texts, three numbers, three bytes,
// variables, folder tree, then an item count and the items. Takes no lock itself.
void COrgDocument::Serialize(COrgArchive& ar) {
    // A newer file is read with this layout all the same; what is written is this program's format.
    if (ar.IsStoring())
        m_formatVersion = kOrgFormatVersion;
    ar.Byte(m_formatVersion);
    ar.Int32(m_documentNumber);
    for (QString& text : m_reservedText)
        ar.String(text);
    for (qint32& number : m_reservedNumber)
        ar.Int32(number);
    for (quint8& byte : m_reservedByte)
        ar.Byte(byte);
    m_vars.Serialize(ar);
    m_tree.Serialize(ar);

    // Subscribed items stay out of the file; they are counted first so the stored count matches
    // the records that follow it.
    if (ar.IsStoring()) {
        RefreshIndexes();
        quint32 count = 0;
        for (const COrgItem& item : m_items)
            if (!item.IsSubscribed())
                ++count;
        ar.Dword(count);
        for (COrgItem& item : m_items)
            if (!item.IsSubscribed())
                item.Serialize(ar);
        return;
    }
    quint32 count = 0;
    ar.Dword(count);
    // Checked before reserve, so a hostile count cannot force a huge allocation: a count of one
    // million needs at least 90,000,000 unread bytes, or the read throws.
    ar.CheckCount(count, kMinItemBytes);
    m_items.clear();
    m_items.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        // Each item is built with the reading tag and filled by its own Serialize; the GUID index
        // is left to rebuild at the first lookup.
        m_items.emplace_back(COrgForReading{});
        m_items.back().Serialize(ar);
        m_items.back().SetIndex(static_cast<int>(i));
    }
    m_guidIndexValid = false;
}

QByteArray COrgDocument::ToBytes() {
    std::lock_guard guard(m_lock);
    COrgArchive ar;
    Serialize(ar);
    return ar.TakeData();
}

bool COrgDocument::FromBytes(const QByteArray& bytes) {
    std::lock_guard guard(m_lock);
    COrgArchive ar(bytes);
    // On failure this document keeps whatever was read up to the error, which is why Load parses
    // into a fresh document.
    return ReadDocument(*this, ar, bytes.size(), m_lastError);
}

// Runs after each successful load, keyed on the version the file was saved by; since Save stamps
// the current version, a saved file is not upgraded again. Below 1.5 only the header's reserved
// numbers and bytes are cleared, not its texts.
void COrgDocument::ApplyUpgrades() {
    const double v = m_vars.Find(kVersionVar) ? m_vars.GetDouble(kVersionVar) : 0.0;
    if (v < 1.5) {
        for (int i = 0; i < 3; ++i) {
            m_reservedNumber[i] = 0;
            m_reservedByte[i] = 0;
        }
    }
    for (int i = 0; i < GetItemCount(); ++i) {
        COrgItem& item = m_items[static_cast<size_t>(i)];
        item.SetIndex(i);
        if (v < 1.0) {
            // Below 1.0 only a to-do item whose completion is exactly 0 or 100 keeps it; every
            // other item's completion becomes 0.
            const bool keep =
                item.GetType() == OrgItemToDo && (item.GetCompletion() == 0 || item.GetCompletion() == 100);
            if (!keep)
                item.UpgradeSetCompletion(0);
            for (qint32& number : item.m_reservedNumber)
                number = 0;
            item.m_reservedByte[0] = 0;
            item.m_reservedByte[1] = 0;
            item.UpgradeSetPriority(50);
        }
        if (v < 1.01) {
            item.GetPriority(); // moves an old three-level priority into the byte
            if (item.GetType() != OrgItemTask && item.GetType() != OrgItemToDo) {
                item.SetPriority(50); // clears the old bits and stamps modified
            }
        }
    }
    m_tree.Walk([v](COrgFolder* folder) {
        if (v < 1.0) {
            // A folder's m_numberA survives only when its lowest bit is set; an even value becomes
            // 0.
            if (!(folder->m_numberA & 1))
                folder->m_numberA = 0;
            for (int i = 0; i < 3; ++i) {
                folder->m_reservedNumber[i] = 0;
                folder->m_reservedByte[i] = 0;
            }
        }
        // Below 1.6 a slash in any folder title but the root's becomes a space: "A/B" turns into
        // "A B".
        if (v < 1.6 && folder->GetTitle().contains(QLatin1Char('/')) && folder->GetParent())
            folder->SetTitle(QString(folder->GetTitle()).replace(QLatin1Char('/'), QLatin1Char(' ')));
        return true;
    });
}

// Each call first clears the previous load's error, crypt code and newer flag. fail() records the
// result and the reason and returns false, leaving the content untouched.
bool COrgDocument::Load(const QString& requestedPath, const std::optional<QString>& givenPassword) {
    m_lastError.clear();
    m_lastCryptCode = 0;
    m_lastLoadNewer = false;
    const auto fail = [this](EOrgLoadResult result, const QString& reason) {
        m_lastLoad = result;
        m_lastError = reason;
        return false;
    };
    const QString path = OrgDatabaseMainFile(requestedPath);
    const QFileInfo info(path);
    if (!info.exists())
        return fail(EOrgLoadResult::NotFound, QStringLiteral("file not found: ") + path);
    // A zero-byte file is reported as Empty rather than reaching the parser as Damaged.
    if (info.size() == 0)
        return fail(EOrgLoadResult::Empty,
                    QStringLiteral("file:") + path +
                        QStringLiteral("\r\n has no data (size is zero) and cannot be loaded"));

    QFile file(path);
    // Unbuffered: the archive reads in large blocks of its own.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(EOrgLoadResult::Unreadable,
                    QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString());
    const auto unreadable = [&] {
        return fail(EOrgLoadResult::Unreadable,
                    QStringLiteral("cannot read ") + path + QStringLiteral(": ") + file.errorString());
    };

    QString password;
    QByteArray plain;
    const bool encrypted = OrgIsFileEncrypted(path) == OrgCryptAlreadyEncrypted;
    if (encrypted) {
        // Decrypted in memory only; a plaintext copy left by an older version is removed.
        const QByteArray container = file.readAll();
        if (file.error() != QFileDevice::NoError)
            return unreadable();
        file.close();
        const QString leftover = path + QStringLiteral(".tempdecrypted");
        // Removed before the password check, so even a load stopped for a missing password deletes
        // it.
        if (QFileInfo::exists(leftover))
            QFile::remove(leftover);
        if (!givenPassword)
            return fail(EOrgLoadResult::PasswordNeeded, QStringLiteral("no password given"));
        const int result = OrgDecryptBytes(container, *givenPassword, plain);
        if (result != OrgCryptOk) {
            m_lastCryptCode = result;
            return fail(result == OrgCryptWrongPassword ? EOrgLoadResult::WrongPassword
                                                        : EOrgLoadResult::CryptError,
                        OrgCryptResultText(result));
        }
        // Kept only once it has opened the container, and it reaches m_password only if parsing
        // succeeds too.
        password = *givenPassword;
    }

    // Taken only here, so reading and decrypting the file do not hold up other users of the
    // document.
    std::lock_guard guard(m_lock);
    // Read into a fresh document first, so a damaged file never replaces the open one. A plain
    // file is parsed as it is read: its image never sits in memory beside the document.
    COrgDocument loaded;
    bool read = false;
    if (encrypted) {
        read = loaded.FromBytes(plain);
        plain = QByteArray();
    } else {
        COrgArchive ar(file, file.size());
        read = ReadDocument(loaded, ar, file.size(), loaded.m_lastError);
        // Checked before the parse result, so a failing device is reported as Unreadable, not as a
        // damaged file.
        if (ar.ReadFailed())
            return unreadable();
    }
    if (!read) {
        OrgTrace(QStringLiteral("COrgDocument::Load: ") + path + QStringLiteral(": ") + loaded.m_lastError);
        // A wrong password can pass the check byte and the padding: what it deciphers to is
        // garbage, never a database.
        if (encrypted) {
            m_lastCryptCode = OrgCryptWrongPassword;
            return fail(EOrgLoadResult::WrongPassword, OrgCryptResultText(OrgCryptWrongPassword));
        }
        m_lastLoadNewer = loaded.m_formatVersion > kOrgFormatVersion; // still worth telling
        return fail(EOrgLoadResult::Damaged, loaded.m_lastError);
    }
    // The GUID index is dropped because its positions belong to the old items.
    m_vars = std::move(loaded.m_vars);
    m_tree = std::move(loaded.m_tree);
    m_items = std::move(loaded.m_items);
    m_guidIndex.clear();
    m_guidIndexValid = false;
    m_formatVersion = loaded.m_formatVersion;
    m_lastLoadNewer = m_formatVersion > kOrgFormatVersion;
    m_documentNumber = loaded.m_documentNumber;
    for (int i = 0; i < 3; ++i) {
        m_reservedText[i] = loaded.m_reservedText[i];
        m_reservedNumber[i] = loaded.m_reservedNumber[i];
        m_reservedByte[i] = loaded.m_reservedByte[i];
    }
    m_password = password;
    m_mainFilePath = path;
    // A successful load always clears read-only access, so SetReadOnly has to come after Load.
    m_readOnly = false;
    m_lastLoad = EOrgLoadResult::Loaded;
    ApplyUpgrades();
    return true;
}

// The version variable is stamped before anything is written and stays set even when the save
// fails. Saving to another path leaves m_mainFilePath unchanged.
bool COrgDocument::Save(const QString& requestedPath) {
    std::lock_guard guard(m_lock);
    m_lastError.clear();
    m_vars.SetDouble(kVersionVar, kOrgAppVersion);
    const QString path = requestedPath.isEmpty() ? m_mainFilePath : requestedPath;
    if (path.isEmpty()) {
        m_lastError = QStringLiteral("no file to save to");
        return false;
    }
    m_encryptionFailed = false;
    if (m_password.isEmpty())
        return SaveStreaming(*this, path, m_lastError);
    // The container enciphers the whole image, so it is built first.
    QByteArray bytes = ToBytes();
    bool ok = true;
    QByteArray container;
    // If encrypting fails, bytes still holds the plain image and is written anyway; Save then
    // returns false with EncryptionFailed set. If the write also fails, its error replaces the
    // message.
    const int result = OrgEncryptBytes(bytes, m_password, container);
    if (result == OrgCryptOk) {
        bytes = std::move(container);
    } else {
        m_lastError = QStringLiteral("Encryption failed, file saved without encryption. Error:") +
                      OrgCryptResultText(result);
        m_encryptionFailed = true;
        ok = false;
    }
    // A crash, a full disk or a failing device leaves the old file or the new one, never half of one.
    QString error;
    if (!OrgWriteFileSafely(path, bytes, &error)) {
        m_lastError = error;
        return false;
    }
    return ok;
}

// A function-local static, created on the first call, shared by both accessors and alive until the
// program ends.
COrgDocument* OrgCurDocForLoading() {
    static COrgDocument document;
    return &document;
}

COrgDocument* OrgGetCurDoc() {
    COrgDocument* document = OrgCurDocForLoading();
    if (document->GetMainFilePath().isEmpty())
        OrgTrace(QStringLiteral("error #18adf3 : OrgGetCurDoc :: document not loaded yet"));
    return document;
}
