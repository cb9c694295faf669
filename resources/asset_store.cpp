#include "resources/asset_store.hpp"

#include "resources/log.hpp"

#include <malloc.h>

#include <filesystem>
#include <map>
#include <set>

namespace rz {

namespace {

const std::string placeholderName = "n/a";
const std::string repeatedPrefix = "environment/";

// The caches and the lock that guards them. std::map nodes never move, so handed-out references stay valid.
struct AssetStore {
    std::recursive_mutex lock; // recursive: getTexture runs loadImage, and every call may run the initialiser
    bool initialized = false;
    AssetDirectories directories;
    std::map<std::string, sf::Texture> textures;
    std::map<std::string, sf::Image> images;
    std::map<std::string, sf::Font> fonts;
    std::set<std::string> failedTextures;          // these names all share the placeholder texture
    std::set<std::string> imageReaders;            // names asked for through getImage: their pixels stay decoded
    std::map<std::string, std::string> imageFiles; // names loaded from another file than name + ".png"
};

AssetStore& store()
{
    static AssetStore instance;
    return instance;
}

void ensureInitialized(AssetStore& s)
{
    if (!s.initialized)
        initializeAssets();
}

// Decoded pictures are large blocks that the allocator keeps for reuse once freed; nothing else asks for blocks
// that size, so hand the pages back to the system.
void returnFreedPages()
{
    malloc_trim(0);
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

std::mutex& imageDecodeMutex()
{
    static std::mutex mutex;
    return mutex;
}

void initializeMetis()
{
    logLine(bannerText("36;1", "[ Metis : Initializing ]"));
}

void initializeAssets()
{
    AssetStore& s = store();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    logLine(bannerText("35;1", "[ Virizover : Initializing ]"));
    s.directories = AssetDirectories{"./assets/", "audio/", "definition/", "font/", "shader/", "stage/", "texture/"};

    sf::Image& placeholderImage = s.images[placeholderName];
    {
        std::lock_guard<std::mutex> decode(imageDecodeMutex());
        placeholderImage.loadFromFile(s.directories.root + s.directories.texture + "_na.png"); // a miss leaves it empty
    }
    sf::Texture& placeholder = s.textures[placeholderName];
    const sf::Vector2u size = placeholderImage.getSize();
    if (size.x > 0 && size.y > 0)
        placeholder.loadFromImage(placeholderImage);
    placeholder.setSmooth(false);
    placeholder.setRepeated(false);
    s.initialized = true;
}

bool loadImage(const std::string& name, const std::string& file)
{
    AssetStore& s = store();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    ensureInitialized(s);
    const std::string relative = file.empty() ? name + ".png" : file;
    if (s.directories.texture != "texture/") {
        s.directories.texture = "texture/";
        logLine("Repairing texture path");
    }
    const std::string path = s.directories.root + s.directories.texture + relative;
    sf::Image decoded;
    bool ok = false;
    {
        std::lock_guard<std::mutex> decode(imageDecodeMutex());
        ok = decoded.loadFromFile(path);
    }
    logLine("Loading image: '" + path + "'");
    if (ok) {
        s.images[name] = std::move(decoded); // in place: earlier references to the entry see the new pixels
        if (!file.empty())
            s.imageFiles[name] = file;
    }
    return ok;
}

sf::Texture& getTexture(const std::string& name)
{
    AssetStore& s = store();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    ensureInitialized(s);
    sf::Texture& placeholder = s.textures[placeholderName];

    if (auto found = s.textures.find(name); found != s.textures.end())
        return found->second;
    if (s.failedTextures.count(name) > 0)
        return placeholder;

    if (s.images.find(name) == s.images.end()) {
        // Past the limit an unknown name costs one existence check: no decode, no log line, no memory.
        // Real assets requested late still load.
        std::error_code unreadable;
        if (s.failedTextures.size() >= maxRememberedFailedTextures
            && !std::filesystem::is_regular_file(s.directories.root + s.directories.texture + name + ".png",
                                                 unreadable))
            return placeholder;
        if (!loadImage(name)) {
            s.failedTextures.insert(name);
            return placeholder;
        }
    }

    const sf::Image& image = s.images[name];
    const sf::Vector2u size = image.getSize();
    if (size.x == 0 || size.y == 0) {
        // An empty entry made by getImage: there is no file behind it (yet), so treat the name as failed.
        if (s.failedTextures.size() < maxRememberedFailedTextures && loadImage(name) && s.images[name].getSize().x > 0)
            return getTexture(name);
        if (s.failedTextures.size() < maxRememberedFailedTextures)
            s.failedTextures.insert(name);
        return placeholder;
    }
    sf::Texture& texture = s.textures[name];
    if (!texture.loadFromImage(image)) {
        s.textures.erase(name);
        s.failedTextures.insert(name);
        return placeholder;
    }
    texture.setSmooth(true);
    texture.setRepeated(startsWith(name, repeatedPrefix));
    if (s.imageReaders.count(name) == 0) {
        s.images.erase(name); // nobody reads these pixels: the texture holds its own copy
        returnFreedPages();
    }
    return texture;
}

sf::Image& getImage(const std::string& name)
{
    AssetStore& s = store();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    ensureInitialized(s);
    s.imageReaders.insert(name);
    sf::Image& image = s.images[name];
    const bool loadedAsTexture = name != placeholderName && s.textures.count(name) > 0;
    if (loadedAsTexture && image.getSize().x == 0) { // its pixels were let go once the texture was made
        const auto file = s.imageFiles.find(name);
        loadImage(name, file == s.imageFiles.end() ? std::string() : file->second);
    }
    return image;
}

void releaseImage(const std::string& name)
{
    AssetStore& s = store();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (name == placeholderName || !s.imageReaders.erase(name))
        return;
    if (auto found = s.images.find(name); found != s.images.end() && s.textures.count(name) > 0) {
        // The entry stays, so a reference still held sees an empty image. Assigning an empty sf::Image would
        // copy its empty pixel vector and keep the capacity; create(0, 0) swaps the buffer away.
        found->second.create(0, 0);
        returnFreedPages();
    }
}

void releaseTexturePixels(const std::string& name)
{
    AssetStore& s = store();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    const auto found = s.textures.find(name);
    if (name == placeholderName || found == s.textures.end() || !found->second.create(1, 1))
        return;
    const sf::Uint8 clear[4] = {0, 0, 0, 0};
    found->second.update(clear);
    returnFreedPages();
}

sf::Font& getFont(const std::string& name)
{
    AssetStore& s = store();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    ensureInitialized(s);
    if (auto found = s.fonts.find(name); found != s.fonts.end())
        return found->second;
    sf::Font& font = s.fonts[name];
    for (const char* extension : {"otf", "ttf"}) {
        const std::string path = s.directories.root + s.directories.font + name + "." + extension;
        // A missing file cannot load; skipping it spares the console the graphics library's error text.
        std::error_code ignored;
        if (!std::filesystem::exists(path, ignored))
            continue;
        if (font.loadFromFile(path))
            break;
    }
    return font;
}

std::string audioDirectory()
{
    AssetStore& s = store();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return s.directories.root + s.directories.audio;
}

AssetDirectories& assetDirectories()
{
    return store().directories;
}

} // namespace rz
