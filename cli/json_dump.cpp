/*
 * Writes an entire loaded document as one JSON object through a streaming writer: header fields,
 * the document's variables, the folder tree walked recursively from its root, then every item in
 * index order. A local class holds the writer and emits each part with small helpers. Object
 * fields, reserved arrays, dates and variable sets are shared by the document, folders and items.
 * Each helper writes one whole value, so a caller writes a key and then calls one helper. The
 * public function builds a dumper and returns whether the final flush succeeded.
 */
#include "cli/json_dump.h"

#include "cli/cli_io.h"
#include "cli/json_writer.h"
#include "store/document.h"

#include <QStringList>

namespace {

// Maps a variable's type code to the name written beside the raw code. Codes outside the known set
// become "unknown", so an unrecognised type still dumps instead of failing.
const char* VarTypeName(quint8 type) {
    switch (type) {
    case OrgVarNone:
        return "none";
    case OrgVarDouble:
        return "double";
    case OrgVarBool:
        return "bool";
    case OrgVarInt64:
        return "int64";
    case OrgVarByteMem:
        return "bytes";
    case OrgVarList:
        return "list";
    case OrgVarString:
        return "string";
    default:
        return "unknown";
    }
}

// The return after the switch covers any status value outside the three named ones.
const char* DateStatusName(COrgDateTime::EStatus status) {
    switch (status) {
    case COrgDateTime::Valid:
        return "valid";
    case COrgDateTime::Invalid:
        return "invalid";
    case COrgDateTime::Null:
        return "null";
    }
    return "unknown";
}

// Undefined is named here, and OrgItemTypeShortName is consulted only for other types. An empty
// short name is reported as "unknown".
QString ItemTypeName(int type) {
    if (type == OrgItemUndefined)
        return QStringLiteral("undefined");
    const QString name = OrgItemTypeShortName(type);
    return name.isEmpty() ? QStringLiteral("unknown") : name;
}

class CDumper {
public:
    explicit CDumper(std::FILE* out) : m_json(out) {}

    // Writes the top-level object in a fixed key order and returns the flush result, so a write
    // failure anywhere in the stream shows up here. "encrypted" is derived only from whether the
    // document has a non-empty password.
    bool Document(const COrgDocument& doc) {
        m_json.BeginObject();
        m_json.Key("formatVersion");
        m_json.Int(doc.m_formatVersion);
        m_json.Key("documentNumber");
        m_json.Int(doc.m_documentNumber);
        m_json.Key("encrypted");
        m_json.Bool(!doc.GetPassword().isEmpty());
        Reserved(doc.m_reservedText, doc.m_reservedNumber, 3, doc.m_reservedByte, 3);
        m_json.Key("variables");
        VarSet(doc.Vars());
        m_json.Key("folderTree");
        // GetRoot is dereferenced without a check, so the tree must have a root. Folder recurses
        // into every child, so the whole hierarchy lands under this one key.
        Folder(doc.Tree(), *doc.Tree().GetRoot());
        m_json.Key("itemCount");
        m_json.Int(doc.GetItemCount());
        m_json.Key("items");
        m_json.BeginArray();
        // Items are emitted in index order from 0 to count-1, apart from the tree. An item's
        // folders appear as path strings inside the item.
        for (int i = 0; i < doc.GetItemCount(); ++i)
            Item(doc.GetItemAt(i));
        m_json.EndArray();
        m_json.EndObject();
        return m_json.Flush();
    }

private:
    void Strings(const QStringList& texts) {
        m_json.BeginArray(true);
        for (const QString& text : texts)
            m_json.String(text);
        m_json.EndArray();
    }

    // The same loop serves qint32 and quint8 arrays. Each element widens to qint64 through Int, so
    // bytes come out as numbers 0 to 255, not as characters.
    template <typename Number>
    void Numbers(const Number* numbers, int count) {
        m_json.BeginArray(true);
        for (int i = 0; i < count; ++i)
            m_json.Int(numbers[i]);
        m_json.EndArray();
    }

    // Exactly three texts are always read, while the number and byte counts come from the caller
    // (items pass 2 bytes, documents and folders pass 3). The arrays must hold at least that many
    // entries.
    void Reserved(const QString* texts, const qint32* numbers, int numberCount, const quint8* bytes,
                  int byteCount) {
        m_json.Key("reservedTexts");
        Strings({texts[0], texts[1], texts[2]});
        m_json.Key("reservedNumbers");
        Numbers(numbers, numberCount);
        m_json.Key("reservedBytes");
        Numbers(bytes, byteCount);
    }

    // A date becomes an object holding the raw OLE double, the numeric status, its name, and an
    // ISO string. When the ISO conversion yields an empty string, null is written instead, so a
    // date with no ISO form still shows its raw value.
    void Date(const char* key, const COrgDateTime& date) {
        m_json.Key(key);
        m_json.BeginObject();
        m_json.Key("ole");
        m_json.Double(date.GetDouble());
        m_json.Key("status");
        m_json.Int(date.GetStatus());
        m_json.Key("statusName");
        m_json.String(QString::fromLatin1(DateStatusName(date.GetStatus())));
        m_json.Key("iso");
        const QString iso = OrgCliIsoDateTime(date);
        if (!iso.isEmpty())
            m_json.String(iso);
        else
            m_json.Null();
        m_json.EndObject();
    }

    // Type, reserved words and value; the caller has opened the object (and written the name).
    void VarBody(const COrgVar& var) {
        m_json.Key("type");
        m_json.Int(var.GetType());
        m_json.Key("typeName");
        m_json.String(QString::fromLatin1(VarTypeName(var.GetType())));
        m_json.Key("reserved");
        m_json.BeginArray(true);
        m_json.Int(var.GetReservedA());
        m_json.Int(var.GetReservedB());
        m_json.EndArray();
        m_json.Key("value");
        // Each type chooses its JSON form. A bool is written as its 32-bit integer, so values
        // other than 0 and 1 stay visible. Bytes become a hex string. A list recurses, with each
        // element written as an object without a name.
        switch (var.GetType()) {
        case OrgVarDouble:
            m_json.Double(var.GetDouble());
            break;
        case OrgVarBool:
            m_json.Int(var.GetInt32());
            break;
        case OrgVarInt64:
            m_json.Int(var.GetInt64());
            break;
        case OrgVarByteMem: {
            // The byte memory pointer is used without a check, so a byte-type variable must carry
            // one.
            const COrgByteMem* bytes = var.GetByteMem();
            m_json.Hex(bytes->Data(), bytes->GetSize());
            break;
        }
        case OrgVarList: {
            const COrgVarList* list = var.GetList();
            m_json.BeginArray();
            for (int i = 0; i < list->GetCount(); ++i) {
                m_json.BeginObject();
                // Nested lists produce nested arrays of objects to any depth.
                VarBody(list->GetAt(i));
                m_json.EndObject();
            }
            m_json.EndArray();
            break;
        }
        case OrgVarString:
            m_json.String(var.GetString());
            break;
        default:
            m_json.Null(); // no payload in the file
            break;
        }
    }

    // An array, not an object: the file's order is part of what it holds, and names may repeat.
    void VarSet(const COrgVarSet& vars) {
        m_json.BeginArray();
        for (int i = 0; i < vars.GetCount(); ++i) {
            m_json.BeginObject();
            m_json.Key("name");
            m_json.String(vars.GetNameAt(i));
            VarBody(vars.GetAt(i));
            m_json.EndObject();
        }
        m_json.EndArray();
    }

    // Folders and items share these fields, written in the same order for both.
    void ObjectFields(const COrgObject& object) {
        m_json.Key("title");
        m_json.String(object.GetTitle());
        m_json.Key("guid");
        m_json.String(object.GetGuid());
        m_json.Key("keywords");
        Strings(object.GetKeywords());
        Date("created", object.GetCreated());
        Date("modified", object.GetModified());
    }

    void Folder(const COrgFolderTree& tree, const COrgFolder& folder) {
        m_json.BeginObject();
        m_json.Key("path");
        // The tree computes the path from the folder's address, so the folder must belong to tree.
        m_json.String(tree.GetPath(&folder));
        ObjectFields(folder);
        m_json.Key("numberA");
        m_json.Int(folder.m_numberA);
        m_json.Key("numberB");
        m_json.Int(folder.m_numberB);
        Reserved(folder.m_reservedText, folder.m_reservedNumber, 3, folder.m_reservedByte, 3);
        m_json.Key("variables");
        VarSet(folder.Vars());
        m_json.Key("children");
        m_json.BeginArray();
        // Depth-first: each child's full subtree is written before its next sibling.
        for (int i = 0; i < folder.GetChildCount(); ++i)
            Folder(tree, *folder.GetChild(i));
        m_json.EndArray();
        m_json.EndObject();
    }

    void Item(const COrgItem& item) {
        m_json.BeginObject();
        m_json.Key("index");
        m_json.Int(item.GetIndex());
        m_json.Key("type");
        m_json.Int(item.GetType());
        m_json.Key("typeName");
        m_json.String(ItemTypeName(item.GetType()));
        ObjectFields(item);
        m_json.Key("folders");
        Strings(item.GetFolders());
        // The flags first: reading the priority moves an old three-level priority out of them.
        m_json.Key("flags");
        m_json.UInt(item.GetFlags());
        m_json.Key("priority");
        m_json.Int(item.GetPriority());
        m_json.Key("completion");
        m_json.Int(item.GetCompletion());
        Date("taskStart", item.GetTaskStart());
        Date("taskEnd", item.GetTaskEnd());
        m_json.Key("bodySize");
        // The hex body holds two characters per byte, so bodySize is half its length; for example,
        // 3 bytes give 6 hex digits.
        m_json.UInt(item.GetBody().GetSize());
        m_json.Key("body");
        m_json.Hex(item.GetBody().Data(), item.GetBody().GetSize());
        // Items keep two reserved bytes, where documents and folders keep three.
        Reserved(item.m_reservedText, item.m_reservedNumber, 3, item.m_reservedByte, 2);
        m_json.Key("variables");
        VarSet(item.Vars());
        m_json.EndObject();
    }

    COrgJsonWriter m_json;
};

} // namespace

// The writer also flushes in its destructor, after Document has flushed. The result returned is
// the one from Document.
bool OrgDumpDocumentJson(const COrgDocument& doc, std::FILE* out) {
    CDumper dumper(out);
    return dumper.Document(doc);
}
