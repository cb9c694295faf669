#pragma once
// Debug switch: with RZ_SHOWNET=1 in the environment, every message sent or received is logged with its
// opcode and size. Off by default; read once.
#include <cstddef>
#include <cstdint>

namespace rz {

bool showNetEnabled();
void showNetReceived(std::uint32_t opcode, std::size_t bytes);
void showNetSent(std::uint32_t opcode, std::size_t bytes);

} // namespace rz
