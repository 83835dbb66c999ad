/*
 * Checks the folder-path comparisons. Equality and at-or-below matching ignore letter case, but a
 * different letter, such as an umlaut against a plain vowel, still counts as different. ShowIn
 * asks whether any one of an item's paths lies at or below the given folder.
 */
#include "store/folder_path.h"

#include <gtest/gtest.h>

TEST(FolderPath, EqualityAndBelowIgnoreLetterCaseOnly) {
    struct Case {
        const char* path;
        const char* folder;
        bool equal;
        bool atOrBelow;
    } cases[] = {
        {"\\Work", "\\Work", true, true},
        {"\\WORK", "\\work", true, true},
        {"\\Ärger", "\\äRGER", true, true},
        {"\\Work\\Plans", "\\work", false, true},
        {"\\Workshop", "\\Work", false, false}, // a longer name is no subfolder
        {"\\Work", "\\Work\\Plans", false, false},
        {"\\Work", "\\", false, true},
        {"Work", "\\", false, false},
        {"\\Wörk", "\\Work", false, false},
        {"", "", true, true},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromUtf8(c.path);
        const QString folder = QString::fromUtf8(c.folder);
        EXPECT_EQ(OrgFolderPathsEqual(path, folder), c.equal) << c.path << " / " << c.folder;
        EXPECT_EQ(OrgFolderPathIsAtOrBelow(path, folder), c.atOrBelow) << c.path << " / " << c.folder;
    }
}

TEST(FolderPath, AnItemShowsInAFolderHoldingOneOfItsPaths) {
    const QStringList filed = {"\\Home\\Garden", "\\Work"};
    EXPECT_TRUE(OrgFolderPathsShowIn(filed, "\\work"));
    EXPECT_TRUE(OrgFolderPathsShowIn(filed, "\\Home"));
    EXPECT_FALSE(OrgFolderPathsShowIn(filed, "\\Home\\Garden\\Shed"));
    EXPECT_FALSE(OrgFolderPathsShowIn({}, "\\Work"));
    // The root shows everything, an item filed nowhere too.
    EXPECT_TRUE(OrgFolderPathsShowIn({}, "\\"));
}
