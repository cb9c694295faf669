/*
 * Turns a count of seconds that already includes the local offset into a fixed 15-character stamp
 * using integer arithmetic alone; fileStamp reads the offset through localOffsetSeconds and then
 * formats.
 */
#include "resources/file_stamp.hpp"

namespace rz {

namespace {

// Days since 1970-01-01 to a proleptic Gregorian date (Howard Hinnant's days-to-civil algorithm).
void civilFromDays(std::int64_t days, std::int64_t& year, unsigned& month, unsigned& day)
{
    // For days = 0 these steps give era 4, dayOfEra 135080, yearOfEra 369, dayOfYear 306 and
    // shiftedMonth 10, hence 1 January 1970.
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153; // March is 0
    day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

void putDigits(char* out, std::int64_t value, int count)
{
    // Writes the low `count` digits from right to left, zero-padded: 7 with count 2 gives "07",
    // and 12345 with count 4 gives "2345"; value must not be negative.
    for (int index = count - 1; index >= 0; --index) {
        out[index] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

} // namespace

long localOffsetSeconds(std::time_t when)
{
    std::tm local{};
    // If the conversion fails, the offset is 0 and the stamp is in UTC.
    if (!localtime_r(&when, &local))
        return 0;
    return local.tm_gmtoff;
}

void formatFileStamp(std::int64_t localSeconds, char* out)
{
    std::int64_t days = localSeconds / 86400;
    std::int64_t secondsOfDay = localSeconds % 86400;
    // Division truncates toward zero, so -1 gives days 0 and -1 seconds; this step folds that into
    // the previous day, 1969-12-31 23:59:59.
    if (secondsOfDay < 0) {
        secondsOfDay += 86400;
        --days;
    }
    std::int64_t year = 0;
    unsigned month = 0, day = 0;
    civilFromDays(days, year, month, day);
    // Years before 0 print as 0000, and later years keep only their last four digits.
    putDigits(out, year < 0 ? 0 : year % 10000, 4);
    putDigits(out + 4, month, 2);
    putDigits(out + 6, day, 2);
    out[8] = '-';
    putDigits(out + 9, secondsOfDay / 3600, 2);
    putDigits(out + 11, secondsOfDay / 60 % 60, 2);
    putDigits(out + 13, secondsOfDay % 60, 2);
    out[FileStampLength] = '\0';
}

std::string fileStamp(std::time_t when)
{
    char text[FileStampLength + 1];
    formatFileStamp(static_cast<std::int64_t>(when) + localOffsetSeconds(when), text);
    return text;
}

} // namespace rz
