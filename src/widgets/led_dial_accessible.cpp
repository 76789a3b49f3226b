// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/led_dial_accessible.h"

#include "widgets/led_dial.h"

#include <QQuickWindow>

namespace taktora {

namespace {

// Presents a LedDial to Qt's accessibility framework and turns a screen reader's requests into
// requests to the dial. Once install() has registered the factory, Qt hands it a class name and an
// object, and a matching dial gets a LedDialAccessible around it. Value, limits, state and
// rectangle are read from the live item on each call, so there is no copy to keep in step. Value
// writes and the increase and decrease actions go through requestValue(), which leaves clamping
// and the disabled check to the dial.
QAccessibleInterface *dialFactory(const QString &className, QObject *object)
{
    // className() includes the namespace, so the comparison is with the full "taktora::LedDial".
    if (className == QLatin1String(LedDial::staticMetaObject.className()))
        if (auto *dial = qobject_cast<LedDial *>(object))
            return new LedDialAccessible(dial);
    // Null lets Qt go on to its other factories.
    return nullptr;
}

// The QML Accessible attached object is a child QObject of the item; its properties are the
// only public way to read what QML set.
QVariant attachedAccessibleProperty(const QObject *item, const char *name)
{
    // The attached type is private to Qt Quick, so it is matched by name. With no attached object
    // the result is an invalid QVariant, which text() turns into an empty string.
    for (const QObject *child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child->property(name);
    return {};
}

} // namespace

LedDialAccessible::LedDialAccessible(LedDial *dial) : QAccessibleObject(dial) {}

void LedDialAccessible::install()
{
    // A static's initialiser runs once, so constructing further dials does not register the
    // factory again.
    static const bool installed = [] {
        QAccessible::installFactory(dialFactory);
        return true;
    }();
    Q_UNUSED(installed)
}

LedDial *LedDialAccessible::dial() const
{
    return static_cast<LedDial *>(object());
}

QAccessibleInterface *LedDialAccessible::parent() const
{
    QQuickItem *parentItem = dial()->parentItem();
    QQuickWindow *win = dial()->window();
    if (!parentItem)
        return nullptr;
    // A top-level dial names the window as its parent, which keeps the content item from appearing
    // as an extra level.
    if (win && parentItem == win->contentItem())
        return QAccessible::queryAccessibleInterface(win);
    return QAccessible::queryAccessibleInterface(parentItem);
}

QWindow *LedDialAccessible::window() const
{
    return dial()->window();
}

QString LedDialAccessible::text(QAccessible::Text type) const
{
    switch (type) {
    case QAccessible::Name:
        return attachedAccessibleProperty(dial(), "name").toString();
    case QAccessible::Description:
        return attachedAccessibleProperty(dial(), "description").toString();
    case QAccessible::Value:
        return QString::number(dial()->value());
    default:
        return {};
    }
}

QRect LedDialAccessible::rect() const
{
    const LedDial *d = dial();
    if (!d->window() || !d->isVisible())
        return {};
    const QPointF topLeft = d->mapToGlobal(QPointF(0, 0));
    return QRect(topLeft.toPoint(), QSize(qRound(d->width()), qRound(d->height())));
}

QAccessible::State LedDialAccessible::state() const
{
    const LedDial *d = dial();
    QAccessible::State st;
    st.focusable = d->activeFocusOnTab();
    st.focused = d->hasActiveFocus();
    st.disabled = !d->isEnabled();
    st.invisible = !d->window() || !d->isVisible();
    return st;
}

void *LedDialAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Each base class may sit at its own address, so the cast must adjust the pointer before it
    // becomes void*.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface *>(this);
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return QAccessibleObject::interface_cast(type);
}

QVariant LedDialAccessible::currentValue() const
{
    return dial()->value();
}

void LedDialAccessible::setCurrentValue(const QVariant &value)
{
    // Input that is not a number is dropped instead of being read as 0. Fractions are rounded:
    // 120.6 asks for 121.
    bool ok = false;
    const double wanted = value.toDouble(&ok);
    if (ok)
        dial()->requestValue(qRound(wanted));
}

QVariant LedDialAccessible::maximumValue() const
{
    return dial()->maxValue();
}

QVariant LedDialAccessible::minimumValue() const
{
    return dial()->minValue();
}

QStringList LedDialAccessible::actionNames() const
{
    return {increaseAction(), decreaseAction(), setFocusAction()};
}

void LedDialAccessible::doAction(const QString &actionName)
{
    if (actionName == increaseAction())
        dial()->requestValue(dial()->value() + 1);
    else if (actionName == decreaseAction())
        dial()->requestValue(dial()->value() - 1);
    else if (actionName == setFocusAction())
        dial()->forceActiveFocus(Qt::OtherFocusReason);
}

} // namespace taktora
