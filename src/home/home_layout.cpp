// What the layout shows and the choices it offers: tabs, menus and their texts.
#include "home/home_page_state.h"
#include "shell/localizer.h"

namespace taktora {

namespace {

// Builds the texts of the time signature and subdivision menus and applies the entry picked from
// them. Items are made in the order of allTimeSignatures and allSubdivisions, and the choose
// methods index the same arrays, so an item's row is its choice: sorting or filtering one side
// alone would select the wrong entry. Wording comes from the Localizer's catalog at the time of
// the call. A choice is written to m_settings inside _applySettings.
QString fromUtf8(std::string_view text)
{
    // A string_view need not end in a null character, so its length is passed along.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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
    // Reached only by a value outside the cases above. With no default label, a compiler can warn
    // when a new Subdivision is left out.
    return {};
}

} // namespace

QString HomePageState::timeSignatureLabel() const
{
    return fromUtf8(label(m_settings.timeSignature));
}

QList<int> HomePageState::secondaryAccentList() const
{
    // These are beat indexes counted from zero; timeSignatureItems adds one before showing them.
    const auto accents = secondaryAccents(m_settings.timeSignature);
    return QList<int>(accents.begin(), accents.end());
}

QString HomePageState::subdivisionSymbol() const
{
    return fromUtf8(label(m_settings.subdivision));
}

void HomePageState::setCurrentTab(int index)
{
    if (index == _lastTabIndex)
        return;
    _lastTabIndex = index;
    emit currentTabChanged();
    // Changing the tab stops the metronome or the trainer.
    m_transport->stopAll();
}

QStringList HomePageState::timeSignatureItems() const
{
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    QStringList items;
    for (TimeSignature ts : allTimeSignatures) {
        QString text =
            fromUtf8(label(ts)) + l10n.menuDetailOpen() + l10n.tsBeatsDescription(beats(ts));
        const auto accents = secondaryAccents(ts);
        // A meter without secondary accents shows its beat count alone, with no separator left
        // dangling.
        if (!accents.empty()) {
            QStringList shown;
            // Accents at indexes 2 and 4 are shown as "3/5".
            for (int beat : accents)
                shown << QString::number(beat + 1);
            text += l10n.menuDetailSeparator() +
                    l10n.tsSecondaryDescription(shown.join(QLatin1Char('/')));
        }
        items << text + l10n.menuDetailClose();
    }
    return items;
}

QStringList HomePageState::subdivisionItems() const
{
    const AppLocalizations &l10n = Localizer::instance()->catalog();
    QStringList items;
    for (Subdivision sub : allSubdivisions) {
        items << fromUtf8(label(sub)) + QLatin1Char(' ') + subLabel(l10n, sub) +
                     l10n.menuDetailOpen() + l10n.subClicksDescription(clicks(sub)) +
                     l10n.menuDetailClose();
    }
    return items;
}

void HomePageState::chooseTimeSignature(int index)
{
    // The range is checked while the index is still signed: -1 cast to size_t would become a huge
    // number.
    if (_practicePlan || index < 0 || index >= static_cast<int>(allTimeSignatures.size()))
        return;
    const TimeSignature chosen = allTimeSignatures[static_cast<std::size_t>(index)];
    _applySettings([this, chosen] {
        // The old levels would land on other beats: the new meter starts from its default.
        BeatPattern levels =
            beatPatternAfterMeterChange(m_settings.beatLevels, m_settings.timeSignature, chosen);
        // A pattern equal to the new meter's default is kept as an empty one instead of being
        // spelled out beat by beat.
        if (levels == defaultBeatPattern(beats(chosen)))
            levels.clear();
        m_settings.beatLevels = std::move(levels);
        // Assigned last, because beatPatternAfterMeterChange above needs the old meter still in
        // m_settings.
        m_settings.timeSignature = chosen;
    });
}

void HomePageState::chooseSubdivision(int index)
{
    if (_practicePlan || index < 0 || index >= static_cast<int>(allSubdivisions.size()))
        return;
    const Subdivision chosen = allSubdivisions[static_cast<std::size_t>(index)];
    // Only the subdivision changes; the beat levels belong to the meter and stay as they are.
    _applySettings([this, chosen] { m_settings.subdivision = chosen; });
}

} // namespace taktora
