// The second yardstick: the bare window of Lumio's size showing five labels, so that the cost of
// loading fonts and laying out text is part of the floor too.

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("LumioLabelledWindow"));
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.resize(361, 643);
    auto* layout = new QVBoxLayout(&window);
    for (const char* text : {"Home", "Video", "Device Management", "Support", "Settings"})
        layout->addWidget(new QLabel(QString::fromLatin1(text), &window));
    window.show();
    return app.exec();
}
