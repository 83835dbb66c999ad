#pragma once
// One desktop program per session: the first run takes the program's name on the session bus,
// and a later run started with a path (a file opened from the file manager) hands the path to it
// and ends instead of opening a second window on the same database.

#include <QDBusConnection>
#include <QObject>
#include <QString>

inline const QString kOrgInstanceService = QStringLiteral("org.divaveviv.Divaveviv");
inline const QString kOrgInstanceObjectPath = QStringLiteral("/org/divaveviv/Divaveviv");

class COrgInstanceBus : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.divaveviv.Divaveviv")
public:
    // On the given bus (the session bus in the program, a private one in tests).
    explicit COrgInstanceBus(const QDBusConnection& bus, QObject* parent = nullptr);
    ~COrgInstanceBus() override;

    // Takes the name and offers Open; false when there is no bus or another run holds the name.
    bool Register();

    // Hands a path to the run that holds the name. False when there is none or it did not answer
    // in time: the caller then opens the path itself.
    static bool HandOver(const QDBusConnection& bus, const QString& path);

public slots:
    // What a later run calls; the path arrives through PathReceived.
    Q_SCRIPTABLE void Open(const QString& path);

signals:
    void PathReceived(const QString& path);

private:
    QDBusConnection m_bus;
    bool m_registered = false;
};
