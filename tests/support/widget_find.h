#pragma once
// Finding and clicking the named widgets of a window under test (window tests only).

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

// The named child, with a test failure when there is none.
template <typename T>
T* Child(const QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Check boxes and radio buttons take clicks on their box and label only, not across their width.
inline void Click(const QWidget& parent, const char* name) {
    auto* button = Child<QAbstractButton>(parent, name);
    if (!button)
        return;
    const bool boxed = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, boxed ? QPoint(6, button->height() / 2) : QPoint());
}
