/*
 * Sends desktop notices as asynchronous D-Bus calls and reports each outcome through the Answered
 * signal. Failures are traced once, through Failed, until a notice succeeds again.
 */
#include "platform/ui/desktop_notifier.h"

#include "base/trace.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
// A service that has not answered by then is taken as absent.
constexpr int kAnswerTimeoutMs = 10000;

// Servers that support markup in the body read "<", ">" and "&" there as markup; ours is plain
// text. The summary is never markup.
QString PlainBody(const QString& text) {
    return text.toHtmlEscaped();
}
} // namespace

COrgDesktopNotifier::COrgDesktopNotifier(QObject* parent)
    : COrgDesktopNotifier(QDBusConnection::sessionBus(), parent) {}

COrgDesktopNotifier::COrgDesktopNotifier(const QDBusConnection& bus, QObject* parent)
    : QObject(parent), m_bus(bus) {}

// Only the first failure in a row is traced; a successful answer clears the flag.
void COrgDesktopNotifier::Failed(const QString& why) {
    if (!m_failureTraced)
        OrgTrace(QStringLiteral("desktop notification not shown: ") + why);
    m_failureTraced = true;
}

bool COrgDesktopNotifier::Notify(const QString& summary, const QString& body) {
    if (!m_bus.isConnected()) {
        Failed(QStringLiteral("no session bus"));
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    QVariantMap hints;
    // Urgency is a byte in the hints map; 1 is the normal level.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1)); // normal
    const QString appName = QCoreApplication::applicationName().isEmpty()
                                ? QStringLiteral("Divaveviv")
                                : QCoreApplication::applicationName();
    // Arguments in the interface's order: application name, replaces-id 0 (a new notice), icon
    // name, summary, body, no actions, hints, and an expiry of -1 (the server's default).
    call << appName << quint32(0) << QStringLiteral("appointment-soon") << summary << PlainBody(body)
         << QStringList() << hints << qint32(-1);
    // The watcher is parented to the notifier and frees itself with deleteLater once the answer
    // has been handled.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, kAnswerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        // The reply carries the notice's id; only its error state is used.
        const QDBusPendingReply<quint32> reply = *finished;
        if (reply.isError()) {
            Failed(reply.error().name() + QStringLiteral(": ") + reply.error().message());
            emit Answered(false);
            return;
        }
        m_failureTraced = false;
        emit Answered(true);
    });
    // True means only that the call was sent; the service's answer arrives later through Answered.
    return true;
}
