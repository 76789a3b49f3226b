// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "practice/practice_seconds_map.h"

#include <QVariant>

namespace taktora {

// The practice-seconds map as one QVariant: how the main screen hands its copy of the log to
// the statistics page (QML passes it on untouched).
inline QVariant wrapSecondsByDay(const PracticeSecondsMap &map)
{
    return QVariant::fromValue(map);
}

} // namespace taktora
