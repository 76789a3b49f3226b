// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/practice_log_notice.h"

#include "shell/localizer.h"

#include <QQmlEngine>
#include <utility>

namespace taktora {

// Queues messages about the log files and shows QML the front one as title, body and file name,
// all read afresh from the queue and the current catalog. The report methods append through push()
// and dismiss() removes the front; both emit changed(), so bindings pick up the next message. A
// language change raises the same signal, which retranslates an open notice in place.
PracticeLogNotice::PracticeLogNotice(QObject *parent) : QObject(parent)
{
    connect(Localizer::instance(), &Localizer::changed, this, &PracticeLogNotice::changed);
}

PracticeLogNotice *PracticeLogNotice::instance()
{
    static auto *notice = new PracticeLogNotice;
    return notice;
}

PracticeLogNotice *PracticeLogNotice::create(QQmlEngine *, QJSEngine *)
{
    auto *notice = instance();
    // The process keeps the one instance; no engine may delete it.
    QQmlEngine::setObjectOwnership(notice, QQmlEngine::CppOwnership);
    return notice;
}

QString PracticeLogNotice::title() const
{
    return isOpen() ? Localizer::instance()->catalog().logNoticeTitle() : QString();
}

QString PracticeLogNotice::body() const
{
    if (!isOpen())
        return {};
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    switch (m_queue.front().kind) {
    case Kind::setAside:
        return l10n.logFileSetAside();
    case Kind::cannotSave:
        return l10n.logCannotSave();
    case Kind::timingSetAside:
        return l10n.timingLogFileSetAside();
    case Kind::timingCannotSave:
        return l10n.timingLogCannotSave();
    }
    return {};
}

QString PracticeLogNotice::fileName() const
{
    return isOpen() ? m_queue.front().fileName : QString();
}

void PracticeLogNotice::push(Kind kind, const QString &fileName)
{
    m_queue.push_back({kind, fileName});
    emit changed();
}

void PracticeLogNotice::reportSetAside(const QString &fileName)
{
    push(Kind::setAside, fileName);
}

void PracticeLogNotice::reportCannotSave()
{
    // exchange() sets the flag and returns its old value: the first call gets false and queues the
    // notice, later ones get true and stop here, even after the notice was dismissed.
    if (std::exchange(m_cannotSaveSaid, true))
        return;
    push(Kind::cannotSave);
}

void PracticeLogNotice::reportTimingSetAside(const QString &fileName)
{
    push(Kind::timingSetAside, fileName);
}

void PracticeLogNotice::reportTimingCannotSave()
{
    if (std::exchange(m_timingCannotSaveSaid, true))
        return;
    push(Kind::timingCannotSave);
}

void PracticeLogNotice::dismiss()
{
    // pop_front() on an empty deque is undefined, so a dismissal with nothing open ends here.
    if (m_queue.empty())
        return;
    m_queue.pop_front();
    emit changed();
}

} // namespace taktora
