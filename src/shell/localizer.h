#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace taktora {

// The catalog in effect for the whole interface. QML reads fixed texts as L10n.tr.<key>;
// C++ view-models read parameterised texts through catalog() and refresh on changed().
// STUB: the full catalog replaces this.
class Localizer : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(L10n)
    QML_SINGLETON
    Q_PROPERTY(QVariantMap tr READ tr NOTIFY changed)

public:
    static Localizer *instance();
    static Localizer *create(QQmlEngine *, QJSEngine *);

    QVariantMap tr() const { return m_texts; }

signals:
    void changed();

private:
    Localizer();
    QVariantMap m_texts;
};

} // namespace taktora
