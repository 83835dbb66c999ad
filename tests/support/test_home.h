#pragma once
// A home of the test's own: a temporary folder with a program folder and a documents folder, and
// every place the program looks for its files (executable, documents, configuration, autostart)
// pointed into it for as long as the object lives.

#include <QString>
#include <QTemporaryDir>

class COrgTestHome {
public:
    COrgTestHome();
    ~COrgTestHome();
    COrgTestHome(const COrgTestHome&) = delete;
    COrgTestHome& operator=(const COrgTestHome&) = delete;

    // Named as QTemporaryDir's, for which the home stands in.
    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // A path below the temporary folder, e.g. "home/Documents".
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }

private:
    QTemporaryDir m_dir;
};
