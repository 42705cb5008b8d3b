#pragma once

#include <string>

namespace korvane::json {

// Appends a finite double in the JSON number form: the shortest digits that read back to the same value;
// a whole value below 10^16 in magnitude with ".0" (9600.0, -0.0), other values from 0.00001 up to below
// 10^16 in plain notation (0.5, 12.75), every other value as d[.ddd]e[-]n (1e16, 2.5e-7).
void append_number(std::string& out, double value);

// The number form of a finite double as a text of its own.
std::string number_text(double value);

}  // namespace korvane::json
