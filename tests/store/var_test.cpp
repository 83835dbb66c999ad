/*
 * Tests for COrgVar, its byte block and list payloads, COrgVarSet and their binary form.
 * Table-driven cases pin the conversions between stored types, the growth and shrink rule of
 * COrgByteMem, case-insensitive lookup in a set, and the exact bytes each variable type writes
 * through COrgArchive. Write and Read round-trip a variable through an archive, and malformed or
 * very deeply nested bytes must make reading throw COrgArchiveError. The last test checks that a
 * set's version moves on every change or mutable access, and that it travels with copies and
 * moves.
 */
#include "store/archive.h"
#include "store/var_set.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

namespace {
// SetInt32 gives the variable that writes type code 02. Its text is "true" for any nonzero value
// and "false" for zero, and its type name is empty.
COrgVar BoolVar(qint32 value) {
    COrgVar var;
    var.SetInt32(value);
    return var;
}

QByteArray Write(COrgVar var) {
    COrgArchive ar;
    var.Serialize(ar);
    return ar.Data();
}

// Requiring that nothing is left in the archive makes every round trip prove that reading consumes
// exactly the bytes that writing produced.
COrgVar Read(const QByteArray& bytes) {
    COrgArchive ar(bytes);
    COrgVar var;
    var.Serialize(ar);
    EXPECT_EQ(ar.Remaining(), 0);
    return var;
}
} // namespace

TEST(VarConversion, EveryRowOfTheTable) {
    struct Case {
        const char* label;
        COrgVar var;
        double asDouble;
        qint64 asInt64;
        qint32 asInt32;
        QString asString;
    };
    COrgVar list;
    list.SetType(OrgVarList, true);
    COrgVar bytes;
    bytes.SetType(OrgVarByteMem, true);
    COrgVar unknown;
    unknown.SetType(9, true);
    // Doubles truncate toward zero, so -2.75 gives -2. The 1e10 row wraps in int32 to the low 32
    // bits: 10000000000 - 2 x 4294967296 = 1410065408. The wide int64 0x100000005 keeps only 5. A
    // string is read as a leading number: "  -12.5e1xyz" gives -125 as a double but only -12 as an
    // integer. "TrUe" gives 1 in GetInt32 alone. The huge string saturates int64 but gives -1 as
    // int32. List, byte block and unknown code 9 all give zero and empty text.
    const Case cases[] = {
        {"double", COrgVar(2.75), 2.75, 2, 2, "2.75"},
        {"negative double", COrgVar(-2.75), -2.75, -2, -2, "-2.75"},
        {"big double", COrgVar(1e10), 1e10, 10000000000LL, qint32(1410065408), "1E+10"},
        {"bool 7", BoolVar(7), 7.0, 7, 7, "true"},
        {"bool 0", BoolVar(0), 0.0, 0, 0, "false"},
        {"bool -1", BoolVar(-1), -1.0, -1, -1, "true"},
        {"int64", COrgVar(qint64(-42)), -42.0, -42, -42, "-42"},
        {"int64 wide", COrgVar(qint64(0x100000005LL)), 4294967301.0, 0x100000005LL, 5, "4294967301"},
        {"string number", COrgVar(QStringLiteral("  -12.5e1xyz")), -125.0, -12, -12, "  -12.5e1xyz"},
        {"string 12abc", COrgVar(QStringLiteral("12abc")), 12.0, 12, 12, "12abc"},
        {"string 1.5e2x", COrgVar(QStringLiteral("1.5e2x")), 150.0, 1, 1, "1.5e2x"},
        {"string TrUe", COrgVar(QStringLiteral("TrUe")), 0.0, 0, 1, "TrUe"},
        {"string FALSE", COrgVar(QStringLiteral("FALSE")), 0.0, 0, 0, "FALSE"},
        {"string empty", COrgVar(QString()), 0.0, 0, 0, ""},
        {"string .5", COrgVar(QStringLiteral(".5")), 0.5, 0, 0, ".5"},
        {"string dangling exponent", COrgVar(QStringLiteral("3e+")), 3.0, 3, 3, "3e+"},
        {"string huge int", COrgVar(QStringLiteral("99999999999999999999")), 1e20,
         Q_INT64_C(9223372036854775807), -1, "99999999999999999999"},
        {"none", COrgVar(), 0.0, 0, 0, ""},
        {"list", list, 0.0, 0, 0, ""},
        {"bytes", bytes, 0.0, 0, 0, ""},
        {"unknown code", unknown, 0.0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_DOUBLE_EQ(c.var.GetDouble(), c.asDouble);
        EXPECT_EQ(c.var.GetInt64(), c.asInt64);
        EXPECT_EQ(c.var.GetInt32(), c.asInt32);
        EXPECT_EQ(c.var.GetString(), c.asString);
    }
}

TEST(VarConversion, ChangeType) {
    COrgVar answer(QStringLiteral("42"));
    EXPECT_TRUE(answer.ChangeType(OrgVarInt64));
    EXPECT_EQ(answer.GetType(), OrgVarInt64);
    EXPECT_EQ(answer.GetInt64(), 42);
    // Changing to the type already held still reports success.
    EXPECT_TRUE(answer.ChangeType(OrgVarInt64));
    EXPECT_TRUE(answer.ChangeType(OrgVarBool));
    EXPECT_EQ(answer.ToText(), QStringLiteral("true"));

    COrgVar block;
    block.SetType(OrgVarByteMem, true);
    block.GetByteMem()->Assign("abc");
    // A failed change leaves both the type and the stored bytes as they were.
    EXPECT_FALSE(block.ChangeType(OrgVarString));
    EXPECT_EQ(block.GetType(), OrgVarByteMem);
    EXPECT_EQ(block.GetByteMem()->ToByteArray(), QByteArray("abc"));

    COrgVar d(1.5);
    EXPECT_FALSE(d.ChangeType(OrgVarList));
    // Code 0 is the none type (see GetTypeName), and changing a double to it is refused as well.
    EXPECT_FALSE(d.ChangeType(0));
    EXPECT_EQ(d.GetType(), OrgVarDouble);
}

TEST(VarText, ToTextAndTypeNames) {
    EXPECT_EQ(COrgVar::GetTypeName(0), QStringLiteral("none"));
    EXPECT_EQ(COrgVar::GetTypeName(1), QStringLiteral("double"));
    // Codes 2 and 7 have no name, so the variable made by BoolVar prints an empty type line in
    // ToVerboseText.
    EXPECT_EQ(COrgVar::GetTypeName(2), QString());
    EXPECT_EQ(COrgVar::GetTypeName(3), QStringLiteral("int64"));
    EXPECT_EQ(COrgVar::GetTypeName(4), QStringLiteral("bytemem"));
    EXPECT_EQ(COrgVar::GetTypeName(5), QStringLiteral("evars"));
    EXPECT_EQ(COrgVar::GetTypeName(6), QStringLiteral("string"));
    EXPECT_EQ(COrgVar::GetTypeName(7), QString());

    COrgVar list;
    list.SetType(OrgVarList, true);
    list.GetList()->Add(COrgVar(QStringLiteral("a")));
    list.GetList()->Add(COrgVar(qint64(3)));
    list.GetList()->Add(COrgVar(0.5));
    // A list's text joins its elements' texts with commas and no spaces. A byte block prints a
    // fixed label rather than its content.
    EXPECT_EQ(list.ToText(), QStringLiteral("a,3,0.5"));
    COrgVar bytes;
    bytes.SetType(OrgVarByteMem, true);
    EXPECT_EQ(bytes.ToText(), QStringLiteral("byte mem"));
    EXPECT_EQ(BoolVar(7).ToVerboseText(), QStringLiteral("type:\r\nval:true"));
    EXPECT_EQ(COrgVar(qint64(5)).ToVerboseText(), QStringLiteral("type:int64\r\nval:5"));
}

TEST(VarCopy, AssigningAnEmptyVariableKeepsReservedWords) {
    COrgVar target(QStringLiteral("x"));
    target.SetReserved(7, 8);
    // Assigning a variable of type none keeps the target's two reserved words. Assigning a double,
    // as below, copies them from the source.
    target = COrgVar();
    EXPECT_EQ(target.GetType(), OrgVarNone);
    EXPECT_EQ(target.GetReservedA(), 7);
    EXPECT_EQ(target.GetReservedB(), 8);

    COrgVar source(1.0);
    source.SetReserved(3, 4);
    target = source;
    EXPECT_EQ(target.GetReservedA(), 3);
    EXPECT_EQ(target.GetReservedB(), 4);
}

TEST(VarCopy, DeepCopyOfNestedLists) {
    COrgVar outer;
    outer.SetType(OrgVarList, true);
    COrgVar inner;
    inner.SetType(OrgVarList, true);
    inner.GetList()->Add(COrgVar(QStringLiteral("deep")));
    outer.GetList()->Add(inner);
    // The copy duplicates nested lists as well, so changing the copy's innermost string leaves the
    // original unchanged. GetAt past the end throws std::invalid_argument.
    COrgVar copy = outer;
    copy.GetList()->GetAt(0).GetList()->GetAt(0).SetString(QStringLiteral("changed"));
    EXPECT_EQ(outer.GetList()->GetAt(0).GetList()->GetAt(0).GetString(), QStringLiteral("deep"));
    EXPECT_THROW(outer.GetList()->GetAt(1), std::invalid_argument);
}

// Growing past capacity reserves floor(size x 1.2): 100 gives 120. Capacity shrinks only when the
// size falls below 80 percent of it, and then to floor(size x 1.2). SetKeepCapacity(true) turns
// the shrink off, so 10 keeps 114.
TEST(ByteMem, GrowthAndShrinkRule) {
    COrgByteMem mem;
    mem.Resize(100);
    EXPECT_EQ(mem.GetCapacity(), 120u);
    mem.Resize(110); // fits
    EXPECT_EQ(mem.GetCapacity(), 120u);
    mem.Resize(96); // 96 is exactly 0.8 x 120: no shrink
    EXPECT_EQ(mem.GetCapacity(), 120u);
    mem.Resize(95); // below 80 %: shrink to floor(95 x 1.2)
    EXPECT_EQ(mem.GetCapacity(), 114u);
    EXPECT_EQ(mem.GetSize(), 95u);
    mem.SetKeepCapacity(true);
    mem.Resize(10);
    EXPECT_EQ(mem.GetCapacity(), 114u);
    mem.Resize(0);
    EXPECT_EQ(mem.GetSize(), 0u);
    COrgByteMem fresh;
    fresh.Resize(1);
    EXPECT_EQ(fresh.GetCapacity(), 1u);
    // The same rule for small sizes: floor(1 x 1.2) = 1 and floor(7 x 1.2) = floor(8.4) = 8.
    fresh.Resize(7);
    EXPECT_EQ(fresh.GetCapacity(), 8u);
}

TEST(VarSet, LookupIgnoresCaseAndSetKeepsSpelling) {
    COrgVarSet set;
    set.SetString(QStringLiteral("org_title"), QStringLiteral("one"));
    EXPECT_EQ(set.FindIndex(QStringLiteral("ORG_Title")), 0);
    // Set on a name that matches in another case replaces the value but keeps the first spelling,
    // so the count stays 1.
    set.Set(QStringLiteral("ORG_TITLE"), COrgVar(QStringLiteral("two")));
    EXPECT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.GetNameAt(0), QStringLiteral("org_title"));
    EXPECT_EQ(set.GetString(QStringLiteral("org_title")), QStringLiteral("two"));
    EXPECT_EQ(set.Get(QStringLiteral("missing")).GetType(), OrgVarNone);
    EXPECT_EQ(set.GetInt64(QStringLiteral("missing"), 9), 9);
    // A missing name gives a none variable or the given default, while GetAt out of range throws.
    EXPECT_THROW(set.GetAt(1), std::invalid_argument);
}

TEST(VarSet, AlwaysAddKeepsBothInOrderThroughTheFile) {
    COrgVarSet set;
    set.Set(QStringLiteral("dup"), COrgVar(qint64(1)));
    // With the third argument true, Set appends even though the name already exists. The second
    // FindIndex call, starting at index 1, finds the later entry.
    set.Set(QStringLiteral("Dup"), COrgVar(qint64(2)), true);
    EXPECT_EQ(set.GetCount(), 2);
    EXPECT_EQ(set.FindIndex(QStringLiteral("DUP")), 0);
    EXPECT_EQ(set.FindIndex(QStringLiteral("DUP"), 1), 1);
    COrgArchive out;
    set.Serialize(out);
    COrgArchive in(out.Data());
    COrgVarSet back;
    back.Serialize(in);
    // Both entries come back from the archive in order, each with its own spelling and value.
    EXPECT_EQ(back, set);
    EXPECT_EQ(back.GetNameAt(1), QStringLiteral("Dup"));
    EXPECT_EQ(back.GetAt(1).GetInt64(), 2);
}

TEST(VarSet, Dump) {
    COrgVarSet set;
    set.SetDouble(QStringLiteral("org_app_version"), 2.4);
    set.SetBool(QStringLiteral("flag"), true);
    // Dump(false) writes the name and the value text on CRLF lines, with a blank line after each
    // variable. Dump(true) labels the lines name, type and val, and the empty type line again
    // comes from BoolVar.
    EXPECT_EQ(set.Dump(false), QStringLiteral("org_app_version\r\n2.4\r\n\r\nflag\r\ntrue\r\n\r\n"));
    EXPECT_EQ(set.Dump(true), QStringLiteral("name:org_app_version\r\ntype:double\r\nval:2.4\r\n\r\n"
                                             "name:flag\r\ntype:\r\nval:true\r\n\r\n"));
}

// Every variable writes a type-code byte, then two reserved words as little-endian 16-bit values
// (0x1234 becomes 34 12), then a payload chosen by type. That payload is 8 bytes for a double, 4
// for the BoolVar value and 8 for an int64. None and the unknown code 0x2A have no payload, so
// they end after five bytes.
TEST(VarBinary, GoldenBytes) {
    struct Case {
        const char* label;
        COrgVar var;
        const char* hex;
    };
    COrgVar emptyBlock;
    emptyBlock.SetType(OrgVarByteMem, true);
    COrgVar reserved = BoolVar(1);
    reserved.SetReserved(0x1234, 0xABCD);
    COrgVar unknown;
    unknown.SetType(0x2A, true);
    unknown.SetReserved(1, 2);
    const Case cases[] = {
        {"double", COrgVar(1.0), "01 0000 0000 000000000000F03F"},
        {"bool with reserved words", reserved, "02 3412 CDAB 01000000"},
        {"int64", COrgVar(qint64(-2)), "03 0000 0000 FEFFFFFFFFFFFFFF"},
        {"empty byte block", emptyBlock, "04 0000 0000 00000000 01000000"},
        {"string", COrgVar(QStringLiteral("ab")), "06 0000 0000 FFFEFF 02 6100 6200"},
        {"none", COrgVar(), "00 0000 0000"},
        {"unknown code", unknown, "2A 0100 0200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray bytes = Write(c.var);
        // Comparing hex strings makes a failure show which bytes differ.
        EXPECT_EQ(bytes.toHex(), OrgHex(c.hex).toHex());
        const COrgVar back = Read(bytes);
        EXPECT_EQ(back, c.var);
        // Writing the read-back variable must reproduce the same bytes, so reading loses nothing
        // that writing keeps.
        EXPECT_EQ(Write(back), bytes);
    }
}

TEST(VarBinary, NestedListsRoundTrip) {
    COrgVar inner;
    inner.SetType(OrgVarList, true);
    inner.GetList()->Add(COrgVar(QStringLiteral("inside")));
    COrgVar outer;
    outer.SetType(OrgVarList, true);
    outer.GetList()->Add(inner);
    outer.GetList()->Add(COrgVar(2.5));
    COrgVar block;
    block.SetType(OrgVarByteMem, true);
    block.GetByteMem()->Assign(QByteArray("\x00\x01\x02", 3));
    outer.GetList()->Add(block);
    const QByteArray bytes = Write(outer);
    const COrgVar back = Read(bytes);
    EXPECT_EQ(back, outer);
    EXPECT_EQ(back.GetList()->GetAt(0).GetList()->GetAt(0).GetString(), QStringLiteral("inside"));
    // A byte block read from an archive comes back with keep-capacity on and a capacity of exactly
    // its size, 3.
    EXPECT_TRUE(back.GetList()->GetAt(2).GetByteMem()->GetKeepCapacity());
    EXPECT_EQ(back.GetList()->GetAt(2).GetByteMem()->GetCapacity(), 3u);
}

TEST(VarBinary, HostileInputIsRejected) {
    struct Case {
        const char* label;
        const char* hex;
    };
    // Each header claims more content than the bytes hold, or the bytes stop inside a payload.
    // Reading must throw rather than return a partial variable.
    const Case cases[] = {
        {"byte block larger than the data", "04 0000 0000 FFFFFFFF 01000000 00"},
        {"list count larger than the data", "05 0000 0000 FFFFFF0F"},
        {"string longer than the data", "06 0000 0000 FFFEFF FF FFFF FFFFFF7F 41"},
        {"truncated double", "01 0000 0000 0000"},
        {"no payload", "03"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        COrgArchive ar(OrgHex(c.hex));
        COrgVar var;
        EXPECT_THROW(var.Serialize(ar), COrgArchiveError);
    }
    // Lists nested deeper than any real file: an error, not a stack overflow.
    QByteArray deep;
    // Each 9-byte piece (1 code byte, 2 reserved words, a 4-byte count of one) opens a list whose
    // single element is the next piece.
    for (int i = 0; i < 100000; ++i)
        deep += OrgHex("05 0000 0000 01000000");
    COrgArchive ar(deep);
    COrgVar var;
    EXPECT_THROW(var.Serialize(ar), COrgArchiveError);
}

// What is worked out from a set is kept while its version stays, so every change must move it,
// a copy must keep it, and two different sets must never share one.
TEST(VarSetVersion, MovesOnEveryChangeAndTravelsWithCopies) {
    COrgVarSet set;
    set.SetString(QStringLiteral("a"), QStringLiteral("1"));
    quint64 version = set.Version();
    // Reports whether the version changed since the last call and records the new one, so each
    // check sees only the step just before it.
    const auto moved = [&] {
        const bool changed = set.Version() != version;
        version = set.Version();
        return changed;
    };
    const COrgVarSet& constSet = set;
    // Lookups through a const reference must leave the version alone.
    constSet.Find(QStringLiteral("A"));
    constSet.GetString(QStringLiteral("a"));
    EXPECT_FALSE(moved()) << "reading";
    set.SetString(QStringLiteral("A"), QStringLiteral("2"));
    EXPECT_TRUE(moved()) << "Set";
    set.Add(QStringLiteral("b"), COrgVar(qint64(3)));
    EXPECT_TRUE(moved()) << "Add";
    // A non-const Find or GetAt moves the version even when nothing is written, because the caller
    // may write through the result.
    set.Find(QStringLiteral("b"));
    EXPECT_TRUE(moved()) << "a pointer to write through";
    set.GetAt(0);
    EXPECT_TRUE(moved()) << "a reference to write through";
    set.Remove(QStringLiteral("b"));
    EXPECT_TRUE(moved()) << "Remove";
    // A copy starts with the same version. After each set makes the same kind of change
    // separately, their versions must differ.
    COrgVarSet copy = set;
    EXPECT_EQ(copy.Version(), set.Version());
    copy.SetInt64(QStringLiteral("c"), 1);
    set.SetInt64(QStringLiteral("c"), 2);
    EXPECT_NE(copy.Version(), set.Version()) << "two sets changed apart";
    const quint64 copyVersion = copy.Version();
    COrgArchive out;
    copy.Serialize(out);
    EXPECT_EQ(copy.Version(), copyVersion) << "writing changes nothing";
    const QByteArray bytes = out.Data();
    COrgArchive in(bytes);
    // Reading from an archive replaces the set's content, so it must move the version even though
    // the content equals the copy's.
    set.Serialize(in);
    EXPECT_TRUE(moved()) << "read from a file";
    EXPECT_EQ(set, copy);
    set.RemoveAll();
    EXPECT_TRUE(moved()) << "RemoveAll";
    set.SetInt64(QStringLiteral("d"), 4);
    version = set.Version();
    // Moving hands the version over with the variables, and the moved-from set must get a new one
    // so the two can never share a version.
    COrgVarSet taken = std::move(set);
    EXPECT_EQ(taken.Version(), version) << "the variables keep their number";
    EXPECT_TRUE(moved()) << "what is left behind gets another";
}
