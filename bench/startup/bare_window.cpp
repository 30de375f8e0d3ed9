// The yardstick for Lumio's launch time: a bare Qt Widgets program that maps one frameless window of
// the main window's size and waits.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("LumioBareWindow"));
    window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window.resize(361, 643);
    window.show();
    return app.exec();
}
