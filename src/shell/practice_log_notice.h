// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <deque>

class QQmlEngine;
class QJSEngine;

namespace taktora {

// Tells the user, once, what happened to the practice log or the timing log beside it: a damaged
// year file set aside (with its new name), or practice or timing sessions that cannot be saved at
// all. Notices wait in turn; each is shown until dismissed.
class PracticeLogNotice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString body READ body NOTIFY changed)
    // The set-aside file's name; empty for the cannot-save notice.
    Q_PROPERTY(QString fileName READ fileName NOTIFY changed)

public:
    static PracticeLogNotice *instance();
    static PracticeLogNotice *create(QQmlEngine *, QJSEngine *);

    bool isOpen() const { return !m_queue.empty(); }
    QString title() const;
    QString body() const;
    QString fileName() const;

    void reportSetAside(const QString &fileName);
    // Said once per run, however many saves fail.
    void reportCannotSave();
    // The same for the timing log.
    void reportTimingSetAside(const QString &fileName);
    void reportTimingCannotSave();
    Q_INVOKABLE void dismiss();

signals:
    void changed();

private:
    explicit PracticeLogNotice(QObject *parent = nullptr);

    enum class Kind
    {
        setAside,
        cannotSave,
        timingSetAside,
        timingCannotSave
    };
    struct Notice
    {
        Kind kind;
        QString fileName;
    };
    void push(Kind kind, const QString &fileName = {});

    std::deque<Notice> m_queue;
    bool m_cannotSaveSaid = false;
    bool m_timingCannotSaveSaid = false;
};

} // namespace taktora
