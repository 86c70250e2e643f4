#pragma once
// Files delivered with the program (data/), compiled into it.

#include <optional>
#include <string_view>

namespace zenko {

std::optional<std::string_view> embedded(std::string_view name);

}  // namespace zenko
