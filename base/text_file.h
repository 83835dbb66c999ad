#pragma once
// The text of a file the program reads as text (the options file, export templates, contacts
// files): which encoding its bytes are in, and the text they hold. A byte-order mark names
// UTF-16 (either byte order) or UTF-8; without one, bytes that are valid UTF-8 are UTF-8 and
// anything else is Windows-1252, what older programs wrote. Line ends are left as they are.

#include <QByteArray>
#include <QString>

enum class EOrgTextEncoding {
    Utf16LE,    // after the bytes FF FE
    Utf16BE,    // after the bytes FE FF
    Utf8Bom,    // after the bytes EF BB BF
    Utf8,       // no mark, and valid UTF-8 throughout (plain ASCII and an empty file too)
    Windows1252 // no mark, and not UTF-8
};

struct SOrgTextFile {
    QString text;
    EOrgTextEncoding encoding = EOrgTextEncoding::Utf8;
};

// The whole file's bytes as text. The byte-order mark is not part of the text, nor are further
// marks right after it (an editor that added its mark to a file that had one). A mark is
// believed: bytes after it that break its encoding (a bad UTF-8 sequence, the odd last byte of
// UTF-16) read as U+FFFD.
SOrgTextFile OrgDecodeTextFile(const QByteArray& bytes);
