#include "richtext/rtf_code_pages.h"

namespace {

// 0 stands for the document's code page.
constexpr int kDocumentCodePage = 0;

int CharsetCodePage(int charset) {
    switch (charset) {
    case 0: // ANSI
    case 1: // default
        return kDocumentCodePage;
    case 2: // symbol fonts: their bytes are glyph numbers, read as 1252 like any Western text
        return 1252;
    case 128:
        return 932; // Japanese
    case 129:
        return 949; // Korean
    case 134:
        return 936; // Simplified Chinese
    case 136:
        return 950; // Traditional Chinese
    case 161:
        return 1253; // Greek
    case 162:
        return 1254; // Turkish
    case 163:
        return 1258; // Vietnamese
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 186:
        return 1257; // Baltic
    case 204:
        return 1251; // Cyrillic
    case 222:
        return 874; // Thai
    case 238:
        return 1250; // Central European
    default:         // Mac, OEM, Johab and sets no Windows system writes notes in
        return kDocumentCodePage;
    }
}

} // namespace

void COrgRtfCodePages::SetDocumentCodePage(int parameter) {
    m_documentCodePage = parameter > 0 ? parameter : 1252;
    m_cached = nullptr;
}

void COrgRtfCodePages::SetDefaultFont(int font) {
    m_defaultFont = font;
    m_cached = nullptr;
}

void COrgRtfCodePages::SetFontCharset(int font, int charset) {
    SetFont(font, CharsetCodePage(charset));
}

void COrgRtfCodePages::SetFontCodePage(int font, int codePage) {
    SetFont(font, codePage > 0 ? codePage : kDocumentCodePage);
}

void COrgRtfCodePages::SetFont(int font, int codePage) {
    if (font < 0)
        return;
    m_fonts[font] = codePage;
    m_cached = nullptr;
}

void COrgRtfCodePages::Resolve(int font) {
    const auto found = m_fonts.find(font);
    const int codePage = found != m_fonts.end() ? found->second : kDocumentCodePage;
    const COrgCodePage& page = COrgCodePage::Get(codePage);
    // A page the program does not read falls back to the document's, and that to 1252.
    m_cached = page.Number() == codePage ? &page : &COrgCodePage::Get(m_documentCodePage);
    m_cachedFont = font;
}
