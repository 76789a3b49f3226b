// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/unix_signals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>

namespace taktora {

namespace {

// Turns Unix signals into Qt signals. The handler writes the signal number as one byte into a
// socket pair, whose other end wakes the event loop through a notifier, and readPending then emits
// received outside the handler. The pair is shared by the whole process, so only one UnixSignals
// may exist at a time.
int signalPipe[2] = {-1, -1};

extern "C" void onSignal(int number)
{
    // Only async-signal-safe calls here.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
    // The write may change errno, which the interrupted code may be about to read.
    errno = saved;
}

} // namespace

UnixSignals::UnixSignals(std::initializer_list<int> watched, QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    ::fcntl(signalPipe[1], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UnixSignals::readPending);
    sigset_t unblock;
    sigemptyset(&unblock);
    for (const int number : watched) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // Lets restartable system calls resume after the handler instead of failing with EINTR.
        action.sa_flags = SA_RESTART;
        ::sigaction(number, &action, nullptr);
        // Unblocked only after all handlers are set, so a signal held by blockUntilWatched reaches
        // its handler.
        sigaddset(&unblock, number);
    }
    ::pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
}

void UnixSignals::blockUntilWatched(std::initializer_list<int> signalNumbers)
{
    // The mask belongs to the calling thread and is inherited by threads it starts later.
    sigset_t block;
    sigemptyset(&block);
    for (const int number : signalNumbers)
        sigaddset(&block, number);
    ::pthread_sigmask(SIG_BLOCK, &block, nullptr);
}

UnixSignals::~UnixSignals()
{
    // The notifier goes before the descriptor it watches is closed.
    delete m_notifier;
    for (int &fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void UnixSignals::readPending()
{
    unsigned char byte = 0;
    // Takes one byte per wake-up; the notifier fires again while more are waiting.
    if (::read(signalPipe[0], &byte, 1) == 1)
        emit received(byte);
}

} // namespace taktora
