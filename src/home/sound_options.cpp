// SPDX-License-Identifier: GPL-3.0-or-later
// Volume and click sounds, the drawer's switches and the light offset.
#include "home/sound_options.h"

#include "platform/platform_services.h"
#include "shell/localizer.h"

#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <optional>

namespace taktora {

namespace {

// NaN passes through std::clamp unchanged and never equals itself, so the setters' "no change"
// tests would never hold; it becomes 0 here. Otherwise -0.2 gives 0 and 1.3 gives 1.
double unit(double value)
{
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

QString timbreLabel(const AppLocalizations &l10n, ClickTimbre timbre)
{
    switch (timbre) {
    case ClickTimbre::beepHigh:
        return l10n.timbreBeepHigh();
    case ClickTimbre::beepMid:
        return l10n.timbreBeepMid();
    case ClickTimbre::beepLow:
        return l10n.timbreBeepLow();
    case ClickTimbre::wood:
        return l10n.timbreWood();
    case ClickTimbre::tick:
        return l10n.timbreTick();
    }
    return {};
}

// Voice numbers from outside are positions in allSoundVoices; anything out of range gives nullopt,
// and callers then do nothing.
std::optional<SoundVoice> voiceAt(int voice)
{
    if (voice < 0 || voice >= static_cast<int>(allSoundVoices.size()))
        return std::nullopt;
    return allSoundVoices[static_cast<std::size_t>(voice)];
}

// Menu positions below this are built-in timbres. The position equal to it is the voice's own file
// if it has one, otherwise the entry that opens the file dialog.
constexpr int kTimbreCount = static_cast<int>(allClickTimbres.size());

// The extensions the dialogs offer; libsndfile reads more, and any file may be tried.
const QString kSoundPatterns = QStringLiteral("*.wav *.WAV *.flac *.FLAC *.ogg *.OGG *.oga");

// `none` gives an empty text, which _setSoundFileMessage takes as no message.
QString failureText(SoundFileLibrary::Failure failure, const QString &file)
{
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    switch (failure) {
    case SoundFileLibrary::Failure::none:
        break;
    case SoundFileLibrary::Failure::unreadable:
        return l10n.soundFileUnreadable(file);
    case SoundFileLibrary::Failure::notAudio:
        return l10n.soundFileNotAudio(file);
    case SoundFileLibrary::Failure::empty:
        return l10n.soundFileEmpty(file);
    case SoundFileLibrary::Failure::cannotCopy:
        return l10n.soundFileCannotCopy(file);
    }
    return {};
}

} // namespace

SoundOptions::SoundOptions(SettingsAccess settings, std::shared_ptr<MetronomePlayer> player,
                           SoundFileLibrary::Hooks files, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_player(std::move(player)),
      m_files(new SoundFileLibrary(std::move(files), this))
{
    // Menu texts and the "Muted" label follow the interface language.
    connect(Localizer::instance(), &Localizer::changed, this, &SoundOptions::textsChanged);
    // Both signals pass through to the derived ones, because the volume texts and the menus depend
    // on settings as well as on the language. Only a settings change also leads to syncSoundFiles.
    connect(this, &SoundOptions::changed, this, &SoundOptions::volumeTextsChanged);
    connect(this, &SoundOptions::textsChanged, this, &SoundOptions::volumeTextsChanged);
    connect(this, &SoundOptions::changed, this, &SoundOptions::choicesChanged);
    connect(this, &SoundOptions::textsChanged, this, &SoundOptions::choicesChanged);
    connect(this, &SoundOptions::changed, this, &SoundOptions::syncSoundFiles);
}

// A stored file name outranks the timbre. The enum value serves directly as menu position, so
// allClickTimbres must stay in the enum's order, because setTimbre looks the position up in that
// array.
int SoundOptions::soundIndex(SoundVoice voice) const
{
    if (!settings().soundFiles[static_cast<std::size_t>(voice)].isEmpty())
        return kTimbreCount;
    return static_cast<int>(settings().voices.*timbreOf(voice));
}

// The order here is the one setTimbre decodes: timbres, then the file if there is one, then the
// entry that opens the dialog. Change both together.
QStringList SoundOptions::choices(SoundVoice voice) const
{
    QStringList items = timbreItems();
    const QString &file = settings().soundFiles[static_cast<std::size_t>(voice)];
    if (!file.isEmpty())
        items << file;
    items << Localizer::instance()->catalog().soundFileItem();
    return items;
}

// Name and patterns in one string, "Name (*.wav …)", the form Qt's file dialogs take;
// chooseSoundFile passes the two separately instead.
QString SoundOptions::soundFileFilter() const
{
    return Localizer::instance()->catalog().soundFileFilterName() + QStringLiteral(" (") +
           kSoundPatterns + QLatin1Char(')');
}

QString SoundOptions::soundFileDialogTitle() const
{
    return Localizer::instance()->catalog().soundFileDialogTitle();
}

// Rounds to whole percent, so 0.426 reads "43%"; values up to 0.001 read as muted.
QString SoundOptions::volumeText(double value)
{
    if (value <= 0.001)
        return Localizer::instance()->catalog().mutedLabel();
    return QString::number(std::lround(value * 100.0)) + QLatin1Char('%');
}

QStringList SoundOptions::timbreItems() const
{
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    QStringList items;
    for (ClickTimbre timbre : allClickTimbres)
        items << timbreLabel(l10n, timbre);
    return items;
}

void SoundOptions::setMasterVolume(double value)
{
    const double v = unit(value);
    if (v == masterVolume())
        return;
    // Uses update rather than apply, so moving the volume does not restart the sounding measure;
    // the player is told directly. heardVolume must be worked out after the update, or it would
    // start from the old value.
    m_settings.update([v](MainSettings &s) { s.masterVolume = v; });
    m_player->setMasterVolume(heardVolume(settings()));
}

void SoundOptions::setLightsOnly(bool on)
{
    if (on == lightsOnly())
        return;
    // The master volume setting itself is left alone, so heardVolume has it to go by again when
    // the lights-only mode ends.
    m_settings.update([on](MainSettings &s) { s.lightsOnly = on; });
    m_player->setMasterVolume(heardVolume(settings()));
}

void SoundOptions::setCategoryVolume(int voice, double value)
{
    // An unknown voice number leaves the member pointer null, which has to be tested before it is
    // used to read the current volume.
    double ClickVoices::*target = voice == 0   ? &ClickVoices::accentVolume
                                  : voice == 1 ? &ClickVoices::normalVolume
                                  : voice == 2 ? &ClickVoices::subVolume
                                  : voice == 3 ? &ClickVoices::polyVolume
                                               : nullptr;
    const double v = unit(value);
    if (!target || settings().voices.*target == v)
        return;
    // Goes through apply, unlike the master volume: the voice volumes reach the player by
    // restarting what sounds.
    m_settings.apply([target, v](MainSettings &s) { s.voices.*target = v; });
}

void SoundOptions::setTimbre(int voice, int item)
{
    const auto v = voiceAt(voice);
    if (!v || item < 0)
        return;
    const auto index = static_cast<std::size_t>(*v);
    const bool hasFile = !settings().soundFiles[index].isEmpty();
    // With N timbres and a file set, N plays that file again and N + 1 opens the dialog; without a
    // file, N opens the dialog. Higher positions are ignored.
    if (item >= kTimbreCount) {
        if (item == kTimbreCount && hasFile) {
            // The sample is still null while the file is being read, and then nothing is played.
            if (const auto &sample = settings().voices.*sampleOf(*v))
                _preview(ClickSynth::buildPreviewWav(*sample));
        } else if (item == kTimbreCount + (hasFile ? 1 : 0)) {
            chooseSoundFile(voice);
        }
        return;
    }
    _setSoundFileMessage({});
    const ClickTimbre chosen = allClickTimbres[static_cast<std::size_t>(item)];
    const auto timbre = timbreOf(*v);
    const auto sample = sampleOf(*v);
    // All three fields change in one step. Were the file name left behind, soundIndex would still
    // show the file and syncSoundFiles would put its sample back.
    m_settings.apply([=](MainSettings &s) {
        s.voices.*timbre = chosen;
        s.voices.*sample = nullptr;
        s.soundFiles[index].clear();
    });
    _preview(ClickSynth::buildPreviewWav(chosen));
}

void SoundOptions::_preview(const WavImage &image)
{
    // While sound plays the choice is heard through the restarted audio instead.
    if (!m_settings.sounding())
        m_player->play(SoundRequest::once(image));
}

void SoundOptions::chooseSoundFile(int voice)
{
    // One dialog at a time: the flag stays set until the chooser answers, so further requests are
    // dropped meanwhile, for other voices too.
    if (!voiceAt(voice) || m_choosingFile)
        return;
    const AppLocalizations &texts = Localizer::instance()->catalog();
    SaveFileChooser::Request request;
    request.title = texts.soundFileDialogTitle();
    request.filterName = texts.soundFileFilterName();
    request.pattern = kSoundPatterns;
    m_choosingFile = true;
    QPointer<SoundOptions> guard(this);
    PlatformServices::instance().fileChooser().chooseOpenFile(
        request, [guard, voice](SaveFileChooser::Outcome outcome, const QUrl &file) {
            if (!guard)
                return;
            guard->m_choosingFile = false;
            // Without a platform dialog the signal asks for the built-in one, for the same voice.
            // Other outcomes, such as a dismissed dialog, change nothing.
            if (outcome == SaveFileChooser::Outcome::chosen)
                guard->useSoundFile(voice, file);
            else if (outcome == SaveFileChooser::Outcome::unavailable)
                emit guard->builtInSoundFileDialogRequested(voice);
        });
}

void SoundOptions::useSoundFile(int voice, const QUrl &file)
{
    const auto v = voiceAt(voice);
    if (!v)
        return;
    // Only local files can be imported. Any other URL leaves `source` empty and is reported as
    // unreadable, with the URL itself shown since there is no file name to give.
    const QString source = file.isLocalFile() ? file.toLocalFile() : QString();
    const QString shown = source.isEmpty() ? file.toDisplayString() : QFileInfo(source).fileName();
    if (source.isEmpty()) {
        _setSoundFileMessage(failureText(SoundFileLibrary::Failure::unreadable, shown));
        return;
    }
    QPointer<SoundOptions> guard(this);
    // The settings stay as they are until the import answers, so a file that fails leaves the
    // voice with its former sound.
    m_files->import(source, [guard, v = *v, shown](const SoundFileLibrary::Outcome &outcome) {
        if (!guard)
            return;
        if (!outcome.sample) {
            guard->_setSoundFileMessage(failureText(outcome.failure, shown));
            return;
        }
        guard->_setSoundFileMessage({});
        const auto index = static_cast<std::size_t>(v);
        const auto sample = sampleOf(v);
        // Name and sample are set together, and the library has cached this same sample already,
        // so a following syncSoundFiles finds them matching. The change captures locals by
        // reference, so apply has to run it before returning.
        guard->m_settings.apply([&](MainSettings &s) {
            s.soundFiles[index] = outcome.name;
            s.voices.*sample = outcome.sample;
        });
        guard->_preview(ClickSynth::buildPreviewWav(*outcome.sample));
    });
}

// Brings each voice's sample in line with its stored file name, which may have been loaded or
// reset elsewhere. It runs on `changed` and makes changes itself, so it calls apply only where
// something differs; otherwise it would keep setting itself off.
void SoundOptions::syncSoundFiles()
{
    for (const SoundVoice v : allSoundVoices) {
        const auto index = static_cast<std::size_t>(v);
        const QString &name = settings().soundFiles[index];
        const auto sample = sampleOf(v);
        const std::shared_ptr<const SoundSample> &playing = settings().voices.*sample;
        // No file is chosen, so a sample left from an earlier choice is dropped and the timbre
        // sounds again.
        if (name.isEmpty()) {
            if (playing)
                m_settings.apply([=](MainSettings &s) { s.voices.*sample = nullptr; });
            continue;
        }
        if (const auto read = m_files->cached(name)) {
            // Compares pointers, not sound data: the cache hands out the same object each time, so
            // one apply is enough to settle it.
            if (playing != read)
                m_settings.apply([=](MainSettings &s) { s.voices.*sample = read; });
            continue;
        }
        // The read under way will answer. Another voice that uses the same file is skipped here
        // and takes the sample from the cache on a later pass.
        if (m_files->opening(name))
            continue;
        QPointer<SoundOptions> guard(this);
        m_files->open(name, [guard, v](const SoundFileLibrary::Outcome &outcome) {
            if (!guard)
                return;
            const auto index = static_cast<std::size_t>(v);
            // The setting may have moved on while the file was read.
            if (guard->settings().soundFiles[index] != outcome.name)
                return;
            const auto sample = sampleOf(v);
            if (outcome.sample) {
                guard->m_settings.apply(
                    [&](MainSettings &s) { s.voices.*sample = outcome.sample; });
                return;
            }
            // Gone (or spoilt): the voice's default sound from now on, said once.
            const auto timbre = timbreOf(v);
            // Clearing the name also keeps the next pass from trying the lost file again. A
            // default-built ClickVoices supplies the timbre this voice starts out with.
            guard->m_settings.apply([&](MainSettings &s) {
                s.soundFiles[index].clear();
                s.voices.*sample = nullptr;
                s.voices.*timbre = ClickVoices{}.*timbre;
            });
            // The message takes the name from the outcome, because the setting has just been
            // cleared.
            guard->_setSoundFileMessage(
                Localizer::instance()->catalog().soundFileGone(outcome.name));
        });
    }
}

void SoundOptions::dismissSoundFileMessage()
{
    _setSoundFileMessage({});
}

void SoundOptions::_setSoundFileMessage(const QString &message)
{
    // An unchanged text sends no signal, so clearing an already empty message is free.
    if (message == m_soundFileMessage)
        return;
    m_soundFileMessage = message;
    emit soundFileMessageChanged();
}

void SoundOptions::setFlashEnabled(bool on)
{
    // The flash makes no sound, so this and the other switches below are stored with update and
    // leave a sounding measure running.
    if (on != flashEnabled())
        m_settings.update([on](MainSettings &s) { s.flashEnabled = on; });
}

void SoundOptions::setFlashAccentOnly(bool on)
{
    // Inert while the flash is off; the value is kept.
    if (flashEnabled() && on != flashAccentOnly())
        m_settings.update([on](MainSettings &s) { s.flashAccentOnly = on; });
}

void SoundOptions::setCountInEnabled(bool on)
{
    if (on != countInEnabled())
        m_settings.update([on](MainSettings &s) { s.countInEnabled = on; });
}

QString SoundOptions::lightOffsetTextFor(int ms)
{
    // Widened before std::abs, since the lowest int has no positive counterpart in int.
    const QString number = QString::number(std::abs(static_cast<long long>(ms)));
    if (ms > 0)
        return QLatin1Char('+') + number + QStringLiteral(" ms");
    // Uses the true minus sign U+2212 rather than a hyphen: -30 reads "−30 ms", 40 reads "+40 ms"
    // and zero carries no sign.
    if (ms < 0)
        return QChar(0x2212) + number + QStringLiteral(" ms");
    return number + QStringLiteral(" ms");
}

void SoundOptions::setLightOffset(int ms)
{
    const int clamped = std::clamp(ms, -maxLightOffsetMs, maxLightOffsetMs);
    // The next frame places the lights anew; the sound and the trainer's timing are untouched.
    if (clamped != lightOffsetMs())
        m_settings.update([clamped](MainSettings &s) { s.lightOffsetMs = clamped; });
}

void SoundOptions::stepLightOffset(int steps)
{
    if (steps == 0)
        return;
    // A stored value off the grid (say 37) steps to 40 or 30 first.
    const int step = lightOffsetStepMs;
    // The number of steps from one end of the range to the other. Limiting `steps` to it keeps the
    // sum and product below from overflowing on a huge count, and still reaches either end;
    // setLightOffset cuts off the excess.
    const int span = 2 * maxLightOffsetMs / step;
    // Divides as double because integer division rounds toward zero: with a step of 10, -37 would
    // give -3, where the grid line below is -4.
    const int below = static_cast<int>(std::floor(static_cast<double>(lightOffsetMs()) / step));
    const int above = static_cast<int>(std::ceil(static_cast<double>(lightOffsetMs()) / step));
    // Starting from the grid line behind the move makes the first step land on the next one ahead.
    // From 37 with a step of 10, up is (3 + 1) * 10 = 40 and down is (4 - 1) * 10 = 30. On the
    // grid both lines are equal, so a step is a full one.
    const int from = steps > 0 ? below : above;
    setLightOffset((from + std::clamp(steps, -span, span)) * step);
}

void SoundOptions::flushSave()
{
    m_settings.flushSave();
}

} // namespace taktora
