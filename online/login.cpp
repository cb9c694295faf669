/*
 * Logs in by posting the form-encoded token to the web service; an answer under two lines fails,
 * otherwise its record lines, avatar and token fill the user.
 */
#include "online/login.hpp"

#include "online/avatar_cache.hpp"
#include "online/form_encoding.hpp"
#include "online/http_client.hpp"
#include "online/record_lines.hpp"
#include "online/text.hpp"

namespace rz {

bool loginWithToken(User& user, const std::string& token)
{
    const std::string answer = webCall("POST", "./php/endpoints/stest.php", "token=" + formEncode(token));
    // Reset before the check so that a failed login ends with id -1; on success the answer's "id"
    // line overwrites it.
    user.id = -1;
    if (split(answer, "\n").size() < 2) {
        user.token.clear();
        return false;
    }
    readRecordLines(user, answer, RecordSource::Login);
    user.avatar = getAvatar(user.id);
    user.token = token;
    return true;
}

} // namespace rz
