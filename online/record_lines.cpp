/*
 * Reads the web service's "key=value" answer lines into a User, one line at a time, converting the
 * numeric fields with a strict parse that leaves the field unchanged on bad input.
 */
#include "online/record_lines.hpp"

#include "online/text.hpp"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace rz {

namespace {

// Leading white space, sign and digits; characters after the digits are ignored. No digits or a
// value outside 32 bits leaves `field` as it was.
void readInteger(const std::string& value, std::int32_t& field)
{
    errno = 0;
    char* end = nullptr;
    // strtoll reads into 64 bits so that values just outside the 32-bit range are seen and
    // rejected rather than wrapped.
    const long long parsed = std::strtoll(value.c_str(), &end, 10);
    // "abc" gives end == start; "3000000000" passes strtoll but exceeds the int32 maximum, so both
    // leave the field as it was.
    if (end == value.c_str() || errno == ERANGE || parsed < std::numeric_limits<std::int32_t>::min()
        || parsed > std::numeric_limits<std::int32_t>::max())
        return;
    field = static_cast<std::int32_t>(parsed);
}

void readLine(User& user, const std::string& line, RecordSource source)
{
    // Splits at the first "=", so a value may itself contain "=": "disp=a=b" gives "a=b".
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos)
        return;
    const std::string key = line.substr(0, equals);
    const std::string value = line.substr(equals + 1);
    if (key == "id")
        readInteger(value, user.id);
    else if (key == "rank")
        readInteger(value, user.rank);
    else if (key == "user")
        user.username = value;
    else if (key == "disp")
        user.displayName = value;
    else if (key == "real" && source == RecordSource::Login)
        user.realName = value;
    else if (key == "sex")
        readInteger(value, user.sex);
    else if (key == "grps")
        user.groups = split(value, ",");
}

} // namespace

std::size_t readRecordLines(User& user, const std::string& answer, RecordSource source)
{
    const std::vector<std::string> lines = split(answer, "\n");
    for (const std::string& line : lines)
        readLine(user, line, source);
    return lines.size();
}

} // namespace rz
