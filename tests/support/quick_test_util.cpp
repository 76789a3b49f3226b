// SPDX-License-Identifier: GPL-3.0-or-later
#include "quick_test_util.h"

#include "shell/app_main.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

namespace taktora::test {

// Builds a window from QML text, saves pictures of it and finds items in it. loadView() readies
// the engine, compiles the text, makes the root item and hands it to the view; its result then
// feeds grabAndMaybeSave() and, through its root item, findItem(). Errors fail the running test.
std::unique_ptr<QQuickView> loadView(const QByteArray &qml, QSize size)
{
    auto view = std::make_unique<QQuickView>();
    useControlsStyle(*view->engine());
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(size);
    QQmlComponent component(view->engine());
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Root.qml")));
    if (component.isError()) {
        QTest::qFail(qPrintable(component.errorString()), __FILE__, __LINE__);
        return nullptr;
    }
    // The cast also gives null when the root is some other object than a QQuickItem, such as a
    // Window.
    auto *root = qobject_cast<QQuickItem *>(component.create(view->engine()->rootContext()));
    if (!root) {
        QTest::qFail(qPrintable(component.errorString()), __FILE__, __LINE__);
        return nullptr;
    }
    view->setContent(QUrl(), nullptr, root);
    view->show();
    // A timeout marks the test as failed, yet the view is still returned, so the caller's code
    // runs on.
    if (!QTest::qWaitForWindowExposed(view.get(), 30000))
        QTest::qFail("window not exposed", __FILE__, __LINE__);
    return view;
}

QImage grabAndMaybeSave(QQuickView &view, const QString &name)
{
    QImage image = view.grabWindow();
    const QString dir = qEnvironmentVariable("TAKTORA_SHOTS");
    if (!dir.isEmpty()) {
        QDir().mkpath(dir);
        image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
    return image;
}

QQuickItem *findItem(QQuickItem *root, const QString &name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    // Depth first: a match deep inside an earlier child wins over a later sibling with the same
    // name.
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = findItem(child, name))
            return found;
    }
    return nullptr;
}

} // namespace taktora::test
