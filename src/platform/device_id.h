// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace taktora {

class PreferenceStore;

// This computer's id in the names of the files it writes to a data folder that several
// computers may share: made once per user account and kept as `deviceId`.
QString deviceId(PreferenceStore &preferences);
// A fresh random id: eight lowercase letters and digits.
QString makeDeviceId();

} // namespace taktora
