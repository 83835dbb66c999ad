#pragma once
// The delimited text of contacts files, both directions: the field entities, the encodings a
// file may come in, the guesses of delimiter and header line, and the cutting of a text into
// records of fields. No items here: see csv_export.h and csv_import.h.

#include "exchange/text_encoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

inline constexpr QChar kOrgCsvExportDelimiter = QLatin1Char(';');
// The delimiter guess looks at this many characters from the start.
inline constexpr int kOrgCsvDelimiterSample = 2001;
// A first line scoring above this is taken for field names.
inline constexpr int kOrgCsvHeaderThreshold = 4;
// No address book comes near these; a bigger file is refused rather than read into memory, and
// fields of a record beyond the column limit are not read (a grid that wide shows nothing).
inline constexpr qint64 kOrgCsvMaxFileSize = 128 * 1024 * 1024;
inline constexpr qsizetype kOrgCsvMaxLines = 4 * 1000 * 1000;
inline constexpr int kOrgCsvMaxColumns = 4096;

// CR, LF, ";" and "," as "&#13", "&#10", "&#59" and "&#44" (no closing semicolon).
QString OrgCsvEncodeField(const QString& text);
// The four entities back to their characters; anything else stays as it is.
QString OrgCsvDecodeField(QStringView text);

// A file's bytes as text in the chosen encoding (exchange/text_encoding.h). Left to the guess:
// UTF-16 after its byte-order mark or told by its zero bytes, UTF-8 after its mark or when the
// bytes are valid UTF-8, otherwise the Windows code page that reads its letters best (1252, what
// most older programs wrote, unless the letters or the system's language say otherwise).
QString OrgCsvDecodeBytes(const QByteArray& bytes, const SOrgTextEncoding& encoding = {},
                          SOrgTextEncoding* used = nullptr);

struct SOrgCsvDelimiterGuess {
    QChar delimiter = kOrgCsvExportDelimiter;
    bool decided = false; // false on a tie: the delimiter stays ";" and the user must choose
};
// Counts commas and semicolons among the first 2001 characters; the more frequent one wins. Tabs
// win over both when they are more frequent than either (what spreadsheets write as "Unicode
// text" and "tab-delimited"); otherwise they change nothing.
SOrgCsvDelimiterGuess OrgCsvGuessDelimiter(const QString& text);

// The first line: the text up to the first line end (CR or LF), which must exist; a text with
// a single line has no header. hasLineEnd tells which case it was.
QString OrgCsvFirstLine(const QString& text, bool* hasLineEnd = nullptr);
// The header score of a line: one per word of "e-mail", "email", "name", "phone", "mobile",
// "city", "adres" it holds (letter case ignored), then -1 with an at sign or +1 without, and
// -1 with a digit zero or +1 without.
int OrgCsvHeaderScore(const QString& line);
// Whether a line is made of the field names address books write in their exports, in English,
// German, French, Spanish, Italian, Polish, Czech or Dutch ("Vorname;Nachname;Straße",
// "Imię,Nazwisko,Telefon"): at least three of its fields hold such words, they are at least half
// of its non-empty fields, and it holds no at sign. (Two English words alone, "Name;Phone", stay
// with the score above.)
bool OrgCsvHasHeaderWords(const QString& line, QChar delimiter);
// True when the text's first line scores above 4, or is made of header words in one of the
// languages above (fields cut at delimiter).
bool OrgCsvLooksLikeHeader(const QString& text, QChar delimiter = kOrgCsvExportDelimiter);

// How a text is cut into records: a record ends at CR, LF or CR LF; empty lines give no record;
// the fields are the pieces between delimiters, each with its entities decoded. A field that
// begins with a double quote runs to its closing quote, with two double quotes standing for one
// and delimiters and line ends inside taken as data (what address-book programs write); its text
// is taken as it is, and anything after the closing quote up to the next delimiter is added to
// it. An opening quote that is never closed is an ordinary character of an ordinary field.
//
// The scan finds where each record begins and how many fields it has without keeping any text,
// so that a large file costs little more than its text; the fields of a record are read when
// they are needed.
struct SOrgCsvRecordSpan {
    qsizetype start = 0;  // position of the record's first character in the text
    qsizetype fields = 0; // number of fields, at least 1
};
std::vector<SOrgCsvRecordSpan> OrgCsvScanRecords(const QString& text, QChar delimiter);
// The fields of a scanned record (of the same text and delimiter), at most maxFields of them.
QStringList OrgCsvRecordFields(const QString& text, const SOrgCsvRecordSpan& span, QChar delimiter,
                               int maxFields = kOrgCsvMaxColumns);
// Both at once: every record with its fields.
std::vector<QStringList> OrgCsvParseRecords(const QString& text, QChar delimiter);

// The number of line ends (CR, LF, or a CR LF pair), which bounds the number of records.
qsizetype OrgCsvCountLines(const QString& text);
