// Read first: how labels line up their text.
#pragma once

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class VerticalAlign { Top, Center, Bottom };

}  // namespace engine
