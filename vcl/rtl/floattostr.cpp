#include "sysutils.h"

String FloatToStr(double, const TFormatSettings &) { return {}; }          // placeholder
String FloatToFixed(double, int, int) { return {}; }                        // placeholder
