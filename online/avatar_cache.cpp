#include "online/avatar_cache.hpp"

#include "online/http_client.hpp"
#include "online/image_header.hpp"
#include "online/web_worker.hpp"
#include "resources/asset_store.hpp"
#include "resources/log.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace rz {

namespace {

struct AvatarEntry {
    sf::Texture texture;            // frame loop only
    bool queued = false;            // the download is queued, running or done
    std::optional<sf::Image> image; // landed, waiting for the frame loop; empty when nothing decoded
};

std::mutex avatarCacheMutex; // guards the map, queued and image, and the landed list; entries are never removed
std::map<std::uint32_t, std::unique_ptr<AvatarEntry>> avatarCache;
std::vector<AvatarEntry*> landedAvatars;

std::optional<sf::Image> decode(const std::string& bytes)
{
    if (!isDecodableAvatar(bytes))
        return std::nullopt;
    sf::Image image;
    std::lock_guard<std::mutex> lock(imageDecodeMutex());
    if (!image.loadFromMemory(bytes.data(), bytes.size()))
        return std::nullopt;
    return image;
}

// On the web worker: both requests, then the picture handed to the frame loop.
void download(std::int32_t id, AvatarEntry* entry)
{
    logLine("Avatar not in cache, downloading");
    const std::string file = id == -1 ? std::string("default.jpg") : std::to_string(static_cast<std::uint32_t>(id));
    std::optional<sf::Image> image = decode(webCall("GET", "/img/avatars/" + file, std::string()));
    if (!image)
        image = decode(webCall("GET", "/img/avatars/default.jpg", std::string()));
    {
        std::lock_guard<std::mutex> lock(avatarCacheMutex);
        entry->image = std::move(image);
        landedAvatars.push_back(entry);
    }
    logLine("Downloaded");
}

AvatarEntry* entryFor(std::int32_t& id)
{
    const std::uint32_t key = static_cast<std::uint32_t>(id);
    auto found = avatarCache.find(key);
    if (found != avatarCache.end())
        return found->second.get();
    if (avatarCache.size() >= MaxCachedAvatars && id != -1) {
        // The server chooses the numbers: past the cap, no more downloads.
        id = -1;
        return entryFor(id);
    }
    return avatarCache.emplace(key, std::make_unique<AvatarEntry>()).first->second.get();
}

} // namespace

const sf::Texture* getAvatar(std::int32_t id)
{
    std::lock_guard<std::mutex> lock(avatarCacheMutex);
    AvatarEntry* entry = entryFor(id);
    // A full queue leaves the entry unqueued: the next request for it tries again.
    if (!entry->queued)
        entry->queued = webWorker().enqueue("avatar:" + std::to_string(id), [id, entry] { download(id, entry); });
    return &entry->texture;
}

const sf::Texture* avatarTexture(User& user)
{
    if (!user.avatar) {
        logFragment("Avatar is null...");
        user.avatar = getAvatar(user.id);
        return user.avatar;
    }
    if (user.avatar->getSize().x != 0 && user.avatar->getSize().y != 0)
        return user.avatar;
    user.avatar = getAvatar(user.id);
    return user.avatar;
}

const sf::Texture* shownAvatar(const sf::Texture* avatar)
{
    if (avatar && avatar->getSize().x > 0 && avatar->getSize().y > 0)
        return avatar;
    const sf::Texture* fallback = getAvatar(-1);
    if (fallback->getSize().x > 0 && fallback->getSize().y > 0)
        return fallback;
    return nullptr;
}

std::size_t createLandedAvatarTextures()
{
    std::vector<std::pair<AvatarEntry*, std::optional<sf::Image>>> landed;
    {
        std::lock_guard<std::mutex> lock(avatarCacheMutex);
        for (AvatarEntry* entry : landedAvatars)
            landed.emplace_back(entry, std::move(entry->image));
        landedAvatars.clear();
    }
    for (auto& [entry, image] : landed)
        if (image)
            entry->texture.loadFromImage(*image);
    return landed.size();
}

} // namespace rz
