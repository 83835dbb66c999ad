#pragma once
// Item bodies as formatted text: RTF read into paragraphs of formatted runs, and written back the
// way the Windows rich-edit control writes it, so the Windows program reads our notes as its own.
// The windows turn this model into a QTextDocument and back (richtext/ui).

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

enum class EOrgRichAlign : std::uint8_t { Left, Center, Right, Justify };

struct COrgRichCharFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    QString font;       // family name; empty: the document's default font
    int halfPoints = 0; // size in half-points (RTF's \fs); 0: the default size
    bool hasColor = false;
    std::uint32_t color = 0; // 0xRRGGBB while hasColor; otherwise the automatic text colour

    bool operator==(const COrgRichCharFormat&) const = default;
};

// Text of one format. A line break inside a paragraph is U+2028, as in a QTextDocument block.
struct COrgRichRun {
    QString text;
    COrgRichCharFormat format;

    bool operator==(const COrgRichRun&) const = default;
};

struct COrgRichParagraph {
    EOrgRichAlign align = EOrgRichAlign::Left;
    std::vector<COrgRichRun> runs; // adjacent runs differ in format; none is empty

    QString Text() const;
    // Appends text, joining the last run when the format is the same.
    void Append(const QString& text, const COrgRichCharFormat& format);

    bool operator==(const COrgRichParagraph&) const = default;
};

struct COrgRichDocument {
    QString defaultFont;        // the font of runs that name none; empty: the writer picks one
    int defaultHalfPoints = 24; // the size of runs that give none
    std::vector<COrgRichParagraph> paragraphs;

    // The text as OrgRtfToPlainText gives it: paragraphs and line breaks end in "\r\n".
    QString PlainText() const;

    bool operator==(const COrgRichDocument&) const = default;
};

// True when the body holds RTF (possibly after blanks), false for a plain-text body.
bool OrgIsRtfBody(const QByteArray& body);

// Reads a body: RTF with its formatting, or a plain-text body as unformatted paragraphs (decoded
// as OrgRtfToPlainText decodes it). The result has at least one paragraph.
COrgRichDocument OrgRtfToRichDocument(const QByteArray& body);

// Writes RTF as the rich-edit control streams it out: "{\rtf1\ansi\ansicpg1252\deff0", the font
// table (\f0 is the default font), the colour table when a colour is used, then one "\pard ...
// \par" per paragraph; characters outside ASCII as \uN?.
QByteArray OrgRichDocumentToRtf(const COrgRichDocument& document);
