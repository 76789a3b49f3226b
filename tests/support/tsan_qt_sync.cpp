// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into the "threads" tests of the ThreadSanitizer build only.
//
// Qt hands work and results between threads under QMutex, which on Linux is an atomic word and a
// futex inside libQt6Core. Debian's Qt is not built for ThreadSanitizer, so it sees none of that
// ordering and reports every hand-over as a race: the task's captures "raced" with the thread
// that queued them, a result with the thread that waits for it. These definitions take the place
// of the few Qt entry points our code calls to hand over, tell ThreadSanitizer about the ordering
// Qt guarantees there, and then call Qt's own function.
//
//   QThreadPool::start             everything before it happens before the task;
//   QThreadPool::waitForDone       every finished task happens before its return;
//   QMetaObject::invokeMethodImpl  everything before a queued call happens before its delivery;
//   QFutureInterfaceBase           reporting results or the end happens before seeing them.

#include <QCoreApplication>
#include <QFutureInterfaceBase>
#include <QThreadPool>
#include <dlfcn.h>
#include <functional>
#include <sanitizer/tsan_interface.h>

namespace {

// One token per kind of hand-over: a little more ordering than Qt gives (all pools, all
// receivers), never less.
char taskQueued;
char taskDone;
char callQueued;
char futureReported;

template <typename Fn> Fn qtOwn(const char *mangled)
{
    void *own = dlvsym(RTLD_NEXT, mangled, "Qt_6");
    if (!own)
        own = dlsym(RTLD_NEXT, mangled);
    if (!own)
        qFatal("ThreadSanitizer support: Qt has no %s", mangled);
    return reinterpret_cast<Fn>(own);
}

// Wraps a task so that it starts after what its caller did before queueing it. The caller
// releases right before handing the wrapper to Qt, after building it.
std::function<void()> ordered(std::function<void()> task)
{
    return [task = std::move(task)] {
        __tsan_acquire(&taskQueued);
        task();
        __tsan_release(&taskDone);
    };
}

// Every event delivery sees what was queued before it.
bool acquireQueuedCalls(void **)
{
    __tsan_acquire(&callQueued);
    return false;
}

const bool registered =
    QInternal::registerCallback(QInternal::EventNotifyCallback, acquireQueuedCalls);

} // namespace

void QThreadPool::start(std::function<void()> functionToRun, int priority)
{
    static const auto own = qtOwn<void (*)(QThreadPool *, std::function<void()>, int)>(
        "_ZN11QThreadPool5startESt8functionIFvvEEi");
    std::function<void()> task = ordered(std::move(functionToRun));
    __tsan_release(&taskQueued);
    own(this, std::move(task), priority);
}

bool QThreadPool::tryStart(std::function<void()> functionToRun)
{
    static const auto own = qtOwn<bool (*)(QThreadPool *, std::function<void()>)>(
        "_ZN11QThreadPool8tryStartESt8functionIFvvEE");
    std::function<void()> task = ordered(std::move(functionToRun));
    __tsan_release(&taskQueued);
    return own(this, std::move(task));
}

bool QThreadPool::waitForDone(int msecs)
{
    static const auto own = qtOwn<bool (*)(QThreadPool *, int)>("_ZN11QThreadPool11waitForDoneEi");
    const bool done = own(this, msecs);
    __tsan_acquire(&taskDone);
    return done;
}

bool QMetaObject::invokeMethodImpl(QObject *object, QtPrivate::QSlotObjectBase *slot,
                                   Qt::ConnectionType type, void *ret)
{
    static const auto own =
        qtOwn<bool (*)(QObject *, QtPrivate::QSlotObjectBase *, Qt::ConnectionType, void *)>(
            "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14"
            "ConnectionTypeEPv");
    (void)registered;
    __tsan_release(&callQueued);
    return own(object, slot, type, ret);
}

void QFutureInterfaceBase::reportResultsReady(int beginIndex, int endIndex)
{
    static const auto own = qtOwn<void (*)(QFutureInterfaceBase *, int, int)>(
        "_ZN20QFutureInterfaceBase18reportResultsReadyEii");
    __tsan_release(&futureReported);
    __tsan_release(&callQueued);
    own(this, beginIndex, endIndex);
}

void QFutureInterfaceBase::reportFinished()
{
    static const auto own =
        qtOwn<void (*)(QFutureInterfaceBase *)>("_ZN20QFutureInterfaceBase14reportFinishedEv");
    __tsan_release(&futureReported);
    __tsan_release(&callQueued);
    own(this);
}

bool QFutureInterfaceBase::isFinished() const
{
    static const auto own =
        qtOwn<bool (*)(const QFutureInterfaceBase *)>("_ZNK20QFutureInterfaceBase10isFinishedEv");
    const bool finished = own(this);
    __tsan_acquire(&futureReported);
    return finished;
}

void QFutureInterfaceBase::waitForFinished()
{
    static const auto own =
        qtOwn<void (*)(QFutureInterfaceBase *)>("_ZN20QFutureInterfaceBase15waitForFinishedEv");
    own(this);
    __tsan_acquire(&futureReported);
}

void QFutureInterfaceBase::waitForResult(int resultIndex)
{
    static const auto own =
        qtOwn<void (*)(QFutureInterfaceBase *, int)>("_ZN20QFutureInterfaceBase13waitForResultEi");
    own(this, resultIndex);
    __tsan_acquire(&futureReported);
}
