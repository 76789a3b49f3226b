// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleObject>
#include <QAccessibleValueInterface>

namespace taktora {

class LedDial;

// The dial as a screen reader sees it: a Dial whose value is the dial's value. Setting the value
// (or the increase/decrease actions) asks for the change the way a drag does, through
// changedRequested, so the owner's state stays the one source of the tempo.
// The spoken name is the dial's Accessible.name from QML.
class LedDialAccessible : public QAccessibleObject,
                          public QAccessibleValueInterface,
                          public QAccessibleActionInterface
{
public:
    explicit LedDialAccessible(LedDial *dial);

    // Registers the factory once; LedDial calls this on construction.
    static void install();

    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QWindow *window() const override;
    QString text(QAccessible::Text type) const override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::Dial; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant &value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override { return 1; }

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    LedDial *dial() const;
};

} // namespace taktora
