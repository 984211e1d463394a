// SPDX-License-Identifier: MIT
#include "sysutils.h"

// Quotes the rejected text unchanged in the message; the 40 extra bytes reserved cover the 38
// fixed characters.
EConvertError EConvertError::InvalidFloat(std::string_view text) {
    String message;
    message.reserve(text.size() + 40);
    message += '\'';
    message += text;
    message += "' is not a valid floating point value";
    return EConvertError(std::move(message));
}
