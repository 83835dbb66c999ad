// The date calculator window recalculates as its fields change.
#include "app/ui/date_calculator_dialog.h"
#include "base/options.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DateCalculatorDialogTest, ResultAndSpanFollowTheFields) {
    // The result is shown in the long date format: the default one, whatever the machine has.
    QTemporaryDir dir;
    OrgSetOptionsFileForTests(dir.filePath(QStringLiteral("org_options.ini")));
    OrgResetOptionsForTests();
    COrgDateCalculatorDlg calculator;
    calculator.Start()->setDateTime(QDateTime(QDate(2026, 1, 31), QTime(9, 0)));
    calculator.Count()->setValue(1);
    calculator.Unit()->setCurrentIndex(static_cast<int>(4)); // months
    EXPECT_EQ(calculator.Result()->text(), QStringLiteral("Sat 28-Feb-2026 09:00"));
    calculator.Direction()->setCurrentIndex(1);
    EXPECT_EQ(calculator.Result()->text(), QStringLiteral("Wed 31-Dec-2025 09:00"));

    calculator.From()->setDateTime(QDateTime(QDate(2026, 1, 1), QTime(8, 0)));
    calculator.To()->setDateTime(QDateTime(QDate(2026, 2, 15), QTime(10, 30)));
    EXPECT_EQ(calculator.Between()->text(),
              QStringLiteral("45 days (6 weeks and 3 days), 2 hours 30 minutes"));
}
