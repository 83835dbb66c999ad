#include "platform/ui/instance_bus.h"

#include "base/trace.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

COrgInstanceBus::COrgInstanceBus(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus) {}

COrgInstanceBus::~COrgInstanceBus() {
    if (!m_registered)
        return;
    m_bus.unregisterObject(kOrgInstanceObjectPath);
    m_bus.unregisterService(kOrgInstanceService);
}

bool COrgInstanceBus::Register() {
    if (m_registered)
        return true;
    if (!m_bus.isConnected())
        return false;
    if (!m_bus.registerObject(kOrgInstanceObjectPath, this, QDBusConnection::ExportScriptableSlots))
        return false;
    // Never queued behind the other run: when it ends, the name is free for the next start.
    if (!m_bus.registerService(kOrgInstanceService)) {
        m_bus.unregisterObject(kOrgInstanceObjectPath);
        OrgTrace(QStringLiteral("Another run holds the program's name on the session bus"));
        return false;
    }
    m_registered = true;
    return true;
}

bool COrgInstanceBus::HandOver(const QDBusConnection& bus, const QString& path) {
    if (!bus.isConnected() || path.isEmpty())
        return false;
    const QDBusConnectionInterface* names = bus.interface();
    if (!names || !names->isServiceRegistered(kOrgInstanceService).value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kOrgInstanceService, kOrgInstanceObjectPath,
                                                       kOrgInstanceService, QStringLiteral("Open"));
    call << path;
    // A run stuck in a modal window still answers: the bus is served by the event loop every
    // dialog runs. One that does not answer in time is taken for gone.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        OrgTrace(QStringLiteral("Handing the path to the running program failed: ") + reply.errorMessage());
        return false;
    }
    return true;
}

void COrgInstanceBus::Open(const QString& path) {
    // Answered at once: opening may ask the user something, and the caller must not wait on that.
    QMetaObject::invokeMethod(
        this, [this, path] { emit PathReceived(path); }, Qt::QueuedConnection);
}
