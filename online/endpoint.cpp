/*
 * Builds the form body for one script endpoint: setParams form-encodes the extra fields once, and
 * send puts the encoded token first and posts the whole form through webCall.
 */
#include "online/endpoint.hpp"

#include "online/form_encoding.hpp"
#include "online/http_client.hpp"

namespace rz {

Endpoint::Endpoint(std::string name)
    : endpointName(std::move(name))
    , requestUri("./php/endpoints/" + endpointName + ".php")
{
}

void Endpoint::setParams(const std::vector<std::pair<std::string, std::string>>& params)
{
    parametersText.clear();
    for (const auto& [key, value] : params)
        parametersText += "&" + formEncode(key) + "=" + formEncode(value);
    requestBody = parametersText;
}

std::string Endpoint::send(const std::string& token)
{
    // Each parameter piece begins with "&", so appending the pieces after the token yields a
    // well-formed form.
    requestBody = "token=" + formEncode(token) + parametersText;
    return webCall("POST", requestUri, requestBody);
}

} // namespace rz
