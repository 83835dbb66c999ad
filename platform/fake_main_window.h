/*
 * Stands in for the main window in tests: the test writes the public fields directly and the
 * overrides read them back. GoToFolder replaces m_folder, so a later CurrentFolderPath returns the
 * new path. The editor, properties, locate, status and advisor calls append their argument to a
 * list in call order, and RestoreRecentPlace only counts.
 */
#pragma once
// A main window for tests: holds a current folder, list type and selection that the test sets,
// and counts what the core asked of it.

#include "platform/desktop.h"

class COrgFakeMainWindow : public COrgMainWindow {
public:
    QString CurrentFolderPath() const override { return m_folder; }
    int CurrentListType() const override { return m_listType; }
    QStringList CurrentSelection() const override { return m_selection; }
    void OpenItemEditor(const QString& guid) override { m_openedEditors << guid; }
    void ShowItemProperties(const QString& guid) override { m_properties << guid; }
    void GoToFolder(const QString& path) override { m_folder = path; }
    void LocateItem(const QString& guid) override { m_located << guid; }
    QString CurrentItemGuid() const override { return m_currentItem; }
    qint64 VisibleViews() const override { return m_visibleViews; }
    void RestoreRecentPlace() override { ++m_restores; }
    void SetStatusLine(const QString& text) override { m_statusLines << text; }
    void SetAdvisorText(const QString& text) override { m_advisorTexts << text; }

    // Starts at the root folder path, the value the interface gives for the root.
    QString m_folder = QStringLiteral("\\");
    int m_listType = 0;
    QStringList m_selection;
    QString m_currentItem;
    qint64 m_visibleViews = 0;
    int m_restores = 0;
    QStringList m_openedEditors;
    QStringList m_properties;
    QStringList m_located;
    QStringList m_statusLines;
    QStringList m_advisorTexts;
};
