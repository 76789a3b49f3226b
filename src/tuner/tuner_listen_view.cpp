// SPDX-License-Identifier: GPL-3.0-or-later
#include "tuner/tuner_listen_view.h"

#include "shell/localizer.h"
#include "tuner/tunings.h"

#include <cmath>

namespace taktora {

namespace {

// Turns the listener's reports into the texts, needle position and LED colours that the page binds
// to. A frequency goes through show() to describe(), which rebuilds m_heard from it and the
// context given to setContext(); the getters derive their values from m_heard when asked.
// Starting, stopping and failure reports all pass through setListening(), which keeps m_listening
// in step with the worker.
QString signedCents(double cents)
{
    const long rounded = std::lround(cents);
    const QString number = QString::number(std::labs(rounded));
    // A true minus sign, and no sign at zero.
    const QString sign = rounded > 0   ? QStringLiteral("+")
                         : rounded < 0 ? QStringLiteral("\u2212")
                                       : QString();
    return sign + number + QStringLiteral(" \u00A2");
}

} // namespace

TunerListenView::TunerListenView(PitchListener::CaptureFactory capture, QObject *parent)
    : QObject(parent), m_listener(std::move(capture))
{
    connect(&m_listener, &PitchListener::heard, this, &TunerListenView::show);
    connect(&m_listener, &PitchListener::failed, this, [this](bool lost) {
        // setListening(false) leaves the problem alone, so the message stays until the next start
        // clears it. The call also joins the ended worker, without which a later start would do
        // nothing.
        setProblem(lost ? Problem::inputLost : Problem::noInput);
        setListening(false);
    });
    connect(Localizer::instance(), &Localizer::changed, this, &TunerListenView::messageChanged);
    connect(Localizer::instance(), &Localizer::changed, this, &TunerListenView::toggleTextChanged);
    connect(this, &TunerListenView::listeningChanged, this, &TunerListenView::toggleTextChanged);
}

QString TunerListenView::toggleText() const
{
    const AppLocalizations &texts = Localizer::instance()->catalog();
    return m_listening ? texts.tunerStopListening() : texts.tunerListen();
}

QString TunerListenView::message() const
{
    const AppLocalizations &texts = Localizer::instance()->catalog();
    switch (m_problem) {
    case Problem::noInput:
        return texts.tunerNoInput();
    case Problem::inputLost:
        return texts.tunerInputLost();
    case Problem::none:
        break;
    }
    return {};
}

void TunerListenView::toggle()
{
    setListening(!m_listening);
}

void TunerListenView::setListening(bool on)
{
    if (on) {
        setProblem(Problem::none);
        // A failure is delivered through the event queue, so m_listening is already true when its
        // handler runs.
        m_listener.start();
    } else {
        m_listener.stop();
        // Clears the reading at once. Results still queued from this run are dropped by the
        // listener and cannot bring it back.
        show(0);
    }
    if (m_listening == on)
        return;
    m_listening = on;
    emit listeningChanged();
}

void TunerListenView::setProblem(Problem problem)
{
    if (m_problem == problem)
        return;
    m_problem = problem;
    emit messageChanged();
}

void TunerListenView::setContext(double referencePitch, std::vector<int> strings, bool flats)
{
    if (m_reference == referencePitch && m_strings == strings && m_flats == flats)
        return;
    m_reference = referencePitch;
    m_strings = std::move(strings);
    m_flats = flats;
    // The frequency is kept apart from its description, so a new reference or tuning renames the
    // current reading without waiting for another report.
    describe();
}

void TunerListenView::show(double frequency)
{
    // Zero is compared like a pitch, so repeated silence emits nothing.
    if (frequency == m_frequency)
        return;
    m_frequency = frequency;
    describe();
}

void TunerListenView::describe()
{
    if (m_frequency > 0)
        m_heard = describePitch(m_frequency, m_reference, m_strings);
    else
        m_heard.reset();
    emit heardChanged();
}

QString TunerListenView::note() const
{
    if (!m_heard)
        return QStringLiteral("\u2013"); // listening, nothing heard yet
    const QString name = QString::fromStdString(noteName(m_heard->note, m_flats));
    // Cuts as many characters as octave() has, which relies on noteName() ending in the same
    // octave number: "A4" becomes "A".
    return name.left(name.size() - octave().size());
}

QString TunerListenView::octave() const
{
    // MIDI note 69 gives 69 / 12 − 1 = 4 in whole numbers, so A4 is in octave 4 and a new octave
    // begins at C.
    return m_heard ? QString::number(m_heard->note / 12 - 1) : QString();
}

QString TunerListenView::frequencyText() const
{
    return m_heard ? QString::number(m_heard->frequency, 'f', 1) + QStringLiteral(" Hz")
                   : QString();
}

QString TunerListenView::centsText() const
{
    return m_heard ? signedCents(m_heard->cents) : QString();
}

bool TunerListenView::inTune() const
{
    // Tests the unrounded deviation: 3.4 cents is shown as +3 but does not count as in tune.
    return m_heard && std::abs(m_heard->cents) <= kInTuneCents;
}

qreal TunerListenView::needle() const
{
    return m_heard ? std::clamp(m_heard->cents / 50.0, -1.0, 1.0) : 0.0;
}

QColor TunerListenView::accent() const
{
    return QColor::fromRgba(inTune() ? kGreen : 0xFF3EE7F2);
}

QVariantList TunerListenView::leds() const
{
    // The centre LED marks the note; the LED nearest the deviation lights, and in tune the
    // centre and its neighbours glow green together.
    QVariantList colours;
    const int centre = kLedCount / 2;
    // With 21 LEDs the centre is 10: +20 cents puts the needle at 0.4 and lights LED 14, −50
    // lights LED 0. Without a reading −1 matches no LED.
    const int lit = m_heard ? centre + static_cast<int>(std::lround(needle() * centre)) : -1;
    for (int i = 0; i < kLedCount; ++i) {
        QColor colour = QColor::fromRgba(kLedOff);
        // Tested first so that green wins. Within 3 cents the lit LED is the centre or a
        // neighbour, hence always one of these three.
        if (inTune() && std::abs(i - centre) <= 1)
            colour = QColor::fromRgba(kGreen);
        else if (i == lit)
            colour = accent();
        else if (i == centre)
            colour = colour.lighter(160);
        colours << colour;
    }
    return colours;
}

QString TunerListenView::stringCentsText() const
{
    // A note can be heard without a string being near it, so both are checked.
    return m_heard && m_heard->string >= 0 ? signedCents(m_heard->stringCents) : QString();
}

} // namespace taktora
