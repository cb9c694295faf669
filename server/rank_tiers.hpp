#pragma once
// Rank tiers of the practice web service: the colour in which an account of a rank is drawn.
#include <cstdint>
#include <string>

namespace rz::server {

struct RankTier {
    std::int32_t firstRank; // the tier holds ranks from here up to the next tier's first rank
    const char* colourText; // "#rrggbb", the form the rank data endpoint answers with
};

const RankTier& rankTierOf(std::int32_t rank);

} // namespace rz::server
