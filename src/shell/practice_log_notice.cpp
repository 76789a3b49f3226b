// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/practice_log_notice.h"

#include "shell/localizer.h"

#include <QQmlEngine>

namespace taktora {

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
    return m_queue.front().cannotSave ? l10n.logCannotSave() : l10n.logFileSetAside();
}

QString PracticeLogNotice::fileName() const
{
    return isOpen() ? m_queue.front().fileName : QString();
}

void PracticeLogNotice::reportSetAside(const QString &fileName)
{
    m_queue.push_back({false, fileName});
    emit changed();
}

void PracticeLogNotice::reportCannotSave()
{
    if (m_cannotSaveSaid)
        return;
    m_cannotSaveSaid = true;
    m_queue.push_back({true, {}});
    emit changed();
}

void PracticeLogNotice::dismiss()
{
    if (m_queue.empty())
        return;
    m_queue.pop_front();
    emit changed();
}

} // namespace taktora
