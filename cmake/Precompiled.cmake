# SPDX-License-Identifier: GPL-3.0-or-later
# Headers that nearly every file of a large target includes, parsed once per target instead of
# once per file. Only for targets with many files (App: its sources, the compiled QML and the
# generated registrations); a one-file test would pay for the header without gaining anything.
# The files still include what they use, so a build without it (-DTAKTORA_PCH=OFF) is the same.
option(TAKTORA_PCH "Precompile the common headers of the larger targets" ON)

function(taktora_precompile target)
  if(NOT TAKTORA_PCH)
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <algorithm> <cmath> <functional> <memory> <optional> <string> <vector>
    <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QUrl>
    <QtCore/QDateTime> <QtCore/QTimer> <QtCore/QPointer>
    <QtQml/qqmlregistration.h> <QtQml/qqmlprivate.h> <QtQml/qqmlengine.h>
    <QtQml/qqmlcomponent.h> <QtQml/qqmlcontext.h> <QtQml/qjsvalue.h> <QtQml/qjsprimitivevalue.h>
    <QtQuick/QQuickItem>)
endfunction()
