// SPDX-License-Identifier: GPL-3.0-or-later
#include "guide/guide_model.h"

#include "shell/localizer.h"

namespace taktora {

namespace {

// Turns a fixed table of catalog keys into the card lists that QML reads. The constructor fills
// the three properties once and then repeats that work whenever the localizer reports a change.
// Each pass walks the table in order, looks up its keys in the current language and swaps in the
// finished result before one shared signal. One line is assembled from five catalog pieces with
// markup; the others stay plain text.
const char *const kAccent = "#3EE7F2";
const char *const kError = "#FFB4AB";

// Card icons as outline paths on a 24 x 24 grid.
namespace icon {
const char *const keyboard = "M3 6h18a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1H3a1 1 0 0 1-1-1V7a1 1 0 0 1 "
                             "1-1zm1 2v8h16V8zm1 1h2v2H5zm3 0h2v2H8z"
                             "m3 0h2v2h-2zm3 0h2v2h-2zm3 0h2v2h-2zM7 13h10v2H7z";
const char *const ring = "M12 3a9 9 0 1 1 0 18a9 9 0 1 1 0-18zm0 5a4 4 0 1 0 0 8a4 4 0 1 0 0-8z";
const char *const pointingHand =
    "M9 2a2 2 0 0 1 2 2v6l5.5 1.2a2 2 0 0 1 1.5 2.3l-1 6.5a2 2 0 0 1-2 1.7H10a2 2 0 0 1-1.6-.8"
    "l-4-5.2a1.6 1.6 0 0 1 2.3-2.2L7 14V4a2 2 0 0 1 2-2z";
const char *const radio =
    "M12 2a10 10 0 1 1 0 20a10 10 0 1 1 0-20zm0 2a8 8 0 1 0 0 16a8 8 0 1 0 0-16z"
    "m0 3a5 5 0 1 1 0 10a5 5 0 1 1 0-10z";
const char *const dock =
    "M4 3h16a1 1 0 0 1 1 1v16a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1zm1 2v9h14V5z"
    "m2 11v2h10v-2z";
const char *const menu = "M3 6h18v2H3zm0 5h18v2H3zm0 5h18v2H3z";
const char *const trend = "M2 17.6L8.6 11l4 4 6.1-6.1L16 6.2h6v6l-2.6-2.6L12.6 17.4l-4-4L3.4 19z";
const char *const timer =
    "M9 1h6v2H9zm3 3a9 9 0 1 1 0 18a9 9 0 1 1 0-18zm0 2a7 7 0 1 0 0 14a7 7 0 1 0 0-14z"
    "m-1 2h2v6h-2zm7.3-3.7l1.4 1.4-1.6 1.6-1.4-1.4z";
const char *const pin = "M15 2l7 7-2 1-3 3 .5 5-1.5 1.5-4-4L6 21l-1-1 4.5-6-4-4L7 8.5l5 .5 3-3z";
const char *const floppy =
    "M4 3h13l4 4v13a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1zm2 2v5h10V5zm6 8"
    "a3 3 0 1 0 0 6a3 3 0 1 0 0-6z";
} // namespace icon

// Holds keys and path data, not display text, so the table stays valid across language changes.
struct Card
{
    const char *icon;
    const char *title;
    std::vector<const char *> lines; // "*" stands for the styled wheel line
};

// Built on the first call and kept from then on; its order is the order of the cards and of their
// lines in the output.
const std::vector<Card> &cardTable()
{
    static const std::vector<Card> table = {
        {icon::keyboard,
         "helpShortcutsTitle",
         {"helpShortcutSpace", "helpShortcutArrows", "helpShortcutMini", "helpShortcutTab",
          "helpShortcutDial", "helpShortcutLevels"}},
        {icon::ring,
         "helpWheelTitle",
         {"*", "helpWheelPrecision", "helpWheelScroll", "helpWheelButtons"}},
        {icon::pointingHand, "helpTapTitle", {"helpTapLine", "helpTabSwitchLine"}},
        {icon::radio,
         "helpRingTitle",
         {"helpRingLine1", "helpRingLine2", "helpRingLine3", "helpRingGlow", "helpRingLevels"}},
        {icon::dock,
         "helpQuickbarTitle",
         {"helpQuickbarTuner", "helpQuickbarVolume", "helpQuickbarMeter", "helpQuickbarSubdivision",
          "helpQuickbarPresets", "helpQuickbarLock"}},
        {icon::menu,
         "helpDrawerTitle",
         // In the drawer's order, its sections named first.
         {"helpDrawerSections", "helpDrawerSounds", "helpDrawerCountIn", "helpDrawerPracticeTools",
          "helpDrawerCoach", "helpDrawerFlash", "helpDrawerLightOffset", "helpDrawerLanguage",
          "helpDrawerReset"}},
        {icon::trend,
         "helpPracticeTitle",
         {"helpPracticeRange", "helpPracticeSmoothness", "helpPracticeProgress",
          "helpPracticeCountIn", "helpPracticeLiveEdit", "helpPracticeTight"}},
        {icon::timer, "helpTimerTitle", {"helpTimerLine1", "helpTimerLine2"}},
        {icon::pin, "helpDesktopTitle", {"helpDesktopPin", "helpDesktopMini"}},
        {icon::floppy, "helpAutoSaveTitle", {"helpAutoSaveLine"}},
    };
    return table;
}

} // namespace

GuideModel::GuideModel(QObject *parent) : QObject(parent)
{
    // Filled before connecting, so the properties already hold their texts when construction ends.
    rebuild();
    connect(Localizer::instance(), &Localizer::changed, this, &GuideModel::rebuild);
}

// Position alone decides the style, so the order of the pieces matters. A shorter list works too,
// and an empty one gives an empty string.
QString GuideModel::styledWheelLine(const QStringList &pieces)
{
    QString out;
    for (int i = 0; i < pieces.size(); ++i) {
        // Escaped before the tags go around it, so a < or & in a translation shows as a character
        // instead of being read as markup.
        const QString text = pieces.at(i).toHtmlEscaped();
        // Both values go into one arg call, which fills the places in a single pass; a %1 inside
        // the translated text is therefore left alone.
        if (i == 1)
            out += QStringLiteral("<b><font color=\"%1\">%2</font></b>")
                       .arg(QLatin1String(kAccent), text);
        else if (i == 3)
            out += QStringLiteral("<b><font color=\"%1\">%2</font></b>")
                       .arg(QLatin1String(kError), text);
        else
            out += text;
    }
    return out;
}

void GuideModel::rebuild()
{
    const QVariantMap texts = Localizer::instance()->tr();
    // A key absent from the map gives an empty string, not an error, so a misspelt key shows up as
    // a blank text.
    const auto text = [&texts](const char *key) {
        return texts.value(QLatin1String(key)).toString();
    };

    QVariantList cards;
    for (const Card &card : cardTable()) {
        QVariantList lines;
        for (const char *key : card.lines) {
            // Compared by content, since equal literals need not share an address.
            if (QLatin1String(key) == QLatin1String("*")) {
                const QStringList pieces = {text("helpWheelFrag1"), text("helpWheelFrag2"),
                                            text("helpWheelFrag3"), text("helpWheelFrag4"),
                                            text("helpWheelFrag5")};
                lines.append(QVariantMap{{"text", styledWheelLine(pieces)}, {"rich", true}});
            } else {
                // Plain lines are not escaped, so the flag must reach the view along with the
                // text.
                lines.append(QVariantMap{{"text", text(key)}, {"rich", false}});
            }
        }
        cards.append(QVariantMap{
            {"icon", QLatin1String(card.icon)}, {"title", text(card.title)}, {"lines", lines}});
    }
    // All three members are set before the signal, since title and intro notify through it too.
    m_cards = cards;
    m_title = text("helpTitle");
    m_intro = text("helpIntro");
    emit cardsChanged();
}

} // namespace taktora
