// SPDX-License-Identifier: GPL-3.0-or-later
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
    // Installs the handlers and unblocks the signals in this thread.
    explicit UnixSignals(std::initializer_list<int> watched, QObject *parent = nullptr);
    ~UnixSignals() override;

    // Holds these signals back until an instance watches them, so one that comes during the
    // start-up is delivered then instead of ending the process. Call it before any thread starts:
    // threads started meanwhile keep them blocked and leave them to this one.
    static void blockUntilWatched(std::initializer_list<int> signalNumbers);

signals:
    void received(int signalNumber);

private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace taktora
