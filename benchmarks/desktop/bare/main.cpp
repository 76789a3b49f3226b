// SPDX-License-Identifier: GPL-3.0-or-later
// A bare Qt Quick window, the comparison for Taktora's start-up, memory and idle figures.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls
ApplicationWindow {
    width: 640; height: 780; visible: true; title: "Bare"
    Column {
        anchors.centerIn: parent
        Button { text: "Button" }
        Slider { value: 0.5 }
    }
})");
    return engine.rootObjects().isEmpty() ? 1 : app.exec();
}
