/*
 * Exercises the folder tree: title validation, path lookup and creation that ignore letter case,
 * deep copies, depth-first walks, and serialization through the archive. The helpers build trees
 * and write them to bytes, so a round trip can be compared byte for byte. Cut-short or damaged
 * input must throw COrgArchiveError rather than leave a partial tree.
 */
#include "store/archive.h"
#include "store/folder_tree.h"

#include <gtest/gtest.h>

namespace {
// Writes the whole tree into a fresh archive and returns its bytes, so two trees can be compared
// by what they write.
QByteArray Write(COrgFolderTree& tree) {
    COrgArchive ar;
    tree.Serialize(ar);
    return ar.Data();
}

// A tree of the given depth with three children per level along the first branch.
void Grow(COrgFolderTree& tree, COrgFolder* parent, int depth) {
    if (depth == 0)
        return;
    // All three children recurse while depth is above 3, and only the first child recurses below
    // that, so Grow(..., 5) fans out fully at levels 5 and 4. Each child also gets a variable, a
    // number and a reserved text, so the round trip covers more than titles.
    for (int i = 0; i < 3; ++i) {
        COrgFolder* child = tree.FindOrCreateChild(parent, QStringLiteral("L%1-%2").arg(depth).arg(i));
        child->Vars().SetInt64(QStringLiteral("org_cols"), depth * 10 + i);
        child->m_numberA = i;
        child->m_reservedText[1] = QStringLiteral("kept");
        if (i == 0 || depth > 3)
            Grow(tree, child, depth - 1);
    }
}
} // namespace

TEST(FolderTitle, Validation) {
    struct Case {
        const char* title;
        bool valid;
    };
    // A title is refused when it is empty, holds either slash, or starts with an opening brace; a
    // brace later in the title, or a closing brace, passes.
    const Case cases[] = {{"Work", true},  {"a b", true}, {"", false},  {"a/b", false},
                          {"a\\b", false}, {"{x", false}, {"x{", true}, {"}", true}};
    for (const Case& c : cases)
        EXPECT_EQ(OrgIsValidFolderTitle(QString::fromLatin1(c.title)), c.valid) << c.title;
}

TEST(FolderTree, FindOrCreatePath) {
    COrgFolderTree tree;
    bool created = false;
    // A path without a leading backslash starts at the root, creates both missing steps and sets
    // created. The new folder's GUID has 38 characters, the length of a braced GUID text.
    COrgFolder* alpha = tree.FindOrCreatePath(QStringLiteral("Projects\\Alpha"), nullptr, &created);
    ASSERT_NE(alpha, nullptr);
    EXPECT_TRUE(created);
    EXPECT_EQ(tree.GetRoot()->GetChildCount(), 1);
    COrgFolder* projects = tree.GetRoot()->GetChild(0);
    EXPECT_EQ(alpha->GetParent(), projects);
    EXPECT_EQ(tree.GetPath(alpha), QStringLiteral("\\Projects\\Alpha"));
    EXPECT_EQ(alpha->GetGuid().size(), 38);

    EXPECT_EQ(tree.FindOrCreatePath(QStringLiteral("\\PROJECTS\\alpha"), nullptr, &created), alpha);
    EXPECT_FALSE(created);
    EXPECT_EQ(tree.FindChild(tree.GetRoot(), QStringLiteral("PROJECTS")), projects);
    EXPECT_EQ(tree.FindChild(tree.GetRoot(), QString()), nullptr);
    EXPECT_EQ(tree.FindByPath(QStringLiteral("\\Projects\\Alpha")), alpha);
    EXPECT_EQ(tree.FindByPath(QStringLiteral("\\Projects\\Beta")), nullptr);
    EXPECT_EQ(tree.FindByGuid(alpha->GetGuid()), alpha);

    // When the first step is bad, nothing is made and created stays false. When a valid step comes
    // first, that folder is kept and created turns true, even though the call returns nullptr.
    EXPECT_EQ(tree.FindOrCreatePath(QStringLiteral("\\Projects\\{bad"), nullptr, &created), nullptr);
    EXPECT_FALSE(created);
    EXPECT_EQ(tree.FindOrCreatePath(QStringLiteral("New\\a/b"), nullptr, &created), nullptr);
    EXPECT_TRUE(created); // "New" was made before the bad step
}

TEST(FolderTree, RootPathAndTitle) {
    COrgFolderTree tree;
    EXPECT_EQ(tree.GetRoot()->GetTitle(), QStringLiteral("\\"));
    EXPECT_EQ(tree.GetPath(tree.GetRoot()), QStringLiteral("\\"));
    EXPECT_EQ(tree.FindOrCreatePath(QStringLiteral("\\")), tree.GetRoot());
    // A root read without a title gets it when a path is first resolved.
    tree.GetRoot()->SetTitle(QString());
    EXPECT_EQ(tree.GetPath(tree.GetRoot()), QStringLiteral("\\"));
    EXPECT_EQ(tree.GetRoot()->GetTitle(), QStringLiteral("\\"));
}

TEST(FolderTree, AddChildCopiesDeeply) {
    COrgFolderTree tree;
    COrgFolder* a = tree.FindOrCreatePath(QStringLiteral("A\\B\\C"));
    ASSERT_NE(a, nullptr);
    COrgFolder* target = tree.FindOrCreatePath(QStringLiteral("T"));
    // AddChild copies the whole subtree under the target and points each copied child at its new
    // parent, so the deepest copy resolves as \T\A\B\C.
    COrgFolder* copy = tree.AddChild(target, *tree.FindByPath(QStringLiteral("\\A")));
    EXPECT_EQ(tree.GetPath(copy->GetChild(0)->GetChild(0)), QStringLiteral("\\T\\A\\B\\C"));
    EXPECT_EQ(copy->GetChild(0)->GetParent(), copy);
}

TEST(FolderTree, WalkIsDepthFirstInOrder) {
    COrgFolderTree tree;
    tree.FindOrCreatePath(QStringLiteral("A\\A1"));
    tree.FindOrCreatePath(QStringLiteral("A\\A2"));
    tree.FindOrCreatePath(QStringLiteral("B"));
    QStringList seen;
    tree.Walk([&](COrgFolder* f) {
        seen << f->GetTitle();
        return true;
    });
    EXPECT_EQ(seen, (QStringList{"\\", "A", "A1", "A2", "B"}));
}

TEST(FolderTree, DeepTreeRoundTrip) {
    COrgFolderTree tree;
    Grow(tree, tree.GetRoot(), 5);
    const QByteArray bytes = Write(tree);
    COrgArchive in(bytes);
    COrgFolderTree back;
    back.Serialize(in);
    // The reader must use up exactly the written bytes and rebuild an equal tree, and writing that
    // tree again must give the same bytes.
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(back, tree);
    // Parent references name the folder that holds each child.
    back.Walk([&](COrgFolder* f) {
        for (int i = 0; i < f->GetChildCount(); ++i)
            EXPECT_EQ(f->GetChild(i)->GetParent(), f);
        return true;
    });
    EXPECT_EQ(Write(back), bytes);
}

TEST(FolderTree, EveryStrictPrefixIsRejected) {
    COrgFolderTree tree;
    Grow(tree, tree.GetRoot(), 3);
    const QByteArray bytes = Write(tree);
    // Every cut, from zero bytes up to one short of the whole, must throw, so no prefix is ever
    // taken for a finished tree.
    for (qsizetype n = 0; n < bytes.size(); ++n) {
        COrgArchive in(bytes.left(n));
        COrgFolderTree back;
        EXPECT_THROW(back.Serialize(in), COrgArchiveError) << n;
    }
}

TEST(FolderTree, HostileChildCountAndDepth) {
    COrgFolderTree tree;
    QByteArray bytes = Write(tree);
    // Claim four billion children after the root's fields.
    bytes.chop(4);
    bytes += QByteArray("\xFF\xFF\xFF\xFF", 4);
    COrgArchive in(bytes);
    COrgFolderTree back;
    // Nothing follows the claimed count, so the read must end in COrgArchiveError.
    EXPECT_THROW(back.Serialize(in), COrgArchiveError);

    // A chain of folders deeper than any real tree is refused rather than overflowing the stack.
    COrgFolderTree chain;
    COrgFolder* f = chain.GetRoot();
    for (int i = 0; i < 3000; ++i)
        f = chain.FindOrCreateChild(f, QStringLiteral("d"));
    const QByteArray deep = Write(chain);
    COrgArchive in2(deep);
    COrgFolderTree back2;
    EXPECT_THROW(back2.Serialize(in2), COrgArchiveError);
}
