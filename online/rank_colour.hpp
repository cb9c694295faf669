#pragma once
// The colour in which an account is drawn, from its rank, asked of the web service once per key.
#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace rz {

// rank (as unsigned) + "::" + name + "::3"
std::string rankColourKey(std::int32_t rank, const std::string& name);

// "#rrggbb", "rrggbb", "rgb" or "#rgb"; empty gives "A00". A piece past the end of the text or
// without a hexadecimal digit gives 0 for its channel. Alpha is 255. Never throws.
sf::Color colourFromText(const std::string& text);

// The colour shown for an account whose rank colour has not landed yet: the grey a joined lobby's cards start from.
const sf::Color PendingRankColour(140, 140, 140);

// The cached colour of the key, answered at once; the first request queues the fetch on the web worker, which
// logs "Updating rank color cache for '<key>'" as it asks. Nothing while it loads. Safe from any thread.
std::optional<sf::Color> findRankColour(std::int32_t rank, const std::string& name);

// findRankColour, or PendingRankColour while the colour loads.
sf::Color getRankColour(std::int32_t rank, const std::string& name);

// Distinct keys kept at most; past it, unknown keys get the colour of an empty answer without a request.
constexpr std::size_t MaxCachedRankColours = 4096;

} // namespace rz
