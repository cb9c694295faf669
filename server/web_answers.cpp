/*
 * Builds the plain-text bodies of the web service. Each field becomes a key=value line ended by a
 * newline, and the id, rank, user and display name lines are shared. The login record adds real
 * name, sex and groups, while the public one adds only sex and groups. For an account with id 7
 * and rank 3, both bodies begin "id=7\nrank=3\n".
 */
#include "server/web_answers.hpp"

namespace rz::server {

namespace {
std::string line(const char* key, const std::string& value)
{
    return std::string(key) + "=" + value + "\n";
}

std::string commonLines(const Account& account)
{
    return line("id", std::to_string(account.id)) + line("rank", std::to_string(account.rank))
        + line("user", account.userName) + line("disp", account.displayName);
}
}

std::string loginRecordLines(const Account& account)
{
    return commonLines(account) + line("real", account.realName) + line("sex", account.sex)
        + line("grps", account.groups);
}

std::string publicRecordLines(const Account& account)
{
    return commonLines(account) + line("sex", account.sex) + line("grps", account.groups);
}

std::string globalStatisticsLine(const Statistics& s)
{
    std::string text = "global";
    // Counters appear in this fixed order, so all-zero totals give "global:0:0:0:0:0:0:0:0".
    for (std::int32_t counter : {s.gearletGames, s.fireballGames, s.gearletWins, s.fireballWins, s.kills,
                                 s.gemsCollected, s.powerupsCollected, s.deaths})
        text += ":" + std::to_string(counter);
    return text;
}

} // namespace rz::server
