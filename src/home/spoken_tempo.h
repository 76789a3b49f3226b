// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace taktora {

// The tempo as a screen reader says it ("Tempo, 120 BPM"), in the interface language; the
// text follows both the tempo and a change of language.
class SpokenTempo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int bpm READ bpm WRITE setBpm NOTIFY bpmChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
    explicit SpokenTempo(QObject *parent = nullptr);

    int bpm() const { return m_bpm; }
    void setBpm(int bpm);
    QString text() const { return m_text; }

signals:
    void bpmChanged();
    void textChanged();

private:
    void refresh();

    int m_bpm = 0;
    QString m_text;
};

} // namespace taktora
