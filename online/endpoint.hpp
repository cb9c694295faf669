#pragma once
// One call to a script endpoint of the web service: POST "./php/endpoints/<name>.php" with a form.
#include <string>
#include <utility>
#include <vector>

namespace rz {

class Endpoint {
public:
    explicit Endpoint(std::string name);

    // The extra form fields, in list order, each key and value form-encoded.
    void setParams(const std::vector<std::pair<std::string, std::string>>& params);
    // Sends "token=" + token + the parameters; the answer body, or empty when the call failed.
    std::string send(const std::string& token);

    const std::string& parameters() const { return parametersText; }
    const std::string& uri() const { return requestUri; }

private:
    std::string endpointName;
    std::string parametersText; // "&key=value" pieces
    std::string requestUri;
    std::string requestBody;
};

} // namespace rz
