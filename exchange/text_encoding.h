#pragma once
// The encodings a file from another program may come in, as a user chooses them (the import
// dialogs, the command line), and the guess that picks one when the user leaves it to us: a
// byte-order mark first, then UTF-16 told by its zero bytes, then valid UTF-8, and otherwise the
// Windows code page whose reading makes the most sense of the text's letters, with the page of
// the system's language preferred when the letters leave it open.

#include <QByteArray>
#include <QString>
#include <vector>

struct SOrgTextEncoding {
    enum EKind { Auto, Utf8, Utf16LE, Utf16BE, CodePage };
    EKind kind = Auto;
    int codePage = 0; // CodePage only

    static SOrgTextEncoding Page(int page) { return {CodePage, page}; }
    bool operator==(const SOrgTextEncoding&) const = default;
};

// What a menu or the command line offers: the name a user types ("utf-8", "utf-16",
// "windows-1250", "cp932"...) and what a list shows.
struct SOrgTextEncodingChoice {
    SOrgTextEncoding encoding;
    QString name;
    QString caption;
};
// Automatic first, then UTF-8, UTF-16 (either byte order) and every Windows code page the
// program reads.
const std::vector<SOrgTextEncodingChoice>& OrgTextEncodingChoices();
// A name as a user types it, letter case ignored: the names above, "utf16le", "cp1250", "1250"...
// False when it names nothing the program reads.
bool OrgParseTextEncoding(const QString& name, SOrgTextEncoding& out);
// The short name of an encoding ("windows-1250", "utf-8"...).
QString OrgTextEncodingName(const SOrgTextEncoding& encoding);

// The code page of the system's language, as Windows would have chosen it for that language
// (1252 for any language it does not know).
int OrgSystemCodePage();

// The encoding the bytes are most likely in (never Auto). localePage breaks ties between code
// pages that read the letters equally well.
SOrgTextEncoding OrgGuessTextEncoding(const QByteArray& bytes, int localePage = OrgSystemCodePage());

// The bytes as text in an encoding (Auto: the guess). A byte-order mark that matches the encoding
// is not part of the text. Bytes the encoding cannot read become U+FFFD; nothing is dropped.
QString OrgDecodeText(const QByteArray& bytes, const SOrgTextEncoding& encoding,
                      SOrgTextEncoding* used = nullptr);
