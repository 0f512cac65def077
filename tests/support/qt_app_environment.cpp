// One offscreen QApplication for every Qt test of the executable that links this object; the
// offscreen platform unless the caller chose another (for example xcb, to watch a test). Every
// window of the suite that a test shows has its mnemonics checked as it opens.
#include "support/window_mnemonics.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QWidget>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <typeinfo>

namespace {

// The suite's own windows, not Qt's dialogs nor a test's makeshift ones.
bool SuiteWindow(const QWidget& w)
{
    return w.isWindow() && !qobject_cast<const QMenu*>(&w) &&
           std::strstr(typeid(w).name(), "3vek") != nullptr;
}

class MnemonicCheck : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (SuiteWindow(*w)) {
                const auto clashes = vek::test::FindMnemonicClashes(*w);
                if (!clashes.empty())
                    ADD_FAILURE() << "mnemonics shared in one window:\n"
                                  << vek::test::DescribeClashes(clashes).toStdString();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

class QtAppEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        app_ = std::make_unique<QApplication>(argc_, argv_);
        app_->installEventFilter(&check_);
    }
    void TearDown() override
    {
        app_->removeEventFilter(&check_);
        app_.reset();
    }

private:
    int argc_ = 1;
    char name_[16] = "vek_qt_test";
    char* argv_[2] = {name_, nullptr};
    MnemonicCheck check_;
    std::unique_ptr<QApplication> app_;
};

const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new QtAppEnvironment);

} // namespace
