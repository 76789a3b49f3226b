// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/app_data_directory.h"

#include <QStandardPaths>

namespace taktora {

QString StandardAppDataDirectory::path() const
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace taktora
