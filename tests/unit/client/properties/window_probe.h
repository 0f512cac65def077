// Looking into the property windows while they are shown modally: the text of a field by its
// name, and a step run on the next modal window once it shows (host replies are awaited in
// nested event loops, so it waits for the window), which then closes it.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace vek::properties::test {

inline QString Text(QWidget& window, const char* name)
{
    if (auto* box = window.findChild<QLineEdit*>(name))
        return box->text();
    if (auto* memo = window.findChild<QPlainTextEdit*>(name))
        return memo->toPlainText();
    ADD_FAILURE() << "no field " << name;
    return {};
}

// Runs `look` on the next modal window shown above `under`, then `close`s it (reject by
// default, as from the title bar).
inline void WhenShown(
    const std::function<void(QDialog&)>& look, QWidget* under = nullptr,
    const std::function<void(QDialog&)>& close = [](QDialog& d) { d.reject(); })
{
    auto* poll = new QTimer; // deletes itself once it has found its window or given up
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, waited, look, under, close] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog == under || !dialog->isVisible()) {
            if (++*waited == 1500) {
                ADD_FAILURE() << "no modal window was shown";
                poll->stop();
                poll->deleteLater();
            }
            return;
        }
        poll->stop();
        poll->deleteLater();
        look(*dialog);
        close(*dialog);
    });
    poll->start(10);
}

} // namespace vek::properties::test
