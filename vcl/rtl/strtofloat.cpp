#include "sysutils.h"

double StrToFloat(std::string_view text, const TFormatSettings &) {
    throw EConvertError::InvalidFloat(text); // placeholder
}
