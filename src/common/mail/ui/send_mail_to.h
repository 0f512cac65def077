// Hands a short notice to the desktop's mail program as a mailto link.
#pragma once

#include <QUrl>
#include <string_view>

namespace vek::common::ui {

// The link "mailto:<address>?subject=<subject>&Body=<body>", every field percent-encoded.
QUrl MailToUrl(std::string_view address, std::string_view subject, std::string_view body);

// Opens "mailto:<address>?subject=<subject>&Body=<body>" with every field percent-encoded, so no
// text can end a field early or add a header of its own. False when the desktop cannot open it.
bool SendMailTo(std::string_view address, std::string_view subject, std::string_view body);

} // namespace vek::common::ui
