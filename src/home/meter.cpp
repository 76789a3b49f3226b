// SPDX-License-Identifier: GPL-3.0-or-later
// The meter's labels and menus.
#include "home/meter.h"

#include "shell/localizer.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace taktora {

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A menu row's detail wraps as one piece, never inside its phrase ("4 clicks per / beat").
QString unbroken(QString text)
{
    // U+00A0 is a no-break space, so a line can break only at text left outside this call.
    return text.replace(QLatin1Char(' '), QChar(0x00A0));
}

QString subLabel(const AppLocalizations &l10n, Subdivision sub)
{
    // There is no default label, so a compiler can warn when a new subdivision has no case; a
    // value outside the listed ones gets an empty label.
    switch (sub) {
    case Subdivision::quarter:
        return l10n.subQuarter();
    case Subdivision::eighth:
        return l10n.subEighth();
    case Subdivision::triplet:
        return l10n.subTriplet();
    case Subdivision::sixteenth:
        return l10n.subSixteenth();
    case Subdivision::quintuplet:
        return l10n.subQuintuplet();
    case Subdivision::sextuplet:
        return l10n.subSextuplet();
    case Subdivision::septuplet:
        return l10n.subSeptuplet();
    case Subdivision::thirtySecond:
        return l10n.subThirtySecond();
    }
    return {};
}

} // namespace

Meter::Meter(SettingsAccess settings, std::function<bool()> locked, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_locked(std::move(locked))
{
    connect(Localizer::instance(), &Localizer::changed, this, &Meter::textsChanged);
    // The polyrhythm's and swing's texts follow both the settings and the language.
    connect(Localizer::instance(), &Localizer::changed, this, &Meter::changed);
}

QString Meter::timeSignatureLabel() const
{
    return fromUtf8(label(timeSignature()));
}

QList<int> Meter::secondaryAccentList() const
{
    const auto accents = secondaryAccents(timeSignature());
    return QList<int>(accents.begin(), accents.end());
}

QString Meter::subdivisionSymbol() const
{
    return fromUtf8(label(subdivision()));
}

QStringList Meter::timeSignatureItems() const
{
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    QStringList items;
    for (TimeSignature ts : allTimeSignatures) {
        QString text = fromUtf8(label(ts)) + l10n.menuDetailOpen();
        const auto accents = secondaryAccents(ts);
        if (accents.empty()) {
            // The closing text is joined on before the spaces are replaced, so it cannot wrap onto
            // a line of its own.
            text += unbroken(l10n.tsBeatsDescription(beats(ts)) + l10n.menuDetailClose());
        } else {
            QStringList shown;
            // Accents are stored as beat indices from 0 but shown counted from 1: indices 2 and 4
            // read "3/5".
            for (int beat : accents)
                shown << QString::number(beat + 1);
            // The beat count and the accents are made unbroken separately, which leaves the
            // separator between them as the place where a long row may wrap.
            text += unbroken(l10n.tsBeatsDescription(beats(ts))) + l10n.menuDetailSeparator() +
                    unbroken(l10n.tsSecondaryDescription(shown.join(QLatin1Char('/'))) +
                             l10n.menuDetailClose());
        }
        items << text;
    }
    return items;
}

QStringList Meter::subdivisionItems() const
{
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    QStringList items;
    for (Subdivision sub : allSubdivisions) {
        items << fromUtf8(label(sub)) + QLatin1Char(' ') + subLabel(l10n, sub) +
                     l10n.menuDetailOpen() +
                     unbroken(l10n.subClicksDescription(clicks(sub)) + l10n.menuDetailClose());
    }
    return items;
}

QString Meter::polyrhythmText() const
{
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    if (polyrhythm() == 0)
        return l10n.settingOff();
    return l10n.polyrhythmAgainst(polyrhythm(), beatsPerMeasure());
}

namespace {

QString percentText(double percent)
{
    // Three significant digits keep a fraction such as 66.7 and show 50 without decimals; the
    // decimal mark follows the default locale.
    return QLocale().toString(percent, 'g', 3) + QStringLiteral("\u00A0%");
}

} // namespace

QString Meter::swingText() const
{
    if (swingPercent() == straightSwingPercent)
        return Localizer::instance()->catalog().swingStraight();
    return percentText(swingPercent());
}

QStringList Meter::swingPresetItems()
{
    QStringList items;
    for (double preset : swingPresets)
        items << percentText(preset);
    return items;
}

int Meter::swingPresetIndex() const
{
    // Matches by exact equality, so a swing that lies between presets gives -1.
    const auto *found = std::find(swingPresets.begin(), swingPresets.end(), swingPercent());
    return found == swingPresets.end() ? -1 : static_cast<int>(found - swingPresets.begin());
}

void Meter::setPolyrhythm(int clicksPerBar)
{
    // Snapped before the comparison, so a request that comes down to the current value stores
    // nothing: asking for 1 while the polyrhythm is off is no change.
    const int chosen = snappedPolyrhythm(clicksPerBar);
    if (m_locked() || chosen == polyrhythm())
        return;
    m_settings.apply([chosen](MainSettings &s) { s.polyrhythm = chosen; });
}

void Meter::stepPolyrhythm(int step)
{
    if (step == 0)
        return;
    // Only the sign of step counts; a step of 5 still moves by one.
    int next = polyrhythm() + (step > 0 ? 1 : -1);
    // One click per bar is not a choice, so the step jumps over it: up from 0 lands on
    // minPolyrhythm, down from 2 lands on 0.
    if (next == 1)
        next = step > 0 ? minPolyrhythm : 0;
    // At either end the clamp gives back the current value, and setPolyrhythm then stores nothing.
    setPolyrhythm(std::clamp(next, 0, maxPolyrhythm));
}

void Meter::setSwingPercent(double percent)
{
    // NaN equals nothing, itself included, so it could pass the unchanged test below and be
    // stored.
    if (std::isnan(percent))
        return;
    const double chosen = snappedSwingPercent(percent);
    if (m_locked() || chosen == swingPercent())
        return;
    m_settings.apply([chosen](MainSettings &s) { s.swingPercent = chosen; });
}

void Meter::stepSwing(int step)
{
    if (step == 0)
        return;
    const double now = swingPercent();
    // Rounding against the direction of travel makes a fraction move to the next whole percent:
    // 66.7 goes up to 67 (66 + 1) or down to 66 (67 - 1), while 60 goes to 61 or 59.
    setSwingPercent(step > 0 ? std::floor(now) + 1 : std::ceil(now) - 1);
}

void Meter::chooseSwingPreset(int index)
{
    // An index outside the list selects straight swing instead of being ignored, unlike in the two
    // menu choosers below.
    if (index < 0 || index >= static_cast<int>(swingPresets.size()))
        setSwingPercent(straightSwingPercent);
    else
        setSwingPercent(swingPresets[static_cast<std::size_t>(index)]);
}

void Meter::chooseTimeSignature(int index)
{
    if (m_locked() || index < 0 || index >= static_cast<int>(allTimeSignatures.size()))
        return;
    const TimeSignature chosen = allTimeSignatures[static_cast<std::size_t>(index)];
    m_settings.apply([chosen](MainSettings &s) {
        // The old levels would land on other beats: the new meter starts from its default.
        BeatPattern levels = beatPatternAfterMeterChange(s.beatLevels, s.timeSignature, chosen);
        // An empty pattern stands for the default, so the default is never written out beat by
        // beat here.
        if (levels == defaultBeatPattern(beats(chosen)))
            levels.clear();
        s.beatLevels = std::move(levels);
        // Set after the levels, because working them out needs the old meter still in
        // s.timeSignature.
        s.timeSignature = chosen;
    });
}

void Meter::chooseSubdivision(int index)
{
    if (m_locked() || index < 0 || index >= static_cast<int>(allSubdivisions.size()))
        return;
    const Subdivision chosen = allSubdivisions[static_cast<std::size_t>(index)];
    m_settings.apply([chosen](MainSettings &s) { s.subdivision = chosen; });
}

} // namespace taktora
