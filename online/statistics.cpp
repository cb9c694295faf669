/*
 * Keeps the local player's and the global statistics records, each eight counters plus totals and
 * win-rate texts. Game-server messages fill the player record through receiveStatistics, and a
 * web-worker job fills the global one through loadGlobalStatistics; both recompute the derived
 * values under statisticsMutex. requestGlobalStatistics numbers each screen visit so that only the
 * latest visit's job can set the state. Readers take copies under the lock.
 */
#include "online/statistics.hpp"

#include "protocol/wire.hpp"
#include "online/endpoint.hpp"
#include "online/text.hpp"
#include "online/user.hpp"
#include "online/web_worker.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>

namespace rz {

// The order matches both the message body and the global answer's fields one to eight.
const char* const StatisticsCounterKeys[8] = {"gearlet_games", "fireball_games", "gearlet_wins",       "fireball_wins",
                                              "kills",         "gems_collected", "powerups_collected", "deaths"};

namespace {

// One lock for both records, so a reader's copy never sees counters without their derived values.
std::mutex statisticsMutex; // serialises the updates of both records and the readers' copies
StatisticsRecord playerRecord;
StatisticsRecord globalRecord;

// Separate from the records' lock so that polling the state never waits for a record update.
std::mutex statisticsStateMutex; // guards the latest visit and its state
std::uint64_t statisticsVisit = 0;
// Unavailable until the first request, so a screen that never asked shows no data.
GlobalStatisticsState statisticsState = GlobalStatisticsState::Unavailable;

std::int32_t integerOf(const StatisticsRecord& record, const char* key)
{
    const auto found = record.find(key);
    // A missing key reads as 0, so derived values work on a record that has no counters yet.
    return found == record.end() ? 0 : found->second.asInt();
}

float numberOf(const StatisticsRecord& record, const char* key)
{
    const auto found = record.find(key);
    return found == record.end() ? 0.0f : found->second.asFloat();
}

// Two counters near the 32-bit limit must not overflow: sum in 64 bits and saturate.
std::int32_t saturatingSum(std::int32_t a, std::int32_t b)
{
    // Example: INT32_MAX plus 1 is 2^31 in 64 bits and is clamped back to INT32_MAX.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void storeCounters(StatisticsRecord& record, const std::int32_t (&counters)[8])
{
    for (int i = 0; i < 8; ++i)
        record[StatisticsCounterKeys[i]].setNumber(static_cast<float>(counters[i]));
}

void storeWinRate(StatisticsRecord& record, const char* key, const char* winsKey, const char* gamesKey)
{
    // The games count is passed twice: as an integer to test for zero games, and as a float to
    // divide by.
    const std::string text =
        winRateText(numberOf(record, winsKey), integerOf(record, gamesKey), numberOf(record, gamesKey));
    SettingValue& value = record[key];
    // "N/A" is not a number, so parse stores it as text, the same kind as the percentage texts.
    if (text == "N/A") {
        value.parse(text);
    } else {
        value.kind = SettingValue::Text; // "50.00%" would parse as the number 50
        value.text = text;
    }
}

} // namespace

std::string winRateText(float wins, std::int32_t gamesAsInt, float games)
{
    // Fewer than one game, including negative counts, has no rate.
    if (gamesAsInt < 1)
        return "N/A";
    // Example: 2 wins over 3 games gives 66.666…, whole 66, fraction 0.666…, hundredths 66, text
    // "66.66%".
    const float rate = wins / games * 100.0f;
    // Clamped before truncating: 10^8 wins over one game must not overflow the conversion.
    const bool fits = std::isfinite(rate) && std::fabs(rate) < 2147483520.0f; // largest float below 2^31
    const std::int32_t whole = saturatingInt(rate);
    // Outside the int range the fraction is dropped, so a huge rate prints as INT32_MAX with
    // ".00".
    const float fraction = fits ? rate - static_cast<float>(whole) : 0.0f;
    // The fraction is truncated, never rounded, and clamped so float error cannot print 100
    // hundredths.
    const std::int32_t hundredths = std::clamp(saturatingInt(std::fabs(fraction) * 100.0f), 0, 99);
    char text[32];
    std::snprintf(text, sizeof(text), "%d.%02d%%", whole, hundredths);
    return text;
}

void computeDerivedStatistics(StatisticsRecord& record)
{
    // The totals are written first because the overall win rate below reads them.
    record["total-games"].setNumber(
        static_cast<float>(saturatingSum(integerOf(record, "fireball_games"), integerOf(record, "gearlet_games"))));
    record["total-wins"].setNumber(
        static_cast<float>(saturatingSum(integerOf(record, "fireball_wins"), integerOf(record, "gearlet_wins"))));
    storeWinRate(record, "overall-winrate", "total-wins", "total-games");
    storeWinRate(record, "gearlet-winrate", "gearlet_wins", "gearlet_games");
    storeWinRate(record, "fireball-winrate", "fireball_wins", "fireball_games");
}

bool isLocalAccount(std::uint64_t account)
{
    // The id is sign-extended, so a guest's id -1 matches only an account field of all ones.
    return account == static_cast<std::uint64_t>(static_cast<std::int64_t>(localUser().id));
}

void receiveStatistics(wire::Reader& body)
{
    std::int32_t counters[8] = {};
    for (std::int32_t& counter : counters)
        counter = body.i32(); // a short message leaves the missing counters at 0
    // The body is read before the lock is taken, so the wait for the lock covers only the record
    // update.
    std::lock_guard<std::mutex> lock(statisticsMutex);
    storeCounters(playerRecord, counters);
    computeDerivedStatistics(playerRecord);
}

bool loadGlobalStatistics(const std::string& text)
{
    const std::vector<std::string> fields = split(text, ":");
    // Exactly nine fields: the first is skipped and the next eight are the counters in
    // StatisticsCounterKeys order.
    if (fields.size() != 9)
        return false;
    std::int32_t counters[8] = {};
    for (int i = 0; i < 8; ++i)
        counters[i] = toIntLenient(fields[static_cast<std::size_t>(i) + 1]);
    std::lock_guard<std::mutex> lock(statisticsMutex);
    storeCounters(globalRecord, counters);
    computeDerivedStatistics(globalRecord);
    return true;
}

bool fetchGlobalStatistics()
{
    Endpoint endpoint("gearstats");
    endpoint.setParams({{"op", "3"}});
    return loadGlobalStatistics(endpoint.send(std::string()));
}

void requestGlobalStatistics()
{
    std::uint64_t visit = 0;
    {
        std::lock_guard<std::mutex> lock(statisticsStateMutex);
        // Each request takes a new visit number; earlier jobs compare against it and no longer set
        // the state.
        visit = ++statisticsVisit;
        statisticsState = GlobalStatisticsState::Loading;
    }
    // Each visit is its own job: an answer still in flight from an earlier visit is not taken for this one.
    const bool queued = webWorker().enqueue("gearstats:" + std::to_string(visit), [visit] {
        const bool loaded = fetchGlobalStatistics();
        std::lock_guard<std::mutex> lock(statisticsStateMutex);
        // A job from an earlier visit still updates the global record but leaves the state alone.
        if (statisticsVisit == visit)
            statisticsState = loaded ? GlobalStatisticsState::Loaded : GlobalStatisticsState::Unavailable;
    });
    // A rejected job would leave the state at Loading forever, so the state is set to Unavailable
    // here, again only for the latest visit.
    if (!queued) {
        std::lock_guard<std::mutex> lock(statisticsStateMutex);
        if (statisticsVisit == visit)
            statisticsState = GlobalStatisticsState::Unavailable;
    }
}

GlobalStatisticsState globalStatisticsState()
{
    std::lock_guard<std::mutex> lock(statisticsStateMutex);
    return statisticsState;
}

StatisticsRecord playerStatistics()
{
    std::lock_guard<std::mutex> lock(statisticsMutex);
    // A copy is returned so that the caller reads it without holding the lock.
    return playerRecord;
}

StatisticsRecord globalStatistics()
{
    std::lock_guard<std::mutex> lock(statisticsMutex);
    return globalRecord;
}

} // namespace rz
