#include "richtext/rtf_code_pages.h"

namespace {

// 0 stands for the document's code page.
constexpr int kDocumentCodePage = 0;

int CharsetCodePage(int charset) {
    switch (charset) {
    case 0: // ANSI
    case 1: // default
        return kDocumentCodePage;
    case 238:
        return 1250;
    case 204:
        return 1251;
    default:
        return 1252;
    }
}

} // namespace

void COrgRtfCodePages::SetDocumentCodePage(int parameter) {
    m_documentCodePage = parameter > 0 ? parameter : 1252;
    m_cacheValid = false;
}

void COrgRtfCodePages::SetDefaultFont(int font) {
    m_defaultFont = font;
    m_cacheValid = false;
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
    m_cacheValid = false;
}

void COrgRtfCodePages::Resolve(int font) {
    const auto found = m_fonts.find(font);
    const int codePage = found != m_fonts.end() ? found->second : kDocumentCodePage;
    m_cachedCodePage = codePage == kDocumentCodePage ? m_documentCodePage : codePage;
    m_cachedFont = font;
    m_cacheValid = true;
}
