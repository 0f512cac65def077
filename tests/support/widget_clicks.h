// Clicks as a user makes them, for the window tests.
#pragma once

#include <QAbstractButton>
#include <QPoint>
#include <QTest>

namespace vek::test {

// Clicks a check box or radio button on its indicator, where a user clicks it.
inline void Tick(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

} // namespace vek::test
