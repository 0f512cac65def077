// The notice mail through the desktop: the portal's Email interface where the session bus has
// it, else the mail composer of the mail layer.
#pragma once

#include "client/wizard/reports/notice_mail.h"
#include "common/window/message_service.h"

namespace vek::wizard::ui {

class DesktopNoticeMailer final : public reports::NoticeMailer {
public:
    explicit DesktopNoticeMailer(common::MessageService& messages) : messages_(messages) {}
    bool Private() override;
    void Compose(std::string_view subject, std::string_view body) override;

private:
    common::MessageService& messages_;
};

// Whether the notice can be mailed at all: the portal or the mail composer is there.
bool NoticeMailAvailable();

} // namespace vek::wizard::ui
