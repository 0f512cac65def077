// korvane's about box: the program's picture, its name and version, the maker's contact texts,
// the web and support mail links, and OK.
#pragma once

#include "common/window/message_service.h"

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;

namespace vek::wizard::ui {

class TfrmVekAbout : public QDialog {
public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    // `version` and `build` as GetExeVersion gives them; `open` opens the web and mail links.
    TfrmVekAbout(std::string_view version, std::string_view build, common::MessageService& messages,
                 UrlOpener open, QWidget* owner = nullptr);

    QLabel* imgPicture;
    QLabel* pnlAppName;
    QLabel* JvHotLinkWeb;
    QLabel* JvHotLinkEmail;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    common::MessageService& messages_;
    UrlOpener open_;
};

} // namespace vek::wizard::ui
