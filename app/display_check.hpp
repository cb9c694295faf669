#pragma once
// Without a reachable X display the window library aborts the process (at the asset store's first texture,
// before the window). The client checks first and ends with one line on standard error instead.
#include <optional>
#include <string>

namespace rz {

// Nothing when the X display the window would use opens; otherwise the line that names it.
std::optional<std::string> unreachableDisplay();

} // namespace rz
