// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "home/trainer/trainer_view.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace taktora {

// The open range picker: two tempo wheels (item index = tempo − 20) and two number fields that
// follow each other. Made when the sheet opens and dropped when it closes; every change is
// stored at once through the trainer view, so there is nothing to cancel.
class RangePicker : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(taktora::TrainerView *trainer READ trainer WRITE setTrainer NOTIFY trainerChanged)
    Q_PROPERTY(int startIndex READ startIndex NOTIFY startIndexChanged)
    Q_PROPERTY(int endIndex READ endIndex NOTIFY endIndexChanged)
    Q_PROPERTY(QString startText READ startText WRITE setStartText NOTIFY startTextChanged)
    Q_PROPERTY(QString endText READ endText WRITE setEndText NOTIFY endTextChanged)
    Q_PROPERTY(bool startFocused READ startFocused WRITE setStartFocused NOTIFY startFocusedChanged)
    Q_PROPERTY(bool endFocused READ endFocused WRITE setEndFocused NOTIFY endFocusedChanged)
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncingChanged)

public:
    static constexpr int minBpm = 20;
    static constexpr int maxBpm = 400;

    explicit RangePicker(QObject *parent = nullptr);

    TrainerView *trainer() const { return m_trainer; }
    void setTrainer(TrainerView *trainer);
    int startIndex() const { return m_startIndex; }
    int endIndex() const { return m_endIndex; }
    QString startText() const { return m_startText; }
    void setStartText(const QString &text);
    QString endText() const { return m_endText; }
    void setEndText(const QString &text);
    bool startFocused() const { return m_startFocused; }
    // Losing the focus (a tap outside the field) commits the field's text.
    void setStartFocused(bool focused);
    bool endFocused() const { return m_endFocused; }
    void setEndFocused(bool focused);
    bool syncing() const { return m_syncing; }

    // Wheels and fields show the stored range.
    Q_INVOKABLE void open();
    // A wheel's selected item changed (ignored while the picker moves the wheel itself, and when
    // it is the item the picker already shows).
    Q_INVOKABLE void onStartWheel(int index);
    Q_INVOKABLE void onEndWheel(int index);
    // Enter in a field: a number becomes that end of the range, clamped to 20…400 and to the
    // other end, which a typed value never moves; any other text changes nothing. Then the
    // fields, the edited one too, and the wheels show the stored range again.
    Q_INVOKABLE void commitText(bool startField);
    Q_INVOKABLE void syncAll();
    // The OK button: a field still being edited is committed, as any tap outside it would.
    Q_INVOKABLE void accept();

signals:
    void trainerChanged();
    void startIndexChanged();
    void endIndexChanged();
    void startTextChanged();
    void endTextChanged();
    void startFocusedChanged();
    void endFocusedChanged();
    void syncingChanged();

private:
    void setStartIndex(int index);
    void setEndIndex(int index);
    void setSyncing(bool syncing);
    void syncWheelsQuietly();
    void syncUnfocusedFields();
    int storedStart() const;
    int storedEnd() const;

    QPointer<TrainerView> m_trainer;
    int m_startIndex = 0;
    int m_endIndex = 0;
    QString m_startText;
    QString m_endText;
    bool m_startFocused = false;
    bool m_endFocused = false;
    bool m_syncing = false;
};

} // namespace taktora
