// vekConfig's program body under a driver that writes the monotonic time at which its first
// window is open to the file named by VEK_SHOWN_FILE, then closes that window (so the program
// ends as its user ends it). Boxes are answered No.
#include "client/vekconfig/ui/program_main.h"

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdlib>
#include <fstream>

namespace {

class NoMessages final : public vek::common::MessageService {
public:
    vek::common::MessageAnswer Ask(std::string_view, std::string_view, vek::common::MessageIcon,
                                   vek::common::MessageButtons) override
    {
        return vek::common::MessageAnswer::No;
    }
};

class FirstWindow final : public vek::vekconfig::ui::ProgramDriver {
public:
    vek::common::MessageService& Messages() override { return messages_; }
    void Opened(QWidget& window) override
    {
        if (const char* file = std::getenv("VEK_SHOWN_FILE"))
            std::ofstream(file) << std::chrono::duration<double>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count();
        QTimer::singleShot(0, &window, [&window] { window.close(); });
    }

private:
    NoMessages messages_;
};

} // namespace

int main(int argc, char** argv)
{
    FirstWindow driver;
    return vek::vekconfig::ui::ProgramMain(argc, argv, &driver);
}
