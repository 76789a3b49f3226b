// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tuner/heard_pitch.h"
#include "tuner/pitch_listener.h"

#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace taktora {

// The tuner's listening mode as the page shows it: whether it listens, the note heard with its
// frequency and deviation, the LED strip of the needle, the string recognised in the chosen
// tuning, and the one line shown when there is no input.
class TunerListenView : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by TunerPageState")
    Q_PROPERTY(bool listening READ listening NOTIFY listeningChanged)
    // The listen button's words: how to start listening, or how to stop.
    Q_PROPERTY(QString toggleText READ toggleText NOTIFY toggleTextChanged)
    // Empty, or why nothing can be heard (no input, input lost).
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool present READ present NOTIFY heardChanged)
    Q_PROPERTY(QString note READ note NOTIFY heardChanged)
    Q_PROPERTY(QString octave READ octave NOTIFY heardChanged)
    Q_PROPERTY(QString frequencyText READ frequencyText NOTIFY heardChanged)
    Q_PROPERTY(QString centsText READ centsText NOTIFY heardChanged)
    Q_PROPERTY(bool inTune READ inTune NOTIFY heardChanged)
    // −1…+1 for −50…+50 cents.
    Q_PROPERTY(qreal needle READ needle NOTIFY heardChanged)
    // One colour per LED of the strip, left to right.
    Q_PROPERTY(QVariantList leds READ leds NOTIFY heardChanged)
    Q_PROPERTY(QColor accent READ accent NOTIFY heardChanged)
    // The recognised string (0-based) and its own deviation; −1 when none.
    Q_PROPERTY(int heardString READ heardString NOTIFY heardChanged)
    Q_PROPERTY(QString stringCentsText READ stringCentsText NOTIFY heardChanged)

public:
    static constexpr int kLedCount = 21; // −50…+50 in steps of 5 cents
    static constexpr double kInTuneCents = 3;
    static constexpr QRgb kGreen = 0xFF4BE07A;
    static constexpr QRgb kLedOff = 0xFF2A303A;

    explicit TunerListenView(PitchListener::CaptureFactory capture, QObject *parent = nullptr);

    bool listening() const { return m_listening; }
    QString toggleText() const;
    QString message() const;
    bool present() const { return m_heard.has_value(); }
    QString note() const;
    QString octave() const;
    QString frequencyText() const;
    QString centsText() const;
    bool inTune() const;
    qreal needle() const;
    QVariantList leds() const;
    QColor accent() const;
    int heardString() const { return m_heard ? m_heard->string : -1; }
    QString stringCentsText() const;
    const std::optional<HeardPitch> &heard() const { return m_heard; }

    Q_INVOKABLE void toggle();
    void setListening(bool on);
    // The reference pitch of A4 and the open strings (MIDI notes, string 1 first).
    // `flats`: notes are named with flats, as the chosen tuning's strings are.
    void setContext(double referencePitch, std::vector<int> strings, bool flats = false);
    // The frequency the listener reports (Hz; 0 = nothing heard).
    void show(double frequency);

signals:
    void toggleTextChanged();
    void listeningChanged();
    void messageChanged();
    void heardChanged();

private:
    enum class Problem
    {
        none,
        noInput,
        inputLost
    };
    void setProblem(Problem problem);
    void describe();

    PitchListener m_listener;
    bool m_listening = false;
    Problem m_problem = Problem::none;
    double m_reference = kDefaultReferencePitch;
    std::vector<int> m_strings;
    bool m_flats = false;
    double m_frequency = 0;
    std::optional<HeardPitch> m_heard;
};

} // namespace taktora
