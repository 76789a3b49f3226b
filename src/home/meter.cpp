// SPDX-License-Identifier: GPL-3.0-or-later
// The meter's labels and menus.
#include "home/meter.h"

#include "shell/localizer.h"

namespace taktora {

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A menu row's detail wraps as one piece, never inside its phrase ("4 clicks per / beat").
QString unbroken(QString text)
{
    return text.replace(QLatin1Char(' '), QChar(0x00A0));
}

QString subLabel(const AppLocalizations &l10n, Subdivision sub)
{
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
            text += unbroken(l10n.tsBeatsDescription(beats(ts)) + l10n.menuDetailClose());
        } else {
            QStringList shown;
            for (int beat : accents)
                shown << QString::number(beat + 1);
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

void Meter::chooseTimeSignature(int index)
{
    if (m_locked() || index < 0 || index >= static_cast<int>(allTimeSignatures.size()))
        return;
    const TimeSignature chosen = allTimeSignatures[static_cast<std::size_t>(index)];
    m_settings.apply([chosen](MainSettings &s) {
        // The old levels would land on other beats: the new meter starts from its default.
        BeatPattern levels = beatPatternAfterMeterChange(s.beatLevels, s.timeSignature, chosen);
        if (levels == defaultBeatPattern(beats(chosen)))
            levels.clear();
        s.beatLevels = std::move(levels);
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
