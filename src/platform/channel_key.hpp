#pragma once

#include <string>

namespace korvane::platform {

// A fresh random key for the command channel of one run: 128 bits as 32 hexadecimal digits.
std::string new_channel_key();

}  // namespace korvane::platform
