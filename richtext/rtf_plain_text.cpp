#include "richtext/rtf_plain_text.h"

#include "platform/code_page.h"

#include <QByteArrayView>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Real bodies nest a handful of levels; deeper groups are read as skipped so that a hostile body
// cannot grow the group stack without bound.
constexpr qsizetype kMaxGroupDepth = 1000;

enum class Action : std::uint8_t {
    Text,          // the word stands for the characters in `text`
    Paragraph,     // a paragraph end
    AnsiCodePage,  // the document's code page
    Bin,           // raw bytes follow
    DefaultFont,   // the font text uses until a \f
    Font,          // in the body: the current font; in the font table: the entry being described
    FontCharset,   // the entry's character set
    FontCodePage,  // the entry's code page, given directly
    Plain,         // resets character formatting, the font included
    Unicode,       // one UTF-16 code unit, then fallback characters to skip
    FallbackCount, // how many fallback characters follow each \u in this group
    FontTable,     // the font table: read for code pages, never shown
    Skip,          // a group that holds no text of the document
};

struct Keyword {
    std::string_view name;
    Action action;
    std::u16string_view text = {};
};

// Sorted by name for the binary search.
constexpr std::array kKeywords = {
    Keyword{"ansicpg", Action::AnsiCodePage},
    Keyword{"bin", Action::Bin},
    Keyword{"bullet", Action::Text, u"\u2022"},
    Keyword{"cell", Action::Text, u"\t"},
    Keyword{"colorschememapping", Action::Skip},
    Keyword{"colortbl", Action::Skip},
    Keyword{"cpg", Action::FontCodePage},
    Keyword{"datastore", Action::Skip},
    Keyword{"deff", Action::DefaultFont},
    Keyword{"emdash", Action::Text, u"\u2014"},
    Keyword{"endash", Action::Text, u"\u2013"},
    Keyword{"f", Action::Font},
    Keyword{"fcharset", Action::FontCharset},
    Keyword{"filetbl", Action::Skip},
    Keyword{"fldinst", Action::Skip},
    Keyword{"fonttbl", Action::FontTable},
    Keyword{"footer", Action::Skip},
    Keyword{"footerf", Action::Skip},
    Keyword{"footerl", Action::Skip},
    Keyword{"footerr", Action::Skip},
    Keyword{"generator", Action::Skip},
    Keyword{"header", Action::Skip},
    Keyword{"headerf", Action::Skip},
    Keyword{"headerl", Action::Skip},
    Keyword{"headerr", Action::Skip},
    Keyword{"info", Action::Skip},
    Keyword{"latentstyles", Action::Skip},
    Keyword{"ldblquote", Action::Text, u"\u201C"},
    Keyword{"line", Action::Text, u"\r\n"},
    Keyword{"listoverridetable", Action::Skip},
    Keyword{"listtable", Action::Skip},
    // Bullets and list numbers as drawn for readers without list support; the control's text has
    // no such characters.
    Keyword{"listtext", Action::Skip},
    Keyword{"lquote", Action::Text, u"\u2018"},
    Keyword{"objdata", Action::Skip},
    Keyword{"object", Action::Skip},
    Keyword{"par", Action::Paragraph},
    Keyword{"pict", Action::Skip},
    Keyword{"plain", Action::Plain},
    Keyword{"pntext", Action::Skip},
    Keyword{"rdblquote", Action::Text, u"\u201D"},
    Keyword{"revtbl", Action::Skip},
    Keyword{"row", Action::Text, u"\r\n"},
    Keyword{"rquote", Action::Text, u"\u2019"},
    Keyword{"rsidtbl", Action::Skip},
    Keyword{"stylesheet", Action::Skip},
    Keyword{"tab", Action::Text, u"\t"},
    Keyword{"themedata", Action::Skip},
    Keyword{"u", Action::Unicode},
    Keyword{"uc", Action::FallbackCount},
    Keyword{"xmlnstbl", Action::Skip},
};
static_assert(std::ranges::is_sorted(kKeywords, {}, &Keyword::name));

const Keyword* FindKeyword(std::string_view name) {
    const auto found = std::ranges::lower_bound(kKeywords, name, {}, &Keyword::name);
    return found != kKeywords.end() && found->name == name ? &*found : nullptr;
}

bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

int HexValue(unsigned char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// 0 stands for the document's code page: fonts of the ANSI and default sets follow \ansicpg.
constexpr int kDocumentCodePage = 0;

int CharsetCodePage(int charset) {
    switch (charset) {
    case 0:
    case 1:
        return kDocumentCodePage;
    case 238:
        return 1250;
    case 204:
        return 1251;
    default:
        return 1252;
    }
}

enum class Destination : std::uint8_t { Text, FontTable, Skip };

struct GroupState {
    Destination destination = Destination::Text;
    int fallbackCount = 1;
    int font = -1; // -1: the document's default font
};

class RtfReader {
public:
    RtfReader(const QByteArray& body, qsizetype start)
        : p_(body.constData() + start), end_(body.constData() + body.size()) {}

    QString Read() {
        out_.reserve(end_ - p_);
        stack_.reserve(32);
        stack_.push_back(GroupState{}); // outside the document
        while (p_ < end_) {
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '{') {
                ++p_;
                OpenGroup();
            } else if (c == '}') {
                ++p_;
                if (CloseGroup())
                    break; // whatever follows the document is not part of it
            } else if (c == '\\') {
                ++p_;
                ReadControl();
            } else if (!InText()) {
                SkipToMarkup();
            } else {
                ReadText();
            }
        }
        // The control keeps the last paragraph mark out of its text.
        if (paragraphEnd_ == out_.size())
            out_.chop(2);
        return out_;
    }

private:
    GroupState& State() { return stack_.back(); }
    bool InText() const { return overflow_ == 0 && stack_.back().destination == Destination::Text; }

    void OpenGroup() {
        fallbackLeft_ = 0;
        if (overflow_ > 0 || static_cast<qsizetype>(stack_.size()) > kMaxGroupDepth) {
            ++overflow_;
            return;
        }
        stack_.push_back(stack_.back());
    }

    // True when the document's own group has closed.
    bool CloseGroup() {
        fallbackLeft_ = 0;
        if (overflow_ > 0) {
            --overflow_;
            return false;
        }
        if (stack_.size() <= 1)
            return false;
        stack_.pop_back();
        return stack_.size() == 1;
    }

    void SkipToMarkup() {
        while (p_ < end_ && *p_ != '{' && *p_ != '}' && *p_ != '\\')
            ++p_;
    }

    // The fallback characters after \u stand in for it in readers that lack Unicode.
    bool TakeFallback() {
        if (fallbackLeft_ == 0)
            return false;
        --fallbackLeft_;
        return true;
    }

    void ReadText() {
        const char* run = p_;
        if (fallbackLeft_ == 0) {
            while (p_ < end_ && static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80 && *p_ != '{' && *p_ != '}' && *p_ != '\\')
                ++p_;
            if (p_ != run) {
                out_.append(QLatin1String(run, p_ - run));
                return;
            }
        }
        const unsigned char c = static_cast<unsigned char>(*p_++);
        // Line breaks in the source only wrap long lines; other control bytes are no text either.
        if (c < 0x20 && c != '\t')
            return;
        if (TakeFallback())
            return;
        out_.append(c < 0x80 ? QChar(c) : OrgCodePageChar(c, CodePage()));
    }

    void ReadControl() {
        if (p_ == end_)
            return;
        const unsigned char first = static_cast<unsigned char>(*p_);
        if (!IsLetter(first)) {
            ++p_;
            ControlSymbol(first);
            return;
        }
        const char* name = p_;
        while (p_ < end_ && IsLetter(static_cast<unsigned char>(*p_)))
            ++p_;
        const std::string_view word(name, static_cast<size_t>(p_ - name));

        bool hasParameter = false;
        std::int64_t parameter = 0;
        const bool negative =
            p_ < end_ && *p_ == '-' && p_ + 1 < end_ && IsDigit(static_cast<unsigned char>(p_[1]));
        if (negative)
            ++p_;
        while (p_ < end_ && IsDigit(static_cast<unsigned char>(*p_))) {
            hasParameter = true;
            if (parameter <= INT_MAX) // extra digits saturate instead of overflowing
                parameter = parameter * 10 + (*p_ - '0');
            ++p_;
        }
        parameter = std::min<std::int64_t>(parameter, INT_MAX);
        if (p_ < end_ && *p_ == ' ')
            ++p_;
        ControlWord(word, hasParameter, static_cast<int>(negative ? -parameter : parameter));
    }

    void ControlSymbol(unsigned char symbol) {
        if (symbol == '\'') {
            const int byte = ReadHexByte();
            if (!InText() || TakeFallback() || byte <= 0)
                return;
            out_.append(OrgCodePageChar(static_cast<unsigned char>(byte), CodePage()));
            return;
        }
        if (overflow_ > 0)
            return;
        if (symbol == '*') {
            // An ignorable destination: whatever it is, it holds no text of the document.
            if (State().destination == Destination::Text && TakeFallback())
                return;
            State().destination = Destination::Skip;
            return;
        }
        if (!InText() || TakeFallback())
            return;
        switch (symbol) {
        case '\\':
        case '{':
        case '}':
            out_.append(QChar(symbol));
            break;
        case '~':
            out_.append(QChar(0x00A0));
            break;
        case '_':
            out_.append(QChar(0x2011));
            break;
        case '\r':
        case '\n':
            Paragraph();
            break;
        default: // the optional hyphen and the symbols of index and formula entries show nothing
            break;
        }
    }

    // The value of \'hh, or -1 when the escape is cut short; whatever hex digits there are are used up.
    int ReadHexByte() {
        int value = 0;
        for (int i = 0; i < 2; ++i) {
            const int digit = p_ < end_ ? HexValue(static_cast<unsigned char>(*p_)) : -1;
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
            ++p_;
        }
        return value;
    }

    void ControlWord(std::string_view word, bool hasParameter, int parameter) {
        const Keyword* keyword = FindKeyword(word);
        if (keyword && keyword->action == Action::Bin) {
            // Raw bytes could hold braces or backslashes: step over them whatever the group.
            const qsizetype length = hasParameter ? std::clamp<qsizetype>(parameter, 0, end_ - p_) : 0;
            p_ += length;
            if (InText())
                TakeFallback();
            return;
        }
        if (overflow_ > 0)
            return;
        GroupState& state = State();
        if (state.destination == Destination::Skip)
            return;
        if (state.destination == Destination::FontTable) {
            FontTableWord(keyword, hasParameter, parameter);
            return;
        }
        if (TakeFallback() || !keyword)
            return;
        switch (keyword->action) {
        case Action::Text:
            out_.append(QStringView(keyword->text));
            break;
        case Action::Paragraph:
            Paragraph();
            break;
        case Action::AnsiCodePage:
            documentCodePage_ = parameter > 0 ? parameter : 1252;
            cacheValid_ = false;
            break;
        case Action::DefaultFont:
            defaultFont_ = parameter;
            cacheValid_ = false;
            break;
        case Action::Font:
            state.font = parameter >= 0 ? parameter : -1;
            break;
        case Action::Plain:
            state.font = -1;
            break;
        case Action::Unicode:
            Unicode(hasParameter, parameter);
            break;
        case Action::FallbackCount:
            state.fallbackCount = hasParameter ? std::max(parameter, 0) : 1;
            break;
        case Action::FontTable:
            state.destination = Destination::FontTable;
            break;
        case Action::Skip:
            state.destination = Destination::Skip;
            break;
        case Action::Bin:
        case Action::FontCharset:
        case Action::FontCodePage:
            break;
        }
    }

    // Inside the font table only the code pages of the fonts matter.
    void FontTableWord(const Keyword* keyword, bool hasParameter, int parameter) {
        if (!keyword)
            return;
        GroupState& state = State();
        switch (keyword->action) {
        case Action::Font:
            state.font = hasParameter ? parameter : 0;
            break;
        case Action::FontCharset:
            SetFontCodePage(state.font, CharsetCodePage(parameter));
            break;
        case Action::FontCodePage:
            SetFontCodePage(state.font, parameter > 0 ? parameter : kDocumentCodePage);
            break;
        case Action::Skip:
            state.destination = Destination::Skip;
            break;
        default:
            break;
        }
    }

    void SetFontCodePage(int font, int codePage) {
        if (font < 0)
            return;
        fontCodePages_[font] = codePage;
        cacheValid_ = false;
    }

    void Unicode(bool hasParameter, int parameter) {
        fallbackLeft_ = State().fallbackCount;
        if (!hasParameter)
            return;
        // Units above 32767 are written as negative numbers.
        const int unit = parameter < 0 ? parameter + 65536 : parameter;
        if (unit > 0 && unit <= 0xFFFF)
            out_.append(QChar(static_cast<char16_t>(unit)));
    }

    void Paragraph() {
        out_.append(QLatin1String("\r\n"));
        paragraphEnd_ = out_.size();
    }

    int CodePage() {
        const int font = State().font >= 0 ? State().font : defaultFont_;
        if (!cacheValid_ || font != cachedFont_) {
            const auto found = fontCodePages_.find(font);
            const int codePage = found != fontCodePages_.end() ? found->second : kDocumentCodePage;
            cachedCodePage_ = codePage == kDocumentCodePage ? documentCodePage_ : codePage;
            cachedFont_ = font;
            cacheValid_ = true;
        }
        return cachedCodePage_;
    }

    const char* p_;
    const char* const end_;
    QString out_;
    std::vector<GroupState> stack_;
    qsizetype overflow_ = 0; // groups opened beyond the depth limit and not yet closed
    int fallbackLeft_ = 0;
    qsizetype paragraphEnd_ = -1;

    int documentCodePage_ = 1252;
    int defaultFont_ = 0;
    std::unordered_map<int, int> fontCodePages_;
    bool cacheValid_ = false;
    int cachedFont_ = 0;
    int cachedCodePage_ = 1252;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Bodies saved as plain text: UTF-8 when the bytes allow it, otherwise the Windows code page.
QString PlainBytesToText(const QByteArray& body) {
    qsizetype size = body.size();
    while (size > 0 && body[size - 1] == '\0')
        --size;
    const QByteArrayView bytes(body.constData(), size);
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    return OrgCodePageToUnicode(QByteArray::fromRawData(body.constData(), size), 1252);
}

} // namespace

QString OrgRtfToPlainText(const QByteArray& body) {
    qsizetype start = 0;
    while (start < body.size() && IsSpace(body[start]))
        ++start;
    if (QByteArrayView(body).sliced(start).startsWith("{\\rtf"))
        return RtfReader(body, start).Read();
    return PlainBytesToText(body);
}
