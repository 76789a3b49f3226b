// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tuner/tuner_listen_view.h"
#include "tuner/tuner_services.h"
#include "tuner/tunings.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace taktora {

class PreferenceStore;

// State and behaviour of the tuner page: the selection (remembered in the preference store),
// the string whose reference tone repeats every 3 s, and the short flash after each pluck.
// The page's QML only lays out and binds these values.
class TunerPageState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // The main screen's audio engine; the page plays its tones through it.
    Q_PROPERTY(QObject *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(int instrument READ instrument NOTIFY selectionChanged)
    Q_PROPERTY(int stringCount READ stringCount NOTIFY selectionChanged)
    Q_PROPERTY(int tuningIndex READ tuningIndex NOTIFY selectionChanged)
    Q_PROPERTY(QVariantList stringCounts READ stringCountList NOTIFY selectionChanged)
    Q_PROPERTY(int stringCountIndex READ stringCountIndex NOTIFY selectionChanged)
    Q_PROPERTY(QStringList stringCountLabels READ stringCountLabels NOTIFY labelsChanged)
    Q_PROPERTY(QStringList tuningLabels READ tuningLabels NOTIFY labelsChanged)
    // One map per string, string 1 first: number, note, frequency, barThickness.
    Q_PROPERTY(QVariantList strings READ strings NOTIFY selectionChanged)
    Q_PROPERTY(int activeString READ activeString NOTIFY activeStringChanged)
    Q_PROPERTY(bool pluckFlash READ pluckFlash NOTIFY pluckFlashChanged)
    Q_PROPERTY(QColor activeBarColor READ activeBarColor NOTIFY pluckFlashChanged)
    Q_PROPERTY(qreal glowOpacity READ glowOpacity NOTIFY pluckFlashChanged)
    Q_PROPERTY(qreal glowBlur READ glowBlur NOTIFY pluckFlashChanged)
    // The height the string rows may fill; the rows' height and gaps follow from it.
    Q_PROPERTY(qreal availableHeight READ availableHeight WRITE setAvailableHeight NOTIFY
                   availableHeightChanged)
    Q_PROPERTY(qreal rowHeight READ rowHeight NOTIFY rowGeometryChanged)
    Q_PROPERTY(qreal rowGap READ rowGap NOTIFY rowGeometryChanged)
    // Height of all rows together; more than availableHeight when the window is too short.
    Q_PROPERTY(qreal rowsHeight READ rowsHeight NOTIFY rowGeometryChanged)
    // Listening through the microphone.
    Q_PROPERTY(TunerListenView *listen READ listen CONSTANT)
    // A4 in Hz for the reference tones, the frequencies shown and the needle.
    Q_PROPERTY(int referencePitch READ referencePitch NOTIFY referencePitchChanged)
    Q_PROPERTY(int minReferencePitch READ minReferencePitch CONSTANT)
    Q_PROPERTY(int maxReferencePitch READ maxReferencePitch CONSTANT)

public:
    static constexpr int kRepeatMs = 3000;
    static constexpr int kFlashMs = 300;
    static constexpr QRgb kAccent = 0xFF3EE7F2;

    // For QML: preferences from the platform, tones through `engine`, timers on the event loop.
    explicit TunerPageState(QObject *parent = nullptr);
    // With every dependency given (tests, other hosts). Null store: the platform's; no capture:
    // the default input through OpenAL Soft.
    TunerPageState(PreferenceStore *store, TonePlayer *player, PluckRenderer renderer,
                   std::unique_ptr<TimerSource> timers, PitchListener::CaptureFactory capture = {},
                   QObject *parent = nullptr);
    ~TunerPageState() override;

    QObject *engine() const { return m_engine; }
    void setEngine(QObject *engine);

    int instrument() const { return static_cast<int>(m_instrument); }
    TunerInstrument instrumentValue() const { return m_instrument; }
    int stringCount() const { return m_stringCount; }
    int tuningIndex() const { return m_tuningIndex; }
    QVariantList stringCountList() const;
    int stringCountIndex() const;
    QStringList stringCountLabels() const;
    QStringList tuningLabels() const;
    QVariantList strings() const;
    int activeString() const { return m_activeString; }
    bool pluckFlash() const { return m_pluckFlash; }
    QColor activeBarColor() const;
    qreal glowOpacity() const { return m_pluckFlash ? 0.9 : 0.5; }
    qreal glowBlur() const { return m_pluckFlash ? 14.0 : 7.0; }
    qreal availableHeight() const { return m_availableHeight; }
    void setAvailableHeight(qreal height);
    qreal rowHeight() const { return stringRowHeight(m_availableHeight, m_stringCount); }
    qreal rowGap() const { return stringRowGap(rowHeight()); }
    qreal rowsHeight() const { return rowHeight() * m_stringCount; }
    TunerListenView *listen() const { return m_listen; }
    int referencePitch() const { return m_referencePitch; }
    static int minReferencePitch() { return kMinReferencePitch; }
    static int maxReferencePitch() { return kMaxReferencePitch; }

    // The string counts of the selected instrument, in picker order.
    const std::vector<int> &_counts() const { return stringCounts(m_instrument); }
    // The tuning at the selected position (clamped to the list).
    const Tuning &currentTuning() const;
    QString _tuningLabel(const Tuning &tuning) const;

    Q_INVOKABLE void _selectInstrument(int instrument);
    Q_INVOKABLE void _selectStringCount(int count);
    Q_INVOKABLE void _selectTuning(int index);
    Q_INVOKABLE void _selectString(int index);
    // Clamped to 430…450 Hz and remembered; the next pluck and the needle follow.
    Q_INVOKABLE void _setReferencePitch(int hertz);
    // The page is closing: timers stop, the sounding tone rings out.
    Q_INVOKABLE void dispose();

    void _loadSelection();
    void _saveSelection();
    void _playActive();
    void _stopTone();

    void classBegin() override {}
    void componentComplete() override { _loadSelection(); }

signals:
    void engineChanged();
    void selectionChanged();
    void labelsChanged();
    void activeStringChanged();
    void pluckFlashChanged();
    void availableHeightChanged();
    void rowGeometryChanged();
    void referencePitchChanged();

private:
    void setSelection(TunerInstrument instrument, int count, int tuningIndex);
    void setActiveString(int index);
    void setPluckFlash(bool on);
    PitchListener::CaptureFactory chosenInput() const;
    PreferenceStore &store() const;
    void updateListenContext();
    void setReferencePitchValue(int hertz);

    PreferenceStore *m_store = nullptr;
    TonePlayer *m_player = nullptr;
    std::unique_ptr<TonePlayer> m_enginePlayer;
    PluckRenderer m_render;
    std::unique_ptr<TimerSource> m_timers;
    std::unique_ptr<Timer> m_repeatTimer;
    std::unique_ptr<Timer> m_flashTimer;
    QPointer<QObject> m_engine;

    TunerInstrument m_instrument = TunerInstrument::guitar;
    int m_stringCount = 6;
    int m_tuningIndex = 0;
    int m_activeString = -1;
    // The last tone rendered and what it was rendered for: the repetitions every few seconds
    // play it again instead of synthesizing the same pluck anew.
    ToneImage m_tone;
    TunerInstrument m_toneInstrument = TunerInstrument::guitar;
    double m_toneFrequency = -1;
    int m_referencePitch = kDefaultReferencePitch;
    TunerListenView *m_listen = nullptr;
    bool m_pluckFlash = false;
    bool m_disposed = false;
    qreal m_availableHeight = 0;
};

// The tone player that plays through the main screen's engine; null when `engine` is not one.
std::unique_ptr<TonePlayer> makeEngineTonePlayer(QObject *engine);
// The program's plucked-string synthesis.
ToneImage renderPluck(const PluckVoice &voice, double frequency);

} // namespace taktora
