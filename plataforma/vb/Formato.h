#pragma once
// Format() of the runtime under fixed Spanish conventions: decimal ",", thousands "." from 1.000 on,
// day/month/year, Spanish month and day names. Never the system's or Qt's locale.
#include <string>
#include <string_view>

#include "Variant.h"

namespace vb {

// Pictures used by the program, among others:
//   numbers: "0", "00", "0000", "00000000", "###,##0", "########,##0", "#,##0.00", "##0.0#", "#0.0",
//            "#", "#####" (empty number part with "#" gives ""), named "Standard", "Fixed", "Percent";
//            rounding half away from zero as the runtime's Format does.
//   dates:   "dd/mm/yyyy", "dd/mm/yyyy hh:nn:ss", "dd/mm/yyyy hh:mm:ss" (mm after hh = minutes),
//            "hh:mm", "hh:nn:ss", "hhmm", "ddmmyyyy", "YYYYMMDD", "DDMMYYYYHHMMSS", "yyyy", "mmmm",
//            "dd de mmmm de yyyy", "Short Time", "Short Date", "Long Date".
//   texts:   a text that reads as a number or date is formatted as one; otherwise it is returned.
// Null and Empty give "". With no picture it gives CStr.
std::string Format(const Variant& valor, std::string_view imagen = {});

}  // namespace vb
