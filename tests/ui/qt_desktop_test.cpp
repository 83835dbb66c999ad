// The desktop program's own desktop: pop-up menus number their entries through the submenus as
// the core counts them.
#include "platform/ui/qt_desktop.h"
#include "schedule/time_menu.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Chooses the entry with this text in the submenu with that title, once the menu is open, with
// the keys a user would press; an unknown entry closes the menu with Escape.
void ChooseWhenShown(const QString& submenu, const QString& entry) {
    QTimer::singleShot(0, [submenu, entry] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        const QList<QAction*> groups = popup->actions();
        for (qsizetype g = 0; g < groups.size(); ++g) {
            if (groups[g]->text() != submenu || !groups[g]->menu())
                continue;
            const QList<QAction*> entries = groups[g]->menu()->actions();
            for (qsizetype e = 0; e < entries.size(); ++e) {
                if (entries[e]->text() != entry)
                    continue;
                popup->setActiveAction(groups[g]);
                QTest::keyClick(popup, Qt::Key_Right);
                QMenu* opened = groups[g]->menu();
                opened->setActiveAction(entries[e]);
                QTest::keyClick(opened, Qt::Key_Return);
                return;
            }
        }
        QTest::keyClick(popup, Qt::Key_Escape);
    });
}

TEST(QtDesktopTest, AMenuChoiceIsNumberedThroughItsSubmenus) {
    COrgQtDesktop desktop;
    const QList<SOrgMenuChoice> menu = {
        {QStringLiteral("first"), {{QStringLiteral("a"), {}}, {QStringLiteral("b"), {}}}},
        {QStringLiteral("second"), {{QStringLiteral("c"), {}}, {QStringLiteral("d"), {}}}},
    };
    ChooseWhenShown(QStringLiteral("second"), QStringLiteral("d"));
    EXPECT_EQ(desktop.ChooseFromMenu(menu), 3);
    ChooseWhenShown(QStringLiteral("none"), QString());
    EXPECT_EQ(desktop.ChooseFromMenu(menu), -1);

    // The time menu's entries come back as the core numbers them.
    const COrgTimeMenu times = OrgQuickDateMenu(COrgDateTime::Now(), false, COrgDateTime::Now());
    ChooseWhenShown(QStringLiteral("(Hours) from now"), QStringLiteral("2"));
    const int chosen = desktop.ChooseFromMenu(times.Choices());
    ASSERT_NE(times.EntryAt(chosen), nullptr);
    EXPECT_EQ(times.EntryAt(chosen)->text, QStringLiteral("2"));
    EXPECT_EQ(chosen, times.groups[0].entries.size() + 1);
}

} // namespace
