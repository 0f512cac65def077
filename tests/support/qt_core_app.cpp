// One QCoreApplication for every test of an executable that needs Qt's event loop but no
// windows (local sockets, processes). Linked as a source of such tests.
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

class QtCoreEnvironment : public testing::Environment {
public:
    void SetUp() override { app_ = std::make_unique<QCoreApplication>(argc_, argv_); }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[16] = "vek_qt_core";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new QtCoreEnvironment);

} // namespace
