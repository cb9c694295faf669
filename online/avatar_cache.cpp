#include "online/avatar_cache.hpp"

#include "online/http_client.hpp"
#include "online/image_header.hpp"
#include "resources/asset_store.hpp"
#include "resources/log.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <map>
#include <memory>
#include <mutex>

namespace rz {

namespace {

struct AvatarEntry {
    std::mutex loading; // one download per account number, even when two threads ask at once
    bool loaded = false;
    sf::Texture texture;
};

std::mutex avatarCacheMutex; // guards the map; entries are never removed, so pointers stay valid
std::map<std::uint32_t, std::unique_ptr<AvatarEntry>> avatarCache;

bool decodeInto(const std::string& bytes, sf::Texture& texture)
{
    if (!isDecodableAvatar(bytes))
        return false;
    sf::Image image;
    {
        std::lock_guard<std::mutex> lock(imageDecodeMutex());
        if (!image.loadFromMemory(bytes.data(), bytes.size()))
            return false;
    }
    return texture.loadFromImage(image);
}

void download(std::int32_t id, sf::Texture& texture)
{
    logLine("Avatar not in cache, downloading");
    const std::string file = id == -1 ? std::string("default.jpg") : std::to_string(static_cast<std::uint32_t>(id));
    if (!decodeInto(webCall("GET", "/img/avatars/" + file, std::string()), texture))
        decodeInto(webCall("GET", "/img/avatars/default.jpg", std::string()), texture);
    logLine("Downloaded");
}

} // namespace

const sf::Texture* getAvatar(std::int32_t id)
{
    AvatarEntry* entry = nullptr;
    {
        std::lock_guard<std::mutex> lock(avatarCacheMutex);
        const std::uint32_t key = static_cast<std::uint32_t>(id);
        auto found = avatarCache.find(key);
        if (found == avatarCache.end()) {
            if (avatarCache.size() >= MaxCachedAvatars && id != -1) {
                // The server chooses the numbers: past the cap, no more downloads.
                found = avatarCache.find(static_cast<std::uint32_t>(-1));
                if (found == avatarCache.end())
                    found = avatarCache.emplace(static_cast<std::uint32_t>(-1), std::make_unique<AvatarEntry>()).first;
                id = -1;
            } else {
                found = avatarCache.emplace(key, std::make_unique<AvatarEntry>()).first;
            }
        }
        entry = found->second.get();
    }
    std::lock_guard<std::mutex> lock(entry->loading);
    if (!entry->loaded) {
        download(id, entry->texture);
        entry->loaded = true;
    }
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

} // namespace rz
