// SPDX-License-Identifier: GPL-3.0-or-later
#include "tuner/tuner_page_state.h"

#include "audio/sound_capture.h"
#include "home/main_settings.h"
#include "platform/platform_services.h"
#include "platform/preference_store.h"
#include "shell/localizer.h"

#include <algorithm>

namespace taktora {

namespace {

// Keeps the tuner page's selection, reference pitch and sounding string, and passes them on to the
// store, the tone player and the listening view. The _select methods check their argument, stop
// the tone, go through setSelection() and then save; _loadSelection() uses the same setter without
// saving. _selectString() starts a repeating timer that calls _playActive(), which looks the note
// up in currentTuning(). A change of tuning or reference also reaches the listening view through
// updateListenContext(). After dispose() strings no longer sound and nothing is loaded.
const QString kKeyInstrument = QStringLiteral("tunerInstrument");
const QString kKeyCount = QStringLiteral("tunerCount");
const QString kKeyTuning = QStringLiteral("tunerTuning");
const QString kKeyReference = QStringLiteral("tunerReference");

const AppLocalizations &texts()
{
    return Localizer::instance()->catalog();
}

} // namespace

// Passes no store, player or capture: store() then falls back to the platform's preferences,
// setEngine() supplies the player and chosenInput() the capture.
TunerPageState::TunerPageState(QObject *parent)
    : TunerPageState(nullptr, nullptr, &renderPluck, std::make_unique<QtTimerSource>(), {}, parent)
{
}

// Does not read the stored selection. QML triggers that through componentComplete(); a C++ host
// has to call _loadSelection() itself.
TunerPageState::TunerPageState(PreferenceStore *store, TonePlayer *player, PluckRenderer renderer,
                               std::unique_ptr<TimerSource> timers,
                               PitchListener::CaptureFactory capture, QObject *parent)
    : QObject(parent), m_store(store), m_player(player), m_render(std::move(renderer)),
      m_timers(std::move(timers)),
      m_listen(new TunerListenView(capture ? std::move(capture) : chosenInput(), this))
{
    // Gives the listening view the default tuning's strings, since setSelection() passes nothing
    // on when the loaded selection equals the defaults.
    updateListenContext();
    m_repeatTimer = m_timers->createTimer([this] { _playActive(); }, true);
    m_flashTimer = m_timers->createTimer([this] { setPluckFlash(false); }, false);
    connect(Localizer::instance(), &Localizer::changed, this, &TunerPageState::labelsChanged);
}

TunerPageState::~TunerPageState()
{
    dispose();
}

void TunerPageState::setEngine(QObject *engine)
{
    if (m_engine == engine)
        return;
    m_engine = engine;
    // Used only when no player was given to the constructor; _playActive() prefers that one.
    m_enginePlayer = makeEngineTonePlayer(engine);
    emit engineChanged();
}

PitchListener::CaptureFactory TunerPageState::chosenInput() const
{
    // The input chosen in the options drawer, read when listening starts; a name no device has
    // listens on the default.
    return [this] {
        return makeOpenAlCaptureOn(storedInputDevice(store()).toStdString());
    };
}

PreferenceStore &TunerPageState::store() const
{
    return m_store ? *m_store : PlatformServices::instance().preferences();
}

QVariantList TunerPageState::stringCountList() const
{
    QVariantList list;
    for (int count : _counts())
        list << count;
    return list;
}

int TunerPageState::stringCountIndex() const
{
    const auto &counts = _counts();
    const auto it = std::find(counts.begin(), counts.end(), m_stringCount);
    // A count missing from the list selects the first entry.
    return it == counts.end() ? 0 : static_cast<int>(it - counts.begin());
}

QStringList TunerPageState::stringCountLabels() const
{
    QStringList labels;
    for (int count : _counts())
        labels << texts().tunerStringsItem(count);
    return labels;
}

QStringList TunerPageState::tuningLabels() const
{
    QStringList labels;
    for (const Tuning &tuning : tuningsFor(m_instrument, m_stringCount))
        labels << _tuningLabel(tuning);
    return labels;
}

QString TunerPageState::_tuningLabel(const Tuning &tuning) const
{
    // These three names are keys for translated labels; other tunings show their own name in every
    // language.
    if (tuning.name == kTuningStandard)
        return texts().tuningStandard();
    if (tuning.name == kTuningHalfDown)
        return texts().tuningHalfStepDown();
    if (tuning.name == kTuningFullDown)
        return texts().tuningWholeStepDown();
    return QString::fromUtf8(tuning.name.data(), static_cast<qsizetype>(tuning.name.size()));
}

const Tuning &TunerPageState::currentTuning() const
{
    const auto &tunings = tuningsFor(m_instrument, m_stringCount);
    const int last = static_cast<int>(tunings.size()) - 1;
    // Clamping keeps a position beyond the list usable: 9 in a list of four gives the last tuning.
    // The list itself must not be empty, and _selectStringCount() refuses counts without tunings.
    return tunings[static_cast<std::size_t>(std::clamp(m_tuningIndex, 0, last))];
}

QVariantList TunerPageState::strings() const
{
    QVariantList rows;
    const Tuning &tuning = currentTuning();
    for (int i = 0; i < static_cast<int>(tuning.notes.size()); ++i) {
        const int note = tuning.notes[static_cast<std::size_t>(i)];
        rows << QVariantMap{
            {QStringLiteral("number"), i + 1},
            {QStringLiteral("note"), QString::fromStdString(noteName(note, tuning.flats))},
            {QStringLiteral("frequency"),
             QString::number(freqOf(note, m_referencePitch), 'f', 1) + QStringLiteral(" Hz")},
            {QStringLiteral("barThickness"), stringBarThickness(m_stringCount, i)},
        };
    }
    return rows;
}

QColor TunerPageState::activeBarColor() const
{
    const QColor accent = QColor::fromRgba(kAccent);
    if (!m_pluckFlash)
        return accent;
    // 55 % of the way from the accent towards white.
    const auto towardsWhite = [](int c) {
        // The accent's red, 62, becomes 62 + 193 × 0.55 = 168 after rounding.
        return qRound(c + (255 - c) * 0.55);
    };
    return QColor(towardsWhite(accent.red()), towardsWhite(accent.green()),
                  towardsWhite(accent.blue()));
}

void TunerPageState::setAvailableHeight(qreal height)
{
    if (qFuzzyCompare(m_availableHeight, height))
        return;
    // Taken before the new height is stored, as rowHeight() computes from m_availableHeight.
    const qreal oldRow = rowHeight();
    m_availableHeight = height;
    emit availableHeightChanged();
    if (!qFuzzyCompare(oldRow, rowHeight()))
        emit rowGeometryChanged();
}

void TunerPageState::setSelection(TunerInstrument instrument, int count, int tuningIndex)
{
    if (instrument == m_instrument && count == m_stringCount && tuningIndex == m_tuningIndex)
        return;
    const qreal oldRows = rowsHeight();
    // All three fields are set before any signal, so a binding never sees the new instrument with
    // the old count or tuning.
    m_instrument = instrument;
    m_stringCount = count;
    m_tuningIndex = tuningIndex;
    emit selectionChanged();
    emit labelsChanged();
    updateListenContext();
    if (!qFuzzyCompare(oldRows, rowsHeight()))
        emit rowGeometryChanged();
}

void TunerPageState::setActiveString(int index)
{
    if (m_activeString == index)
        return;
    m_activeString = index;
    emit activeStringChanged();
}

void TunerPageState::setPluckFlash(bool on)
{
    if (m_pluckFlash == on)
        return;
    m_pluckFlash = on;
    emit pluckFlashChanged();
}

void TunerPageState::_loadSelection()
{
    if (m_disposed)
        return;
    const PreferenceStore &prefs = store();
    std::optional<std::string> instrument;
    if (const auto stored = prefs.getString(kKeyInstrument))
        instrument = stored->toStdString();
    // The stored values may be absent, and they are passed on as optionals for resolveSelection()
    // to settle together.
    const TunerSelection selection =
        resolveSelection(instrument, prefs.getInt(kKeyCount), prefs.getInt(kKeyTuning));
    setSelection(selection.instrument, selection.stringCount, selection.tuningIndex);
    // A missing, unreadable or out-of-range reference falls back to 440 Hz.
    const int reference = prefs.getInt(kKeyReference).value_or(kDefaultReferencePitch);
    const bool valid = reference >= kMinReferencePitch && reference <= kMaxReferencePitch;
    // Loading replaces a bad value where _setReferencePitch() clamps it: a stored 460 becomes 440,
    // while 460 from the page becomes 450. The setter used here writes nothing back.
    setReferencePitchValue(valid ? reference : kDefaultReferencePitch);
}

void TunerPageState::setReferencePitchValue(int hertz)
{
    if (hertz == m_referencePitch)
        return;
    m_referencePitch = hertz;
    emit referencePitchChanged();
    emit selectionChanged(); // the frequencies shown
    updateListenContext();
}

void TunerPageState::_setReferencePitch(int hertz)
{
    const int clamped = std::clamp(hertz, kMinReferencePitch, kMaxReferencePitch);
    // Compared after clamping, so asking for 460 while at 450 neither signals nor writes.
    if (clamped == m_referencePitch)
        return;
    setReferencePitchValue(clamped);
    PreferenceStore &prefs = store();
    prefs.setInt(kKeyReference, m_referencePitch);
    prefs.sync();
}

void TunerPageState::updateListenContext()
{
    // Has to follow each change of selection or reference, or the view would go on naming notes
    // and matching strings by the old values.
    m_listen->setContext(m_referencePitch, currentTuning().notes, currentTuning().flats);
}

void TunerPageState::_saveSelection()
{
    PreferenceStore &prefs = store();
    // The instrument is stored by name, the count and position as numbers. The text is built from
    // pointer and length, so it need not end in a null character.
    prefs.setString(kKeyInstrument, QString::fromLatin1(instrumentName(m_instrument).data(),
                                                        static_cast<qsizetype>(
                                                            instrumentName(m_instrument).size())));
    prefs.setInt(kKeyCount, m_stringCount);
    prefs.setInt(kKeyTuning, m_tuningIndex);
    prefs.sync();
}

void TunerPageState::_selectInstrument(int instrument)
{
    if (instrument < 0 || instrument >= static_cast<int>(std::size(kTunerInstruments)))
        return;
    const auto chosen = static_cast<TunerInstrument>(instrument);
    if (chosen == m_instrument)
        return;
    // Stopped before the selection changes, because the active string is an index into the current
    // tuning: index 5 of six strings would lie outside a tuning of four.
    _stopTone();
    // A new instrument starts with its first string count and first tuning, as the old positions
    // belong to other lists.
    setSelection(chosen, stringCounts(chosen).front(), 0);
    _saveSelection();
}

void TunerPageState::_selectStringCount(int count)
{
    if (count == m_stringCount)
        return;
    // A count the instrument has no tunings for is ignored, which keeps currentTuning() from
    // meeting an empty list.
    if (tuningsFor(m_instrument, count).empty())
        return;
    _stopTone();
    setSelection(m_instrument, count, 0);
    _saveSelection();
}

void TunerPageState::_selectTuning(int index)
{
    const int last = static_cast<int>(tuningsFor(m_instrument, m_stringCount).size()) - 1;
    if (index < 0 || index > last)
        return;
    // Choosing the selected tuning again still stops the repetition.
    _stopTone();
    setSelection(m_instrument, m_stringCount, index);
    _saveSelection();
}

void TunerPageState::_selectString(int index)
{
    if (m_disposed || index < 0 || index >= m_stringCount)
        return;
    // Choosing the sounding string again switches it off.
    if (index == m_activeString) {
        _stopTone();
        return;
    }
    // The old repetition is cancelled first and started anew after the pluck, so the new string's
    // first repeat comes a full 3 s later.
    m_repeatTimer->cancel();
    setActiveString(index);
    _playActive();
    m_repeatTimer->start(kRepeatMs);
}

void TunerPageState::_playActive()
{
    if (m_activeString < 0 || m_disposed)
        return;
    const int note = currentTuning().notes[static_cast<std::size_t>(m_activeString)];
    TonePlayer *player = m_player ? m_player : m_enginePlayer.get();
    if (player && m_render) {
        const double frequency = freqOf(note, m_referencePitch);
        // The tone is rendered again only when its pitch or instrument differs or none is kept. A
        // changed reference pitch alters the frequency, so the next repeat already sounds at the
        // new pitch.
        if (m_toneFrequency != frequency || m_toneInstrument != m_instrument || m_tone.empty()) {
            m_tone = m_render(pluckVoice(m_instrument), frequency);
            m_toneInstrument = m_instrument;
            m_toneFrequency = frequency;
        }
        player->playOnce(m_tone);
    }
    // The flash does not depend on a player, so the string still lights up when no sound can be
    // made.
    setPluckFlash(true);
    m_flashTimer->start(kFlashMs);
}

void TunerPageState::_stopTone()
{
    // Ends the repetition only; the player is not told to stop, so a tone already playing rings
    // out.
    m_repeatTimer->cancel();
    setActiveString(-1);
    m_tone = {};
    // No note has a negative frequency, so the next pluck is sure to render.
    m_toneFrequency = -1;
}

void TunerPageState::dispose()
{
    // Set first, so _playActive() and _selectString() do nothing from here on. The page may call
    // this before the destructor does; a second call does no more.
    m_disposed = true;
    m_repeatTimer->cancel();
    m_flashTimer->cancel();
    // Waits for the worker to end. From the destructor this must happen while the members still
    // exist, because the view is a child object and is deleted only after them.
    m_listen->setListening(false);
}

} // namespace taktora
