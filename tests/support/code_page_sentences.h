#pragma once
// One sentence in each code page the program reads, with its bytes as a Windows system of that
// language writes them and the character set its fonts declare in RTF. The bytes were made by an
// encoder other than the converter the program reads them with. Vietnamese is written the way
// code page 1258 holds it: base letters and tone marks as separate characters.

#include <array>

struct COrgTestSentence {
    const char* name;
    int codePage;
    int charset; // RTF \fcharset of a font in this code page
    const char* hex;
    const char16_t* text;
};

// clang-format off
inline constexpr std::array<COrgTestSentence, 13> kOrgTestSentences = {{
    {"CentralEuropean", 1250, 238,
     "50 F8 ED 6C 69 9A 20 9E 6C 75 9D 6F 75 E8 6B FD 20 6B F9 F2 20 FA 70 EC 6C 20 EF E1 62 65 6C 73 6B E9 20 F3 64 79",
     u"P\u0159\u00EDli\u0161 \u017Elu\u0165ou\u010Dk\u00FD k\u016F\u0148 \u00FAp\u011Bl \u010F\u00E1belsk\u00E9 \u00F3dy"},
    {"Cyrillic", 1251, 204,
     "D1 FA E5 F8 FC 20 E6 E5 20 E5 F9 B8 20 FD F2 E8 F5 20 EC FF E3 EA E8 F5 20 F4 F0 E0 ED F6 F3 E7 F1 EA E8 F5 20 E1 F3 EB EE EA",
     u"\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 \u044D\u0442\u0438\u0445 \u043C\u044F\u0433\u043A\u0438\u0445 \u0444\u0440\u0430\u043D\u0446\u0443\u0437\u0441\u043A\u0438\u0445 \u0431\u0443\u043B\u043E\u043A"},
    {"Greek", 1253, 161,
     "CE E5 F3 EA E5 F0 DC E6 F9 20 F4 E7 ED 20 F8 F5 F7 EF F6 E8 FC F1 E1 20 E2 E4 E5 EB F5 E3 EC DF E1",
     u"\u039E\u03B5\u03C3\u03BA\u03B5\u03C0\u03AC\u03B6\u03C9 \u03C4\u03B7\u03BD \u03C8\u03C5\u03C7\u03BF\u03C6\u03B8\u03CC\u03C1\u03B1 \u03B2\u03B4\u03B5\u03BB\u03C5\u03B3\u03BC\u03AF\u03B1"},
    {"Turkish", 1254, 162,
     "50 69 6A 61 6D 61 6C FD 20 68 61 73 74 61 20 79 61 F0 FD 7A 20 FE 6F 66 F6 72 65 20 E7 61 62 75 63 61 6B 20 67 FC 76 65 6E 64 69",
     u"Pijamal\u0131 hasta ya\u011F\u0131z \u015Fof\u00F6re \u00E7abucak g\u00FCvendi"},
    {"Hebrew", 1255, 177,
     "E3 E2 20 F1 F7 F8 EF 20 F9 E8 20 E1 E9 ED 20 EE E0 E5 EB E6 E1",
     u"\u05D3\u05D2 \u05E1\u05E7\u05E8\u05DF \u05E9\u05D8 \u05D1\u05D9\u05DD \u05DE\u05D0\u05D5\u05DB\u05D6\u05D1"},
    {"Arabic", 1256, 178,
     "E4 D5 20 CD DF ED E3 20 E1 E5 20 D3 D1 20 DE C7 D8 DA",
     u"\u0646\u0635 \u062D\u0643\u064A\u0645 \u0644\u0647 \u0633\u0631 \u0642\u0627\u0637\u0639"},
    {"Baltic", 1257, 186,
     "C1 6C 69 6E 6B 64 61 6D 61 20 66 65 63 68 74 75 6F 74 6F 6A 6F 20 F0 70 61 67 61 20 73 75 62 6C 79 6B E8 69 6F 6A 75 73 69 20 70 72 61 67 72 E6 FE EB 20 61 70 76 61 6C F8 20 61 72 62 FB 7A E0",
     u"\u012Elinkdama fechtuotojo \u0161paga sublyk\u010Diojusi pragr\u0119\u017E\u0117 apval\u0173 arb\u016Bz\u0105"},
    {"Vietnamese", 1258, 163,
     "54 69 EA EC 6E 67 20 56 69 EA F2 74 20 63 F3 20 64 E2 EC 75",
     u"Ti\u00EA\u0301ng Vi\u00EA\u0323t c\u00F3 d\u00E2\u0301u"},
    {"Thai", 874, 222,
     "E0 BB E7 B9 C1 B9 D8 C9 C2 EC CA D8 B4 BB C3 D0 E0 CA C3 D4 B0 E0 C5 D4 C8 A4 D8 B3 A4 E8 D2",
     u"\u0E40\u0E1B\u0E47\u0E19\u0E21\u0E19\u0E38\u0E29\u0E22\u0E4C\u0E2A\u0E38\u0E14\u0E1B\u0E23\u0E30\u0E40\u0E2A\u0E23\u0E34\u0E10\u0E40\u0E25\u0E34\u0E28\u0E04\u0E38\u0E13\u0E04\u0E48\u0E32"},
    {"Japanese", 932, 128,
     "93 FA 96 7B 8C EA 82 CC 95 5C 8E A6 83 65 83 58 83 67 81 41 83 5C 83 74 83 67",
     u"\u65E5\u672C\u8A9E\u306E\u8868\u793A\u30C6\u30B9\u30C8\u3001\u30BD\u30D5\u30C8"},
    {"SimplifiedChinese", 936, 134,
     "CE D2 C4 DC CD CC CF C2 B2 A3 C1 A7 B6 F8 B2 BB C9 CB C9 ED CC E5",
     u"\u6211\u80FD\u541E\u4E0B\u73BB\u7483\u800C\u4E0D\u4F24\u8EAB\u4F53"},
    {"TraditionalChinese", 950, 136,
     "A7 DA AF E0 A7 5D A4 55 AC C1 BC FE A6 D3 A4 A3 B6 CB A8 AD C5 E9",
     u"\u6211\u80FD\u541E\u4E0B\u73BB\u7483\u800C\u4E0D\u50B7\u8EAB\u9AD4"},
    {"Korean", 949, 129,
     "8C 63 B9 E6 B0 A2 C7 CF 2C 20 B3 AA B4 C2 20 C0 AF B8 AE B8 A6 20 B8 D4 C0 BB 20 BC F6 20 C0 D6 BE EE BF E4",
     u"\uB620\uBC29\uAC01\uD558, \uB098\uB294 \uC720\uB9AC\uB97C \uBA39\uC744 \uC218 \uC788\uC5B4\uC694"},
}};
// clang-format on
