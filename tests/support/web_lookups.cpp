/*
 * Lets tests wait for the web worker and then see its results the way the frame loop and the
 * packet thread would. After each wait, the landed avatars are made into textures on the calling
 * thread. Each landed* helper asks its cache twice, once to queue the lookup and once to read what
 * landed.
 */
#include "tests/support/web_lookups.hpp"

#include "net/lobby_handlers.hpp"
#include "online/avatar_cache.hpp"
#include "online/rank_colour.hpp"
#include "online/user_cache.hpp"
#include "online/web_worker.hpp"

#include <algorithm>

namespace rz::test {

bool waitForWebLookups(std::chrono::milliseconds timeout)
{
    const bool idle = webWorker().waitIdle(timeout);
    createLandedAvatarTextures();
    return idle;
}

bool settleRosterLookups(std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const auto left = [&] {
        return std::max(
            std::chrono::milliseconds(0),
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()));
    };
    for (;;) {
        if (!waitForWebLookups(left()))
            return false;
        // The count of landed lookups before applying. If it has not changed after applying and
        // waiting again, nothing that applying queued has landed since, and the roster is settled.
        const std::uint64_t seen = landedLookups();
        applyLandedRosterLookups(); // may queue rank colours
        if (!waitForWebLookups(left()))
            return false;
        if (landedLookups() == seen)
            return true;
    }
}

std::shared_ptr<const User> landedUser(const std::string& name)
{
    // This first call only queues the lookup, and its answer is ignored. A timed-out wait still
    // lets the second call answer whatever the cache holds.
    getUser(name);
    waitForWebLookups();
    return getUser(name);
}

sf::Color landedRankColour(std::int32_t rank, const std::string& name)
{
    getRankColour(rank, name);
    waitForWebLookups();
    return getRankColour(rank, name);
}

const sf::Texture* landedAvatar(std::int32_t id)
{
    getAvatar(id);
    waitForWebLookups();
    return getAvatar(id);
}

} // namespace rz::test
