// Desktop notifications: without a bus or without a notification service nothing is shown and
// one trace line says so; with a service the notice reaches it. The service is a stand-in on a
// private bus of the test's own, so the test never shows anything on the desktop it runs on.
#include "base/trace.h"
#include "platform/ui/desktop_notifier.h"

#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

// What a notification service is asked, recorded.
class CNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList received; // "app|summary|body|timeout"
public slots:
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout) {
        Q_UNUSED(replaces);
        Q_UNUSED(icon);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        received << QStringList{app, summary, body, QString::number(timeout)}.join(QLatin1Char('|'));
        return static_cast<uint>(received.size());
    }
};

// A message bus of the test's own, ended with the test.
class CPrivateBus {
public:
    CPrivateBus() {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !m_dir.isValid())
            return;
        m_process.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                 QStringLiteral("--print-address=1"),
                                 QStringLiteral("--address=unix:dir=") + m_dir.path()});
        if (!m_process.waitForStarted(5000))
            return;
        if (!QTest::qWaitFor([this] { return m_process.canReadLine(); }, 5000))
            return;
        address = QString::fromUtf8(m_process.readLine()).trimmed();
    }
    ~CPrivateBus() {
        QDBusConnection::disconnectFromBus(QStringLiteral("notifier-client"));
        QDBusConnection::disconnectFromBus(QStringLiteral("notifier-service"));
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(5000);
        }
    }
    QDBusConnection Connect(const QString& name) const {
        return QDBusConnection::connectToBus(address, name);
    }

    QString address;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
};

class DesktopNotifierTest : public ::testing::Test {
protected:
    void SetUp() override {
        OrgSetTraceListener([this](const QString& line) { m_traced << line; });
    }
    void TearDown() override { OrgSetTraceListener({}); }
    // Sends a notice and waits for the service's answer.
    bool Answer(COrgDesktopNotifier& notifier, const QString& summary, const QString& body) {
        QSignalSpy answered(&notifier, &COrgDesktopNotifier::Answered);
        EXPECT_TRUE(notifier.Notify(summary, body));
        if (!answered.wait(10000))
            return false;
        return answered.value(0).value(0).toBool();
    }

    QStringList m_traced;
};

TEST_F(DesktopNotifierTest, WithoutABusNothingIsSentAndOneLineIsTraced) {
    COrgDesktopNotifier notifier(QDBusConnection(QStringLiteral("no such bus")));
    EXPECT_FALSE(notifier.Notify(QStringLiteral("Dentist"), QStringLiteral("today")));
    EXPECT_FALSE(notifier.Notify(QStringLiteral("Dentist"), QStringLiteral("today")));
    EXPECT_EQ(m_traced, QStringList{"desktop notification not shown: no session bus"});
}

TEST_F(DesktopNotifierTest, ABusWithoutTheServiceAnswersNoAndABusWithItShowsTheNotice) {
    CPrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "no dbus-daemon to make a private bus with";
    COrgDesktopNotifier notifier(bus.Connect(QStringLiteral("notifier-client")));
    ASSERT_TRUE(bus.Connect(QStringLiteral("notifier-client")).isConnected());

    EXPECT_FALSE(Answer(notifier, QStringLiteral("Dentist"), QStringLiteral("today")));
    EXPECT_FALSE(Answer(notifier, QStringLiteral("Dentist"), QStringLiteral("today")));
    ASSERT_EQ(m_traced.size(), 1);
    EXPECT_TRUE(m_traced[0].startsWith(
        QStringLiteral("desktop notification not shown: org.freedesktop.DBus.Error.ServiceUnknown")))
        << m_traced[0].toStdString();

    CNotificationService service;
    QDBusConnection serviceSide = bus.Connect(QStringLiteral("notifier-service"));
    ASSERT_TRUE(serviceSide.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                           QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(serviceSide.registerService(QStringLiteral("org.freedesktop.Notifications")));
    EXPECT_TRUE(Answer(notifier, QStringLiteral("Tom & Jerry <3"), QStringLiteral("Mon <b>9:00</b> & on")));
    EXPECT_EQ(service.received, QStringList{QCoreApplication::applicationName() +
                                            "|Tom & Jerry <3|Mon &lt;b&gt;9:00&lt;/b&gt; &amp; on|-1"});
    EXPECT_EQ(m_traced.size(), 1);
}

} // namespace

#include "desktop_notifier_test.moc"
