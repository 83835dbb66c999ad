#pragma once
// vCard files as text: cards made of properties, read from versions 2.1, 3.0 and 4.0 and written
// as 3.0 or 4.0. This layer knows the syntax only (folding, parameters, escaping, the quoted-
// printable and character sets of 2.1 files from older phones, base64); what a property means
// for a contact is vcard_contacts.h.
//
// The reader is strict about what it takes and tells what it did not: a line that is not a
// property, a card that never ends, a nested card. It never reads more than it was given, and
// its limits keep a hostile file from costing more than its size.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// No address book comes near these.
inline constexpr qint64 kOrgVCardMaxFileSize = 256 * 1024 * 1024;
inline constexpr int kOrgVCardMaxProperties = 10000; // in one card; the rest are left out, and said so
inline constexpr int kOrgVCardMaxParams = 64;        // of one property

struct SOrgVCardParam {
    QString name; // upper case; TYPE for the bare type words of 2.1 ("HOME", "CELL")
    QStringList values;
};

struct SOrgVCardProperty {
    QString group; // "item1" of "item1.EMAIL"; empty when none
    QString name;  // upper case
    std::vector<SOrgVCardParam> params;
    // The value as text: quoted-printable and the character set already undone, escapes not
    // (components and lists are cut at unescaped separators first; see the helpers below).
    QString value;

    // The values of a parameter, upper-cased for TYPE (every TYPE parameter together).
    QStringList Param(const QString& name) const;
    // True when TYPE holds the word (letter case ignored), "TYPE=home,work" and "HOME" alike.
    bool HasType(const QString& type) const;
    // The value unescaped as one text (line breaks as \r\n).
    QString Text() const;
    // The value cut at unescaped semicolons (N, ADR, ORG), each piece unescaped.
    QStringList Components() const;
    // The value cut at unescaped commas (CATEGORIES, NICKNAME), each piece unescaped.
    QStringList List() const;
};

struct SOrgVCard {
    QString version; // "2.1", "3.0", "4.0" as the card said; empty when it did not
    std::vector<SOrgVCardProperty> properties;

    // The first property of that name, or null.
    const SOrgVCardProperty* Find(const QString& name) const;
};

struct SOrgVCardReadResult {
    std::vector<SOrgVCard> cards;
    // What was not read, for the import summary: "line 12: not a property", "the last card has
    // no END:VCARD"...
    QStringList problems;
};

// Reads every card of a file's bytes. Text without a character set is UTF-8 when it is valid
// UTF-8, else read in the code page the text's letters suggest (old phones wrote their own).
SOrgVCardReadResult OrgReadVCards(const QByteArray& bytes);

// Cuts a value at unescaped separators; unescape: undo the escapes of each piece too.
QStringList OrgVCardSplit(QStringView value, QChar separator, bool unescape = true);
// Unescapes a vCard text value: \n and \N are line breaks (\r\n), \\ \, \; stand for themselves.
QString OrgVCardUnescape(QStringView text);
// Escapes a text for a value: backslash, comma, semicolon and line breaks (any of CR LF, LF, CR).
QString OrgVCardEscape(const QString& text);

// Writes properties as content lines of one version ("3.0" or "4.0"): name, parameters and a
// value already escaped, folded at 75 octets without cutting a UTF-8 character, CR LF after each.
class COrgVCardWriter {
public:
    explicit COrgVCardWriter(QString version) : m_version(std::move(version)) {}
    const QString& Version() const { return m_version; }
    void Begin();
    void End();
    // A property whose value is already in vCard form (escaped, or a URI, or base64).
    void Raw(const QString& name, const QList<std::pair<QString, QString>>& params, const QString& value);
    // A text value, escaped here; nothing is written for an empty text.
    void Text(const QString& name, const QList<std::pair<QString, QString>>& params, const QString& text);
    // A structured value: each component escaped, joined by ";"; nothing for all empty.
    void Structured(const QString& name, const QList<std::pair<QString, QString>>& params,
                    const QStringList& components);
    // A whole content line as it stands (a kept property), folded and ended here.
    void Content(const QString& line);
    const QByteArray& Bytes() const { return m_out; }

private:
    QString m_version;
    QByteArray m_out;
};
