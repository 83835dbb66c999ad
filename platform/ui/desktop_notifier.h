#pragma once
// Desktop notifications through the session's notification service (the freedesktop
// org.freedesktop.Notifications interface over D-Bus). Nothing waits for the service: a notice is
// sent and its answer read when it comes, so a slow or missing service never holds up the window.
// Without a session bus or such a service nothing is shown: one trace line says so (again only
// after a notice got through), and nothing asks the user.

#include <QDBusConnection>
#include <QObject>
#include <QString>

class COrgDesktopNotifier : public QObject {
    Q_OBJECT
public:
    // On the session bus.
    explicit COrgDesktopNotifier(QObject* parent = nullptr);
    // On another bus (tests use a private one).
    explicit COrgDesktopNotifier(const QDBusConnection& bus, QObject* parent = nullptr);

    // Sends a notice with the program's name; the texts are shown as they are (no markup). False
    // at once when there is no bus to send it on; Answered tells whether the service took it.
    bool Notify(const QString& summary, const QString& body);

signals:
    void Answered(bool shown);

private:
    void Failed(const QString& why);

    QDBusConnection m_bus;
    bool m_failureTraced = false;
};
