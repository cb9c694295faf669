/*
 * Maps a rank to the tier whose range holds it.
 */
#include "server/rank_tiers.hpp"

#include <iterator>

namespace rz::server {

namespace {
const RankTier tiers[] = {
    {0, "#8c9aa8"},  // unranked: slate
    {10, "#cd7f32"}, // bronze
    {20, "#c0cad4"}, // silver
    {30, "#ffb400"}, // gold
    {40, "#36d6b4"}, // jade
    {50, "#b45cff"}, // amethyst
    {60, "#ff4f6d"}, // ruby
};
}

// Keeps the last tier reached in ascending order: rank 35 gives gold (30), any rank below 10 the
// first.
const RankTier& rankTierOf(std::int32_t rank)
{
    const RankTier* chosen = &tiers[0];
    for (const RankTier& tier : tiers)
        if (rank >= tier.firstRank)
            chosen = &tier;
    return *chosen;
}

} // namespace rz::server
