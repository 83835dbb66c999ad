#pragma once
// Which code page the bytes of an RTF body's text are in, and the characters they make. The code
// page is that of the font the bytes are written in, as its \fcharset or \cpg in the font table
// names it; for fonts of the ANSI and default character sets, fonts whose set names no page the
// program reads, and fonts the table does not describe, it is the document's \ansicpg; without a
// page the program reads there either, 1252.

#include "platform/code_page.h"

#include <QChar>
#include <unordered_map>

class COrgRtfCodePages {
public:
    // \ansicpgN; a missing N means 1252.
    void SetDocumentCodePage(int parameter);
    // \deffN: the font of text before any \f, and after \plain.
    void SetDefaultFont(int font);
    // \fcharsetN and \cpgN of the font table entry `font`.
    void SetFontCharset(int font, int charset);
    void SetFontCodePage(int font, int codePage);

    // The code page of text in `font`; -1 stands for the default font.
    const COrgCodePage& Page(int font) {
        const int resolved = font >= 0 ? font : m_defaultFont;
        if (!m_cached || resolved != m_cachedFont)
            Resolve(resolved);
        return *m_cached;
    }

private:
    void Resolve(int font);
    void SetFont(int font, int codePage);

    int m_documentCodePage = 1252;
    int m_defaultFont = 0;
    std::unordered_map<int, int> m_fonts; // font number to code page, 0 for the document's
    // Text stays in one font for long stretches: the last answer is kept until something changes.
    const COrgCodePage* m_cached = nullptr;
    int m_cachedFont = 0;
};

// The characters of the bytes of the text, \'hh escapes and raw bytes alike. A lead byte of a
// double-byte page waits for the byte that ends its character, which a word processor writes as
// another escape or as a character of its own ("\'82\'a0", "\'83e", "\'95\\"); whatever else comes
// first (a control word, a group mark, the end of the body) leaves it alone, and it reads as U+FFFD.
class COrgRtfByteDecoder {
public:
    bool Waiting() const { return m_leadPage != nullptr; }

    // One byte of the text, in `page`. `put` receives the characters it completes: none when it
    // is a lead byte, two when it cannot end the waiting lead byte's character (U+FFFD, then its own).
    template <class TPut>
    void Byte(unsigned char byte, const COrgCodePage& page, TPut&& put) {
        if (m_leadPage) {
            const char16_t pair = m_leadPage->Pair(m_lead, byte);
            m_leadPage = nullptr;
            if (pair != 0) {
                put(QChar(pair));
                return;
            }
            put(QChar(0xFFFD));
        }
        if (page.IsLeadByte(byte)) {
            m_leadPage = &page;
            m_lead = byte;
            return;
        }
        put(QChar(page.Char(byte)));
    }

    // Something other than a byte of the text comes next.
    template <class TPut>
    void Interrupt(TPut&& put) {
        if (!m_leadPage)
            return;
        m_leadPage = nullptr;
        put(QChar(0xFFFD));
    }

private:
    const COrgCodePage* m_leadPage = nullptr; // the page of the waiting lead byte, if one waits
    unsigned char m_lead = 0;
};
