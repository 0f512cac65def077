// The mailto link with which a window hands a short notice to the desktop's mail program.
#pragma once

#include "common/text/percent_encoding.h"

#include <string>
#include <string_view>

namespace vek::common {

// How a link spells its query. Notices name the body "Body"; a link handed to the mail composer
// names it "body" and leaves out the fields that are empty.
struct MailToStyle {
    std::string_view bodyName = "Body";
    bool skipEmptyFields = false;
};

// "mailto:" + address + "?subject=" + subject + "&" + body name + "=" + body, each field
// percent-encoded so that no character of a host or user text can end a field early or add a
// header of its own (such as "&cc=" or "&attach="). Texts are UTF-8; every byte outside the
// unreserved set of URIs is encoded; '@' and the ',' between several addresses are kept.
std::string BuildMailToLink(std::string_view address, std::string_view subject,
                            std::string_view body, const MailToStyle& style = {});

} // namespace vek::common
