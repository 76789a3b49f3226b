#pragma once

#include <QObject>
#include <initializer_list>

class QSocketNotifier;

namespace taktora {

// Turns Unix signals into a Qt signal on the interface thread: the handler only writes the
// signal's number into a socket pair, which the event loop reads. One instance per process.
class UnixSignals : public QObject
{
    Q_OBJECT
public:
    explicit UnixSignals(std::initializer_list<int> watched, QObject *parent = nullptr);
    ~UnixSignals() override;

signals:
    void received(int signalNumber);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace taktora
