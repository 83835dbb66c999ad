// The desktop program's answers to the database lifecycle, on real files: a database opened with
// subscriptions shows their items at once, saving writes the table but never the items, and the
// next database opened starts from its own table.
#include "app/program_observer.h"
#include "links/subscriptions.h"
#include "platform/fake_desktop.h"
#include "store/document.h"
#include "store/lifecycle.h"
#include "support/item_builder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString SaveDatabase(const QString& folder, const QString& title,
                     const COrgSubscriptionTable& subscriptions = {}) {
    QDir().mkpath(folder);
    COrgDocument doc;
    doc.AddItem(COrgTestItem(OrgItemNote, title));
    if (!subscriptions.isEmpty())
        doc.Vars().SetString(kOrgSubscriptionsVar, OrgEncodeSubscriptions(subscriptions));
    const QString main = folder + QStringLiteral("/_main_data.organizer");
    EXPECT_TRUE(doc.Save(main));
    return main;
}

QStringList Titles(const COrgDocument& doc) {
    QStringList titles;
    for (int i = 0; i < doc.GetItemCount(); ++i)
        titles << doc.GetItemAt(i).GetTitle();
    return titles;
}

class ProgramObserverTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override {
        OrgCloseDatabase(false);
        OrgSubscriptions().Reset();
    }

    QTemporaryDir m_dir;
    COrgFakeDesktop m_ui;
    COrgDesktopGuard m_guard{&m_ui};
    COrgProgramObserver m_observer;
    COrgChangeObserverGuard m_observing{&m_observer};
};

TEST_F(ProgramObserverTest, SubscriptionsComeWithTheDatabaseAndGoBackIntoItOnSave) {
    const QString source = SaveDatabase(m_dir.filePath("shared"), QStringLiteral("Team note"));
    COrgSubscription subscription;
    subscription.title = QStringLiteral("Team");
    subscription.sourcePath = source;
    subscription.destFolder = QStringLiteral("\\Team");
    const QString main = SaveDatabase(m_dir.filePath("mine"), QStringLiteral("My note"), {subscription});

    ASSERT_TRUE(OrgOpenDatabase(main, false));
    COrgDocument* doc = OrgGetCurDoc();
    EXPECT_EQ(Titles(*doc), (QStringList{QStringLiteral("My note"), QStringLiteral("Team note")}));
    EXPECT_EQ(OrgSubscriptions().Table(), COrgSubscriptionTable{subscription});

    // A subscription made while the database is open is written with it; its items are not.
    COrgSubscription second = subscription;
    second.title = QStringLiteral("Team again");
    OrgSubscriptions().SetTable({subscription, second});
    ASSERT_TRUE(OrgSaveDatabase());
    COrgDocument saved;
    ASSERT_TRUE(saved.Load(main));
    EXPECT_EQ(Titles(saved), QStringList{QStringLiteral("My note")});
    EXPECT_EQ(OrgDecodeSubscriptions(saved.Vars().GetString(kOrgSubscriptionsVar)).size(), 2);

    // Another database brings its own (empty) table: nothing of the first one stays.
    OrgCloseDatabase(false);
    const QString other = SaveDatabase(m_dir.filePath("other"), QStringLiteral("Other note"));
    ASSERT_TRUE(OrgOpenDatabase(other, false));
    EXPECT_TRUE(OrgSubscriptions().Table().isEmpty());
    EXPECT_EQ(Titles(*OrgGetCurDoc()), QStringList{QStringLiteral("Other note")});
}

} // namespace
