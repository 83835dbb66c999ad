#pragma once
// Modal windows in window tests: a dialog run with exec() is answered from the event loop. The
// hook waits for the next modal dialog, hands it to the test's code, and rejects it if it is
// still open afterwards, so that a test never hangs on a window it did not expect to stay.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <functional>

// Runs act on the next modal dialog of type T that opens within timeoutMs (polling the event
// loop); a modal dialog of another type is rejected. Returns at once; act runs later.
template <typename T>
void OrgTestOnNextModal(std::function<void(T*)> act, int timeoutMs = 5000) {
    auto* timer = new QTimer;
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, act = std::move(act), timeoutMs] {
        *waited += 10;
        QWidget* modal = QApplication::activeModalWidget();
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog || !dialog->isVisible()) {
            if (*waited > timeoutMs)
                timer->deleteLater(), timer->stop();
            return;
        }
        timer->stop();
        timer->deleteLater();
        QPointer<QDialog> guard(dialog);
        if (auto* wanted = qobject_cast<T*>(dialog))
            act(wanted);
        if (guard && guard->isVisible())
            guard->reject();
    });
    timer->start(10);
}
