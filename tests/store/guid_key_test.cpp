/*
 * Checks that GUID keys compare as upper-cased texts and hash alike when equal. Also checks that
 * the document's lookup by GUID finds items whatever the letter case on either side.
 */
#include "store/document.h"
#include "store/guid_key.h"
#include "support/item_builder.h"

#include <gtest/gtest.h>

TEST(GuidKey, MatchesAsUpperCasedTextsAndHashesAlike) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"{0A1B2C3D-0000-4000-8000-00000000ABCD}", "{0a1b2c3d-0000-4000-8000-00000000abcd}", true},
        {"{0A1B2C3D-0000-4000-8000-00000000ABCD}", "{0A1B2C3D-0000-4000-8000-00000000ABCE}", false},
        {"{0A1B}", "{0A1B}x", false},
        {"", "", true},
        {"straße", "STRASSE", true}, // beyond ASCII: upper-cased whole, as the index always did
        {"é", "É", true},
        {"é", "e", false},
    };
    // Both orders are compared so that a one-sided operator shows up, and equal keys must also
    // give the same hash under the same seed.
    for (const Case& c : cases) {
        const SOrgGuidKey a{QString::fromUtf8(c.a)};
        const SOrgGuidKey b{QString::fromUtf8(c.b)};
        EXPECT_EQ(a == b, c.same) << c.a << " / " << c.b;
        EXPECT_EQ(b == a, c.same) << c.b << " / " << c.a;
        if (c.same) {
            EXPECT_EQ(qHash(a, 7), qHash(b, 7)) << c.a << " / " << c.b;
        }
    }
}

TEST(GuidKey, TheDocumentFindsItemsWhateverTheLetterCase) {
    COrgDocument doc;
    doc.AddItem(COrgTestItem(OrgItemNote, "a").Guid("{ABCDEF01-2345-4678-9ABC-DEF012345678}"));
    doc.AddItem(COrgTestItem(OrgItemNote, "b").Guid("{abcdef01-2345-4678-9abc-def0123456ff}"));
    // The stored and looked-up GUIDs differ only in letter case. index reports the item's position
    // in the document: 0 and 1, in the order the items were added.
    int index = -1;
    ASSERT_NE(doc.FindItemByGuid("{abcdef01-2345-4678-9abc-def012345678}", &index), nullptr);
    EXPECT_EQ(index, 0);
    ASSERT_NE(doc.FindItemByGuid("{ABCDEF01-2345-4678-9ABC-DEF0123456FF}", &index), nullptr);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(doc.FindItemByGuid("{ABCDEF01-2345-4678-9ABC-DEF012345679}"), nullptr);
}
