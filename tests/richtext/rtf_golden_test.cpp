// What both readers give for a varied set of bodies, written down from the readers themselves: any
// change to the tokenizer, the keyword table or the group handling that changes a character of
// the text or a format of the rich document shows here. The bodies are the kinds the program
// meets (rich-edit and word-processor output, the benchmark notes) and the awkward corners of RTF:
// fallback characters, destinations, broken escapes, groups nested past the limit.
#include "rich_describe.h"
#include "richtext/rtf_document.h"
#include "richtext/rtf_plain_text.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// One body together with what each reader gave for it. Each case is checked against both strings,
// so a change that touches only one reader still fails in its own expectation.
struct GoldenCase {
    const char* name;
    QByteArray body;
    const char* plain; // OrgTestEscape of the plain text
    const char* rich;  // OrgTestEscape of OrgTestDescribe of the rich document
};

// Lets gtest name a failing parameter by its case name rather than dumping the struct's bytes,
// which for bodies with NULs or high bytes would be unreadable.
void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

// Bytes of a literal, NULs included.
template <size_t N>
QByteArray Raw(const char (&text)[N]) {
    // N counts the literal's terminating NUL, so N - 1 keeps every byte before it, embedded NULs
    // included, where building from the pointer alone would stop at the first NUL; Raw("a\0b") is
    // a char[4] and gives the three bytes a, NUL, b.
    return QByteArray(text, N - 1);
}

// Wraps inner in depth opening and depth closing braces, so Nested(2, "x") is "{{x}}". Inside the
// document's own group that makes depth + 1 levels. NestedPastTheLimit uses 1005 levels, whose
// text, \bin data and hex escape the expected strings drop, and then 998 levels, whose "e" and
// paragraph mark they keep.
QByteArray Nested(int depth, const QByteArray& inner) {
    return QByteArray(depth, '{') + inner + QByteArray(depth, '}');
}

// clang-format off
const GoldenCase kCases[] = {
    {"RichEditPolish",
     "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}{\\f1\\fnil\\fcharset0 Tahoma;}}\r\n"
     "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\r\n"
     "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\f0\\fs20 Za\\'bf\\'f3\\'b3\\'e6 g\\'eal\\u261?\\par\r\n"
     "\\pard\\qc\\cf1\\b Bold\\b0\\cf0  and \\f1\\cf2 green\\par\r\n}\r\n",
     R"(Za\u017C\u00F3\u0142\u0107 g\u0119l\u0105\r\nBold and green)",
     R"(L|<20>Za\u017C\u00F3\u0142\u0107 g\u0119l\u0105\nC|<b,20,#ff0000>Bold<20> and <Tahoma,20,#008000>green)"},
    {"WordProcessorHeader",
     R"({\rtf1\ansi\ansicpg1252\deff0\nouicompat\deflang1033{\fonttbl{\f0\fnil\fcharset0 Calibri;}{\f1\fnil\fcharset2 Symbol;}})" "\r\n"
     R"({\*\generator Riched20 10.0.19041}{\*\mmathPr\mdispDef1\mwrapIndent1440 }\viewkind4\uc1 )" "\r\n"
     R"(\pard\sa200\sl276\slmult1\f0\fs22\lang9 First line\par)" "\r\n"
     R"({\pntext\f1\'B7\tab}{\*\pn\pnlvlblt\pnf1\pnindent0{\pntxtb\'B7}}\fi-360\li720 Bullet one\par)" "\r\n"
     R"({\pntext\f1\'B7\tab}Bullet two\par)" "\r\n"
     R"(\pard\sa200\sl276\slmult1 Last \'93quoted\'94 \'80 5\par)" "\r\n}",
     R"(First line\r\nBullet one\r\nBullet two\r\nLast \u201Cquoted\u201D \u20AC 5)",
     R"(L|<22>First line\nL|<22>Bullet one\nL|<22>Bullet two\nL|<22>Last \u201Cquoted\u201D \u20AC 5)"},
    {"WordDocument",
     R"({\rtf1\adeflang1025\ansi\ansicpg1252\uc1\adeff0\deff0\stshfdbch0\stshfloch31506\deflang1033\deflangfe1033)"
     R"({\fonttbl{\f0\fbidi \froman\fcharset0\fprq2{\*\panose 02020603050405020304}Times New Roman;})"
     R"({\f1\fbidi \fswiss\fcharset0\fprq2{\*\panose 020b0604020202020204}Arial{\*\falt Helvetica};}})"
     R"({\colortbl;\red0\green0\blue0;\red0\green0\blue255;})"
     R"({\*\defchp \fs22\loch\af31506}{\stylesheet{\ql \li0\ri0 \snext0 \sqformat \spriority0 Normal;})"
     R"({\*\cs10 \additive \ssemihidden Default Paragraph Font;}})"
     R"({\*\listtable{\list\listtemplateid1{\listlevel\levelnfc23{\leveltext\'01\u-3913 ?;}{\levelnumbers;}}\listid1}})"
     R"({\*\listoverridetable{\listoverride\listid1\listoverridecount0\ls1}})"
     R"({\*\rsidtbl \rsid123\rsid456}{\*\generator Microsoft Word 11.0.0000;})"
     R"({\info{\title Report}{\author Someone}{\creatim\yr2020\mo1\dy2}})"
     R"(\paperw11906\paperh16838\margl1417 \sectd \linex0\endnhere\sectlinegrid360\sectdefaultcl)"
     R"({\header \pard\plain \qc Page header\par})"
     R"({\footer \pard\plain \qr Page {\field{\*\fldinst PAGE}{\fldrslt 1}}\par})"
     R"(\pard\plain \ltrpar\ql \li0\ri0\widctlpar\f0\fs24 {\rtlch \ltrch\insrsid123 Dear )"
     R"({\b\cf2 reader}, see {\field{\*\fldinst {HYPERLINK "http://example.com/" }}{\fldrslt {\ul\cf2 the site}}}.\par })"
     R"({\listtext\pard\plain \f1 \'b7\tab}\ls1 \pard\plain\fi-360\li720 Item\par)"
     R"(\pard {\*\themedata 504b0304}{\*\colorschememapping 3c3f786d}{\*\latentstyles\lsdstimax376 )"
     R"({\lsdlockedexcept \lsdqformat1 Normal;}}{\*\datastore 0105000002000000})"
     R"(Closing\par }})",
     R"(Dear reader, see the site.\r\nItem\r\nClosing)",
     R"(L|<>Dear <b,#0000ff>reader<>, see <u,#0000ff>the site<>.\nL|<>Item\nL|<>Closing)"},
    {"Table",
     R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\trowd\cellx1000\cellx2000\intbl one\cell two\cell\row)"
     R"(\trowd\cellx1000\cellx2000\intbl three\cell four\cell\row\pard after\par})",
     R"(one\ttwo\t\r\nthree\tfour\t\r\nafter)",
     R"(L|<>one\ttwo\t\u2028three\tfour\t\u2028after)"},
    {"PictureAndObject",
     R"({\rtf1 A{\pict{\*\picprop{\sp{\sn x}{\sv 1}}}\pngblip\picw10\pich10 89504e470d0a1a0a0000}B)"
     R"({\object\objemb{\*\objclass Paint}{\*\objdata 0105000002}{\result{\pict\wmetafile8 0100}R}}C)"
     R"({\*\shppict{\pict\emfblip 0100}}{\nonshppict{\pict\wmetafile8 0100}}D})",
     R"(ABCD)",
     R"(L|<>ABCD)"},
    {"BinaryData",
     QByteArray("{\\rtf1 a{\\pict\\bin5 {}\\}x}b\\bin2 \\}c{\\*\\x\\bin3 {{{}d\\bin e\\bin-4 f\\bin0 g}"),
     R"(abcdefg)",
     R"(L|<>abcdefg)"},
    {"UnicodeAndFallbacks",
     R"({\rtf1\ansi\ansicpg1252\uc1 a\u8364?b\u8364\'80c\uc0\u8364 d\uc2\u8364??e\u8364\'80\'80f)"
     R"({\uc1\u8364?}\u8364?g\uc1\u-3913?h\u0?i\u65535?j\u65536?k\u-65536?l\u-0?m\u?n\u1234)",
     R"(a\u20ACb\u20ACc\u20ACd\u20ACe\u20ACf\u20AC\u20AC\uF0B7hi\uFFFFjklmn\u04D2)",
     R"(L|<>a\u20ACb\u20ACc\u20ACd\u20ACe\u20ACf\u20AC\u20AC\uF0B7hi\uFFFFjklmn\u04D2)"},
    {"FallbackTakenByAnyToken",
     "{\\rtf1\\uc1 a\\u233\\par b\\u233{x}c\\u233\\bin1 Zd\\u233\\*\\dummy e\\u233\\\\f\\u233\\~g\\u233\r\nh"
     "\\u233\x01i\\u233\tj\\u233\\tab k\\u233\\'zzl\\u233\\unknown m\\u233 \\u233 n\\u233}o}",
     R"(a\u00E9b\u00E9xc\u00E9d\u00E9e\u00E9f\u00E9g\u00E9\u00E9\u00E9j\u00E9k\u00E9zzl\u00E9m\u00E9n\u00E9)",
     R"(L|<>a\u00E9b\u00E9xc\u00E9d\u00E9e\u00E9f\u00E9g\u00E9\u00E9\u00E9j\u00E9k\u00E9zzl\u00E9m\u00E9n\u00E9)"},
    {"FallbackAcrossGroups",
     R"({\rtf1\uc2{\u233}ab\u233{c}d{\uc0\u233 e}\u233 fg{\*\skip\u233 hh}i})",
     R"(\u00E9ab\u00E9cd\u00E9e\u00E9i)",
     R"(L|<>\u00E9ab\u00E9cd\u00E9e\u00E9i)"},
    {"DestinationsSkipped",
     R"({\rtf1 a{\*\unknown b{\c}\'e9\u233?}c{\info d}e{\stylesheet f}g{\colortbl;\red1;}h)"
     R"({\fldinst i}j{\pntext k}l{\listtext m}n{\header o}{\headerf p}{\headerl q}{\headerr r})"
     R"({\footer s}{\footerf t}{\footerl u}{\footerr v}{\*\generator w}{\filetbl x}{\revtbl y})"
     R"({\xmlnstbl z}{\*\datastore 1}{\*\themedata 2}{\*\latentstyles 3}{\*\colorschememapping 4})"
     R"({\listtable 5}{\listoverridetable 6}{\rsidtbl 7}{\object 8}{\objdata 9}{\pict 0}!})",
     R"(aceghjln!)",
     R"(L|<>aceghjln!)"},
    {"StarInsideText", R"({\rtf1 a{b\*c\'e9}d\*e})",
     R"(abd)",
     R"(L|<>abd)"},
    {"StarredFontTable", R"({\rtf1{\*\fonttbl{\f0\fcharset204 X;}}\f0\'e0})",
     R"(\u00E0)",
     R"(L|<>\u00E0)"},
    {"FieldResults",
     R"({\rtf1 See {\field{\*\fldinst{HYPERLINK "http://x.example"}}{\fldrslt{\ul\cf1 link \'e9}}} and )"
     R"({\field\fldlock{\*\fldinst DATE}{\fldrslt 2020}} end})",
     R"(See link \u00E9 and 2020 end)",
     R"(L|<>See <u>link \u00E9<> and 2020 end)"},
    {"Paragraphs",
     "{\\rtf1\\pard\\qc one\\par\\qr two\\par{\\qj three\\par}four\\line five\\row six\\par\\par\\pard\\ql seven\\sect "
     "eight\\page nine\\\r\nten\\\nelf\\\rtwelve}",
     R"(one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\n\r\nseveneightnine\r\nten\r\nelf\r\ntwelve)",
     R"(C|<>one\nR|<>two\nJ|<>three\nR|<>four\u2028five\u2028six\nR|\nL|<>seveneightnine\nL|<>ten\nL|<>elf\nL|<>twelve)"},
    {"EndsInLineBreak", R"({\rtf1 a\par b\line})",
     R"(a\r\nb\r\n)",
     R"(L|<>a\nL|<>b\u2028)"},
    {"EndsInRow", R"({\rtf1 a\cell b\row})",
     R"(a\tb\r\n)",
     R"(L|<>a\tb\u2028)"},
    {"EndsInTwoMarks", R"({\rtf1 a\par\par})",
     R"(a\r\n)",
     R"(L|<>a\nL|)"},
    {"EndsInMarkThenBlank", R"({\rtf1 a\par })",
     R"(a)",
     R"(L|<>a)"},
    {"EndsInMarkInGroup", R"({\rtf1 a{\b b\par}})",
     R"(ab)",
     R"(L|<>a<b>b)"},
    {"EmptyDocument", R"({\rtf1})",
     R"()",
     R"(L|)"},
    {"OnlyAMark", R"({\rtf1\par})",
     R"()",
     R"(L|)"},
    {"OnlyBlank", R"({\rtf1 })",
     R"()",
     R"(L|)"},
    {"BareRtfWord", R"({\rtf x})",
     R"(x)",
     R"(L|<>x)"},
    {"Symbols",
     R"({\rtf1 a\-b\:c\|d\_e\~f\{g\}h\\i\ j\0k\.l\/m\(n\;o\'p})",
     R"(abcd\u2011e\u00A0f{g}h\\ijklmnop)",
     R"(L|<>abcd\u2011e\u00A0f{g}h\\ijklmnop)"},
    {"TextKeywords",
     R"({\rtf1 \bullet\emdash\endash\lquote\rquote\ldblquote\rdblquote\tab\cell|\bullet1\emdash-2 x})",
     R"(\u2022\u2014\u2013\u2018\u2019\u201C\u201D\t\t|\u2022\u2014x)",
     R"(L|<>\u2022\u2014\u2013\u2018\u2019\u201C\u201D\t\t|\u2022\u2014x)"},
    {"HexEscapes",
     R"({\rtf1\ansi\ansicpg1252 \'e9\'E9\'Ea\'7b\'5c\'7d\'41\'0d\'0a\'09\'00\'01\'ff\'80\'81\'8d\'9f|\'e|\'|\'zz|\'4)",
     R"(\u00E9\u00E9\u00EA{\\}A\r\n\t\u0001\u00FF\u20AC\u0081\u008D\u0178|||zz|)",
     R"(L|<>\u00E9\u00E9\u00EA{\\}A\r\n\t\u0001\u00FF\u20AC\u0081\u008D\u0178|||zz|)"},
    {"RawBytes",
     Raw("{\\rtf1\\ansi\\ansicpg1252 caf\xe9 \x80\x81 a\tb\x01" "c\x7f" "d\x00" "e\x1f" "f\xff}"),
     R"(caf\u00E9 \u20AC\u0081 a\tbc\u007Fdef\u00FF)",
     R"(L|<>caf\u00E9 \u20AC\u0081 a\tbc\u007Fdef\u00FF)"},
    {"SourceLineEnds", "{\\rtf1 a\r\nb\rc\nd\\par\r\n\r\ne\\b\r\nf\\'e\r\n9}",
     R"(abcd\r\nef9)",
     R"(L|<>abcd\nL|<>e<b>f9)"},
    {"WordsAndParameters",
     R"({\rtf1 a\b1 b\b0 c\b2 d\b-1 e\i\b f\plain g\fs-5 h\fs0 i\fs7 j\cf-3 k\f-1 l\f99999999999 m\ul0 n\ulw o)"
     R"(\ulnone p\strike q\striked0 r\uldb s\ul-1 t\b- u\b-x v\fs12x w\i 1 x\b  y})",
     R"(abcdefghijklmnopqrst- u-x vx w1 x y)",
     R"(L|<>a<b>b<>c<b>de<b,i>f<>ghi<7>jklmn<u,7>o<7>p<s,7>q<7>r<u,7>st<b,u,7>- u-x v<b,u,12>x w<b,i,u,12>1 x y)"},
    {"FontTableCodePages",
     R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1\fcharset238 Arial CE;})"
     R"({\f2\fcharset204 Arial Cyr;}{\f3\fnil\fcharset2 Symbol;}{\f4\cpg1251 Cpg Font;}{\f5\cpg1250\fcharset204 Both;})"
     R"({\f6\fcharset204\cpg0 Zero;}{\f7\fcharset1 Default;}{\f8\fcharset255 Oem;}})"
     R"(\f0\'b9\'e0 \f1\'b9\'e0 \f2\'b9\'e0 \f3\'b9\'e0 \f4\'b9\'e0 \f5\'b9\'e0 \f6\'b9\'e0 \f7\'b9\'e0 \f8\'b9\'e0 )"
     R"(\f9\'b9\'e0 \plain\'b9\'e0})",
     R"(\u00B9\u00E0 \u0105\u0155 \u2116\u0430 \u00B9\u00E0 \u2116\u0430 \u2116\u0430 \u00B9\u00E0 \u00B9\u00E0 \u00B9\u00E0 \u00B9\u00E0 \u00B9\u00E0)",
     R"(L|<>\u00B9\u00E0 <Arial CE>\u0105\u0155 <Arial Cyr>\u2116\u0430 <Symbol>\u00B9\u00E0 <Cpg Font>\u2116\u0430 <Both>\u2116\u0430 <Zero>\u00B9\u00E0 <Default>\u00B9\u00E0 <Oem>\u00B9\u00E0 <>\u00B9\u00E0 \u00B9\u00E0)"},
    {"FontTableRedefinedLater",
     R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset0 A;}}\f1\'e0{\fonttbl{\f1\fcharset204 B;}}\'e0\deff1\plain\'e0})",
     R"(\u00E0\u0430\u0430)",
     R"(L|<A>\u00E0\u0430<>\u0430)"},
    {"DefaultFontChanges",
     R"({\rtf1\ansi\ansicpg1250\deff1{\fonttbl{\f0\fcharset204 Cyr;}{\f1\fcharset0 Ansi;}}\'b9\deff0\'e0{\f1\'b9}\'e0})",
     R"(\u0105\u0430\u0105\u0430)",
     R"(L|<>\u0105\u0430<Ansi>\u0105<>\u0430)"},
    {"DocumentCodePageChanges",
     R"({\rtf1\ansi\ansicpg1251 \'e0\ansicpg1250\'b9\ansicpg0\'b9\ansicpg-5\'b9\ansicpg\'b9\ansicpg1251{\ansicpg1250}\'e0})",
     R"(\u0430\u0105\u00B9\u00B9\u00B9\u0155)",
     R"(L|<>\u0430\u0105\u00B9\u00B9\u00B9\u0155)"},
    {"GreekMacAndJapaneseFonts",
     R"({\rtf1\ansi\ansicpg1250{\fonttbl{\f0\fcharset0 A;}{\f1\fcharset161 Greek;}{\f2\fcharset77 Mac;}{\f3\fcharset128 Jp;}})"
     R"(\f0\'e1\f1\'e1\f2\'e1\'b9\f3\'82\'a0{\ansicpg1253\f0\'e1}})",
     R"(\u00E1\u03B1\u00E1\u0105\u3042\u03B1)",
     R"(L|<>\u00E1<Greek>\u03B1<Mac>\u00E1\u0105<Jp>\u3042<>\u03B1)"},
    {"FontNames",
     R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss\fcharset0   Ar\'e9al  ;}{\f1\fcharset204 \'c0\'e1\'e2;})"
     R"({\f2 Uni\u233?code;}{\f3 Cut}{\f4{\*\panose 0102}Pan\tab ose;}{\f5 Semi;colon;}{\f6 Brace\{\};}{\f7;}})"
     R"(\f0 a\f1 b\f2 c\f3 d\f4 e\f5 f\f6 g\f7 h\f8 i})",
     R"(abcdefghi)",
     R"(L|<>a<\u0410\u0431\u0432>b<Uni\u00E9code>c<Cut>d<Panose>e<Semi>f<Brace{}>g<>hi)"},
    {"OldStyleFontTable",
     R"({\rtf1\ansi\deff1{\fonttbl\f0\fcharset0 Arial;\f1\fcharset238 Arial CE;}\'b9\f0\'b9\f1 x})",
     R"(\u0105\u00B9x)",
     R"(L|<>\u0105<Arial>\u00B9<>x)"},
    {"FontTableOddities",
     R"({\rtf1{\fonttbl{\f0 A;}{\fcharset204 NoNumber;}\f{\f1\fcharset204 B;}{\f2\bin1 ;Bin;};\u233?\'e0{\f3 \par C;}})"
     R"(\f1\'e0\f2\'e0\f3 x\f 1\'e0})",
     R"(\u0430\u00E0x1\u00E0)",
     R"(L|<B>\u0430<Bin>\u00E0<C>x<>1\u00E0)"},
    {"ColourTable",
     R"({\rtf1{\colortbl;\red255\green0\blue0;;\red0\green0\blue300;\red-5\green1\blue2;\red1 x;\u233?\red9;\bin1 ;\red4;})"
     R"(\cf1 a\cf2 b\cf3 c\cf4 d\cf5 e\cf6 f\cf7 g\cf8 h\cf0 i})",
     R"(abcdefghi)",
     R"(L|<#ff0000>a<>b<#0000ff>c<#000102>d<#010000>e<#090000>f<#040000>g<>hi)"},
    {"GroupsRestoreFormats",
     R"({\rtf1\deff0{\fonttbl{\f0 Main;}{\f1 Other;}}{\colortbl;\red1\green2\blue3;}a{\b\i\ul\strike\f1\fs30\cf1 b{\plain c}d}e)"
     R"({\b f}}{\b g})",
     R"(abcdef)",
     R"(L|<>a<b,i,u,s,Other,30,#010203>b<>c<b,i,u,s,Other,30,#010203>d<>e<b>f)"},
    {"UnbalancedGroups", R"({\rtf1 a{b}}c}d{e)",
     R"(ab)",
     R"(L|<>ab)"},
    {"UnclosedDocument", R"({\rtf1 a{\b b)",
     R"(ab)",
     R"(L|<>a<b>b)"},
    {"CutControls", "{\\rtf1 a\\",
     R"(a)",
     R"(L|<>a)"},
    {"CutHex", "{\\rtf1 a\\'",
     R"(a)",
     R"(L|<>a)"},
    {"CutUnicode", "{\\rtf1 a\\u12",
     R"(a\u000C)",
     R"(L|<>a\u000C)"},
    {"NestedPastTheLimit",
     "{\\rtf1 a" + Nested(1005, "b\\bin3 }}}c\\'e9{\\*\\x}") + "d" + Nested(998, "e\\par") + "f}",
     R"(ade\r\nf)",
     R"(L|<>ade\nL|<>f)"},
    {"UnclosedPastTheLimit", "{\\rtf1 a" + QByteArray(1200, '{') + "b" + QByteArray(300, '}') + "c", R"(ac)",
     R"(L|<>ac)"},
    {"LeadingBlanks", " \t\r\n{\\rtf1 x}",
     R"(x)",
     R"(L|<>x)"},
    {"PlainUtf8", "Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87\r\nline\n",
     R"(Za\u017C\u00F3\u0142\u0107\r\nline\n)",
     R"(L|<0>Za\u017C\u00F3\u0142\u0107\nL|<0>line\nL|)"},
    {"PlainWindows1252", Raw("caf\xe9 \x80\x81 \\par {x}\0\0"),
     R"(caf\u00E9 \u20AC\u0081 \\par {x})",
     R"(L|<0>caf\u00E9 \u20AC\u0081 \\par {x})"},
    {"NotQuiteRtf", "{\\rt x}",
     R"({\\rt x})",
     R"(L|<0>{\\rt x})"},
};
// clang-format on

class RtfGoldenTest : public ::testing::TestWithParam<GoldenCase> {};

// Both readers run on the same body on their own. Each result is escaped with OrgTestEscape before
// comparing, so the expected strings in kCases stay ASCII, and a failure message shows control and
// non-ASCII characters in the same escaped form as the table.
TEST_P(RtfGoldenTest, BothReadersGiveWhatTheyGave) {
    const GoldenCase& c = GetParam();
    EXPECT_EQ(OrgTestEscape(OrgRtfToPlainText(c.body)), c.plain);
    // The rich document is first flattened by OrgTestDescribe into an alignment letter per
    // paragraph, formats in angle brackets and text, as the expected strings show, then escaped
    // like the plain text.
    EXPECT_EQ(OrgTestEscape(OrgTestDescribe(OrgRtfToRichDocument(c.body))), c.rich);
}

// ValuesIn walks the whole kCases array, and the generator below turns each case's name into the
// test name, so a failure reads as Cases/RtfGoldenTest.BothReadersGiveWhatTheyGave/Table and the
// like.
INSTANTIATE_TEST_SUITE_P(Cases, RtfGoldenTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) {
                             // gtest accepts only letters, digits and underscores in a parameter
                             // name and rejects two equal names, so every entry of kCases needs a
                             // distinct name of that kind.
                             return std::string(info.param.name);
                         });

// Longer bodies live in tests/data/rtf as NAME.rtf, with what the readers gave in NAME.plain and
// NAME.rich (escaped as above, with a line break after each escaped "\n" for reading).
std::string Expected(const QString& path) {
    QByteArray bytes = OrgReadFileBytes(path);
    // Every raw line-break byte is removed, so the breaks placed after escaped "\n" sequences only
    // lay the file out for reading. An escaped "\n" is a backslash and an n, and it stays. A line
    // break that belongs to the expected text must therefore be written in its escaped form.
    bytes.replace('\n', QByteArray());
    return bytes.toStdString();
}

// Parameterised by the base name of a data file; NAME.rtf, NAME.plain and NAME.rich go together
// under that one name.
class RtfGoldenFileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(RtfGoldenFileTest, BothReadersGiveWhatTheyGave) {
    // Names are taken under the rtf folder of the test data and passed to OrgTestDataPath, with
    // each of the three suffixes in turn.
    const QString name = QStringLiteral("rtf/") + QString::fromLatin1(GetParam());
    const QByteArray body = OrgReadFileBytes(OrgTestDataPath(name + QStringLiteral(".rtf")));
    // ASSERT rather than EXPECT ends the test here, so a read that gave no bytes does not go on to
    // compare both readers' output for an empty body against the expected files.
    ASSERT_FALSE(body.isEmpty());
    // The plain and rich results are compared separately, each against its own expected file with
    // raw line breaks removed, so one reader's change fails on its own.
    EXPECT_EQ(OrgTestEscape(OrgRtfToPlainText(body)),
              Expected(OrgTestDataPath(name + QStringLiteral(".plain"))));
    EXPECT_EQ(OrgTestEscape(OrgTestDescribe(OrgRtfToRichDocument(body))),
              Expected(OrgTestDataPath(name + QStringLiteral(".rich"))));
}

// The notes of the benchmarks, short to long, and a Japanese note.
INSTANTIATE_TEST_SUITE_P(Files, RtfGoldenFileTest,
                         ::testing::Values("bench_note_200", "bench_note_1000", "bench_note_10000",
                                           "bench_japanese_1000"));

} // namespace
