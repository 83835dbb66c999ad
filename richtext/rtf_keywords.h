#pragma once
// The control words the RTF readers act on, in one table, so that the plain-text reader and the
// rich-document reader agree on what the text of a body is: which words stand for characters,
// which open destinations that hold no text, which name code pages. A reader acts on the words it
// has a use for and passes over the others, exactly as over a word the table does not know.

#include <cstdint>
#include <string_view>

enum class EOrgRtfAction : std::uint8_t {
    Text,      // the word stands for the characters in `text`
    LineBreak, // a line break inside the paragraph (\line, and \row, which ends a table row)
    Paragraph, // a paragraph end
    ParagraphReset,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    AnsiCodePage, // the document's code page
    DefaultFont,  // the font text uses until a \f
    Font,         // in the body: the current font; in the font table: the entry being described
    FontCharset,  // the font table entry's character set
    FontCodePage, // the font table entry's code page, given directly
    FontSize,     // half-points
    Plain,        // resets character formatting, the font included
    Bold,
    Italic,
    Underline, // every kind of underline is an underline
    UnderlineNone,
    Strike,
    Color, // index in the colour table
    Red,   // the colour table entry's components
    Green,
    Blue,
    Unicode,       // one UTF-16 code unit, then fallback characters to skip
    FallbackCount, // how many fallback characters follow each \u in this group
    FontTable,     // the font table: read for names and code pages, never shown
    ColorTable,    // the colour table: read for colours, never shown
    Skip,          // a group that holds no text of the document
};

struct COrgRtfKeyword {
    std::string_view name;
    EOrgRtfAction action;
    std::u16string_view text = {}; // for EOrgRtfAction::Text
};

// The entry of a control word's name, or null for a word the readers pass over.
const COrgRtfKeyword* OrgFindRtfKeyword(std::string_view name);
