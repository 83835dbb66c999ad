/*
 * Holds the control words the RTF readers act on and finds a word's entry by its name. At compile
 * time the table is spread over 256 slots by open addressing with linear probing. Each slot holds
 * an entry's index plus one, and zero marks an empty slot. A lookup hashes the name, walks forward
 * from that slot, and stops at the first empty slot. Compile-time checks keep the table under half
 * full and its names distinct, and the lookup relies on both.
 */
#include "richtext/rtf_keywords.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

// In alphabetical order, for the reader.
constexpr std::array kKeywords = {
    COrgRtfKeyword{"ansicpg", EOrgRtfAction::AnsiCodePage},
    COrgRtfKeyword{"b", EOrgRtfAction::Bold},
    COrgRtfKeyword{"blue", EOrgRtfAction::Blue},
    COrgRtfKeyword{"bullet", EOrgRtfAction::Text, u"\u2022"},
    COrgRtfKeyword{"cell", EOrgRtfAction::Text, u"\t"},
    COrgRtfKeyword{"cf", EOrgRtfAction::Color},
    COrgRtfKeyword{"colorschememapping", EOrgRtfAction::Skip},
    COrgRtfKeyword{"colortbl", EOrgRtfAction::ColorTable},
    COrgRtfKeyword{"cpg", EOrgRtfAction::FontCodePage},
    COrgRtfKeyword{"datastore", EOrgRtfAction::Skip},
    COrgRtfKeyword{"deff", EOrgRtfAction::DefaultFont},
    COrgRtfKeyword{"emdash", EOrgRtfAction::Text, u"\u2014"},
    COrgRtfKeyword{"endash", EOrgRtfAction::Text, u"\u2013"},
    COrgRtfKeyword{"f", EOrgRtfAction::Font},
    COrgRtfKeyword{"fcharset", EOrgRtfAction::FontCharset},
    COrgRtfKeyword{"filetbl", EOrgRtfAction::Skip},
    COrgRtfKeyword{"fldinst", EOrgRtfAction::Skip},
    COrgRtfKeyword{"fonttbl", EOrgRtfAction::FontTable},
    COrgRtfKeyword{"footer", EOrgRtfAction::Skip},
    COrgRtfKeyword{"footerf", EOrgRtfAction::Skip},
    COrgRtfKeyword{"footerl", EOrgRtfAction::Skip},
    COrgRtfKeyword{"footerr", EOrgRtfAction::Skip},
    COrgRtfKeyword{"fs", EOrgRtfAction::FontSize},
    COrgRtfKeyword{"generator", EOrgRtfAction::Skip},
    COrgRtfKeyword{"green", EOrgRtfAction::Green},
    COrgRtfKeyword{"header", EOrgRtfAction::Skip},
    COrgRtfKeyword{"headerf", EOrgRtfAction::Skip},
    COrgRtfKeyword{"headerl", EOrgRtfAction::Skip},
    COrgRtfKeyword{"headerr", EOrgRtfAction::Skip},
    COrgRtfKeyword{"i", EOrgRtfAction::Italic},
    COrgRtfKeyword{"info", EOrgRtfAction::Skip},
    COrgRtfKeyword{"latentstyles", EOrgRtfAction::Skip},
    COrgRtfKeyword{"ldblquote", EOrgRtfAction::Text, u"\u201C"},
    COrgRtfKeyword{"line", EOrgRtfAction::LineBreak},
    COrgRtfKeyword{"listoverridetable", EOrgRtfAction::Skip},
    COrgRtfKeyword{"listtable", EOrgRtfAction::Skip},
    // Bullets and list numbers as drawn for readers without list support; the control's text has
    // no such characters.
    COrgRtfKeyword{"listtext", EOrgRtfAction::Skip},
    COrgRtfKeyword{"lquote", EOrgRtfAction::Text, u"\u2018"},
    COrgRtfKeyword{"objdata", EOrgRtfAction::Skip},
    COrgRtfKeyword{"object", EOrgRtfAction::Skip},
    COrgRtfKeyword{"par", EOrgRtfAction::Paragraph},
    COrgRtfKeyword{"pard", EOrgRtfAction::ParagraphReset},
    COrgRtfKeyword{"pict", EOrgRtfAction::Skip},
    COrgRtfKeyword{"plain", EOrgRtfAction::Plain},
    COrgRtfKeyword{"pntext", EOrgRtfAction::Skip},
    COrgRtfKeyword{"qc", EOrgRtfAction::AlignCenter},
    COrgRtfKeyword{"qj", EOrgRtfAction::AlignJustify},
    COrgRtfKeyword{"ql", EOrgRtfAction::AlignLeft},
    COrgRtfKeyword{"qr", EOrgRtfAction::AlignRight},
    COrgRtfKeyword{"rdblquote", EOrgRtfAction::Text, u"\u201D"},
    COrgRtfKeyword{"red", EOrgRtfAction::Red},
    COrgRtfKeyword{"revtbl", EOrgRtfAction::Skip},
    COrgRtfKeyword{"row", EOrgRtfAction::LineBreak},
    COrgRtfKeyword{"rquote", EOrgRtfAction::Text, u"\u2019"},
    COrgRtfKeyword{"rsidtbl", EOrgRtfAction::Skip},
    COrgRtfKeyword{"strike", EOrgRtfAction::Strike},
    COrgRtfKeyword{"striked", EOrgRtfAction::Strike},
    COrgRtfKeyword{"stylesheet", EOrgRtfAction::Skip},
    COrgRtfKeyword{"tab", EOrgRtfAction::Text, u"\t"},
    COrgRtfKeyword{"themedata", EOrgRtfAction::Skip},
    COrgRtfKeyword{"u", EOrgRtfAction::Unicode},
    COrgRtfKeyword{"uc", EOrgRtfAction::FallbackCount},
    COrgRtfKeyword{"ul", EOrgRtfAction::Underline},
    COrgRtfKeyword{"uld", EOrgRtfAction::Underline},
    COrgRtfKeyword{"uldash", EOrgRtfAction::Underline},
    COrgRtfKeyword{"uldashd", EOrgRtfAction::Underline},
    COrgRtfKeyword{"uldashdd", EOrgRtfAction::Underline},
    COrgRtfKeyword{"uldb", EOrgRtfAction::Underline},
    COrgRtfKeyword{"ulhwave", EOrgRtfAction::Underline},
    COrgRtfKeyword{"ulldash", EOrgRtfAction::Underline},
    COrgRtfKeyword{"ulnone", EOrgRtfAction::UnderlineNone},
    COrgRtfKeyword{"ulth", EOrgRtfAction::Underline},
    COrgRtfKeyword{"ulthd", EOrgRtfAction::Underline},
    COrgRtfKeyword{"ulthdash", EOrgRtfAction::Underline},
    COrgRtfKeyword{"ulthdashd", EOrgRtfAction::Underline},
    COrgRtfKeyword{"ulthdashdd", EOrgRtfAction::Underline},
    COrgRtfKeyword{"ulthldash", EOrgRtfAction::Underline},
    COrgRtfKeyword{"ululdbwave", EOrgRtfAction::Underline},
    COrgRtfKeyword{"ulw", EOrgRtfAction::Underline},
    COrgRtfKeyword{"ulwave", EOrgRtfAction::Underline},
    COrgRtfKeyword{"xmlnstbl", EOrgRtfAction::Skip},
};

// Because the hash is constexpr, the same function places entries at compile time and finds them
// at run time, so a name always starts its search at the slot its entry was placed from. Bytes are
// taken as unsigned char, so a name with bytes above 127 hashes the same whether char is signed or
// not.
constexpr std::uint32_t Hash(std::string_view name) {
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : name)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash;
}

// Every control word of every note is looked up, and most are words the table does not hold: an
// open hash table, filled at compile time, answers in a hash and a comparison or two.
constexpr size_t kSlots = 256;
// Under half full, every probe chain ends at an empty slot, which the lookup loop needs in order
// to stop. With fewer than 128 entries, the largest stored value (index plus one) also fits the
// 8-bit slots.
static_assert(kKeywords.size() < kSlots / 2, "keep the table sparse");

constexpr std::array<std::uint8_t, kSlots> kSlotEntries = [] {
    std::array<std::uint8_t, kSlots> slots{}; // entry index + 1; 0 is an empty slot
    for (size_t i = 0; i < kKeywords.size(); ++i) {
        // An entry whose home slot is taken moves to the next free slot, wrapping from 255 to 0.
        // Two names that both hash to slot 40 end up in slots 40 and 41, in table order.
        size_t slot = Hash(kKeywords[i].name) % kSlots;
        while (slots[slot] != 0)
            slot = (slot + 1) % kSlots;
        slots[slot] = static_cast<std::uint8_t>(i + 1);
    }
    return slots;
}();

// A repeated name would sit later in the same probe chain as its first copy, where the lookup,
// which returns the first match, could never reach it.
constexpr bool NamesAreUnique() {
    for (size_t i = 0; i < kKeywords.size(); ++i) {
        for (size_t j = i + 1; j < kKeywords.size(); ++j) {
            if (kKeywords[i].name == kKeywords[j].name)
                return false;
        }
    }
    return true;
}
static_assert(NamesAreUnique());

} // namespace

// The returned pointer points into the static table, so it stays valid for the whole run.
const COrgRtfKeyword* OrgFindRtfKeyword(std::string_view name) {
    // Every entry in the chain that starts at the name's home slot is compared by full name. An
    // entry from another name that landed in this chain only moves the walk on, and the first
    // empty slot ends it with a miss.
    for (size_t slot = Hash(name) % kSlots; kSlotEntries[slot] != 0; slot = (slot + 1) % kSlots) {
        const COrgRtfKeyword& keyword = kKeywords[kSlotEntries[slot] - 1];
        if (keyword.name == name)
            return &keyword;
    }
    return nullptr;
}
