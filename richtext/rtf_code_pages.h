#pragma once
// Which code page the bytes of an RTF body's text are in: that of the font they are written in,
// as its \fcharset or \cpg in the font table names it; for fonts of the ANSI and default character
// sets and fonts the table does not describe, the document's \ansicpg; without one, 1252.

#include <unordered_map>

class COrgRtfCodePages {
public:
    // \ansicpgN; a missing or unusable N means 1252.
    void SetDocumentCodePage(int parameter);
    // \deffN: the font of text before any \f, and after \plain.
    void SetDefaultFont(int font);
    // \fcharsetN and \cpgN of the font table entry `font`.
    void SetFontCharset(int font, int charset);
    void SetFontCodePage(int font, int codePage);

    // The code page of text in `font`; -1 stands for the default font.
    int CodePage(int font) {
        const int resolved = font >= 0 ? font : m_defaultFont;
        if (!m_cacheValid || resolved != m_cachedFont)
            Resolve(resolved);
        return m_cachedCodePage;
    }

private:
    void Resolve(int font);
    void SetFont(int font, int codePage);

    int m_documentCodePage = 1252;
    int m_defaultFont = 0;
    std::unordered_map<int, int> m_fonts; // font number to code page, 0 for the document's
    // Text runs stay in one font for long stretches: the last answer is kept.
    bool m_cacheValid = false;
    int m_cachedFont = 0;
    int m_cachedCodePage = 1252;
};
