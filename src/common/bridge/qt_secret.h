// Secrets typed into a box (passwords) converted out of Qt's strings without a stray copy: the
// conversions of qt_text.h leave their temporary buffers to the heap unwiped.
#pragma once

#include "platform/secrets/secret_string.h"

class QString;

namespace vek::common {

// The text as UTF-8, written straight into the wiped buffer of the result. A lone surrogate
// becomes "?", as QString::toUtf8 makes it.
platform::SecretString SecretUtf8(const QString& text);

// The text as a host text, one Latin-1 byte a character; a character beyond Latin-1 becomes "?",
// as ToHostText makes it.
platform::SecretString SecretHostText(const QString& text);

} // namespace vek::common
