// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace taktora {

// Parts of the screen the first frame does not need (dialogs, a drawer's contents, a menu's
// rows) are made the first time they are needed and kept from then on, so a closing dialog
// still plays its exit and a drawer opened again shows at once. `made` turns true the first
// time `needed` does and never turns back.
class MadeOnDemand : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool needed READ needed WRITE setNeeded NOTIFY neededChanged)
    Q_PROPERTY(bool made READ made NOTIFY madeChanged)

public:
    explicit MadeOnDemand(QObject *parent = nullptr) : QObject(parent) {}

    bool needed() const { return m_needed; }
    void setNeeded(bool needed);
    bool made() const { return m_made; }

signals:
    void neededChanged();
    void madeChanged();

private:
    bool m_needed = false;
    bool m_made = false;
};

} // namespace taktora
