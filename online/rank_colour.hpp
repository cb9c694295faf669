#pragma once
// The colour in which an account is drawn, from its rank, asked of the web service once per key.
#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <string>

namespace rz {

// rank (as unsigned) + "::" + name + "::3"
std::string rankColourKey(std::int32_t rank, const std::string& name);

// "#rrggbb", "rrggbb", "rgb" or "#rgb"; empty gives "A00". A piece past the end of the text or
// without a hexadecimal digit gives 0 for its channel. Alpha is 255. Never throws.
sf::Color colourFromText(const std::string& text);

// Cached; the first request for a key logs "Updating rank color cache for '<key>'". Safe from any thread.
sf::Color getRankColour(std::int32_t rank, const std::string& name);

// Distinct keys kept at most; past it, unknown keys get the colour of an empty answer without a request.
constexpr std::size_t MaxCachedRankColours = 4096;

} // namespace rz
