/*
 * Keeps one colour per rank-and-name key, fetched once from the web service on the web worker.
 * findRankColour creates the entry under the mutex and queues the fetch. fetchColour later stores
 * the parsed colour under the same mutex and calls noteLookupLanded, so callers poll until the
 * optional is filled. colourFromText turns the answer's hexadecimal text into an opaque colour.
 */
#include "online/rank_colour.hpp"

#include "online/endpoint.hpp"
#include "online/web_worker.hpp"
#include "resources/log.hpp"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace rz {

namespace {

struct RankColourEntry {
    bool queued = false; // the fetch is queued, running or done
    std::optional<sf::Color> colour;
};

std::mutex rankColourCacheMutex; // guards the map and its entries; entries are never removed
std::map<std::string, RankColourEntry> rankColourCache;

// On the web worker.
void fetchColour(std::int32_t rank, const std::string& name, const std::string& key)
{
    logLine("Updating rank color cache for '" + key + "'");
    Endpoint endpoint("rankdata");
    endpoint.setParams({{"rank", std::to_string(rank)}, {"name", name}, {"index", "3"}});
    // Any answer text yields a colour, so the entry is filled and never fetched again.
    const sf::Color colour = colourFromText(endpoint.send(std::string()));
    {
        std::lock_guard<std::mutex> lock(rankColourCacheMutex);
        // The entry already exists because findRankColour emplaced it before queuing this job.
        rankColourCache[key].colour = colour;
    }
    noteLookupLanded();
}

std::uint8_t channelFromPiece(const std::string& piece)
{
    if (piece.empty())
        return 0;
    char* end = nullptr;
    const long value = std::strtol(piece.c_str(), &end, 16);
    if (end == piece.c_str())
        return 0;
    // Only the low eight bits are kept; a piece is at most two digits, so "ff" gives 255.
    return static_cast<std::uint8_t>(static_cast<unsigned long>(value) & 0xFF);
}

} // namespace

std::string rankColourKey(std::int32_t rank, const std::string& name)
{
    // The cast keeps negative ranks printable as unsigned: rank -1 gives "4294967295::name::3".
    return std::to_string(static_cast<std::uint32_t>(rank)) + "::" + name + "::3";
}

sf::Color colourFromText(const std::string& answer)
{
    std::string text = !answer.empty() && answer[0] == '#' ? answer.substr(1) : answer;
    if (text.empty())
        text = "A00";
    // Three or fewer characters read one digit per channel, more read two: "abcd" gives "ab", "cd"
    // and an empty piece, so blue is 0.
    const std::size_t width = text.size() <= 3 ? 1 : 2;
    std::uint8_t channels[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::size_t start = i * width;
        std::string piece = start < text.size() ? text.substr(start, width) : std::string();
        if (width == 1)
            piece += piece; // "A" reads as "AA", so RGB and RRGGBB agree
        channels[i] = channelFromPiece(piece);
    }
    return sf::Color(channels[0], channels[1], channels[2], 255);
}

std::optional<sf::Color> findRankColour(std::int32_t rank, const std::string& name)
{
    const std::string key = rankColourKey(rank, name);
    std::lock_guard<std::mutex> lock(rankColourCacheMutex);
    auto found = rankColourCache.find(key);
    if (found == rankColourCache.end()) {
        // Past the cap no entry is made and nothing is queued, so the map never grows beyond
        // MaxCachedRankColours.
        if (rankColourCache.size() >= MaxCachedRankColours)
            return colourFromText(std::string());
        found = rankColourCache.emplace(key, RankColourEntry()).first;
    }
    RankColourEntry& entry = found->second;
    // A full queue leaves the entry unqueued: the next request tries again.
    if (!entry.colour && !entry.queued)
        entry.queued = webWorker().enqueue("rank:" + key, [rank, name, key] { fetchColour(rank, name, key); });
    // Empty until the worker's fetchColour stores the colour.
    return entry.colour;
}

sf::Color getRankColour(std::int32_t rank, const std::string& name)
{
    return findRankColour(rank, name).value_or(PendingRankColour);
}

} // namespace rz
