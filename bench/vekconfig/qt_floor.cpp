// The floor of vekConfig's start-up and memory: the least a Qt Widgets program of this build does
// to show a window. It writes the monotonic time at which its window is open to the file named by
// VEK_SHOWN_FILE, then ends.
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <fstream>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    QTimer::singleShot(0, &app, [] {
        if (const char* file = std::getenv("VEK_SHOWN_FILE"))
            std::ofstream(file) << std::chrono::duration<double>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count();
        QApplication::quit();
    });
    return QApplication::exec();
}
