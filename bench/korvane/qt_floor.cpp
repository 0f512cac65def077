// The floor of korvane's start-up and memory: the least a Qt Widgets program of this build
// does on the way to its first host connection. It makes the application, shows one window,
// connects to 127.0.0.1 at the port in VEK_FLOOR_PORT and ends once connected.
#include <QApplication>
#include <QTcpSocket>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    const char* port = std::getenv("VEK_FLOOR_PORT");
    if (port == nullptr)
        return 2;
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(std::atoi(port)));
    if (!socket.waitForConnected(10000))
        return 1;
    QApplication::processEvents();
    return 0;
}
