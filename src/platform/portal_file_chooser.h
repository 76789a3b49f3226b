// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/file_chooser.h"

#include <QObject>

namespace taktora {

// The desktop's file dialog through the XDG desktop portal (org.freedesktop.portal.FileChooser
// on the session bus). Without a portal the request is answered `unavailable`.
class PortalFileChooser : public QObject, public SaveFileChooser
{
    Q_OBJECT

public:
    explicit PortalFileChooser(QObject *parent = nullptr);
    void chooseSaveFile(const Request &request, Done done) override;
    void chooseOpenFile(const Request &request, Done done) override;
    void chooseFolder(const Request &request, Done done) override;

private:
    enum class Mode
    {
        save,
        open,
        folder,
    };
    void ask(const Request &request, Mode mode, Done done);
};

} // namespace taktora
