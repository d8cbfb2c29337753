// Read first: UTF-8 to code points and back, for the labels. Bytes that are
// not valid UTF-8 become U+FFFD, so any input is safe to lay out.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

std::vector<uint32_t> decodeUtf8(const std::string& text);
std::string encodeUtf8(const std::vector<uint32_t>& codePoints);

}  // namespace engine
